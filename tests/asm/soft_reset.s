; Fixture for the reset button: the first boot leaves marks in work RAM and cartridge RAM and
; asks the headless host for a reset through $6000; the second boot reports what it finds.
; Result 0 "work RAM kept" when both marks survived, 1 "work RAM lost" when the work RAM mark
; is gone (a power-on), 2 when even the boot count in cartridge RAM is gone.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    inc $6010
    lda #$DE
    sta $6001
    lda #$B0
    sta $6002
    lda #$61
    sta $6003
    lda $6010
    cmp #1
    bne rebooted
    lda #$A5
    sta $0300
    lda #$5A
    sta $07FF
    lda #$81
    sta $6000
forever:
    jmp forever

rebooted:
    ldy #1
    cmp #2
    bne lost_all
    lda $0300
    cmp #$A5
    bne lost
    lda $07FF
    cmp #$5A
    bne lost
    ldx #0
copy_kept:
    lda kept_text,x
    sta $6004,x
    beq kept
    inx
    bne copy_kept
kept:
    lda #0
    sta $6000
    jmp forever
lost_all:
    ldy #2
lost:
    ldx #0
copy_lost:
    lda lost_text,x
    sta $6004,x
    beq report_lost
    inx
    bne copy_lost
report_lost:
    sty $6000
    jmp forever

nmi:
irq:
    rti

.segment "RODATA"
kept_text:
    .byte "work RAM kept", 0
lost_text:
    .byte "work RAM lost", 0

.segment "VECTORS"
    .word nmi, reset, irq
