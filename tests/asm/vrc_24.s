; Board 24's free-running up-counter: latch 136, control 2, no acknowledge needed.
MAPPER = 24
.macro arm
    lda #136
    sta $F000
    lda #2
    sta $F001
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
