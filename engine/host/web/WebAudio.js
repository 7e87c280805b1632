// WebAudio.js: the JavaScript half of WebAudioBackend (an emscripten --js-library). One AudioContext for
// the page; every effect decoded whole by the browser (decodeAudioData); a voice is one
// AudioBufferSourceNode through its own gain and stereo panner into the mix, the mix through a compressor
// set as a peak limiter. Sources cannot pause, so a pause remembers the position and a resume starts a new
// source there.
// A music track is streamed instead (a whole decoded minute of stereo is some 20 MB): its file's bytes as a
// Blob URL in an <audio> element of its own, routed through a MediaElementAudioSourceNode into the music
// gain, so the volume and the limiter apply to it as to the effects. The element pauses in place, loops
// and ends by itself; it is played only while the context runs (after the first touch, the page shown).
// The page can read what happened in Module.whiskAudio (the browser tests do): the context's state, whether
// the first touch unlocked it, counts of effects decoded, tracks ready to stream, sounds the browser
// refused, plays started and one-shot plays dropped while the context was still locked, and the music's
// place in its track (musicTime, seconds) and whether it is sounding (musicSounding).

var WhiskAudioLibrary = {
  $WHISK_AUDIO: {
    ctx: null,
    mix: null,        // every effect voice goes here; the limiter follows
    musicGain: null,
    musicVolume: 1,
    unlocked: false,
    sounds: {},       // handle -> { name, buffer, failed }, or for a track { name, track, url, element, node, ... }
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

    // The music's element, when the track is loaded and has not been refused.
    element: function(music) {
      var sound = music ? WHISK_AUDIO.sounds[music.handle] : null;
      return sound && sound.track && !sound.failed ? sound.element : null;
    },

    listen: function(target, type, handler) {
      target.addEventListener(type, handler, { capture: true, passive: true });
      WHISK_AUDIO.listeners.push([target, type, handler]);
    },

    // The first touch, click or key: browsers only let a context run after one.
    unlock: function() {
      var audio = WHISK_AUDIO;
      if (!audio.ctx || document.hidden) return;
      if (audio.ctx.state !== 'suspended') {
        audio.stream();  // a track the browser would not start without a touch goes on with this one
        return;
      }
      audio.ctx.resume().then(function() {
        if (audio.ctx && audio.ctx.state === 'running' && !audio.unlocked) {
          audio.unlocked = true;
          audio.log('the audio context is running');
        }
        audio.stream();
        audio.publish();
      }, function(error) { audio.log('the audio context cannot start: ' + error); });
    },

    onVisibility: function() {
      var audio = WHISK_AUDIO;
      if (!audio.ctx) return;
      if (document.hidden) {
        var element = audio.element(audio.music);
        if (element) element.pause();  // in place: the element would go on silently otherwise
        audio.ctx.suspend();
        audio.publish();
      } else if (audio.unlocked) {
        audio.ctx.resume().then(function() { audio.stream(); audio.publish(); });
      }
    },

    // ---- the streamed music

    // The music's element plays when the music should sound and may: its track is loaded, the context
    // was unlocked by a touch and runs, the page is shown. Anything else keeps it waiting where it is.
    stream: function() {
      var audio = WHISK_AUDIO;
      var music = audio.music;
      var element = audio.element(music);
      if (!element || music.paused || music.ended || !element.paused) return;
      if (!audio.unlocked || document.hidden || audio.ctx.state !== 'running') return;
      var sound = audio.sounds[music.handle];
      if (!sound.connected) {
        sound.node.connect(audio.musicGain);
        sound.connected = true;
      }
      element.loop = music.loop;
      var started = element.play();
      audio.stats.started++;
      if (audio.stats.started === 1) audio.log('first sound started: ' + sound.name);
      if (started && started.catch) {
        started.catch(function(error) {
          // A pause, a stop or a new track before it started (AbortError) is no fault; a browser that
          // still wants a touch (NotAllowedError) gets the next one (unlock).
          if (error && error.name !== 'AbortError') audio.log('the music waits: ' + error.name);
        });
      }
      audio.publish();
    },

    // Takes the music off its element: paused and wound back, out of the music gain.
    unstream: function(music) {
      var audio = WHISK_AUDIO;
      var sound = audio.sounds[music.handle];
      if (!sound || !sound.track) return;
      sound.element.pause();
      if (!sound.failed && sound.element.readyState > 0) sound.element.currentTime = 0;
      if (sound.connected) {
        sound.node.disconnect();
        sound.connected = false;
      }
    },

    // A track's element is gone for good: its URL let go, so the browser frees the file's bytes.
    dropTrack: function(sound) {
      if (sound.connected) sound.node.disconnect();
      sound.connected = false;
      sound.element.pause();
      sound.element.removeAttribute('src');
      sound.element.load();
      if (sound.url) URL.revokeObjectURL(sound.url);
      sound.url = null;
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
      if (voice.isMusic) {
        audio.unstream(voice);
      } else {
        audio.halt(voice);
      }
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
    audio.stats = { state: ctx.state, unlocked: false, decoded: 0, streamed: 0, failed: 0, started: 0,
                    dropped: 0, voices: 0, sounding: 0, musicPlaying: false };
    // Read when asked: where the music's element is in its track, and whether it is moving on.
    Object.defineProperty(audio.stats, 'musicTime', { enumerable: true, get: function() {
      var element = audio.element(audio.music);
      return element ? element.currentTime : 0;
    } });
    Object.defineProperty(audio.stats, 'musicSounding', { enumerable: true, get: function() {
      var element = audio.element(audio.music);
      return !!(element && !element.paused && !element.ended && element.readyState > 2);
    } });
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
    Object.keys(audio.sounds).forEach(function(handle) {
      if (audio.sounds[handle].track) audio.dropTrack(audio.sounds[handle]);
    });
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

  whisk_audio_load_track__deps: ['$WHISK_AUDIO'],
  whisk_audio_load_track: function(handle, bytes, size, name) {
    var audio = WHISK_AUDIO;
    var path = UTF8ToString(name);
    var types = { mp3: 'audio/mpeg', ogg: 'audio/ogg', wav: 'audio/wav', m4a: 'audio/mp4' };
    var type = types[path.split('.').pop().toLowerCase()] || '';
    // The Blob holds a copy of the file's bytes (the C++ side frees its own on return): the compressed
    // file, streamed and decoded a little at a time by the element as it plays.
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)], { type: type }));
    var element = new Audio();
    element.preload = 'auto';
    var sound = { name: path, track: true, url: url, element: element, failed: false, ready: false,
                  node: audio.ctx.createMediaElementSource(element), connected: false };
    audio.sounds[handle] = sound;
    var current = function() { return audio.sounds[handle] === sound; };
    element.addEventListener('canplay', function() {
      if (!current() || sound.ready) return;
      sound.ready = true;
      audio.stats.streamed++;
      audio.publish();
    });
    element.addEventListener('ended', function() {
      // A looping element never ends; a one-shot track is over and the engine hears it.
      if (!current() || !audio.music || audio.music.handle !== handle || element.loop) return;
      audio.end(audio.music, true);
    });
    element.addEventListener('error', function() {
      if (!current() || sound.failed || !element.error) return;  // a freed track's emptied source is no fault
      sound.failed = true;
      audio.stats.failed++;
      var reason = element.error.message || ('media error ' + element.error.code);
      audio.log('cannot decode ' + path + ': ' + reason);
      if (sound.connected) sound.node.disconnect();
      sound.connected = false;
      URL.revokeObjectURL(url);  // nothing will read it again
      sound.url = null;
      if (audio.music && audio.music.handle === handle && !audio.music.ended) audio.end(audio.music, true);
      audio.publish();
    });
    element.src = url;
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
    if (audio.sounds[handle] && audio.sounds[handle].track) audio.dropTrack(audio.sounds[handle]);
    delete audio.sounds[handle];
    audio.publish();
  },

  whisk_audio_music_play__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_play: function(handle, loop) {
    var audio = WHISK_AUDIO;
    if (audio.music) audio.end(audio.music, false);  // the same track again starts from its beginning
    audio.music = { id: 0, isMusic: true, handle: handle, loop: !!loop, paused: false, ended: false };
    var sound = audio.sounds[handle];
    if (!sound || sound.failed) audio.end(audio.music, true);
    audio.stream();  // else: waits for the first touch
    audio.publish();
  },

  whisk_audio_music_pause__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_pause: function() {
    var audio = WHISK_AUDIO;
    var music = audio.music;
    if (!music || music.ended || music.paused) return;
    music.paused = true;
    var element = audio.element(music);
    if (element) element.pause();  // keeps its currentTime
    audio.publish();
  },

  whisk_audio_music_resume__deps: ['$WHISK_AUDIO'],
  whisk_audio_music_resume: function() {
    var audio = WHISK_AUDIO;
    var music = audio.music;
    if (!music || music.ended || !music.paused) return;
    music.paused = false;
    audio.stream();
    audio.publish();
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
