; Board 4 with the same program: its pattern ROM is read-only, the screen stays empty.
MAPPER = 4
.include "mmc3like_chrwrite.inc"
