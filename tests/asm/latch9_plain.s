; Pattern-latch speed screen: no latch tile (see latch_screen.inc).
LATCH_BOARD = 9
LATCH_TILE_A = $01
LATCH_TILE_B = $02
.include "latch_screen.inc"
