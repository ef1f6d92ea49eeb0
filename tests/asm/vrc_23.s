; Board 23's counter, installed: board 21's rule at $F000/$F004 (latch), $F008, $F00C.
MAPPER = 23
.macro arm
    lda #$08
    sta $F000
    sta $F004
    lda #3
    sta $F008
.endmacro
.macro ack
    sta $F00C
.endmacro
.include "mmc3like_vrc_split.inc"
