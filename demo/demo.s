; The demo cartridge bundled with Ombrix: title, parallax scrolling, a ship to fly, a tune,
; and a power-on count kept in battery RAM.
;
; Board 0 (32 KB program, 8 KB patterns), vertical mirroring, battery-backed RAM at $6000.
; Frame plan: the NMI handler copies the sprites, points the screen back at its still top,
; plays the tune and reads the controller; the main loop then moves the ship and splits the
; screen twice, at the divider (found through the sprite-0 hit) and in the blank row above
; the hills (found by counting lines from the first split).

.linecont +          ; long tables and pictures run over several lines
.include "registers.inc"

PPUCTRL_NMI  = $80      ; NMI on; background and sprites both from pattern table $0000
PPUMASK_SHOW = $1E      ; background and sprites, including the leftmost 8 pixels

; The ship moves inside the space between the divider and the bottom of the screen.
SHIP_SPEED   = 2
SHIP_START_X = 40
SHIP_START_Y = 136
SHIP_MIN_X   = 8        ; leaves room for the flame on its left
SHIP_MAX_X   = 232
SHIP_MIN_Y   = 88
SHIP_MAX_Y   = 208

STAR_SPEED   = 1        ; pixels per frame; the hills move faster, so they look nearer
GROUND_SPEED = 2

; Sprite 0 sits on the divider, behind it; its first opaque line is the split line.
HIT_SPRITE_Y = 71       ; sprite memory holds the top line minus one: lines 72-79, opaque 76-79
HIT_SPRITE_X = 128
HIT_LINE     = HIT_SPRITE_Y + 1 + 4   ; the marker's first opaque row is its fifth
; The second split aims at the middle of the blank row: the writes finish on the line after
; the count runs out, and a scroll takes effect on the line after that.
LINES_TO_GROUND = GAP_ROW * 8 + 4 - 2 - HIT_LINE

SAVE_SIGNATURE_LENGTH = 6

.segment "HEADER"
    .byte "NES", $1A
    .byte 2             ; 2 x 16 KB program
    .byte 1             ; 1 x 8 KB patterns
    .byte $03           ; board 0, vertical mirroring, battery-backed RAM
    .byte $00
    .res 8, 0

.segment "ZEROPAGE"
nmi_count:  .res 1      ; frames shown; the main loop waits for it to change
pad:        .res 1      ; buttons held, BUTTON_* bits
ship_x:     .res 1      ; top left of the 16x16 ship
ship_y:     .res 1
star_x:     .res 2      ; horizontal scroll of the stars, 0-511 across both tables
ground_x:   .res 2      ; and of the hills
split_frame: .res 1     ; the frame whose sprite-0 hit the main loop is waiting for
pointer:    .res 2
number:     .res 2      ; the value being turned into decimal digits
digits:     .res 5      ; its digits, most significant first
tune_timer: .res 1      ; frames left in the current step
tune_step:  .res 1
pulse_volume: .res 1    ; the melody's volume, decaying after each note starts
triangle_linear: .res 1 ; $FF while the bass sounds, $80 to stop it

.segment "OAM"
oam:        .res 256    ; copied into sprite memory at every vertical blank
OAM_HIT   = oam + 0     ; sprite 0: the split marker
OAM_SHIP  = oam + 4     ; sprites 1-4: the ship, in the order of its four tiles
OAM_FLAME = oam + 20    ; sprite 5

.segment "BATTERY"
save_signature: .res SAVE_SIGNATURE_LENGTH
save_count:     .res 2  ; power-ons, low byte first
save_check:     .res 1  ; guards the count against a half-written or foreign save

.include "tiles.inc"
.include "screen.inc"
.include "tune.inc"

.assert HIT_LINE / 8 = DIVIDER_ROW, error, "sprite 0 must meet the divider bar"

.segment "RODATA"

signature: .byte "OMBRIX"
.assert * - signature = SAVE_SIGNATURE_LENGTH, error, "signature length"

palette:
    .byte $0F, $28, $12, $30    ; top: title yellow, divider blue, text white
    .byte $0F, $00, $10, $30    ; stars
    .byte $0F, $09, $1A, $07    ; hills and ground
    .byte $0F, $0F, $0F, $0F
    .byte $0F, $16, $30, $21    ; ship; its red is used nowhere else on screen
    .byte $0F, $27, $38, $30    ; flame
    .byte $0F, $0F, $0F, $0F
    .byte $0F, $12, $12, $12    ; split marker (never seen)

powers_lo: .byte <10000, <1000, <100, <10
powers_hi: .byte >10000, >1000, >100, >10

