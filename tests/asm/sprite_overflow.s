; Fixture for the sprite-overflow flag: nine sprites share line 100, sprites are shown, and the
; main loop reads $2002 without pause, counting in $10 the reads that find the flag (bit 5)
; set and in $11 those that find the sprite-0 hit (bit 6). Both counts change every frame.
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
    sta $10
    sta $11
    wait_warm_up

    ldx #0              ; every sprite hidden below the picture
    lda #$F0
:   sta OAM,x
    inx
    bne :-
    ldx #0              ; sprites 0-8 on line 100, tile 1, eight columns apart
    ldy #0
:   lda #99
    sta OAM,x
    lda #1
    sta OAM+1,x
    lda #0
    sta OAM+2,x
    tya
    sta OAM+3,x
    clc
    adc #16
    tay
    inx
    inx
    inx
    inx
    cpx #36
    bne :-

    screen_on $18, $80  ; background and sprites, NMI on

count:
    lda $2002
    tax
    and #$20
    beq :+
    inc $10
:   txa
    and #$40
    beq count
    inc $11
    jmp count

nmi:
    pha
    lda #0
    sta $2003
    lda #>OAM
    sta $4014
    pla
    rti

irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, 0
    .res 8, $FF         ; tile 1: every pixel colour 1
    .res 8, 0
