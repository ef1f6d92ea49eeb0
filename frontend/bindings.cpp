// Controls file: the built-in bindings, parsing a player's file over them, and finding it.
#include "frontend/bindings.h"
#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <sstream>
#include "core/safefile.h"
#include "frontend/keys.h"
#include "frontend/settings.h"

namespace ombrix {

// Holds one shared table of key and joystick-button bindings, fills it with built-in values,
// applies a text file's lines over them, and turns a pressed key or button into pad bits. Loading
// resets the table first, so every early exit leaves usable controls and a line that is missing or
// rejected leaves its control as it was. The lookups read the same table and need it filled first:
// while still zeroed, joystick button 0 would match all eight pad buttons. Nothing here locks the
// table.
Bindings g_bindings;

namespace {

// The position of a name is the button index and so its pad bit; the default tables below use the
// same order.
const char *const kButtonNames[BINDINGS_BUTTONS] = {"a",  "b",    "select", "start",
                                                    "up", "down", "left",   "right"};

// Controller 1 on the keys players know; controller 2 on the right of the letter block, away
// from every key of controller 1 and of the front end.
const SDLKey kDefaultKeys[BINDINGS_PADS][BINDINGS_BUTTONS] = {
    {SDLK_x, SDLK_z, SDLK_a, SDLK_s, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT},
    {SDLK_h, SDLK_g, SDLK_t, SDLK_y, SDLK_i, SDLK_k, SDLK_j, SDLK_l},
};
// Joystick buttons 2 and 1 are A and B, 8 and 9 Select and Start; directions come from the
// stick and the hat unless a button is bound to them.
const int kDefaultButtons[BINDINGS_BUTTONS] = {2, 1, 8, 9, -1, -1, -1, -1};
// Turbo A and B on the two face buttons the plain ones leave; no key by default (the free
// letters are the player's to choose).
const int kDefaultTurboButtons[BINDINGS_TURBOS] = {3, 0};
const char *const kTurboNames[BINDINGS_TURBOS] = {"turbo_a", "turbo_b"};
const char *const kActionNames[BINDINGS_ACTIONS] = {
    "save_state", "load_state", "slot_previous", "slot_next", "pause",
    "screenshot", "reset",      "fast_forward",  "rewind",    "back_to_list"};

// The index of name in a table of count names, or -1.
int IndexOf(const std::string &name, const char *const *names, int count) {
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return -1;
}

std::string Lower(std::string text) {
    // The unsigned char cast matters: tolower is undefined for negative values, which bytes above
    // 127 become where char is signed.
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A player's text in a message: at most kQuoteChars characters, control bytes and bytes past
// ASCII as \xNN, so a binary or huge line cannot flood or steer the terminal.
constexpr size_t kQuoteChars = 80;

std::string Quote(const std::string &text) {
    std::string out = "\"";
    size_t shown = std::min(text.size(), kQuoteChars);
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += "\"";
    if (shown < text.size()) out += " (" + std::to_string(text.size()) + " characters, cut)";
    return out;
}

std::string Trim(const std::string &text) {
    // Stripping the carriage return lets files with Windows line ends parse.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// What a control name binds: a controller button, a turbo button or (joysticks) an action.
enum class Target { Button, Turbo, Action };

// "pad2.start" gives kind "pad", controller 1, Button 3; "joy1.turbo_b" Turbo 1;
// "joy2.pause" Action 4.
bool ControlByName(const std::string &name, std::string &kind, int &pad, Target &target,
                   int &index) {
    size_t dot = name.find('.');
    if (dot != 4 || (name.compare(0, 3, "pad") != 0 && name.compare(0, 3, "joy") != 0))
        return false;
    kind = name.substr(0, 3);
    if (name[3] != '1' && name[3] != '2') return false;
    pad = name[3] - '1';
    std::string rest = name.substr(dot + 1);
    if ((index = IndexOf(rest, kButtonNames, BINDINGS_BUTTONS)) >= 0) {
        target = Target::Button;
        return true;
    }
    if ((index = IndexOf(rest, kTurboNames, BINDINGS_TURBOS)) >= 0) {
        target = Target::Turbo;
        return true;
    }
    target = Target::Action;
    return kind == "joy" && (index = IndexOf(rest, kActionNames, BINDINGS_ACTIONS)) >= 0;
}

// "turbo.rate = 15": presses a second of the turbo buttons.
std::string ParseRate(const std::string &value) {
    char *end = nullptr;
    long rate = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || rate < BINDINGS_TURBO_MIN || rate > BINDINGS_TURBO_MAX)
        return Quote(value) + " is not a turbo rate (" + std::to_string(BINDINGS_TURBO_MIN) + "-" +
               std::to_string(BINDINGS_TURBO_MAX) + " presses a second)";
    g_bindings.turbo_rate = static_cast<int>(rate);
    return "";
}

// One line of the file; "" when it was applied, else why not.
std::string ParseLine(const std::string &raw) {
    std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) return "";
    size_t equals = line.find('=');
    if (equals == std::string::npos) return "expected CONTROL = KEY, found " + Quote(line);
    std::string control = Lower(Trim(line.substr(0, equals)));
    std::string value = Lower(Trim(line.substr(equals + 1)));
    if (control == "turbo.rate") return ParseRate(value);
    std::string kind, problem;
    int pad = 0, index = 0;
    Target target = Target::Button;
    if (Settings_Line(control, value, problem))
        return problem.empty() ? "" : Quote(control) + ": " + problem;
    if (!ControlByName(control, kind, pad, target, index))
        return "unknown control " + Quote(control) +
               " (pad1.a ... pad2.right, joy1.a ... joy2.right)";
    if (kind == "joy") {
        int &slot = target == Target::Button  ? g_bindings.button[pad][index]
                    : target == Target::Turbo ? g_bindings.turbo_button[pad][index]
                                              : g_bindings.action_button[pad][index];
        if (value == "none") {
            slot = -1;
            return "";
        }
        char *end = nullptr;
        long number = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || number < 0 || number > 255)
            return Quote(value) + " is not a joystick button number (0-255, or none)";
        slot = static_cast<int>(number);
        return "";
    }
    SDLKey &slot =
        target == Target::Turbo ? g_bindings.turbo_key[pad][index] : g_bindings.key[pad][index];
    SDLKey key = SDLK_UNKNOWN;
    if (value == "none") {
        slot = SDLK_UNKNOWN;
        return "";
    }
    if (!Bindings_KeyByName(value, key)) return "unknown key " + Quote(value);
    if (Bindings_IsReserved(key))
        return "the key " + Quote(value) + " is kept for the emulator itself";
    slot = key;
    return "";
}

}  // namespace

