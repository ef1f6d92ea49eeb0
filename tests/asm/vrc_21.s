; Board 21's up-counter: latch 136 loaded on line 243 requests 120 lines later (end of line
; 99) and, with control 3, again 120 lines after that (line 219).
MAPPER = 21
.macro arm
    lda #$08
    sta $F000
    sta $F002
    lda #3
    sta $F004
.endmacro
.macro ack
    sta $F003
.endmacro
.include "mmc3like_vrc_split.inc"
