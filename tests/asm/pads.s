; Fixture that shows both controllers: a row of eight squares per controller, one for each of
; A, B, Select, Start, Up, Down, Left, Right from the left, lit while its button is held.
; Controller 1's row (white) is at line 80, controller 2's (green) at line 144; square i
; covers columns 32 + 24 i to 39 + 24 i. The backdrop is black.
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

OAM = $0200

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    wait_warm_up

    load_palette palette, 32 ; all black but sprite colour 3 of palettes 0 and 1

    clear_nametables    ; tile 0, which is blank

    ldx #0              ; every sprite hidden below the picture
    lda #$F0
:   sta OAM,x
    inx
    bne :-

    screen_on $10, $80  ; sprites only, NMI on
forever:
    jmp forever

; Latches both controllers, then lays out sprites 0-7 for controller 1 and 8-15 for 2.
nmi:
    lda #1
    sta $4016
    lda #0
    sta $4016
    ldx #0              ; sprite memory offset of the square
    ldy #0              ; button number
pad1:
    lda $4016
    jsr place
    iny
    cpy #8
    bne pad1
    ldy #0
pad2:
    lda $4017
    jsr place
    iny
    cpy #8
    bne pad2
    lda #0
    sta $2003
    lda #>OAM
    sta $4014
    rti

; A holds the controller bit, Y the button, X the sprite memory offset (advanced by 4).
place:
    and #1
    beq hide
    lda row_y_for_offset,x
    bne show
hide:
    lda #$F0
show:
    sta OAM,x
    lda #1              ; the solid tile
    sta OAM+1,x
    lda attributes_for_offset,x
    sta OAM+2,x
    lda columns,y
    sta OAM+3,x
    inx
    inx
    inx
    inx
    rts

irq:
    rti

.segment "RODATA"
palette:
    .byte $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F
    .byte $0F, $0F, $0F, $30, $0F, $0F, $0F, $2A, $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F
columns:
    .byte 32, 56, 80, 104, 128, 152, 176, 200
; Indexed by sprite memory offset: the first 32 bytes are controller 1's squares.
row_y_for_offset:
    .res 32, 79         ; sprite memory holds the top line minus one
    .res 32, 143
attributes_for_offset:
    .res 32, 0
    .res 32, 1

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, 0          ; tile 0: blank
    .res 16, $FF        ; tile 1: solid colour 3
