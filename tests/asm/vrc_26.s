; Board 26's one-shot up-counter: from 136 it reaches $FE after 118 lines and asks on the
; 119th (line 98).
MAPPER = 26
.macro arm
    lda #136
    sta $F000
    lda #2
    sta $F002
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
