// WebAudio.js: the JavaScript half of WebAudioBackend (an emscripten --js-library). One AudioContext for
// the page; every sound decoded whole by the browser (decodeAudioData); a voice is one AudioBufferSourceNode
// through its own gain and stereo panner into the mix, the mix through a compressor set as a peak limiter.
// The music is a voice of its own through the music gain. Sources cannot pause, so a pause remembers the
// position and a resume starts a new source there.
// The page can read what happened in Module.whiskAudio (the browser tests do): the context's state, whether
// the first touch unlocked it, and counts of sounds decoded, sounds the browser refused, plays started and
// one-shot plays dropped while the context was still locked.

var WhiskAudioLibrary = {
  $WHISK_AUDIO: {
    ctx: null,
    mix: null,        // every effect voice goes here; the limiter follows
    musicGain: null,
    musicVolume: 1,
    unlocked: false,
    sounds: {},       // handle -> { name, buffer, failed }
    voices: {},       // voice id -> voice
    music: null,      // the music's voice, or null
    finished: [],     // voice ids that ended by themselves, not yet collected
    listeners: [],    // [target, type, function] to take off on close
    stats: null,

    log: function(text) { console.log('WebAudio: ' + text); },

    publish: function() {
      var audio = WHISK_AUDIO;
      if (!audio.stats) return;
      audio.stats.state = audio.ctx ? audio.ctx.state : 'closed';
      audio.stats.unlocked = audio.unlocked;
      audio.stats.voices = Object.keys(audio.voices).length;
      audio.stats.sounding = Object.keys(audio.voices).filter(function(id) { return audio.voices[id].source; }).length;
      audio.stats.musicPlaying = !!(audio.music && !audio.music.paused && !audio.music.ended);
    },

    listen: function(target, type, handler) {
      target.addEventListener(type, handler, { capture: true, passive: true });
      WHISK_AUDIO.listeners.push([target, type, handler]);
    },

    // The first touch, click or key: browsers only let a context run after one.
    unlock: function() {
      var audio = WHISK_AUDIO;
      if (!audio.ctx || audio.ctx.state !== 'suspended' || document.hidden) return;
      audio.ctx.resume().then(function() {
        if (audio.ctx && audio.ctx.state === 'running' && !audio.unlocked) {
          audio.unlocked = true;
          audio.log('the audio context is running');
        }
        audio.publish();
      }, function(error) { audio.log('the audio context cannot start: ' + error); });
    },

    onVisibility: function() {
      var audio = WHISK_AUDIO;
      if (!audio.ctx) return;
      if (document.hidden) {
        audio.ctx.suspend();
      } else if (audio.unlocked) {
        audio.ctx.resume();
      }
    },

    // Where a voice is in its sound, in seconds of the sound.
    position: function(voice) {
      var audio = WHISK_AUDIO;
      var sound = audio.sounds[voice.handle];
      if (!voice.source || !sound || !sound.buffer) return voice.offset;
      var duration = sound.buffer.duration;
      var at = voice.offset + (audio.ctx.currentTime - voice.startedAt) * voice.rate;
      if (duration <= 0) return 0;
      return voice.loop ? at % duration : Math.min(at, duration);
    },

    start: function(voice) {
      var audio = WHISK_AUDIO;
      var sound = audio.sounds[voice.handle];
      var source = audio.ctx.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = voice.loop;
      source.playbackRate.value = voice.rate;
      source.connect(voice.input);
      source.onended = function() {
        if (voice.source !== source) return;  // a pause or a stop took it off: not an end
        voice.source = null;
        if (!voice.loop) audio.end(voice, true);
      };
      source.start(0, voice.offset);
      voice.startedAt = audio.ctx.currentTime;
      voice.source = source;
      audio.stats.started++;
      if (audio.stats.started === 1) audio.log('first sound started: ' + sound.name);
      audio.publish();
    },

    // Takes a voice's source off without counting it as an end.
    halt: function(voice) {
      var source = voice.source;
      if (!source) return;
      voice.source = null;
      source.onended = null;
      try { source.stop(); } catch (e) { /* never started */ }
      source.disconnect();
    },

    // A voice is over: by itself (reported, or for the music: no longer playing) or stopped (not reported).
    end: function(voice, byItself) {
      var audio = WHISK_AUDIO;
      audio.halt(voice);
      voice.ended = true;
      if (!voice.isMusic) {  // the music gain stays for the next track
        voice.input.disconnect();
        if (voice.panner) voice.panner.disconnect();
        if (audio.voices[voice.id] === voice) delete audio.voices[voice.id];
        if (byItself) audio.finished.push(voice.id);
      }
      audio.publish();
    },

    // A sound that is ready (or refused) starts (or ends) every play that waited for it.
    settle: function(handle) {
      var audio = WHISK_AUDIO;
      var sound = audio.sounds[handle];
      var waiting = Object.keys(audio.voices).map(function(id) { return audio.voices[id]; });
      if (audio.music) waiting.push(audio.music);
      waiting.forEach(function(voice) {
        if (voice.handle !== handle || voice.ended || voice.source) return;
        if (sound.failed) {
          audio.end(voice, true);
        } else if (!voice.paused) {
          audio.start(voice);
        }
      });
      audio.publish();
    },

    play: function(voice) {
      var audio = WHISK_AUDIO;
      var sound = audio.sounds[voice.handle];
      if (!sound || sound.failed) {
        audio.end(voice, true);
      } else if (sound.buffer) {
        audio.start(voice);
      }
      // else: starts when its sound is decoded (settle)
      audio.publish();
    }
  },

  whisk_audio_open__deps: ['$WHISK_AUDIO'],
  whisk_audio_open: function() {
    var audio = WHISK_AUDIO;
    if (audio.ctx) return 1;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      audio.log('this browser has no Web Audio: the game plays silent');
      return 0;
    }
    audio.ctx = new Context();
    var ctx = audio.ctx;
    var limiter = ctx.createDynamicsCompressor();
    limiter.threshold.value = -1;  // dBFS, the desktop mixer's ceiling
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.0015;
    limiter.release.value = 0.08;
    limiter.connect(ctx.destination);
    audio.mix = ctx.createGain();
    audio.mix.connect(limiter);
    audio.musicGain = ctx.createGain();
    audio.musicGain.gain.value = audio.musicVolume;
    audio.musicGain.connect(audio.mix);
    audio.stats = { state: ctx.state, unlocked: false, decoded: 0, failed: 0, started: 0, dropped: 0,
                    voices: 0, sounding: 0, musicPlaying: false };
    Module['whiskAudio'] = audio.stats;
    ctx.onstatechange = function() { audio.publish(); };
    if (ctx.state === 'running') {
      audio.unlocked = true;  // the page is allowed to sound already (autoplay allowed)
      audio.log('the audio context is running');
    } else {
      audio.log('the audio context waits for the first touch');
    }
    ['pointerdown', 'pointerup', 'mousedown', 'touchend', 'click', 'keydown'].forEach(function(type) {
      audio.listen(window, type, audio.unlock);
    });
    audio.listen(document, 'visibilitychange', audio.onVisibility);
    audio.publish();
    return 1;
  },

  whisk_audio_close__deps: ['$WHISK_AUDIO'],
  whisk_audio_close: function() {
    var audio = WHISK_AUDIO;
    if (!audio.ctx) return;
    Object.keys(audio.voices).forEach(function(id) { audio.end(audio.voices[id], false); });
    if (audio.music) audio.end(audio.music, false);
    audio.music = null;
    audio.listeners.forEach(function(entry) {
      entry[0].removeEventListener(entry[1], entry[2], { capture: true });
    });
    audio.listeners = [];
    audio.ctx.close();
    audio.ctx = null;
    audio.sounds = {};
    audio.voices = {};
    audio.finished = [];
    audio.unlocked = false;
    audio.publish();
  },

  whisk_audio_decode__deps: ['$WHISK_AUDIO'],
  whisk_audio_decode: function(handle, bytes, size, name) {
    var audio = WHISK_AUDIO;
    var sound = { name: UTF8ToString(name), buffer: null, failed: false };
    audio.sounds[handle] = sound;
    // A copy: the decoder detaches the buffer it is given, and the C++ side frees its bytes on return.
    var copy = HEAPU8.slice(bytes, bytes + size);
    audio.ctx.decodeAudioData(copy.buffer).then(function(buffer) {
      if (audio.sounds[handle] !== sound) return;  // freed (or the device closed) while it decoded
      sound.buffer = buffer;
      audio.stats.decoded++;
      audio.settle(handle);
    }, function(error) {
      if (audio.sounds[handle] !== sound) return;
      sound.failed = true;
      audio.stats.failed++;
      audio.log('cannot decode ' + sound.name + ': ' + error);
      audio.settle(handle);
    });
  },

  whisk_audio_free__deps: ['$WHISK_AUDIO'],
  whisk_audio_free: function(handle) {
    var audio = WHISK_AUDIO;
    Object.keys(audio.voices).forEach(function(id) {
      var voice = audio.voices[id];
      if (voice.handle === handle) audio.end(voice, true);
    });
    if (audio.music && audio.music.handle === handle) {
      audio.end(audio.music, false);
      audio.music = null;
    }
    delete audio.sounds[handle];
    audio.publish();
  },

  whisk_audio_music_play__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_play: function(handle, loop) {
    var audio = WHISK_AUDIO;
    if (audio.music) audio.end(audio.music, false);
    audio.music = { id: 0, isMusic: true, handle: handle, loop: !!loop, rate: 1, offset: 0, startedAt: 0,
                    paused: false, ended: false, source: null, input: audio.musicGain };
    audio.play(audio.music);
  },

  whisk_audio_music_pause__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_pause: function() {
    var audio = WHISK_AUDIO;
    if (!audio.music || audio.music.ended || audio.music.paused) return;
    audio.music.offset = audio.position(audio.music);
    audio.halt(audio.music);
    audio.music.paused = true;
    audio.publish();
  },

  whisk_audio_music_resume__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_resume: function() {
    var audio = WHISK_AUDIO;
    if (!audio.music || audio.music.ended || !audio.music.paused) return;
    audio.music.paused = false;
    audio.play(audio.music);
  },

  whisk_audio_music_stop__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_stop: function() {
    var audio = WHISK_AUDIO;
    if (!audio.music) return;
    audio.end(audio.music, false);
    audio.music = null;
    audio.publish();
  },

  whisk_audio_music_playing__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_playing: function() {
    var music = WHISK_AUDIO.music;
    return music && !music.paused && !music.ended ? 1 : 0;
  },

  whisk_audio_music_volume__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_volume: function(volume) {
    var audio = WHISK_AUDIO;
    audio.musicVolume = volume;
    if (audio.musicGain) audio.musicGain.gain.value = volume;
  },

  whisk_audio_voice_play__deps: ['$WHISK_AUDIO'],
  whisk_audio_voice_play: function(id, handle, loop, volume, pan, rate) {
    var audio = WHISK_AUDIO;
    if (audio.voices[id]) audio.end(audio.voices[id], false);
    var ctx = audio.ctx;
    var voice = { id: id, isMusic: false, handle: handle, loop: !!loop, rate: rate, offset: 0, startedAt: 0,
                  paused: false, ended: false, source: null, input: ctx.createGain(), panner: null };
    voice.input.gain.value = volume;
    if (ctx.createStereoPanner) {
      voice.panner = ctx.createStereoPanner();
      voice.panner.pan.value = pan;
      voice.input.connect(voice.panner);
      voice.panner.connect(audio.mix);
    } else {
      voice.input.connect(audio.mix);
    }
    audio.voices[id] = voice;
    if (!audio.unlocked && !voice.loop) {
      // Still waiting for the first touch: this moment's sound would only burst out later.
      audio.stats.dropped++;
      audio.end(voice, true);
      return;
    }
    audio.play(voice);
  },

  whisk_audio_voice_pause__deps: ['$WHISK_AUDIO'],
  whisk_audio_voice_pause: function(id) {
    var audio = WHISK_AUDIO;
    var voice = audio.voices[id];
    if (!voice || voice.paused) return;
    voice.offset = audio.position(voice);
    audio.halt(voice);
    voice.paused = true;
    audio.publish();
  },

  whisk_audio_voice_resume__deps: ['$WHISK_AUDIO'],
  whisk_audio_voice_resume: function(id) {
    var audio = WHISK_AUDIO;
    var voice = audio.voices[id];
    if (!voice || !voice.paused) return;
    voice.paused = false;
    audio.play(voice);
  },

  whisk_audio_voice_stop__deps: ['$WHISK_AUDIO'],
  whisk_audio_voice_stop: function(id) {
    var audio = WHISK_AUDIO;
    var voice = audio.voices[id];
    if (voice) audio.end(voice, false);
  },

  whisk_audio_voice_volume__deps: ['$WHISK_AUDIO'],
  whisk_audio_voice_volume: function(id, volume) {
    var voice = WHISK_AUDIO.voices[id];
    if (voice) voice.input.gain.value = volume;
  },

  whisk_audio_take_finished__deps: ['$WHISK_AUDIO'],
  whisk_audio_take_finished: function(out, capacity) {
    var finished = WHISK_AUDIO.finished;
    var count = Math.min(capacity, finished.length);
    for (var i = 0; i < count; i++) HEAPU32[(out >> 2) + i] = finished[i];
    finished.splice(0, count);
    return count;
  }
};

mergeInto(LibraryManager.library, WhiskAudioLibrary);
