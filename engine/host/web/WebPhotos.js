// WebPhotos.js: the JavaScript half of WebPhotos (an emscripten --js-library): the browser's camera through
// getUserMedia into a video element off the page, its newest picture copied out through a 2D canvas, and
// the album as a hidden file input whose picture the browser decodes (createImageBitmap) and encodes as
// JPEG into the memory file system. Module.whiskPhotos tells the page (and the browser tests) how it
// stands: the camera's state, the pictures copied, the album's last answer.

var WhiskPhotosLibrary = {
  $WHISK_PHOTOS__deps: ['$FS'],
  $WHISK_PHOTOS: {
    // 0 closed, 1 opening, 2 live, 3 refused, 4 absent, 5 busy, 6 failed (WebPhotos.cpp reads the numbers)
    state: 0,
    stream: null,
    video: null,
    canvas: null,
    newFrame: false,
    lastTime: -1,
    generation: 0,     // a close or a switch makes a pending open's answer stale
    unusable: false,   // refused or missing: stays so for the page's life, as a denied permission does
    input: null,
    albumAnswer: 0,    // 0 nothing yet, 1 chosen, 2 cancelled
    albumPath: null,
    stats: { camera: 'closed', frames: 0, album: 'none' },
    names: ['closed', 'opening', 'live', 'refused', 'absent', 'busy', 'failed'],
    maxCameraSide: 640,
    maxAlbumSide: 2048,

    log: function(text) { console.log('WebPhotos: ' + text); },

    setState: function(state) {
      var photos = WHISK_PHOTOS;
      photos.state = state;
      photos.stats.camera = photos.names[state];
      Module['whiskPhotos'] = photos.stats;
    },

    stateOfError: function(error) {
      var name = error && error.name;
      if (name === 'NotAllowedError' || name === 'SecurityError') return 3;
      if (name === 'NotFoundError' || name === 'OverconstrainedError') return 4;
      if (name === 'NotReadableError' || name === 'AbortError') return 5;
      return 6;
    },

    stop: function() {
      var photos = WHISK_PHOTOS;
      photos.generation++;
      if (photos.stream) photos.stream.getTracks().forEach(function(track) { track.stop(); });
      photos.stream = null;
      if (photos.video) {
        photos.video.pause();
        photos.video.srcObject = null;
      }
      photos.newFrame = false;
      photos.lastTime = -1;
    },

    watchFrames: function(video) {
      var photos = WHISK_PHOTOS;
      if (!video.requestVideoFrameCallback) return;
      var next = function() {
        if (photos.video !== video || !photos.stream) return;
        photos.newFrame = true;
        video.requestVideoFrameCallback(next);
      };
      video.requestVideoFrameCallback(next);
    },

    // Writes `blob`'s bytes at `path` and tells the C++ side on its next frame.
    deliverAlbum: function(bytes) {
      var photos = WHISK_PHOTOS;
      try {
        FS.writeFile(photos.albumPath, bytes);
        photos.albumAnswer = 1;
        photos.stats.album = 'chosen';
      } catch (error) {
        photos.log('the chosen picture could not be written: ' + error);
        photos.albumAnswer = 2;
        photos.stats.album = 'failed';
      }
    },

    onAlbumFile: function(file) {
      var photos = WHISK_PHOTOS;
      var raw = function() {
        file.arrayBuffer().then(function(buffer) { photos.deliverAlbum(new Uint8Array(buffer)); },
                                function() { photos.albumAnswer = 2; photos.stats.album = 'unreadable'; });
      };
      if (typeof createImageBitmap !== 'function') return raw();
      createImageBitmap(file, { imageOrientation: 'from-image' }).then(function(bitmap) {
        var scale = Math.min(1, photos.maxAlbumSide / Math.max(bitmap.width, bitmap.height));
        var canvas = document.createElement('canvas');
        canvas.width = Math.max(1, Math.round(bitmap.width * scale));
        canvas.height = Math.max(1, Math.round(bitmap.height * scale));
        canvas.getContext('2d').drawImage(bitmap, 0, 0, canvas.width, canvas.height);
        bitmap.close();
        canvas.toBlob(function(blob) {
          if (!blob) return raw();
          blob.arrayBuffer().then(function(buffer) { photos.deliverAlbum(new Uint8Array(buffer)); });
        }, 'image/jpeg', 0.92);
      }, function() {
        // Not a picture the browser reads: the game's own loader says so, as it does on the desktop.
        photos.log('the browser cannot read the chosen file as a picture');
        raw();
      });
    }
  },

  whisk_photos_camera_open__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_open: function(front) {
    var photos = WHISK_PHOTOS;
    photos.stop();
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      photos.unusable = true;
      photos.setState(4);
      photos.log('this page has no camera (no getUserMedia: the page must come from https or 127.0.0.1)');
      return;
    }
    var generation = photos.generation;
    photos.setState(1);
    var constraints = { audio: false, video: { facingMode: { ideal: front ? 'user' : 'environment' },
                                               width: { ideal: 640 }, height: { ideal: 480 } } };
    navigator.mediaDevices.getUserMedia(constraints).then(function(stream) {
      if (generation !== photos.generation) {  // closed (or switched) while the browser asked
        stream.getTracks().forEach(function(track) { track.stop(); });
        return;
      }
      photos.stream = stream;
      if (!photos.video) {
        photos.video = document.createElement('video');
        photos.video.muted = true;
        photos.video.playsInline = true;
      }
      photos.video.srcObject = stream;
      photos.watchFrames(photos.video);
      photos.video.play().then(function() {
        if (generation !== photos.generation) return;
        photos.setState(2);
        photos.log('the camera is live (' + photos.video.videoWidth + ' x ' + photos.video.videoHeight + ')');
      }, function(error) {
        if (generation !== photos.generation) return;
        photos.setState(6);
        photos.log('the camera picture does not play: ' + error);
      });
    }, function(error) {
      if (generation !== photos.generation) return;
      var state = photos.stateOfError(error);
      if (state === 3 || state === 4) photos.unusable = true;
      photos.setState(state);
      photos.log('the camera is ' + photos.names[state] + ' (' + (error && error.name) + ')');
    });
  },

  whisk_photos_camera_close__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_close: function() {
    var photos = WHISK_PHOTOS;
    photos.stop();
    if (photos.state !== 3 && photos.state !== 4) photos.setState(0);
  },

  whisk_photos_camera_state__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_state: function() { return WHISK_PHOTOS.state; },

  whisk_photos_camera_usable__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_usable: function() {
    var photos = WHISK_PHOTOS;
    if (photos.unusable || photos.state === 5 || photos.state === 6) return 0;
    return navigator.mediaDevices && navigator.mediaDevices.getUserMedia ? 1 : 0;
  },

  // The size of the newest picture when one came since the last read (at most maxCameraSide wide or high).
  whisk_photos_camera_frame_size__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_frame_size: function(width, height) {
    var photos = WHISK_PHOTOS;
    var video = photos.video;
    if (photos.state !== 2 || !video || video.readyState < 2 || !video.videoWidth) return 0;
    var fresh = video.requestVideoFrameCallback ? photos.newFrame : video.currentTime !== photos.lastTime;
    if (!fresh) return 0;
    var scale = Math.min(1, photos.maxCameraSide / Math.max(video.videoWidth, video.videoHeight));
    HEAP32[width >> 2] = Math.max(1, Math.round(video.videoWidth * scale));
    HEAP32[height >> 2] = Math.max(1, Math.round(video.videoHeight * scale));
    return 1;
  },

  whisk_photos_camera_read__deps: ['$WHISK_PHOTOS'],
  whisk_photos_camera_read: function(rgba, width, height) {
    var photos = WHISK_PHOTOS;
    if (!photos.canvas) photos.canvas = document.createElement('canvas');
    var canvas = photos.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(photos.video, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, rgba);
    photos.newFrame = false;
    photos.lastTime = photos.video.currentTime;
    photos.stats.frames++;
  },

  whisk_photos_album_choose__deps: ['$WHISK_PHOTOS'],
  whisk_photos_album_choose: function(path) {
    var photos = WHISK_PHOTOS;
    photos.albumPath = UTF8ToString(path);
    photos.albumAnswer = 0;
    photos.stats.album = 'choosing';
    if (!photos.input) {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.style.display = 'none';
      input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        input.value = '';  // the same picture can be chosen again next time
        if (file) {
          photos.onAlbumFile(file);
        } else {
          photos.albumAnswer = 2;
          photos.stats.album = 'cancelled';
        }
      });
      input.addEventListener('cancel', function() {
        photos.albumAnswer = 2;
        photos.stats.album = 'cancelled';
      });
      document.body.appendChild(input);
      photos.input = input;
    }
    // Browsers open a chooser only shortly after a touch: the game asks right after the album button's.
    photos.input.click();
  },

  // Saving to the album: the browser has none, so the picture is offered as a download (the player's
  // downloads folder, or the browser's own "save" sheet on a phone). 1 when offered, 0 when the file is
  // not there to offer.
  whisk_photos_save__deps: ['$WHISK_PHOTOS', '$FS'],
  whisk_photos_save: function(path, name) {
    var photos = WHISK_PHOTOS;
    var file = UTF8ToString(path);
    var bytes;
    try {
      bytes = FS.readFile(file);
    } catch (error) {
      photos.log('nothing to save at ' + file);
      return 0;
    }
    var type = /\.jpe?g$/i.test(file) ? 'image/jpeg' : 'image/png';
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has its own copy once it starts; the address is let go a while later.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    photos.stats.saved = (photos.stats.saved || 0) + 1;
    Module['whiskPhotos'] = photos.stats;
    return 1;
  },

  whisk_photos_album_take__deps: ['$WHISK_PHOTOS'],
  whisk_photos_album_take: function() {
    var photos = WHISK_PHOTOS;
    var answer = photos.albumAnswer;
    photos.albumAnswer = 0;
    return answer;
  }
};

mergeInto(LibraryManager.library, WhiskPhotosLibrary);
