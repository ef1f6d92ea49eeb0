; Board 67's counter of rendered lines through the running loop: armed in vertical blank with
; 90 and latch 50, it asks on the 100th counted line (line 99), then every 60 lines (159, 219)
; until line 239 ends the counting.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $30, $40
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #90
    sta $C800
    lda #50
    sta $C800           ; counter = 90, latch = 50
    lda #$10
    sta $D800           ; enable
    rts

ack:
    rts                 ; the counter reloads itself

.include "timer_frame.inc"
