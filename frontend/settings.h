// Settings of the controls file beside the bindings: the rewind depth, fast-forward's factor
// and the keys of time control.
#pragma once
#include <string>

namespace ombrix {

// Needs a control and its value as the controls file gives them (lower case, trimmed). True
// when the control is one of these settings, with problem "" once applied, else why not
// (nothing changed then).
bool Settings_Line(const std::string &control, const std::string &value, std::string &problem);
// The controls file's comment on these settings, for the file written at the first run.
std::string Settings_DefaultText();
// Needs nothing; every setting back to its built-in value.
void Settings_Reset();

}  // namespace ombrix
