# The audio module is the engine's bookkeeping over an AudioBackend and links no library of its own: the
# SDL_mixer backend is installed by the SDL hosts (engine/host/sdl/SdlMixerBackend.*).
