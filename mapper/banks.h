// Older name of the board header, kept while the boards move to mapper/board.h.
#pragma once
#include "mapper/board.h"
