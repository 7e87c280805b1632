# A decoration piece lands on the cream: a soft "plonk" with a tiny glint on top.
kind effect
length 0.42
layer synth 0.22 sine 520/330 fade q 0.004 0.22 0.18
layer synth 0.3 pluck 330 gain -4 fade q 0.003 0.3 0.27
layer at 0.06 synth 0.3 sine 1976 fade q 0.005 0.3 0.28 gain -14
post lowpass 5000
