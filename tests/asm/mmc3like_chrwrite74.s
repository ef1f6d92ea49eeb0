; Board 74 writes its pattern ROM: the screen shows the written tile.
MAPPER = 74
.include "mmc3like_chrwrite.inc"
