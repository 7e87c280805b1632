# An ingredient lands in the bowl: a round soft "plop".
kind effect
length 0.35
layer synth 0.16 sine 340/120 fade q 0.004 0.16 0.13
layer synth 0.08 brownnoise lowpass 600 fade q 0.003 0.08 0.07 gain -8
layer at 0.05 synth 0.12 sine 500/700 fade q 0.006 0.12 0.1 gain -14
