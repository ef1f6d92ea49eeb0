; The bank-switch storm on board 4 (see storm.inc).
speed_column = $10
STORM_TARGET = $8001
.include "storm.inc"
