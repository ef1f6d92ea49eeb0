; Board 19's readable counter through the running loop: armed in vertical blank at $4B64, it
; counts 113 a line from line 243 and asks on line 99 (19300 + 119 x 113 > $7F8D). The handler
; reads the counter back into $13 (bits 8-14) and $14 (bits 0-7), then stops it.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $30, $10
    .res 8, 0

START = $4B64

.segment "CODE"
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
    lda #0
    sta $5800           ; disable
    rts

.include "timer_frame.inc"
