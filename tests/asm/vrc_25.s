; Board 25's counter: the control write arms, the acknowledge write starts it.
MAPPER = 25
.macro arm
    lda #136
    sta $F000
    lda #2
    sta $F002
    sta $F003
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
