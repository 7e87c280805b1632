# A celebration: a sparkling chime arpeggio up a C major chord (C6 E6 G6 C7) that rings out.
kind effect
length 0.98
layer synth 0.7 sine 1047 fade q 0.005 0.7 0.66
layer at 0.08 synth 0.7 sine 1319 fade q 0.005 0.7 0.66 gain -1
layer at 0.16 synth 0.7 sine 1568 fade q 0.005 0.7 0.66 gain -2
layer at 0.24 synth 0.72 sine 2093 fade q 0.005 0.72 0.7 gain -5
layer at 0.24 synth 0.72 sine 1047 tremolo 9 40 fade q 0.01 0.72 0.7 gain -10
post lowpass 6500
