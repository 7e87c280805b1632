# A candy is tapped onto the cream: a small rounded "boop" that bounces up.
kind effect
length 0.22
layer synth 0.16 sine 620/980 fade q 0.006 0.16 0.13
layer synth 0.2 pluck 620 gain -8 fade q 0.003 0.2 0.18
post lowpass 5000
