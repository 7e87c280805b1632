# Hearts rise from the bowl: three happy bubbles climbing G5 C6 E6, each bending up a little.
kind effect
length 0.7
layer synth 0.16 sine 740/820 fade q 0.008 0.16 0.13
layer at 0.14 synth 0.16 sine 990/1090 fade q 0.008 0.16 0.13 gain -1
layer at 0.28 synth 0.36 sine 1240/1330 fade q 0.008 0.36 0.32 gain -2
layer at 0.28 synth 0.36 triangle 620 fade q 0.008 0.36 0.32 gain -16
post lowpass 5500
