; Fixture for cheats: over and over, copies the data byte at $91D9 to $0000 and runs the
; routine at $A000, whose immediate operand (at $A001) lands in $0001, so a test sees both a
; patched data read and a patched code fetch. $0002 counts the rounds.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
round:
    lda probe
    sta $00
    jsr routine
    inc $02
    jmp round
nmi:
irq:
    rti

.segment "PROBE"
probe:
    .byte $5A

.segment "ROUTINE"
routine:
    lda #$22
    sta $01
    rts

.segment "VECTORS"
    .word nmi, reset, irq
