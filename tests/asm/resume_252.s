; Board 252's every-line counter for save states: latch $9C, a request every 100 lines.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((252 & $0F) << 4), <(252 & $F0)
    .res 8, 0

.segment "CODE"
LATCH = $9C

board_init:
    rts

arm:
    lda #(LATCH & $0F)
    sta $F000           ; latch low half
    lda #(LATCH >> 4)
    sta $F004           ; latch high half
    lda #3
    sta $F008           ; count, run on after each request; counter = latch
    rts

ack:
    sta $F00C           ; acknowledge, keep counting
    rts

board_bank:
    sta $B000           ; low half of pattern bank 0
    rts

.include "resume_frame.inc"
