; Board 21's up-counter for save states: latch 156 with control 3, a request every 100 lines.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((21 & $0F) << 4), <(21 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #$0C
    sta $F000
    lda #$09
    sta $F002           ; latch $9C
    lda #3
    sta $F004           ; enable, and again after each acknowledge
    rts

ack:
    sta $F003
    rts

board_bank:
    sta $B000           ; low half of pattern bank 0
    rts

.include "resume_frame.inc"