.segment "CODE"

reset:
    sei
    cld
    ldx #$FF
    txs
    inx
    stx PPUCTRL         ; no NMI until the screen is built
    stx PPUMASK         ; rendering off, so picture memory can be written at any time
    stx DMC_FREQ        ; no sample-channel interrupt
    stx SND_CHN         ; silent until the tune is set up
    lda #$40
    sta FRAME_CNT       ; no sound frame interrupt either

    ; The picture unit ignores writes until it has been through two vertical blanks.
    jsr wait_vblank

    txa
@clear_ram:
    sta $0000,x
    sta $0100,x
    sta $0200,x
    sta $0300,x
    sta $0400,x
    sta $0500,x
    sta $0600,x
    sta $0700,x
    inx
    bne @clear_ram
    lda #$FF            ; Y = 255 puts a sprite below the screen
@hide_sprites:
    sta oam,x
    inx
    bne @hide_sprites

    jsr wait_vblank

    jsr count_power_on
    jsr load_palette
    jsr draw_screen
    jsr draw_count
    jsr init_sprites
    jsr init_tune

    ; Switching on in a vertical blank makes the first frame a whole one.
    jsr wait_vblank
    lda #0
    sta OAMADDR
    lda #>oam
    sta OAMDMA
    jsr scroll_top
    lda #PPUMASK_SHOW
    sta PPUMASK

main_loop:
    lda nmi_count
@wait_frame:
    cmp nmi_count
    beq @wait_frame
    jsr move_ship
    jsr place_ship
    jsr advance_scroll
    jsr split_screen
    jmp main_loop

; Waits for the start of the next vertical blank. The status bit stays set for the whole
; blank on this console and reading it does not clear it, so leave any blank first.
wait_vblank:
@leave:
    bit PPUSTATUS
    bmi @leave
@enter:
    bit PPUSTATUS
    bpl @enter
    rts

; ---------------------------------------------------------------------------------------
; Battery RAM

; Adds one to the power-on count. A save without our signature, or whose check byte does
; not match (a fresh battery, or power lost in the middle of an update), starts from zero.
count_power_on:
    ldx #SAVE_SIGNATURE_LENGTH - 1
@compare:
    lda save_signature,x
    cmp signature,x
    bne @fresh
    dex
    bpl @compare
    jsr count_check
    cmp save_check
    beq @count
@fresh:
    ldx #SAVE_SIGNATURE_LENGTH - 1
@sign:
    lda signature,x
    sta save_signature,x
    dex
    bpl @sign
    lda #0
    sta save_count
    sta save_count+1
@count:
    inc save_count
    bne @store
    inc save_count+1
    bne @store
    dec save_count      ; stay at 65535 rather than wrap to 0
    dec save_count+1
@store:
    jsr count_check
    sta save_check
    rts

count_check:
    lda save_count
    eor save_count+1
    eor #$A5
    rts

; ---------------------------------------------------------------------------------------
; Screen set-up (rendering off)

load_palette:
    bit PPUSTATUS
    lda #$3F
    sta PPUADDR
    lda #$00
    sta PPUADDR
    ldx #0
@next:
    lda palette,x
    sta PPUDATA
    inx
    cpx #32
    bne @next
    rts

; Clears both name tables, sets their attributes and writes the screen records.
draw_screen:
    bit PPUSTATUS
    lda #>NAMETABLE_0
    sta PPUADDR
    lda #<NAMETABLE_0
    sta PPUADDR
    lda #T_BLANK
    ldy #8              ; 8 x 256 bytes: both tables with their attributes
    ldx #0
@clear:
    sta PPUDATA
    inx
    bne @clear
    dey
    bne @clear

    lda #>(NAMETABLE_0 + $3C0)
    jsr write_attributes
    lda #>(NAMETABLE_1 + $3C0)
    jsr write_attributes

    lda #<screen_records
    sta pointer
    lda #>screen_records
    sta pointer+1
@record:
    ldy #0
    lda (pointer),y
    beq @done
    sta PPUADDR
    iny
    lda (pointer),y
    sta PPUADDR
    iny
    lda (pointer),y
    tax
@tile:
    iny
    lda (pointer),y
    sta PPUDATA
    dex
    bne @tile
    iny                 ; step the pointer past the record
    tya
    clc
    adc pointer
    sta pointer
    bcc @record
    inc pointer+1
    bne @record
@done:
    rts

; A = high byte of a table's attribute area ($23C0 or $27C0).
write_attributes:
    sta PPUADDR
    lda #$C0
    sta PPUADDR
    ldy #0
