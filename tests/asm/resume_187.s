; Board 187's countdown with pending flag for save states: each request clears the flag and
; counts 150 lines again.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((187 & $0F) << 4), <(187 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #150
    sta $C000
    sta $E001           ; enable
    rts

ack:
    sta $E000           ; clear the pending flag
    jmp arm

board_bank:
    ldx #2
    stx $8000           ; 1 KB pattern bank at $1000
    sta $8001
    rts

.include "resume_frame.inc"
