; Board 16's cycle timer through the running loop: armed in vertical blank with latch 13600,
; it runs down 114 a line from line 243 and asks once, on line 99 (13600 - 119 x 114 <= 114).
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $10
    .res 8, 0

LATCH = 13600

.segment "CODE"
board_init:
    ldx #7              ; pattern slots 0-7 on pattern ROM pages 0-7 (all empty)
@slot:
    txa
    sta $8000,x
    dex
    bpl @slot
    rts

arm:
    lda #<LATCH
    sta $800B
    lda #>LATCH
    sta $800C
    lda #1
    sta $800A           ; enable, counter = latch
    rts

ack:
    rts                 ; the timer stops itself

.include "timer_frame.inc"
