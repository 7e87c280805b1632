# An item is picked from the strip: a bubbly upward "bloop" with a second smaller bubble after it.
kind effect
length 0.28
layer synth 0.14 sine 520/1100 fade q 0.008 0.14 0.1
layer at 0.08 synth 0.16 sine 780/1560 gain -5 fade q 0.008 0.16 0.13
post lowpass 5500
