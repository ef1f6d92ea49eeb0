; Board 85's down-counter: $E010 = 136 (latch 119) requests on the 120th line from the load
; (line 99); the handler's $F010 restarts it, for another request 120 lines on (line 219).
MAPPER = 85
.macro arm
    lda #136
    sta $E010
    lda #3
    sta $F000
.endmacro
.macro ack
    sta $F010
.endmacro
.include "mmc3like_vrc_split.inc"
