; Fixture for the emulation loop: counts NMIs and IRQs, and can log $2002 through a line.
; $10 counts NMIs, $11 counts IRQs. With $12 non-zero at reset the main loop stores the status
; register at $0300,X for X = 0, 1, ... (14 cycles per entry).
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    ldx #$FF
    txs
    cli
    ldx #0
    lda $12
    bne log
idle:
    jmp idle
log:
    lda $2002
    sta $0300,x
    inx
    jmp log

nmi:
    inc $10
    rti

irq:
    inc $11
    rti

.segment "VECTORS"
    .word nmi, reset, irq
