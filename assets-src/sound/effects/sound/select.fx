# A decoration category opens: two bright rising notes, C6 then G6, like a little "ting-ting".
kind effect
length 0.32
layer synth 0.12 sine 1047 fade q 0.006 0.12 0.1
layer synth 0.12 triangle 523 gain -14 fade q 0.006 0.12 0.1
layer at 0.08 synth 0.22 sine 1568 gain -2 fade q 0.006 0.22 0.19
post lowpass 6000
