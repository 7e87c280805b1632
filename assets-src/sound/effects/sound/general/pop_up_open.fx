# A dialog opens: a soft pop followed by a short upward slide, like a bubble blooming.
kind effect
length 0.36
layer synth 0.05 sine 420/260 fade q 0.003 0.05 0.045
layer at 0.03 synth 0.28 sine 330/990 fade q 0.02 0.28 0.2 gain -3
layer at 0.03 synth 0.28 triangle 165/495 fade q 0.02 0.28 0.2 gain -16
post lowpass 5000
