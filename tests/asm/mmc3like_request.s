; Board 74's request counter: latch 100 reloaded in vertical blank requests at the end of
; line 99; the reload line does not count, so the next request ends line 200.
MAPPER = 74
.macro arm
    lda #100
    sta $C000
    sta $C001
    sta $E001
.endmacro
.macro ack
    sta $E000
    sta $E001
.endmacro
.include "mmc3like_vrc_split.inc"