@row:
    lda attribute_rows,y
    ldx #8
@column:
    sta PPUDATA
    dex
    bne @column
    iny
    cpy #8
    bne @row
    rts

; Writes the power-on count left-aligned, without leading zeros.
draw_count:
    lda save_count
    sta number
    lda save_count+1
    sta number+1
    jsr to_decimal
    bit PPUSTATUS
    lda #>(NAMETABLE_0 + COUNT_ROW * 32 + COUNT_COLUMN)
    sta PPUADDR
    lda #<(NAMETABLE_0 + COUNT_ROW * 32 + COUNT_COLUMN)
    sta PPUADDR
    ldx #0
@skip_zeros:
    cpx #4              ; the last digit is shown even when it is 0
    beq @write
    lda digits,x
    bne @write
    inx
    bne @skip_zeros
@write:
    lda digits,x
    ora #'0'
    sta PPUDATA
    inx
    cpx #5
    bne @write
    rts

; Splits number into five decimal digits by repeated subtraction of each power of ten.
to_decimal:
    ldx #0
@power:
    lda #0
    sta digits,x
@subtract:
    lda number
    sec
    sbc powers_lo,x
    tay
    lda number+1
    sbc powers_hi,x
    bcc @next_power
    sta number+1
    sty number
    inc digits,x
    bne @subtract
@next_power:
    inx
    cpx #4
    bne @power
    lda number
    sta digits+4
    rts

init_sprites:
    lda #HIT_SPRITE_Y
    sta OAM_HIT+0
    lda #T_HIT_MARK
    sta OAM_HIT+1
    lda #$23            ; behind the background, palette 3
    sta OAM_HIT+2
    lda #HIT_SPRITE_X
    sta OAM_HIT+3
    lda #SHIP_START_X
    sta ship_x
    lda #SHIP_START_Y
    sta ship_y
    jmp place_ship

; ---------------------------------------------------------------------------------------
; Per frame

nmi:
    pha
    txa
    pha
    tya
    pha
    lda #0
    sta OAMADDR
    lda #>oam
    sta OAMDMA
    jsr scroll_top
    jsr play_tune
    jsr read_pad
    inc nmi_count
    pla
    tay
    pla
    tax
    pla
irq:
    rti

; The still top of the screen: table 0, no scroll.
scroll_top:
    bit PPUSTATUS       ; the next $2005 write is an X value
    lda #0
    sta PPUSCROLL
    sta PPUSCROLL
    lda #PPUCTRL_NMI
    sta PPUCTRL
    rts

read_pad:
    lda #1
    sta JOY1
    lda #0
    sta JOY1
    ldx #8
@bit:
    lda JOY1
    lsr a
    rol pad
    dex
    bne @bit
    rts

move_ship:
    lda pad
    and #BUTTON_RIGHT
    beq @not_right
    lda ship_x
    cmp #SHIP_MAX_X
    bcs @not_right
    adc #SHIP_SPEED
    sta ship_x
@not_right:
    lda pad
    and #BUTTON_LEFT
    beq @not_left
    lda ship_x
    cmp #SHIP_MIN_X + 1
    bcc @not_left
    sbc #SHIP_SPEED
    sta ship_x
@not_left:
    lda pad
    and #BUTTON_DOWN
    beq @not_down
    lda ship_y
    cmp #SHIP_MAX_Y
    bcs @not_down
    adc #SHIP_SPEED
    sta ship_y
@not_down:
    lda pad
    and #BUTTON_UP
    beq @not_up
    lda ship_y
    cmp #SHIP_MIN_Y + 1
    bcc @not_up
    sbc #SHIP_SPEED
    sta ship_y
@not_up:
    rts

; Lays the ship's four tiles out as a 16x16 block and the flame left of it.
place_ship:
    ldx #0
    ldy #0
@tile:
    lda ship_y
    clc
    adc ship_rows,y
    sta OAM_SHIP+0,x
    tya
    ora #T_SHIP
    sta OAM_SHIP+1,x
    lda #0
    sta OAM_SHIP+2,x
    lda ship_x
    clc
    adc ship_columns,y
    sta OAM_SHIP+3,x
    inx
    inx
    inx
    inx
    iny
    cpy #4
    bne @tile

    lda ship_y
    clc
    adc #3              ; rows 3-4 of the flame tile meet rows 7-8 of the ship
    sta OAM_FLAME+0
    lda nmi_count       ; flicker every 4 frames
    lsr a
    lsr a
    and #1
    ora #T_FLAME
    sta OAM_FLAME+1
    lda #$01            ; palette 1
    sta OAM_FLAME+2
    lda ship_x
    sec
    sbc #8
    sta OAM_FLAME+3
    rts

