; Board 182's one-shot countdown: 100 reaches 0 on line 99, once a frame.
MAPPER = 182
.macro arm
    lda #100
    sta $E003
.endmacro
.macro ack
.endmacro
.include "mmc3like_vrc_split.inc"
