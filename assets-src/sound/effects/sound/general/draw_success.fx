# Something is done well: a shimmering sparkle of three high chimes (G6 C7 E7, kept soft).
kind effect
length 0.85
layer synth 0.6 sine 1568 fade q 0.004 0.6 0.56
layer at 0.07 synth 0.6 sine 2093 fade q 0.004 0.6 0.56 gain -3
layer at 0.14 synth 0.64 sine 2637 fade q 0.004 0.64 0.6 gain -8
layer at 0.07 synth 0.7 sine 784 tremolo 11 50 fade q 0.02 0.7 0.6 gain -12
post lowpass 6500
