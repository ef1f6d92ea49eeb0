; Board 187's countdown with pending flag: counter 99 expires on line 99 and stops; the
; handler clears the pending flag.
MAPPER = 187
.macro arm
    lda #99
    sta $C000
    sta $E001
.endmacro
.macro ack
    sta $E000
.endmacro
.include "mmc3like_vrc_split.inc"
