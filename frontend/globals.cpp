// Front-end state shared by the window, input and audio code.
#include "frontend/frontend.h"

namespace ombrix {

SDL_Surface *screen;
uint8_t quit;
const char *const VERSION = "Ombrix v0.97J RC1";
bool Frontend_Failed;

}  // namespace ombrix
