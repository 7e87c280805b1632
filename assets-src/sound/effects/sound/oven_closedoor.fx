# The oven door shuts: a deep padded thunk with a little latch click just after.
kind effect
length 0.6
layer synth 0.4 sine 95/50 fade q 0.004 0.4 0.34
layer synth 0.12 brownnoise lowpass 800 fade q 0.003 0.12 0.1 gain -3
layer at 0.13 synth 0.02 pinknoise bandpass 1900 2q fade q 0.001 0.02 0.018 gain -8
layer at 0.13 synth 0.15 pluck 392 gain -12 fade q 0.002 0.15 0.13
