; Fixture for the pattern latch: every background row is tile 1, with tile $FD at column 10
; (rows 0-19 only) and tile $FE at column 31. 4 KB bank 3 ($C000, state $FE) draws tile 1 in
; colour 1, bank 2 ($B000, state $FD) in colour 2; tiles $FD and $FE are colour 3 in every
; bank. A sprite of tile $FD sits at column 40 of line 160, where no background tile $FD is.
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 2, 2, $90, $00
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    wait_warm_up

    lda #2
    sta $B000           ; bank shown in state $FD: 4 KB bank 2
    lda #3
    sta $C000           ; bank shown in state $FE: 4 KB bank 3
    lda #1
    sta $F000           ; horizontal mirroring

    load_palette palette, 32 ; palettes: background 0 and sprite 0

    lda #$20            ; name table $2000: 30 rows of 32 tiles
    sta $2006
    lda #$00
    sta $2006
    ldy #0              ; row
row:
    ldx #0              ; column
col:
    lda #1
    cpx #31
    bne :+
    lda #$FE
    bne put
:   cpx #10
    bne put
    cpy #20
    bcs put
    lda #$FD
put:
    sta $2007
    inx
    cpx #32
    bne col
    iny
    cpy #30
    bne row
    lda #0              ; attributes: palette 0 everywhere
    ldx #64
:   sta $2007
    dex
    bne :-

    ldx #0              ; sprites: all off screen but sprite 0
    lda #$FF
:   sta $0200,x
    inx
    bne :-
    lda #159            ; drawn from line 160
    sta $0200
    lda #$FD
    sta $0201
    lda #0
    sta $0202
    lda #40
    sta $0203
    lda #$02
    sta $4014

    screen_on $1E, 0    ; background and sprites from $0000, all shown
idle:
    jmp idle

nmi:
irq:
    rti

.segment "RODATA"
palette:
    .byte $0F, $16, $2A, $12, $0F, $16, $2A, $12, $0F, $16, $2A, $12, $0F, $16, $2A, $12
    .byte $0F, $30, $30, $30, $0F, $30, $30, $30, $0F, $30, $30, $30, $0F, $30, $30, $30

.segment "VECTORS"
    .word nmi, reset, irq

; A tile of one colour: plane bytes for colour 1 ($FF, $00), 2 ($00, $FF) or 3 ($FF, $FF).
.macro solid lo, hi
    .res 8, lo
    .res 8, hi
.endmacro

; One 4 KB bank: tile 1 in colour c, tiles $FD and $FE in colour 3, the rest empty.
.macro bank lo, hi
    .res 16, 0
    solid lo, hi
    .res 16 * ($FD - 2), 0
    solid $FF, $FF
    solid $FF, $FF
    .res 16, 0
.endmacro

.segment "CHARS"
    bank $FF, $FF       ; bank 0 (the power-on pages)
    bank $FF, $FF       ; bank 1
    bank $00, $FF       ; bank 2: colour 2
    bank $FF, $00       ; bank 3: colour 1
