; Board 1 with 8 KB of pattern ROM: writes a row of solid tiles and shows the background, and
; never loads a pattern register, so the picture depends on the pattern ROM shown at power-on.
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $10, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    screen_off
    wait_warm_up
    ; Palette: backdrop black, background colour 1 white.
    set_colours $0F, $30
    ; Name table row 10, columns 4-27: tile 1.
    lda #$21
    sta $2006
    lda #$44
    sta $2006
    ldx #24
    lda #1
row:
    sta $2007
    dex
    bne row
    screen_on $0A
idle:
    jmp idle

nmi:
irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, 0
    .res 8, $FF      ; tile 1: plane 0 solid, colour 1
    .res 8, 0
