; Board 117's line compare for save states: each request arms the next frame's, at line 100.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((117 & $0F) << 4), <(117 & $F0)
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
    jmp arm

board_bank:
    sta $A000           ; pattern bank 0
    rts

.include "resume_frame.inc"
