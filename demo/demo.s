; PLACEHOLDER demo: replaced by the real demo cartridge.
.segment "HEADER"
    .byte "NES", $1A, 2, 1, $02, $00
    .res 8, 0
.segment "CODE"
reset:
    sei
loop:
    jmp loop
nmi:
irq:
    rti
.segment "VECTORS"
    .word nmi, reset, irq
