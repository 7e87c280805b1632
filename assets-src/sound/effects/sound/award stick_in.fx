# The logo (or the chef's hat) flies in spinning: an airy whoosh with a rising, twirling glide,
# landing on a soft double chime.
kind effect
length 0.95
layer synth 0.6 pinknoise bandpass 1400 1.5q fade q 0.25 0.6 0.3 gain -6
layer synth 0.6 sine 420/1250 tremolo 12 60 fade q 0.15 0.6 0.2 gain -8
layer at 0.55 synth 0.4 sine 1568 fade q 0.005 0.4 0.38 gain -4
layer at 0.62 synth 0.33 sine 2093 fade q 0.005 0.33 0.31 gain -9
post lowpass 6500
