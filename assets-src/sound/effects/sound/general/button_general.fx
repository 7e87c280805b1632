# Every ordinary button: a soft rounded "pop" that drops in pitch, over almost at once.
kind effect
length 0.16
layer synth 0.13 sine 880/520 fade q 0.004 0.13 0.11
layer synth 0.05 sine 1320/900 gain -12 fade q 0.003 0.05 0.045
post lowpass 5000
