; Board 5 for save states: work that runs across vertical blank. The compare interrupt at line
; 100 flips the background set between pattern banks 0 (colour 1) and 1 (colour 2) and never
; puts it back, so each frame starts with the set the last one ended with. Each NMI counts up
; a byte of cartridge RAM and one of the extra RAM and copies both to work RAM; every 16th frame
; it moves the cartridge RAM window to another page; a held note on pulse 1 changes pitch every
; 32nd. $10 counts IRQs, $11 holds the last status, $12 counts NMIs, $13 is the set shown,
; $14 and $15 the copies.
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
    sta $12
    sta $13
    wait_warm_up

    lda #0
    sta $5101           ; 8 KB pattern banks
    sta $512B           ; background set: bank 0
    sta $5127           ; sprite set: bank 0
    lda #2
    sta $5102
    lda #1
    sta $5103           ; cartridge RAM writable
    sta $5113           ; its window on page 1
    lda #2
    sta $5104           ; extra RAM as plain RAM

    lda #$01
    sta $4015
    lda #$BF
    sta $4000           ; duty 3/4, length held, constant volume 15
    lda #$00
    sta $4001
    lda #$FD
    sta $4002
    lda #$00
    sta $4003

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
    inc $12
    lda $12
    and #$0F
    bne @count
    lda $12
    lsr
    lsr
    lsr
    lsr
    and #$03
    sta $5113           ; another cartridge RAM page
@count:
    inc $6000
    lda $6000
    sta $14
    inc $5C00
    lda $5C00
    sta $15
    lda $12
    and #$1F
    bne @compare
    lda $12
    ora #$80
    sta $4002           ; a new pitch, the note goes on
@compare:
    lda #$80
    sta $5204           ; a compare past line 63 fires once: enable it again
    pla
    rti

irq:
    pha
    lda $5204
    sta $11
    lda $13
    eor #1
    sta $13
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
