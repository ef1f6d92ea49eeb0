// PLACEHOLDER: replaced by the audio output.
#include "core/host.h"
#include "frontend/frontend.h"

namespace ombrix {

int Ombrix_SoundOpen(int, int) { return -1; }
void Ombrix_SoundOutput(int, const uint8_t *, const uint8_t *, const uint8_t *, const uint8_t *,
                        const uint8_t *) {}
void Ombrix_SoundClose() {}
bool Audio_IsPacing() { return false; }

}  // namespace ombrix
