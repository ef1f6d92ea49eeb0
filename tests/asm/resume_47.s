; Board 47's zero counter for save states: latch 69, a request every 70 drawn lines.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((47 & $0F) << 4), <(47 & $F0)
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
    rts                 ; the counter reloads itself

board_bank:
    ldx #2
    stx $8000           ; 1 KB pattern bank at $1000
    sta $8001
    rts

.include "resume_frame.inc"
