# The oven bakes: a warm electric hum with a soft fan rush, looping without a seam.
# 2 s holds whole cycles of 60, 120 and 180 Hz and of the 0.5 Hz breathing of the fan.
kind loop
length 2.0
layer synth LEN sine 60 gain -2
layer synth LEN sine 120 gain -8
layer synth LEN sine 180 gain -18
layer synth LEN brownnoise lowpass 500 tremolo 0.5 20 gain -8
post lowpass 3000
