; Pattern-latch speed screen: the flip screen on board 0, its control (see latch_screen.inc).
LATCH_BOARD = 0
LATCH_TILE_A = $FD
LATCH_TILE_B = $FE
.include "latch_screen.inc"
