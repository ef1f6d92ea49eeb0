// PLACEHOLDER: replaced by the renderer.
#include "ppu/ppu.h"

namespace ombrix {

uint8_t *pbyPrevBank[8];

void Ombrix_SetupChr() {}
void Ombrix_DrawLine() {}
void Ombrix_GetSprHitY() {}

}  // namespace ombrix
