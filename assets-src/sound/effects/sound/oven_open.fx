# Baking is done and the door opens: a soft clunk, then the oven timer's warm "ding" (E6 bell).
kind effect
length 0.98
layer synth 0.15 sine 110/70 fade q 0.004 0.15 0.12 gain -4
layer synth 0.08 brownnoise lowpass 700 fade q 0.003 0.08 0.07 gain -8
layer at 0.18 synth 0.8 sine 1319 fade q 0.003 0.8 0.78
layer at 0.18 synth 0.6 sine 1976 fade q 0.003 0.6 0.58 gain -12
layer at 0.18 synth 0.5 sine 3951 fade q 0.003 0.5 0.48 gain -24
post lowpass 6500