// A key by the name SDL gives it ("x", "right shift", "[1]", "f3").
bool Bindings_KeyByName(const std::string &name, SDLKey &key) {
    for (int k = 1; k < SDLK_LAST; ++k) {
        const char *known = SDL_GetKeyName(static_cast<SDLKey>(k));
        if (known && std::strcmp(known, "unknown key") != 0 && name == Lower(known)) {
            key = static_cast<SDLKey>(k);
            return true;
        }
    }
    return false;
}

void Bindings_Reset() {
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) {
        for (int b = 0; b < BINDINGS_BUTTONS; ++b) {
            g_bindings.key[pad][b] = kDefaultKeys[pad][b];
            g_bindings.button[pad][b] = kDefaultButtons[b];
        }
        for (int t = 0; t < BINDINGS_TURBOS; ++t) {
            g_bindings.turbo_key[pad][t] = SDLK_UNKNOWN;
            g_bindings.turbo_button[pad][t] = kDefaultTurboButtons[t];
        }
        for (int a = 0; a < BINDINGS_ACTIONS; ++a) g_bindings.action_button[pad][a] = -1;
    }
    g_bindings.turbo_rate = BINDINGS_TURBO_RATE;
}

uint32_t Bindings_TurboKeyBits(int pad, SDLKey key) {
    uint32_t bits = 0;
    if (key == SDLK_UNKNOWN) return 0;
    for (int t = 0; t < BINDINGS_TURBOS; ++t)
        if (g_bindings.turbo_key[pad][t] == key) bits |= 1u << t;
    return bits;
}

uint32_t Bindings_TurboButtonBits(int pad, int button) {
    uint32_t bits = 0;
    for (int t = 0; t < BINDINGS_TURBOS; ++t)
        if (g_bindings.turbo_button[pad][t] == button) bits |= 1u << t;
    return bits;
}

uint32_t Bindings_ActionBits(int pad, int button) {
    uint32_t bits = 0;
    for (int a = 0; a < BINDINGS_ACTIONS; ++a)
        if (g_bindings.action_button[pad][a] == button) bits |= 1u << a;
    return bits;
}

const char *Bindings_ActionName(int action) { return kActionNames[action]; }

uint32_t Bindings_KeyBits(int pad, SDLKey key) {
    uint32_t bits = 0;
    // Unbound controls store SDLK_UNKNOWN, so without this test an unidentified key would press
    // all of them.
    if (key == SDLK_UNKNOWN) return 0;
    for (int b = 0; b < BINDINGS_BUTTONS; ++b)
        if (g_bindings.key[pad][b] == key) bits |= 1u << b;
    return bits;
}

// The button must not be negative: -1 marks unbound entries and would match them. With the
// built-in table, button 8 gives bit 2, value 4.
uint32_t Bindings_ButtonBits(int pad, int button) {
    uint32_t bits = 0;
    for (int b = 0; b < BINDINGS_BUTTONS; ++b)
        if (g_bindings.button[pad][b] == button) bits |= 1u << b;
    return bits;
}

bool Bindings_IsReserved(SDLKey key) { return Keys_Find(key) != nullptr; }

void Bindings_Parse(const std::string &text, std::vector<std::string> &problems) {
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string problem = ParseLine(line);
        if (!problem.empty()) problems.push_back(std::to_string(number) + ": " + problem);
    }
}

static std::string KeyText(SDLKey key) {
    return key == SDLK_UNKNOWN ? std::string("none") : std::string(SDL_GetKeyName(key));
}

