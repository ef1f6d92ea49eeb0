; Board 4's scanline counter for save states: latch 69, a request every 70 drawn
; lines, acknowledged and enabled again by the handler.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((4 & $0F) << 4), <(4 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #69
    sta $C000
    sta $C001
    sta $E001           ; enable
    rts

ack:
    sta $E000           ; acknowledge (disables)
    sta $E001           ; and count on
    rts

board_bank:
    ldx #2
    stx $8000           ; 1 KB pattern bank at $1000
    sta $8001
    rts

.include "resume_frame.inc"
