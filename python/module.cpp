// The Python module's native part: the Console, the environment step and the reward rules.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <cstring>
#include <memory>
#include <string>
#include "lib/envstep.h"
#include "lib/ombrix.h"
#include "lib/rewards.h"

namespace py = pybind11;
using namespace ombrix::lib;

namespace {

// A numpy array over memory that `owner` keeps alive; writable unless read_only.
py::array View2(uint8_t *data, std::vector<py::ssize_t> shape, py::handle owner,
                bool read_only = false) {
    // Giving owner as the base makes numpy refer to data in place instead of copying it, and the
    // array holds a reference to owner for as long as it lives. The empty strides ask for a
    // C-contiguous layout: a shape of {2, 3} steps 3 bytes per row and 1 per column.
    py::array array(py::dtype::of<uint8_t>(), shape, {}, data, owner);
    // pybind11 marks an array over such a base as writable, so a read-only one needs the flag
    // cleared afterwards.
    if (read_only)
        py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return array;
}

// One flat, writable dimension of v.size bytes. Writes from Python go straight to the memory
// v.data points at, with no copy back needed.
py::array Memory(const View &v, py::handle owner) {
    return View2(v.data, {static_cast<py::ssize_t>(v.size)}, owner);
}

// A bytes-like object is taken as the image's contents, anything else as a path to it. A path
// given as bytes would therefore be read as an image.
std::unique_ptr<Console> OpenConsole(py::object image) {
    if (py::isinstance<py::bytes>(image) || py::isinstance<py::bytearray>(image) ||
        py::isinstance<py::memoryview>(image)) {
        // info stays in scope while the constructor reads through its pointer. Its size counts
        // items, not bytes, so a memoryview of 100 two-byte items gives 100 x 2 = 200 bytes.
        py::buffer_info info = py::buffer(image).request();
        const auto *bytes = static_cast<const uint8_t *>(info.ptr);
        return std::make_unique<Console>(bytes, static_cast<size_t>(info.size * info.itemsize));
    }
    // os.fspath passes a str through, unwraps path objects such as pathlib.Path and raises
    // TypeError for other types.
    return std::make_unique<Console>(py::str(py::module_::import("os").attr("fspath")(image)));
}

// The buffer is allocated at the size asked for beforehand, then cut to the count the second call
// returns. The bytes object is a copy, so it does not change as the console runs on.
py::bytes Snapshot(Console &c) {
    std::string out(c.SnapshotSize(), '\0');
    size_t n = c.Snapshot(reinterpret_cast<uint8_t *>(out.data()), out.size());
    out.resize(n);
    return py::bytes(out);
}

void Restore(Console &c, py::buffer data) {
    py::buffer_info info = data.request();
    c.Restore(static_cast<const uint8_t *>(info.ptr),
              static_cast<size_t>(info.size * info.itemsize));
}

// Only "variable" is required: indexing a dict without it raises KeyError. An absent text key
// becomes an empty string and an absent number 0, so {"variable": "score", "reward": 1} gives
// reward 1.0, penalty 0.0 and an empty op.
RewardTerm Term(py::dict d) {
    RewardTerm t;
    t.variable = py::str(d["variable"]);
    auto text = [&](const char *key) {
        return d.contains(key) ? std::string(py::str(d[key])) : std::string();
    };
    auto number = [&](const char *key) { return d.contains(key) ? d[key].cast<double>() : 0.0; };
    t.measurement = text("measurement");
    t.op = text("op");
    t.reference = number("reference");
    t.reward = number("reward");
    t.penalty = number("penalty");
    return t;
}

// variables: [(name, address, type)]; scenario: {"reward": [term], "done": [term],
// "done_all": bool, "time_reward": float}, each term a dict with "variable" and the file's keys.
std::unique_ptr<Rewards> MakeRewards(
    const std::vector<std::tuple<std::string, uint32_t, std::string>> &vars, py::dict scenario) {
    std::vector<RewardVariable> variables;
    for (const auto &[name, address, type] : vars) variables.push_back({name, address, type});
    // Keys absent from the dict leave the scenario's own defaults, and its two lists empty.
    RewardScenario s;
    if (scenario.contains("reward"))
        for (py::handle t : scenario["reward"])
            s.reward.push_back(Term(py::reinterpret_borrow<py::dict>(t)));
    if (scenario.contains("done"))
        for (py::handle t : scenario["done"])
            s.done.push_back(Term(py::reinterpret_borrow<py::dict>(t)));
    if (scenario.contains("done_all")) s.done_all = scenario["done_all"].cast<bool>();
    if (scenario.contains("time_reward")) s.time_reward = scenario["time_reward"].cast<double>();
    return std::make_unique<Rewards>(variables, s);
}

// Sets a lower bound only, so a larger buffer passes. The size is in bytes whatever the item type:
// 1024 two-byte items satisfy a need of 0x800. The pointer outlasts info, so the caller must keep
// the buffer object alive while using it.
const uint8_t *Bytes(py::buffer b, size_t need, const char *what) {
    py::buffer_info info = b.request();
    if (static_cast<size_t>(info.size * info.itemsize) < need)
        throw Error(std::string(what) + " must hold at least " + std::to_string(need) + " bytes.");
    return static_cast<const uint8_t *>(info.ptr);
}

// An environment step owns its console, so neither outlives the other.
struct Env {
    py::object console;  // the Python Console
    // Members are destroyed in reverse order, so the step, built on a reference to the Console,
    // goes before the Python reference that keeps that Console alive. Keep it declared after
    // console.
    std::unique_ptr<EnvStep> step;
};

}  // namespace

