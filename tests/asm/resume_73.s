; Board 73's cycle counter for save states: each request loads $D3DC again, 100 lines of
; cycles below the wrap. The board has no pattern banks.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, <((73 & $0F) << 4), <(73 & $F0)
    .res 8, 0

.segment "CODE"
board_init:
    rts

arm:
    lda #$C
    sta $8000
    lda #$D
    sta $9000
    lda #$3
    sta $A000
    lda #$D
    sta $B000           ; counter $D3DC
    lda #2
    sta $C000           ; start
    rts

ack:
    jmp arm

board_bank:
    rts

.include "resume_frame.inc"
