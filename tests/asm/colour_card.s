; A still picture for comparing the window with the headless host: sixteen colours in four
; palettes (three dark greens side by side), the grey colour $00 as backdrop, and the left
; eight columns clipped, which the renderer blanks (they show black, not the grey).
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    wait_warm_up

    load_palette palette, 16

    lda #$20            ; name table 0: tile 1, every fourth row tile 0 (the backdrop)
    sta $2006
    lda #$00
    sta $2006
    ldy #0              ; row
row_loop:
    tya
    and #3
    cmp #3
    beq blank_row
    lda #1
    bne fill_row
blank_row:
    lda #0
fill_row:
    ldx #32
cell_loop:
    sta $2007
    dex
    bne cell_loop
    iny
    cpy #30
    bne row_loop

    ldx #0              ; attributes: palettes 0, 1, 2, 3 in columns 32 pixels wide
attr_loop:
    txa
    and #3
    tay
    lda attributes,y
    sta $2007
    inx
    cpx #64
    bne attr_loop

    bit $2002
    screen_on $08, 0    ; background on, its left eight columns clipped, no sprites
loop:
    jmp loop

nmi:
irq:
    rti

palette:
    .byte $00, $01, $02, $03, $00, $16, $1A, $28, $00, $09, $0A, $0B, $00, $30, $2C, $12
attributes:
    .byte $00, $55, $AA, $FF

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, $00        ; tile 0: colour 0
    .res 8, $CC         ; tile 1: two pixels each of colours 1, 2, 3 and 0
    .res 8, $3C
