; Fixture that counts in RAM for reward files: each NMI (one a frame) adds 1 to $10 (a byte),
; to the decimal digits $20-$22 (one digit a byte, $22 the lowest) and to the packed decimal
; byte $30 (00-99), reads controller 1 into $12, and sets $11 to 1 once $10 reaches 100.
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
    tax
:   sta $00,x
    inx
    bne :-
:   bit $2002
    bpl :-
    lda #$80            ; NMI on
    sta $2000
forever:
    jmp forever

nmi:
    pha
    txa
    pha
    inc $10
    lda $10
    cmp #100
    bne :+
    lda #1
    sta $11
:   ldx #2              ; decimal digits, lowest first
digit:
    inc $20,x
    lda $20,x
    cmp #10
    bne packed
    lda #0
    sta $20,x
    dex
    bpl digit
packed:
    lda $30             ; packed decimal: low digit, then high digit
    clc
    adc #1
    tax
    and #$0F
    cmp #$0A
    bne :+
    txa
    clc
    adc #6
    tax
:   cpx #$A0
    bne :+
    ldx #0
:   stx $30
    lda #1              ; controller 1 into $12, A in bit 0
    sta $4016
    lda #0
    sta $4016
    ldx #8
:   lda $4016
    lsr a
    ror $12
    dex
    bne :-
    pla
    tax
    pla
    rti

irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq
