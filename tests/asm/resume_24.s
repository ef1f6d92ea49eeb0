; Board 24's free-running up-counter for save states: latch 156, control 2, a request every
; 100 lines, no acknowledge needed.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((24 & $0F) << 4), <(24 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #156
    sta $F000
    lda #2
    sta $F001
    rts

ack:
    rts

board_bank:
    sta $D000           ; pattern bank 0
    rts

.include "resume_frame.inc"
