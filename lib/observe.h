// Observations for environments: colour numbers, RGB or greyscale 84 x 84, the last two
// frames' maximum, a stack of the latest observations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix::lib {

enum class ObsKind { Gray84, Rgb, Index };

// Parses "gray84", "rgb" or "index"; throws Error for anything else.
ObsKind ParseObsKind(const std::string &name);

class Observer {
public:
    // stack >= 1 observations kept, newest last.
    Observer(ObsKind kind, int stack);
    // The shape of one observation, stack first when stack > 1.
    std::vector<size_t> Shape() const;
    size_t Size() const { return data_.size(); }
    const uint8_t *Data() const { return data_.data(); }
    uint8_t *Data() { return data_.data(); }
    // Makes an observation from the last frame (host pixel values, as Console::RawFrame) (and,
    // where pooled, the one before it: their maximum pixel by pixel, which shows what flickers) and
    // adds it to the stack. A first observation after Clear fills the whole stack.
    void Push(const uint16_t *last, const uint16_t *previous, bool pooled);
    void Clear() { empty_ = true; }

private:
    void Make(const uint16_t *last, const uint16_t *previous, bool pooled, uint8_t *out) const;
    ObsKind kind_;
    int stack_;
    size_t one_;  // bytes of one observation
    bool empty_ = true;
    std::vector<uint8_t> data_;
};

}  // namespace ombrix::lib
