; Control program of the board-4 storm: the same stores, into RAM (see storm.inc).
speed_column = $10
STORM_TARGET = $0300
.include "storm.inc"
