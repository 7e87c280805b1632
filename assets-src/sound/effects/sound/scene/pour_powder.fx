# Flour or sugar pours from the bag: a soft sandy hiss that swells and settles.
kind effect
length 0.95
layer synth 0.9 pinknoise bandpass 2200 0.8q tremolo 23 35 fade q 0.15 0.9 0.35
layer synth 0.9 brownnoise lowpass 500 fade q 0.2 0.9 0.35 gain -10
post lowpass 5000
