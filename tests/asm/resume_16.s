; Board 16's cycle timer for save states: re-armed with 100 lines' cycles by each request.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((16 & $0F) << 4), <(16 & $F0)
    .res 8, 0

.segment "CODE"
LATCH = 11400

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
    jmp arm

board_bank:
    sta $8000           ; pattern slot 0
    rts

.include "resume_frame.inc"