PYBIND11_MODULE(_ombrix, m) {
    // Once registered, an Error thrown by the C++ code reaches Python as this module's Error,
    // which an except RuntimeError also catches.
    m.doc() = "Ombrix, an emulator of the Nintendo Entertainment System, for programs.";
    py::register_exception<Error>(m, "Error", PyExc_RuntimeError);

    // The memory properties take self as a Python object because the arrays they return need it as
    // their owner. run releases the interpreter lock only around the C++ call, after its arguments
    // are converted, so other Python threads can proceed meanwhile.
    py::class_<Console>(m, "Console")
        .def(py::init(&OpenConsole), py::arg("image"))
        .def("run", &Console::Run, py::arg("frames") = 1, py::arg("pad1") = 0, py::arg("pad2") = 0,
             py::arg("drawn") = 1, py::call_guard<py::gil_scoped_release>())
        .def("reset", &Console::SoftReset)
        .def("power", &Console::Power)
        .def_property_readonly("frame",
                               [](py::object self) {
                                   // The const_cast only satisfies View2's parameter type; the
                                   // final true keeps Python from writing to the frame.
                                   Console &c = self.cast<Console &>();
                                   return View2(const_cast<uint8_t *>(c.Frame()),
                                                {FRAME_HEIGHT, FRAME_WIDTH}, self, true);
                               })
        .def("rgb",
             [](Console &c) {
                 // Unlike frame, each call fills a new array that Python owns.
                 py::array_t<uint8_t> out({FRAME_HEIGHT, FRAME_WIDTH, 3});
                 c.FrameRgb(out.mutable_data());
                 return out;
             })
        .def_property(
            "sound", [](Console &c) { return c.Sound(); },
            [](Console &c, bool on) { c.SetSound(on); })
        .def("samples",
             [](Console &c) {
                 // The samples are copied out, so the result does not depend on the console's
                 // vector afterwards.
                 const std::vector<uint8_t> &s = c.Samples();
                 py::array_t<uint8_t> out(static_cast<py::ssize_t>(s.size()));
                 std::copy(s.begin(), s.end(), out.mutable_data());
                 return out;
             })
        .def_property_readonly(
            "ram", [](py::object self) { return Memory(self.cast<Console &>().Ram(), self); })
        .def_property_readonly(
            "sram", [](py::object self) { return Memory(self.cast<Console &>().Sram(), self); })
        .def_property_readonly(
            "vram", [](py::object self) { return Memory(self.cast<Console &>().Vram(), self); })
        .def_property_readonly(
            "oam", [](py::object self) { return Memory(self.cast<Console &>().Oam(), self); })
        .def("snapshot", &Snapshot)
        .def("restore", &Restore, py::arg("data"))
        .def("load_state", &Console::LoadStateFile, py::arg("path"))
        .def("save_state", &Console::SaveStateFile, py::arg("path"))
        .def_property_readonly("frame_count", &Console::FrameCount)
        .def_property_readonly("lag_frames", &Console::LagFrames)
        .def_property_readonly("closed", [](Console &c) { return !c.IsOpen(); })
        .def("close", &Console::Close)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](Console &c, py::args) { c.Close(); });

    py::class_<Rewards>(m, "Rewards")
        .def(py::init(&MakeRewards), py::arg("variables"), py::arg("scenario"))
        .def("start",
             [](Rewards &r, py::buffer ram, py::buffer sram) {
                 // Both lengths are checked before Start gets the pointers: 2048 bytes of ram and
                 // 8192 of sram.
                 r.Start(Bytes(ram, 0x800, "ram"), Bytes(sram, 0x2000, "sram"));
             })
        .def("frame",
             [](Rewards &r, py::buffer ram, py::buffer sram) {
                 // Frame reports the end of the episode through a reference, which Python has no
                 // equivalent for, so both results go back as a tuple.
                 bool done = false;
                 double reward =
                     r.Frame(Bytes(ram, 0x800, "ram"), Bytes(sram, 0x2000, "sram"), done);
                 return py::make_tuple(reward, done);
             })
        .def("value",
             [](Rewards &r, size_t i, py::buffer ram, py::buffer sram) {
                 // Valid indexes run from 0 to Count() - 1; a negative one already fails the
                 // conversion to size_t.
                 if (i >= r.Count()) throw py::index_error("no such variable");
                 return r.Value(i, Bytes(ram, 0x800, "ram"), Bytes(sram, 0x2000, "sram"));
             })
        .def_property_readonly("names", [](Rewards &r) {
            // Names come in index order, so names[i] belongs to value(i).
            std::vector<std::string> names;
            for (size_t i = 0; i < r.Count(); ++i) names.push_back(r.Name(i));
            return names;
        });

    py::class_<Env>(m, "EnvStep")
        .def(py::init([](py::object console, const std::string &obs, int stack, int frame_skip,
                         double sticky) {
                 auto env = std::make_unique<Env>();
                 env->console = console;
                 // The cast fails if the object is not a Console. An exception here frees the
                 // half-built Env through its unique_ptr.
                 env->step = std::make_unique<EnvStep>(console.cast<Console &>(), ParseObsKind(obs),
                                                       stack, frame_skip, sticky);
                 return env;
             }),
             py::arg("console"), py::arg("obs"), py::arg("stack"), py::arg("frame_skip"),
             py::arg("sticky"))
        .def("set_rewards",
             [](Env &e, const std::vector<std::tuple<std::string, uint32_t, std::string>> &vars,
                py::dict scenario) { e.step->SetRewards(MakeRewards(vars, scenario)); })
        .def("seed", [](Env &e, uint64_t seed) { e.step->Seed(seed); })
        .def("begin",
             [](Env &e, int noop_max) {
                 e.console.cast<Console &>();
                 // The cast handles a Python object, so it has to come before the lock is
                 // released. The lock is taken again when the lambda returns.
                 py::gil_scoped_release release;
                 e.step->Begin(noop_max);
             })
        .def("step",
             [](Env &e, uint8_t pad1, uint8_t pad2) {
                 // Declared outside the block so that the result survives it: the lock must be
                 // held again before make_tuple creates Python objects.
                 StepResult r;
                 {
                     py::gil_scoped_release release;
                     r = e.step->Step(pad1, pad2);
                 }
                 return py::make_tuple(r.reward, r.done);
             })
        .def_property_readonly("shape", [](Env &e) { return e.step->Obs().Shape(); })
        .def(
            "observe",
            [](Env &e, py::object out) {
                // Into the caller's array (shared memory of a vector environment), or a fresh one.
                const Observer &o = e.step->Obs();
                if (out.is_none()) {
                    const std::vector<size_t> dims = o.Shape();
                    std::vector<py::ssize_t> shape(dims.begin(), dims.end());
                    // The braces matter: with parentheses this line would declare a function
                    // instead of an array.
                    py::array_t<uint8_t> fresh{py::array::ShapeContainer(shape)};
                    std::memcpy(fresh.mutable_data(), o.Data(), o.Size());
                    return py::object(fresh);
                }
                // Passing true asks for a writable buffer, so a read-only one such as bytes is
                // refused here, before the copy.
                py::buffer_info info = py::buffer(out).request(true);
                // The byte count must match exactly, but the shape is not compared: for 28224
                // bytes, a flat array and one of 4 x 84 x 84 both pass.
                if (static_cast<size_t>(info.size * info.itemsize) != o.Size())
                    throw Error("The observation buffer has the wrong size.");
                std::memcpy(info.ptr, o.Data(), o.Size());
                return out;
            },
            py::arg("out") = py::none())
        .def("values", [](Env &e) { return e.step->Values(); })
        .def_property_readonly("names", [](Env &e) {
            std::vector<std::string> names;
            // Before any rewards are set the pointer is null and the list stays empty.
            if (const Rewards *r = e.step->GetRewards())
                for (size_t i = 0; i < r->Count(); ++i) names.push_back(r->Name(i));
            return names;
        });
}
