# The oven bakes: a warm electric hum with a soft fan rush, looping without a seam.
# 2 s holds whole cycles of every tone (60 Hz and its harmonics, which small speakers can play)
# and of the fan's 0.5 Hz breathing.
kind loop
length 2.0
layer synth LEN sine 60 gain -4
layer synth LEN sine 120 gain -6
layer synth LEN sine 180 gain -14
layer synth LEN sine 240 gain -14
layer synth LEN sine 300 gain -20
layer synth LEN brownnoise lowpass 600 highpass 40 tremolo 0.5 20 gain -8
post lowpass 3000
