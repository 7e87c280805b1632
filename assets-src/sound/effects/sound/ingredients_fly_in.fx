# A container starts its flight: a light airy "swish" that sits on top of the whoosh.
kind effect
length 0.35
layer synth 0.3 pinknoise bandpass 2400 1.5q fade q 0.08 0.3 0.2
layer synth 0.3 sine 500/1100 fade q 0.08 0.3 0.2 gain -14
post lowpass 5500