ship_rows:    .byte <-1, <-1, 7, 7     ; sprite memory holds the top line minus one
ship_columns: .byte 0, 8, 0, 8

advance_scroll:
    lda star_x
    clc
    adc #STAR_SPEED
    sta star_x
    lda star_x+1
    adc #0
    and #1
    sta star_x+1
    lda ground_x
    clc
    adc #GROUND_SPEED
    sta ground_x
    lda ground_x+1
    adc #0
    and #1
    sta ground_x+1
    rts

; Waits for sprite 0 to meet the divider, scrolls the stars from the next line, then counts
; lines down to the blank row above the hills and scrolls them. Bit 0 of the table number
; is the ninth bit of the scroll. If a frame passes without a hit (nothing is drawn, say),
; it gives up rather than hang the loop.
split_screen:
    lda nmi_count
    sta split_frame
@last_hit_clears:
    bit PPUSTATUS
    bvs @last_hit_clears
@wait_hit:
    lda nmi_count
    cmp split_frame
    bne @missed
    bit PPUSTATUS
    bvc @wait_hit

    lda star_x+1
    ora #PPUCTRL_NMI
    sta PPUCTRL
    lda star_x
    sta PPUSCROLL
    lda #0
    sta PPUSCROLL

    ldx #LINES_TO_GROUND
    jsr wait_lines

    lda ground_x+1
    ora #PPUCTRL_NMI
    sta PPUCTRL
    lda ground_x
    sta PPUSCROLL
    lda #0
    sta PPUSCROLL
@missed:
    rts

; Burns X scanlines of 113 cycles each. A taken branch across a page costs a cycle more,
; so the whole loop must stay inside one page.
wait_lines:
@line:
    ldy #21             ; 2
@inner:
    dey                 ; 2
    bne @inner          ; 3, 2 when done: 21 x 5 - 1 = 104
    nop                 ; 2
    dex                 ; 2
    bne @line           ; 3: 113 in all
    rts
wait_lines_end:
.assert >wait_lines = >wait_lines_end, error, "wait_lines crosses a page"

; ---------------------------------------------------------------------------------------
; Sound: a step sequencer ticked once per frame from the NMI handler.

init_tune:
    lda #$0D            ; pulse 1, triangle, noise
    sta SND_CHN
    lda #$08            ; sweep off; the negate bit keeps low notes from being muted
    sta SQ1_SWEEP
    lda #$30            ; pulse 2 silent
    sta SQ2_VOL
    lda #$80
    sta triangle_linear
    lda #0
    sta pulse_volume
    sta tune_step
    lda #1              ; the first step plays at the first frame
    sta tune_timer
    rts

play_tune:
    dec tune_timer
    bne @voices
    lda #FRAMES_PER_STEP
    sta tune_timer
    ldx tune_step
    jsr step_melody
    jsr step_bass
    jsr step_drums
    inx
    txa
    and #TUNE_LENGTH - 1
    sta tune_step

@voices:
    ; A plucked sound: full volume at the note's start, then down one level every other
    ; frame until it settles.
    lda pulse_volume
    cmp #6 + 1
    bcc @write
    lda nmi_count
    and #1
    beq @write
    dec pulse_volume
@write:
    lda pulse_volume
    ora #$70            ; 25% duty, length counter halted, constant volume
    sta SQ1_VOL
    lda triangle_linear
    sta TRI_LINEAR
    rts

step_melody:
    lda melody,x
    beq @hold
    cmp #CUT
    beq @cut
    tay
    lda period_lo,y
    sta SQ1_LO
    lda period_hi,y
    ora #$08
    sta SQ1_HI
    lda #15
    sta pulse_volume
    rts
@cut:
    lda #0
    sta pulse_volume
@hold:
    rts

step_bass:
    lda bass,x
    beq @hold
    cmp #CUT
    beq @cut
    tay
    lda period_lo,y
    sta TRI_LO
    lda period_hi,y
    ora #$08
    sta TRI_HI
    lda #$FF            ; control bit set: sounds until cut
    sta triangle_linear
    rts
@cut:
    lda #$80            ; linear counter reloaded with 0: silence
    sta triangle_linear
@hold:
    rts

step_drums:
    ldy drums,x
    beq @none
    lda drum_volume,y
    sta NOISE_VOL
    lda drum_period,y
    sta NOISE_LO
    lda drum_length,y
    sta NOISE_HI
@none:
    rts

.segment "VECTORS"
    .word nmi, reset, irq
