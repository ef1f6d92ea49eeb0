; Board 245's line-0 counter for save states: latch 69, line 0 counting twice; the handler
; clears the held request. Its pattern memory is RAM: no bank is moved.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((245 & $0F) << 4), <(245 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #69
    sta $C000
    sta $C001
    sta $E001           ; enable
    rts

ack:
    sta $E001           ; clear the held request, keep counting
    rts

board_bank:
    rts

.include "resume_frame.inc"
