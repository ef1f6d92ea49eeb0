; Board 252's every-line counter through the running loop: armed in vertical blank with latch
; $88 and control 3, it counts up from line 243 and asks when it finds $FF, on line 99; it
; reloads and asks again 120 lines on, on line 219. The request would stand on every line
; until acknowledged; the handler acknowledges it at once.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $C0, $F0
    .res 8, 0

LATCH = $88

.segment "CODE"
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

.include "timer_frame.inc"
