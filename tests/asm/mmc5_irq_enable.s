; Fixture for the compare enable bit: a program that writes $40 to $5204 in its reset code and
; clears I before its interrupt handler is in place, as some programs do. The interrupt vector
; jumps through a RAM vector ($0200) that is still zero then, so an interrupt at that point
; runs into zeroed memory (one BRK after another) and the program never gets further. Only bit
; 7 enables the compare, so the program waits out two frames (the compare line is 0 after
; power-on), puts its handler in place, turns the backdrop green, and then enables the compare
; with bit 7 at line 20, which interrupts once a frame.
; $10 counts interrupts, $11 holds the last status read, $12 counts NMIs, $13 is $A5 once the
; program has got past its start.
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
    lda #$40
    sta $4017           ; no sound-frame interrupt: only the board's
    screen_off
    sta $10
    sta $11
    sta $12
    sta $13
    sta $0200           ; the handler's vector: still empty
    sta $0201
    lda #$40
    sta $5204           ; bit 6 alone: no interrupt
    cli
    wait_warm_up

    lda #<handler
    sta $0200
    lda #>handler
    sta $0201
    lda #$A5
    sta $13

    lda #0
    sta $5101           ; 8 KB pattern banks
    sta $512B           ; background set: bank 0, every tile empty
    sta $5127
    set_colours $2A     ; backdrop green

    lda #20
    sta $5203           ; compare line 20 (0 + 20)
    lda #$80
    sta $5204           ; bit 7: enabled, every frame for a line up to 63
    screen_on $0A, $80  ; NMI on, background on, left column too
idle:
    jmp idle

nmi:
    inc $12
    rti

irq:
    jmp ($0200)

handler:
    pha
    lda $5204
    sta $11
    inc $10
    pla
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res $4000, 0
