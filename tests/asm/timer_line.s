; Board 117's line compare through the running loop: armed in vertical blank for line 100, it
; asks once, at the end of line 100.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $50, $70
    .res 8, 0

.segment "CODE"
board_init:
    lda #1
    sta $E000           ; second enable
    rts

arm:
    lda #100
    sta $C001           ; target line and first enable
    rts

ack:
    rts                 ; the compare disarms itself

.include "timer_frame.inc"
