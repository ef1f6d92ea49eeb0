; Fixture for the frame interrupt flag: after the flag has been raised, a $4017 write with bit 6
; set (interrupt off) must clear it, so $4015 no longer reports an interrupt that cannot come.
; Reports through the status protocol: 0 passed, 1 the flag never rose, 2 it stayed set.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $00, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    lda #$DE
    sta $6001
    lda #$B0
    sta $6002
    lda #$61
    sta $6003
    lda #$80
    sta $6000

    ; The flag rises a frame after the interrupt is switched on (masked: no interrupt taken).
    lda #$00
    sta $4017
    jsr two_frames
    lda $4015
    and #$40
    beq never_rose

    ; Raised again, then the interrupt switched off: the flag goes with it.
    lda #$00
    sta $4017
    jsr two_frames
    lda #$40
    sta $4017
    lda $4015
    and #$40
    bne stayed_set

    ldx #0
copy_ok:
    lda ok_text,x
    sta $6004,x
    beq passed
    inx
    bne copy_ok
passed:
    lda #0
    sta $6000
forever:
    jmp forever
never_rose:
    lda #1
    sta $6000
    jmp forever
stayed_set:
    lda #2
    sta $6000
    jmp forever

two_frames:
    ldy #2
leave_vblank:
    bit $2002
    bmi leave_vblank
enter_vblank:
    bit $2002
    bpl enter_vblank
    dey
    bne leave_vblank
    rts

nmi:
irq:
    rti

.segment "RODATA"
ok_text:
    .byte "passed", 0

.segment "VECTORS"
    .word nmi, reset, irq
