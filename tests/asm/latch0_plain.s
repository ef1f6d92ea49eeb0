; Pattern-latch speed screen: the plain screen on board 0, its control (see latch_screen.inc).
LATCH_BOARD = 0
LATCH_TILE_A = $01
LATCH_TILE_B = $02
.include "latch_screen.inc"
