; Board 245's line-0 counter: counter and latch 99, line 0 counting twice, request at the end
; of lines 98 and 198; the handler clears the held request.
MAPPER = 245
.macro arm
    lda #99
    sta $C000
    sta $C001
    sta $E001
.endmacro
.macro ack
    sta $E001
.endmacro
.include "mmc3like_vrc_split.inc"
