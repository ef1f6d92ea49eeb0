; Fixture for cheats and idle loops: waits on a ROM byte that holds 0 (`flag`, at $9000),
; then counts one escape in $00 and waits on a second one (`near`, at $C100, in the loops'
; own 2 KB page); once that reads non-zero too it counts passes in $01. Both waits are loops
; the processor may skip as idle, so a test sees whether a patched read still ends them.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "FILLER"
    .byte $FF

.segment "FLAG"
flag:
    .byte $00

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    lda #0
    sta $00
    sta $01
wait:
    lda flag
    beq wait
    inc $00
wait_near:
    lda near
    beq wait_near
    inc $01
    jmp wait_near
nmi:
irq:
    rti

.segment "NEAR"
near:
    .byte $00

.segment "VECTORS"
    .word nmi, reset, irq
