# The electric mixer runs: a motor whir with a buzzy 110 Hz body and a light wobble from the
# beaters, looping without a seam (1 s holds whole cycles of every tone and of the 8 Hz wobble).
kind loop
length 1.0
layer synth LEN sawtooth 110 lowpass 900 lowpass 900 tremolo 8 25 gain -4
layer synth LEN sine 220 tremolo 8 25 gain -10
layer synth LEN sine 55 gain -10
layer synth LEN pinknoise bandpass 700 1q tremolo 8 30 gain -12
post lowpass 3500 highpass 40
