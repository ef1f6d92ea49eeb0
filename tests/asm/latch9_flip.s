; Pattern-latch speed screen: every tile flips the latch (see latch_screen.inc).
LATCH_BOARD = 9
LATCH_TILE_A = $FD
LATCH_TILE_B = $FE
.include "latch_screen.inc"
