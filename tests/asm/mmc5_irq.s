; Fixture for the scanline compare: the background is tile 0 everywhere, drawn from 8 KB
; pattern bank 0 (colour 1) until the compare interrupt at line 100 switches the background set
; to bank 1 (colour 2); the NMI puts bank 0 back and enables the compare for the next frame.
; $10 counts IRQs, $11 holds the last status read from $5204.
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 2, $50, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    sta $10
    wait_warm_up

    lda #0
    sta $5101           ; 8 KB pattern banks
    sta $512B           ; background set: bank 0
    sta $5127           ; sprite set: bank 0

    set_colours $0F, $16, $2A

    clear_nametables

    lda #100
    sta $5203           ; compare line 100 (0 + 100)
    lda #$80
    sta $5204
    screen_on $0A, $80  ; NMI on, background from $0000 and on, left column too
    cli
idle:
    jmp idle

nmi:
    pha
    lda #0
    sta $512B
    lda #$80
    sta $5204           ; a compare past line 63 fires once: enable it again
    pla
    rti

irq:
    pha
    lda $5204
    sta $11
    lda #1
    sta $512B
    inc $10
    pla
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 8, $FF         ; bank 0, tile 0: colour 1
    .res 8, $00
    .res $2000 - 16, 0
    .res 8, $00         ; bank 1, tile 0: colour 2
    .res 8, $FF
    .res $2000 - 16, 0
