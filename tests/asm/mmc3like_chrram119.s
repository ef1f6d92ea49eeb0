; Board 119 with pattern ROM: pattern slots 0-1 moved onto its pattern RAM (2 KB value $40),
; tile 0 (plane 0 all set) written there through $2007, and a screen of tile 0 shown in colour
; $16 on a $0F backdrop. If the write is lost the screen stays the backdrop.
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $70, $70
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    sta $8000           ; bank select: target 0, the 2 KB bank at $0000
    lda #$40
    sta $8001           ; bit 6: pattern RAM pages 0 and 1
    lda #0
    sta $2006
    sta $2006
    lda #$FF
    ldx #8
plane0:
    sta $2007
    dex
    bne plane0
    set_colours $0F, $16
    address_zero
    lda #$0A            ; background on, left column too
    sta $2001
idle:
    jmp idle

nmi:
irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq
