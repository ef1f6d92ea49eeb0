; Fixture that shows its frame count and controller 1: every NMI (one a frame) adds 1 to the
; 16-bit count at $10/$11 (low byte first) and draws it as 16 tiles on row 14, columns 8-23,
; highest bit first (a white tile for a 1, black for a 0); controller 1, read each frame into
; $12, is drawn the same way on row 16, columns 8-15 (bit 7, Right, first), and the running
; sum of those reads at $13 on row 18, so the picture depends on every frame's input. Window
; tests read the count from a screenshot.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

COUNT = $10
PAD = $12
SUM = $13

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    lda #0
    sta $2000
    sta $2001
    tax
:   sta $00,x
    inx
    bne :-
    ldx #2
:   bit $2002
    bpl :-
    dex
    bne :-
    lda #$3F            ; backdrop black, colour 3 of palette 0 white
    sta $2006
    lda #$00
    sta $2006
    lda #$0F
    sta $2007
    sta $2007
    sta $2007
    lda #$30
    sta $2007
    lda #$20            ; name table 0 and its attributes: all tile 0, palette 0
    sta $2006
    lda #$00
    sta $2006
    ldy #4
    ldx #0
    lda #0
:   sta $2007
    inx
    bne :-
    dey
    bne :-
    lda #0
    sta $2005
    sta $2005
    lda #$0A            ; background on, also in the left 8 pixels
    sta $2001
    lda #$80            ; NMI on
    sta $2000
forever:
    jmp forever

; Draws the byte in A as 8 tiles, bit 7 first, at the address already set.
draw_byte:
    ldy #8
:   asl a
    tax
    lda #0
    rol a
    sta $2007
    txa
    dey
    bne :-
    rts

nmi:
    pha
    txa
    pha
    tya
    pha
    inc COUNT
    bne :+
    inc COUNT+1
:   lda #$21            ; row 14, column 8: $2000 + 14 * 32 + 8 = $21C8
    sta $2006
    lda #$C8
    sta $2006
    lda COUNT+1
    jsr draw_byte
    lda COUNT
    jsr draw_byte
    lda #$22            ; row 16, column 8: $2208
    sta $2006
    lda #$08
    sta $2006
    lda PAD
    jsr draw_byte
    lda #$22            ; row 18, column 8: $2248
    sta $2006
    lda #$48
    sta $2006
    lda PAD
    clc
    adc SUM
    sta SUM
    jsr draw_byte
    lda #0
    sta $2005
    sta $2005
    lda #$80
    sta $2000
    lda #1              ; controller 1 into PAD, A in bit 0
    sta $4016
    lda #0
    sta $4016
    ldx #8
:   lda $4016
    lsr a
    ror PAD
    dex
    bne :-
    pla
    tay
    pla
    tax
    pla
    rti

irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, $00        ; tile 0: blank
    .res 16, $FF        ; tile 1: solid colour 3