static std::string ButtonLine(int pad, const char *name, int button) {
    return "joy" + std::to_string(pad + 1) + "." + name + " = " +
           (button < 0 ? std::string("none") : std::to_string(button)) + "\n";
}

std::string Bindings_DefaultText() {
    std::string text =
        "# Ombrix controls. One binding a line: CONTROL = KEY (pad1.*, pad2.*) or\n"
        "# CONTROL = BUTTON NUMBER (joy1.* for the first joystick, joy2.* for the second).\n"
        "# Keys go by the names SDL gives them: letters, digits, up, down, left, right, space,\n"
        "# right shift, left ctrl, [1] for keypad 1, f1... A binding of none unbinds.\n"
        "# Kept for the emulator itself:";
    for (int i = 0; i < Keys_Count(); ++i)
        text += std::string(i ? ", " : " ") + Lower(SDL_GetKeyName(Keys_Table()[i].key));
    text +=
        ".\n# Joystick sticks and hats always give the directions.\n"
        "# pad1.turbo_a, joy1.turbo_b...: held, they press A or B turbo.rate times a second.\n"
        "# A joystick button may also do what the emulator's keys do: joy1.save_state,\n"
        "# load_state, slot_previous, slot_next, pause, screenshot, reset, fast_forward (held),\n"
        "# rewind (held), back_to_list.\n"
        "turbo.rate = " +
        std::to_string(BINDINGS_TURBO_RATE) + "\n";
    Bindings defaults = g_bindings;
    Bindings_Reset();
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) {
        text += "\n# Controller " + std::to_string(pad + 1) + "\n";
        for (int b = 0; b < BINDINGS_BUTTONS; ++b) {
            text += "pad" + std::to_string(pad + 1) + "." + kButtonNames[b] + " = " +
                    SDL_GetKeyName(g_bindings.key[pad][b]) + "\n";
        }
        for (int t = 0; t < BINDINGS_TURBOS; ++t)
            text += "pad" + std::to_string(pad + 1) + "." + kTurboNames[t] + " = " +
                    KeyText(g_bindings.turbo_key[pad][t]) + "\n";
        for (int b = 0; b < BINDINGS_BUTTONS; ++b)
            text += ButtonLine(pad, kButtonNames[b], g_bindings.button[pad][b]);
        for (int t = 0; t < BINDINGS_TURBOS; ++t)
            text += ButtonLine(pad, kTurboNames[t], g_bindings.turbo_button[pad][t]);
        for (int a = 0; a < BINDINGS_ACTIONS; ++a)
            text += ButtonLine(pad, kActionNames[a], g_bindings.action_button[pad][a]);
    }
    g_bindings = defaults;
    return text + Settings_DefaultText();
}

std::string Bindings_ConfigPath() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (config && config[0] == '/') return std::string(config) + "/ombrix/ombrix.conf";
    const char *home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/ombrix/ombrix.conf";
    return "";
}

// Writes the defaults where the file belongs, making its folders, through the safe
// replacement (a private temporary renamed into place: never half a file, never a file made
// through a link planted there); a failure is only reported, the game runs on the built-in
// controls.
static void WriteDefaults(const std::string &path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) break;
    }
    std::string text = Bindings_DefaultText(), error;
    if (!Ombrix_ReplaceFile(path, reinterpret_cast<const uint8_t *>(text.data()), text.size(),
                            error))
        std::fprintf(stderr,
                     "Can't write the controls file %s (%s); using the built-in controls.\n",
                     path.c_str(), error.c_str());
}

// Only a missing name is a first run: a link there, even one to nothing, is the player's, and
// writing would create its target wherever it points.
static bool FirstRun(const std::string &path) {
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) return false;
    return errno == ENOENT;
}

// Bad lines are reported one by one up to this many; a file of nothing but bad lines would
// otherwise print thousands.
constexpr size_t kMaxProblemsShown = 20;

static bool g_first_start;

bool Bindings_FirstStart() { return g_first_start; }

void Bindings_Load() {
    Bindings_Reset();
    g_first_start = false;
    Settings_Reset();
    std::string path = Bindings_ConfigPath();
    if (path.empty()) return;
    if (FirstRun(path)) {
        g_first_start = true;
        WriteDefaults(path);
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    OpenFailure why = OpenFailure::None;
    if (!Ombrix_ReadRegularFile(path, BINDINGS_MAX_FILE_BYTES, bytes, error, &why)) {
        if (why == OpenFailure::Missing) error = "a link to a file that does not exist";
        std::fprintf(stderr, "Can't read the controls file %s (%s); using the built-in controls.\n",
                     path.c_str(), error.c_str());
        return;
    }
    std::vector<std::string> problems;
    Bindings_Parse(std::string(bytes.begin(), bytes.end()), problems);
    for (size_t i = 0; i < problems.size() && i < kMaxProblemsShown; ++i)
        std::fprintf(stderr, "%s:%s (line ignored)\n", path.c_str(), problems[i].c_str());
    if (problems.size() > kMaxProblemsShown)
        std::fprintf(stderr, "%s: %zu more bad lines ignored\n", path.c_str(),
                     problems.size() - kMaxProblemsShown);
}

}  // namespace ombrix
