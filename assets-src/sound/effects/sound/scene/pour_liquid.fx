# Milk, water or a flavour pours: a gentle glug of rising bubbles over a soft trickle.
kind effect
length 0.95
layer synth 0.9 pinknoise bandpass 1200 1q fade q 0.1 0.9 0.35 gain -12
layer at 0.02 synth 0.06 sine 320/620 fade q 0.005 0.06 0.05
layer at 0.17 synth 0.06 sine 360/700 fade q 0.005 0.06 0.05 gain -2
layer at 0.31 synth 0.06 sine 300/580 fade q 0.005 0.06 0.05 gain -1
layer at 0.47 synth 0.06 sine 380/720 fade q 0.005 0.06 0.05 gain -3
layer at 0.62 synth 0.06 sine 330/640 fade q 0.005 0.06 0.05 gain -4
layer at 0.78 synth 0.06 sine 350/660 fade q 0.005 0.06 0.05 gain -7
post lowpass 5000
