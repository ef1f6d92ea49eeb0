; Fixture for the headless host's status protocol: asks for one reset through $6000, then
; reports. $6010 counts the boots (cartridge RAM survives a reset, not a load). After the
; reset it keeps $81 in $6000 for eight frames, so a host that resets on every frame it sees
; $81 boots it again; the result is then the number of extra boots, or 5 when A is held.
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
    lda #$81
    sta $6000
forever:
    jmp forever

rebooted:
    ldy #8
leave_vblank:
    bit $2002
    bmi leave_vblank
enter_vblank:
    bit $2002
    bpl enter_vblank
    dey
    bne leave_vblank

    lda #1
    sta $4016
    lda #0
    sta $4016
    lda $4016
    and #1
    bne held_a
    ldx #0
copy_ok:
    lda ok_text,x
    sta $6004,x
    beq report
    inx
    bne copy_ok
held_a:
    ldx #0
copy_a:
    lda a_text,x
    sta $6004,x
    beq report_a
    inx
    bne copy_a
report_a:
    lda #5
    sta $6000
    jmp forever
report:
    lda $6010
    sec
    sbc #2
    sta $6000
    jmp forever

nmi:
irq:
    rti

.segment "RODATA"
ok_text:
    .byte "one reset", 0
a_text:
    .byte "A held", 0

.segment "VECTORS"
    .word nmi, reset, irq
