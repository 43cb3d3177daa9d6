// Runs inside the program's JavaScript before main(): the save folder on IndexedDB, the flush
// after a save, and the sound that browsers start only after a gesture.

// SDL keeps the per-user data folder under /libsdl. It is mounted on IndexedDB and filled from it
// before main() runs, so the game's first look at its save sees the stored one.
Module['preRun'] = (Module['preRun'] || []).concat(function mountSaveFolder() {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('save folder');
  FS.syncfs(true, function (error) {
    if (error) {
      if (Module['onStorageUnavailable']) Module['onStorageUnavailable'](String(error));
      return;  // the game does not start without a place to keep it
    }
    removeRunDependency('save folder');
  });
});

// The title menu's package (the fonts, its pictures and sounds), which the page downloads itself
// as it starts (index.html: Module.titlePackage, a promise of its index and data). Its files are
// put in the file system before main() runs, each a view into the download, as the second
// package's are.
Module['preRun'] = Module['preRun'].concat(function placeTitlePackage() {
  addRunDependency('title package');
  Module['titlePackage'].then(function (title) {
    installDeferredAssets(title.index, title.data);
    removeRunDependency('title package');
  }, function () {});  // a download that fails is the page's to tell: the game does not start without it
});

// The pictures the page fetched itself (index.html: Module.pagePictures, a promise of each file's
// bytes and, where the browser could decode them, its pixels). Each file goes into the asset
// folder, as the data package's do, before main() runs; the pixels are kept by the file's path
// until the program takes them (platform/web/page_pictures_web.cpp) instead of decoding the file.
var pageDecodedPictures = {};
var pageDecodedPicturesUsed = [];

Module['preRun'] = Module['preRun'].concat(function placePagePictures() {
  if (!Module['pagePictures']) return;
  addRunDependency('page pictures');
  Module['pagePictures'].then(function (pictures) {
    FS.mkdirTree('/assets');
    pictures.forEach(function (picture) {
      FS.createDataFile('/assets', picture.file, picture.bytes, true, false, true);
      if (picture.pixels) pageDecodedPictures['/assets/' + picture.file] = picture.pixels;
    });
    // Held from here by the file system and, until the program takes them, pageDecodedPictures
    // alone: the page's promise would otherwise keep every picture's pixels for the page's life.
    Module['pagePictures'] = null;
    removeRunDependency('page pictures');
  }, function () {});  // a download that fails is the page's to tell: the game does not start without it
});

// A save is written whole into the in-memory folder first (every file, then the marker); only
// then is the folder copied to IndexedDB, in one IndexedDB transaction, which the browser applies
// entirely or not at all. A page closed during the copy keeps the previous save whole. A save may
// write the folder more than once (a marker first, then the files): the copy starts once the
// program has returned to the browser, so it takes the folder as the whole save left it, never
// between two of its writes. Copies do not overlap: a save made while one is running is copied
// once that one is done.
var saveCopy = { queued: false, running: false, again: false };

function flushSaveFolder() {
  if (saveCopy.queued) return;
  saveCopy.queued = true;
  Promise.resolve().then(function () {
    saveCopy.queued = false;
    copySaveFolder();
  });
}

function copySaveFolder() {
  if (saveCopy.running) {
    saveCopy.again = true;
    return;
  }
  saveCopy.running = true;
  FS.syncfs(false, function (error) {
    saveCopy.running = false;
    if (error) {
      err('ERROR: Cannot keep the save in the browser\'s storage (' + error + '), platform/web');
      Module['ccall']('quorvane_store_refused', null, ['string'], [storageRefusal(error)]);
    } else {
      out('quorvane: save stored');
      Module['_quorvane_store_kept']();
    }
    if (saveCopy.again) {
      saveCopy.again = false;
      copySaveFolder();
    }
  });
}

// Why IndexedDB refused a save, in words that end the sentence "The game cannot be saved
// because ...": full storage by its name, else the browser's own words.
function storageRefusal(error) {
  var name = error && (error.name || (error.target && error.target.error && error.target.error.name));
  if (name === 'QuotaExceededError') return 'the browser\'s storage for this site is full';
  return 'the browser would not store it (' + String(error && error.message ? error.message : name || error) + ')';
}

// A phone may close a page it has hidden at any time, without another word. When the page is
// hidden, or closed without being hidden first, the game saves if a station screen is shown
// (flow/page_saves.h); the copy to IndexedDB starts at once, and hiding leaves it the time to
// finish. Closing is a last chance: the page may be gone before the copy is done.
(function saveWhenHidden() {
  var savedSinceShown = false;
  function hiding() {
    if (!runtimeInitialized || savedSinceShown) return;
    savedSinceShown = true;
    Module['_quorvane_page_hiding']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hiding();
    else savedSinceShown = false;
  });
  window.addEventListener('pagehide', hiding);
})();

// Browsers keep a page's sound suspended until a gesture that counts as one: on a touch screen
// that is the end of a touch, not its start, which is all SDL listens for. The audio context is
// resumed on each gesture until it runs.
(function resumeSoundOnGesture() {
  function resume() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, true);
  });
})();

