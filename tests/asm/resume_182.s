; Board 182's one-shot countdown for save states: re-armed with 150 lines by each request.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((182 & $0F) << 4), <(182 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #150
    sta $E003
    rts

ack:
    jmp arm

board_bank:
    ldx #1
    stx $A000           ; 1 KB pattern bank at $1400
    sta $C000
    rts

.include "resume_frame.inc"
