; Board 67's counter of drawn lines for save states: latch 83, reloaded by itself.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((67 & $0F) << 4), <(67 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #90
    sta $C800
    lda #83
    sta $C800           ; counter = 90, latch = 83
    lda #$10
    sta $D800           ; enable
    rts

ack:
    rts

board_bank:
    sta $8800           ; 2 KB pattern bank at $0000
    rts

.include "resume_frame.inc"
