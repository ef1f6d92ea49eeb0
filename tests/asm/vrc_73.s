; Board 73's cycle counter: from 52000 ($CB20), 113 cycles a line pass $FFFF on the 120th line
; from the load (line 99); it then stops until the next $C000 write.
MAPPER = 73
.macro arm
    lda #$0
    sta $8000
    lda #$2
    sta $9000
    lda #$B
    sta $A000
    lda #$C
    sta $B000
    lda #2
    sta $C000
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
