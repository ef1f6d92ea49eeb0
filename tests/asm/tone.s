; One pulse tone of a known period on channel 1, then an endless loop.
PERIOD = 253

.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    lda #$BF            ; 50% duty, length counter held, volume 15
    sta $4000
    lda #$00            ; no sweep
    sta $4001
    lda #<PERIOD
    sta $4002
    lda #>PERIOD
    sta $4003
    lda #$01            ; channel 1 only
    sta $4015
loop:
    jmp loop

nmi:
irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq
