// Runs inside the generated loader, before main: the saved games live in the
// browser's IndexedDB (Emscripten's IDBFS), loaded into /save before the
// game opens its store and written back after each frame that changed it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    console.warn('saves: no browser storage (' + e + '); this visit is not kept');
    return;
  }
  addRunDependency('straddle-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('saves: the browser storage could not be read (' + error + ')');
    removeRunDependency('straddle-saves');
  });
});

// One copy at a time; a change made meanwhile is copied once the first ends.
(function () {
  var syncing = false;
  var again = false;
  Module['syncSaves'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('saves: the browser storage could not be written (' + error + ')');
      if (again) {
        again = false;
        Module['syncSaves']();
      }
    });
  };
})();

// The page's view of the run: the same state the headless command prints.
if (typeof window !== 'undefined') {
  window.straddle = window.straddle || {};
  window.straddle.state = function () {
    if (!runtimeInitialized) return null;
    return JSON.parse(UTF8ToString(_StraddleState()));
  };
}
