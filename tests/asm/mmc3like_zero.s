; Board 47's zero counter: counter and latch 100 request at the end of lines 99 and 199.
MAPPER = 47
.macro arm
    lda #100
    sta $C000
    sta $C001
    sta $E001
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
