# A bite into the cupcake: a soft crumbly crunch in three quick crumbs over a low "mm" munch.
kind effect
length 0.36
layer synth 0.06 pinknoise bandpass 1800 1.2q fade q 0.004 0.06 0.05
layer at 0.06 synth 0.05 pinknoise bandpass 2300 1.2q fade q 0.004 0.05 0.045 gain -3
layer at 0.12 synth 0.07 pinknoise bandpass 1500 1.2q fade q 0.004 0.07 0.06 gain -5
layer synth 0.3 sine 170/120 fade q 0.02 0.3 0.2 gain -10
post lowpass 5000
