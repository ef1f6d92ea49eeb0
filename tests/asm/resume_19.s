; Board 19's readable counter for save states: started 100 lines below $8000 by each request,
; which reads it back into $13 (bits 8-14) and $14 (bits 0-7) first.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((19 & $0F) << 4), <(19 & $F0)
    .res 8, 0

.segment "CODE"
START = $8000 - 100 * 113

board_init:
    rts

arm:
    lda #<START
    sta $5000
    lda #(>START) | $80
    sta $5800           ; bits 8-14 and enable
    rts

ack:
    lda $5800
    sta $13
    lda $5000
    sta $14
    jmp arm

board_bank:
    sta $8000           ; pattern slot 0
    rts

.include "resume_frame.inc"
