# The eat-or-serve card lands like a friendly rubber stamp: a soft padded thump and a wooden tock.
kind effect
length 0.42
layer synth 0.3 sine 130/55 fade q 0.003 0.3 0.26
layer synth 0.06 brownnoise lowpass 700 fade q 0.002 0.06 0.05 gain -4
layer synth 0.2 pluck 262 gain -8 fade q 0.002 0.2 0.18
