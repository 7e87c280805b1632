# Butter slides into the bowl: a soft squishy slide with a low, smooth body.
kind effect
length 0.55
layer synth 0.5 brownnoise lowpass 700 fade q 0.05 0.5 0.3
layer synth 0.45 sine 180/110 fade q 0.05 0.45 0.3 gain -10
