; Board 44's underflow counter: counter and latch 99 request at the end of lines 99 and 199.
MAPPER = 44
.macro arm
    lda #99
    sta $C000
    sta $C001
    sta $E001
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
