# Something flies onto the counter: a rounded whoosh that swells and passes, low rush first and
# the brighter air after it, with a faint rising glide.
kind effect
length 0.55
layer synth 0.5 pinknoise lowpass 900 fade q 0.2 0.5 0.28
layer at 0.1 synth 0.42 pinknoise bandpass 1800 1q fade q 0.18 0.42 0.22 gain -6
layer synth 0.5 sine 260/620 fade q 0.2 0.5 0.25 gain -16
post lowpass 5000
