# The default bite: one soft chomp, a short crumbly noise and a low munch.
kind effect
length 0.3
layer synth 0.08 pinknoise bandpass 1600 1.2q fade q 0.005 0.08 0.07
layer at 0.07 synth 0.06 pinknoise bandpass 2100 1.2q fade q 0.004 0.06 0.05 gain -4
layer synth 0.25 sine 150/110 fade q 0.02 0.25 0.18 gain -9
post lowpass 5000
