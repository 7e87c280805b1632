# The spoon stirs thick batter: a soft swishing that comes and goes with each turn, looping.
kind loop
length 1.2
layer synth LEN pinknoise lowpass 1100 highpass 150 tremolo 2.5 70
layer synth LEN brownnoise lowpass 300 highpass 40 tremolo 2.5 50 gain -6
