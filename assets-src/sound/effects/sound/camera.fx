# The photo is taken: a gentle two-part shutter "ka-chick", muffled so it never snaps in the ear.
kind effect
length 0.3
layer synth 0.02 brownnoise highpass 700 lowpass 4000 fade q 0.002 0.02 0.015
layer synth 0.06 sine 210/120 fade q 0.002 0.06 0.05 gain -6
layer at 0.11 synth 0.03 brownnoise highpass 900 lowpass 4500 fade q 0.002 0.03 0.025 gain 2
layer at 0.11 synth 0.08 sine 260/150 fade q 0.002 0.08 0.07 gain -8