// The assets the title menu does not need (the game's pictures and sounds) come in a second
// package, downloaded once the first frame is shown so they take no bandwidth from it:
// quorvane-rest.json gives each file's place in quorvane-rest.data. Each file of the in-memory
// file system is a view into the downloaded package, as emscripten's own packages are, so the
// package is held once, never copied (the page's memory at its peak), and the program hears of the
// progress, for the loading screen's bar, and of the end. A failed download is tried again a
// little later, for as long as the page is open: the loading screen waits for it.
var deferredAssets = { index: 'quorvane-rest.json', package: 'quorvane-rest.data', retryMs: 3000 };

function installDeferredAssets(index, data) {
  index['files'].forEach(function (file) {
    var name = file['filename'];
    var folder = name.substring(0, name.lastIndexOf('/'));
    FS.mkdirTree(folder);
    var bytes = new Uint8Array(data, file['start'], file['end'] - file['start']);
    FS.createDataFile(folder, name.substring(folder.length + 1), bytes, true, false, true);
  });
}

// The package comes down as a blob, which the browser keeps outside the page, and is then read
// into one buffer of its size. An arraybuffer response instead grows by doubling in the page while
// it downloads and is copied to its exact size at the end: a growing buffer of up to twice the
// package's size beside the package, both kept (16 MiB beside 12.5 when the music was in it).
function downloadDeferredPackage(index, done, failed) {
  var request = new XMLHttpRequest();
  var size = index['remote_package_size'];
  request.open('GET', deferredAssets.package);
  request.responseType = 'blob';
  request.onprogress = function (event) {
    Module['_quorvane_deferred_assets_progress'](Math.min(event.loaded, size), size);
  };
  request.onload = function () {
    if (request.status !== 200 || request.response.size !== size) {
      failed('HTTP ' + request.status + ', ' + request.response.size + ' of ' + size + ' bytes');
      return;
    }
    request.response.arrayBuffer().then(done, function (error) { failed(String(error)); });
  };
  request.onerror = function () { failed('no connection'); };
  request.send();
}

Module['fetchDeferredAssets'] = function fetchDeferredAssets() {
  function failed(reason) {
    err('quorvane: the rest of the assets could not be downloaded (' + reason + '); trying again');
    setTimeout(fetchDeferredAssets, deferredAssets.retryMs);
  }
  fetch(deferredAssets.index).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + deferredAssets.index);
    return response.json();
  }).then(function (index) {
    downloadDeferredPackage(index, function (data) {
      installDeferredAssets(index, data);
      out('quorvane: the rest of the assets arrived');
      Module['_quorvane_deferred_assets_arrived']();
    }, failed);
  }, function (error) { failed(String(error)); });
};

// The music: each track is a file of its own beside the page (music/<file>), fetched when the game
// is to play it (from the service worker's cache once it has kept the build, else from the
// network) and put in the file system for the mixer, under a name of its own for each fetch (the
// game may ask for a track again before it lets the last copy go). When the game lets the track
// go, its file goes and its bytes with it: the page holds the track playing and one on its way
// rather than every track for its life (9.6 MB). A fetch that fails leaves that track silent and
// the game playing on; the next track the game asks for is fetched anew. A track comes as a blob
// (kept by the browser outside the page) read into one buffer of its size, as the second package.
var musicTracks = {};  // by the program's id: the fetch's controller, then the file and its bytes

function placeTrack(id, file, buffer) {
  var track = musicTracks[id];
  if (!track) return;  // let go while it came
  var name = id + '-' + file;
  FS.mkdirTree('/music');
  track.bytes = new Uint8Array(buffer);
  FS.createDataFile('/music', name, track.bytes, true, false, true);
  track.path = '/music/' + name;
  Module['ccall']('quorvane_track_fetched', null, ['number', 'string'], [id, track.path]);
}

Module['fetchTrack'] = function fetchTrack(id, file) {
  var track = { controller: typeof AbortController === 'function' ? new AbortController() : null };
  musicTracks[id] = track;
  fetch('music/' + file, { credentials: 'same-origin', signal: track.controller && track.controller.signal })
    .then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.blob();
    })
    .then(function (blob) { return blob.arrayBuffer(); })
    .then(function (buffer) { placeTrack(id, file, buffer); }, function (error) {
      if (musicTracks[id] !== track) return;  // let go: the fetch was called off
      out('quorvane: the music ' + file + ' could not be fetched (' + error + '); it stays silent');
      Module['ccall']('quorvane_track_fetched', null, ['number', 'string'], [id, '']);
    });
};

// Called once the program has closed the file. Its bytes go at once, not at a garbage collection:
// nothing else holds them.
Module['letGoOfTrack'] = function letGoOfTrack(id) {
  var track = musicTracks[id];
  if (!track) return;
  delete musicTracks[id];
  if (!track.path) {
    if (track.controller) track.controller.abort();
    return;
  }
  FS.unlink(track.path);
  if (track.bytes.buffer.transfer) track.bytes.buffer.transfer(0);
};
