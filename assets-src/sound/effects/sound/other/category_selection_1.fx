# A strip category is chosen: two wooden plucks a fourth apart, like tapping a small xylophone.
kind effect
length 0.4
layer synth 0.3 pluck 659 fade q 0.003 0.3 0.25
layer at 0.09 synth 0.3 pluck 880 gain -2 fade q 0.003 0.3 0.28
post lowpass 4500 highpass 150
