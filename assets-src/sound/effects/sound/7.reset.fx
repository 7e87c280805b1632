# The reset button: a playful "rewind" whoop falling from high to low with a fluttering wobble.
kind effect
length 0.5
layer synth 0.45 sine 1100/260 tremolo 16 45 fade q 0.01 0.45 0.2
layer synth 0.45 triangle 550/130 gain -12 fade q 0.01 0.45 0.2
post lowpass 4500
