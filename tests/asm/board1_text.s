; Board 1 with 8 KB of pattern ROM: writes a row of solid tiles and shows the background, and
; never loads a pattern register, so the picture depends on the pattern ROM shown at power-on.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $10, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    ldx #$FF
    txs
    lda #0
    sta $2000
    sta $2001
wait1:
    bit $2002
    bpl wait1
wait2:
    bit $2002
    bpl wait2
    ; Palette: backdrop black, background colour 1 white.
    lda #$3F
    sta $2006
    lda #$00
    sta $2006
    lda #$0F
    sta $2007
    lda #$30
    sta $2007
    ; Name table row 10, columns 4-27: tile 1.
    lda #$21
    sta $2006
    lda #$44
    sta $2006
    ldx #24
    lda #1
row:
    sta $2007
    dex
    bne row
    lda #0
    sta $2005
    sta $2005
    lda #$0A
    sta $2001
idle:
    jmp idle

nmi:
irq:
    rti

.segment "VECTORS"
    .word nmi, reset, irq

.segment "CHARS"
    .res 16, 0
    .res 8, $FF      ; tile 1: plane 0 solid, colour 1
    .res 8, 0
