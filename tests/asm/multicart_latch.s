; Board 225 end to end: the banks come from the address of a store, not its value. A routine
; copied to RAM switches the ROM under itself and records what it reads:
;   $10: $8000 with 32 KB bank 1 ($8080)             -> $B1
;   $11: $8000 with 16 KB bank 3, the high half ($90C1) -> $B3
;   $12: $C000 in that layout (the same 16 KB mirrored)  -> $B3
;   $13: $C000 back in bank 0 ($8001)                 -> $A2
;   $14: $01 once done
; The store to $8001 also selects pattern bank 1, whose tiles are all colour 3: the screen turns
; from the backdrop ($0F) to white ($30).
.include "screen_setup.inc"
.segment "HEADER"
    .byte "NES", $1A, 4, 2, $10, $E0
    .res 8, 0

.segment "CODE"
reset:
    sei
    cld
    ldx #$FF
    txs
    screen_off
    ldx #0
copy:
    lda probe, x
    sta $0300, x
    inx
    cpx #probe_end - probe
    bne copy
    jsr $0300

    ; Palette 0: backdrop black, colour 3 white.
    bit $2002
    set_colours $0F, $00, $00, $30
    screen_on $0A
forever:
    jmp forever

; Runs from $0300: nothing of it may sit in the ROM it switches.
probe:
    sta $8080
    lda $8000
    sta $10
    sta $90C1
    lda $8000
    sta $11
    lda $C000
    sta $12
    sta $8001
    lda $C000
    sta $13
    lda #1
    sta $14
    rts
probe_end:

nmi:
irq:
    rti

.segment "TAG0C"
    .byte $A2

.segment "VECTORS"
    .word nmi, reset, irq

.segment "TAG1A"
    .byte $B1

.segment "TAG1C"
    .byte $B3
