// WebStorage.js: the JavaScript half of WebStorage (an emscripten --js-library; link with -lidbfs.js).
// The writable directory is an IDBFS mount. Loading it is one FS.syncfs(true); after that, the file
// system calls that change something under it (a written file closed, a rename, a removal, a new folder)
// schedule a write-back, FS.syncfs(false): IDBFS writes every changed whole file and every removal in one
// IndexedDB read-write transaction, and IndexedDB commits a transaction whole or not at all (a page that
// goes away mid-way aborts it), so the stored folder is always one that existed. Write-backs never
// overlap: a change during one runs another when it ends.
// Module.whiskStorage tells the page (and the browser tests) how it went: ready, saving, the number of
// files loaded, write-backs done and failed, the last error.

var WhiskStorageLibrary = {
  $WHISK_STORAGE__deps: ['$FS', '$IDBFS', '$PATH_FS'],
  $WHISK_STORAGE: {
    directory: null,
    ready: false,
    running: false,    // a write-back is in flight
    wanted: false,     // a change came since the last write-back began
    timer: null,
    stats: { ready: false, saving: false, available: true, loaded: 0, saves: 0, failures: 0, lastError: '' },

    log: function(text) { console.log('WebStorage: ' + text); },

    publish: function() {
      var storage = WHISK_STORAGE;
      storage.stats.ready = storage.ready;
      storage.stats.saving = storage.running || storage.wanted;
      Module['whiskStorage'] = storage.stats;
    },

    inside: function(path) {
      var storage = WHISK_STORAGE;
      if (!storage.directory || typeof path !== 'string') return false;
      var full = PATH_FS.resolve(path);
      return full === storage.directory || full.indexOf(storage.directory + '/') === 0;
    },

    changed: function(path) {
      var storage = WHISK_STORAGE;
      if (!storage.stats.available || !storage.inside(path)) return;
      storage.wanted = true;
      storage.publish();
      // One write-back for everything a frame changes (a setting written three times, a photo replaced).
      if (!storage.timer && !storage.running) storage.timer = setTimeout(storage.writeBack, 0);
    },

    writeBack: function() {
      var storage = WHISK_STORAGE;
      storage.timer = null;
      if (storage.running || !storage.wanted) return;
      storage.wanted = false;
      storage.running = true;
      storage.publish();
      FS.syncfs(false, function(error) {
        storage.running = false;
        if (error) {
          storage.stats.failures++;
          storage.stats.lastError = String(error);
          storage.log('the saved state could not be written: ' + error);
        } else {
          storage.stats.saves++;
        }
        if (storage.wanted) storage.timer = setTimeout(storage.writeBack, 0);
        storage.publish();
      });
    },

    // Wraps the file system calls that change files, so every change under the directory is seen
    // whichever way the engine made it.
    watch: function() {
      var storage = WHISK_STORAGE;
      var close = FS.close;
      FS.close = function(stream) {
        var wrote = stream && (stream.flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}};
        var path = stream && stream.path;
        var result = close.apply(FS, arguments);
        if (wrote) storage.changed(path);
        return result;
      };
      [['rename', 1], ['unlink', 0], ['rmdir', 0], ['mkdir', 0], ['truncate', 0]].forEach(function(entry) {
        var name = entry[0], argument = entry[1];
        var original = FS[name];
        FS[name] = function() {
          var result = original.apply(FS, arguments);
          storage.changed(arguments[argument]);
          return result;
        };
      });
    }
  },

  whisk_storage_mount__deps: ['$WHISK_STORAGE'],
  whisk_storage_mount: function(directory) {
    var storage = WHISK_STORAGE;
    var path = PATH_FS.resolve(UTF8ToString(directory));
    if (storage.directory) return;
    storage.directory = path;
    storage.publish();
    var finish = function(error) {
      if (error) {
        storage.stats.available = false;
        storage.stats.lastError = String(error);
        storage.log('no saved state in this browser (' + error + '); nothing outlives the page');
      } else {
        var count = 0;
        var walk = function(folder) {
          FS.readdir(folder).forEach(function(name) {
            if (name === '.' || name === '..') return;
            var entry = folder + '/' + name;
            if (FS.isDir(FS.stat(entry).mode)) walk(entry); else count++;
          });
        };
        walk(path);
        storage.stats.loaded = count;
        storage.watch();
        storage.log('loaded ' + count + ' saved file' + (count === 1 ? '' : 's') + ' into ' + path);
      }
      storage.ready = true;
      storage.publish();
    };
    try {
      FS.mkdirTree(path);
      if (typeof indexedDB === 'undefined') throw new Error('IndexedDB is missing');
      FS.mount(IDBFS, {}, path);
    } catch (error) {
      finish(error);
      return;
    }
    FS.syncfs(true, finish);
  },

  whisk_storage_ready__deps: ['$WHISK_STORAGE'],
  whisk_storage_ready: function() { return WHISK_STORAGE.ready ? 1 : 0; },

  whisk_storage_saving__deps: ['$WHISK_STORAGE'],
  whisk_storage_saving: function() { return WHISK_STORAGE.running || WHISK_STORAGE.wanted ? 1 : 0; }
};

mergeInto(LibraryManager.library, WhiskStorageLibrary);
