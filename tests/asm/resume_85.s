; Board 85's down-counter for save states: latch 156, restarted by each request, every 100 lines.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((85 & $0F) << 4), <(85 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #156
    sta $E010
    lda #3
    sta $F000
    rts

ack:
    sta $F010
    rts

board_bank:
    sta $A000           ; pattern bank 0
    rts

.include "resume_frame.inc"
