# The egg cracks on the bowl's rim: three quick crackles and a tiny knock.
kind effect
length 0.32
layer synth 0.03 pinknoise bandpass 2000 1.5q fade q 0.002 0.03 0.025
layer at 0.035 synth 0.025 pinknoise bandpass 2600 1.5q fade q 0.002 0.025 0.02 gain -2
layer at 0.075 synth 0.04 pinknoise bandpass 1700 1.5q fade q 0.002 0.04 0.035 gain -4
layer synth 0.08 sine 600/380 fade q 0.002 0.08 0.07 gain -8
post lowpass 5500
