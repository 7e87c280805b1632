# Sprinkles scatter over the cream: a quick light patter of tiny ticks, like sugar on paper.
kind effect
length 0.5
layer synth 0.012 pinknoise bandpass 2600 2q fade q 0.001 0.012 0.01
layer at 0.04 synth 0.012 pinknoise bandpass 3100 2q fade q 0.001 0.012 0.01 gain -3
layer at 0.07 synth 0.012 pinknoise bandpass 2300 2q fade q 0.001 0.012 0.01 gain -1
layer at 0.12 synth 0.012 pinknoise bandpass 2900 2q fade q 0.001 0.012 0.01 gain -4
layer at 0.15 synth 0.012 pinknoise bandpass 2500 2q fade q 0.001 0.012 0.01 gain -2
layer at 0.21 synth 0.012 pinknoise bandpass 3300 2q fade q 0.001 0.012 0.01 gain -5
layer at 0.25 synth 0.012 pinknoise bandpass 2700 2q fade q 0.001 0.012 0.01 gain -4
layer at 0.31 synth 0.012 pinknoise bandpass 2400 2q fade q 0.001 0.012 0.01 gain -6
layer at 0.36 synth 0.012 pinknoise bandpass 3000 2q fade q 0.001 0.012 0.01 gain -8
layer at 0.42 synth 0.012 pinknoise bandpass 2600 2q fade q 0.001 0.012 0.01 gain -10
post lowpass 5500
