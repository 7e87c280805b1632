# The game opens: a bright little "ta-da" on plucked notes, C5 E5 G5 then a ringing C major chord.
kind jingle
length 2.2
layer synth 0.5 pluck 523 fade q 0.003 0.5 0.45
layer at 0.15 synth 0.5 pluck 659 fade q 0.003 0.5 0.45
layer at 0.3 synth 0.5 pluck 784 fade q 0.003 0.5 0.45
layer at 0.5 synth 1.6 pluck 1047 fade q 0.003 1.6 1.5
layer at 0.5 synth 1.6 pluck 523 gain -3 fade q 0.003 1.6 1.5
layer at 0.5 synth 1.6 pluck 659 gain -5 fade q 0.003 1.6 1.5
layer at 0.5 synth 1.5 sine 1568 tremolo 7 40 fade q 0.05 1.5 1.2 gain -16
post lowpass 6000
