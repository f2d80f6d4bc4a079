// Runs before the game: mounts the persistent data folder (IndexedDB) and
// reads it back, then flushes it to IndexedDB whenever a file in it is
// closed, renamed or removed — the save file, the settings store and the
// analytics log all end that way — so progress survives a reload or a
// closed tab. The game's data folder is this folder.
// ENVIRONMENT_IS_PTHREAD: the game's worker threads load this script too.
var VEXMARK_DATA = '/vexmark';
Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', VEXMARK_DATA]);
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  if (typeof ENVIRONMENT_IS_PTHREAD !== 'undefined' && ENVIRONMENT_IS_PTHREAD) return;
  FS.mkdir(VEXMARK_DATA);
  FS.mount(IDBFS, {}, VEXMARK_DATA);
  addRunDependency('vexmark-data');
  FS.syncfs(true, function(err) {
    if (err) console.warn('persistent data could not be read: ' + err);
    removeRunDependency('vexmark-data');
  });
  // One flush at a time; changes made during a flush start another after it.
  var flushing = false, again = false;
  function flush() {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function(err) {
      flushing = false;
      if (err) console.warn('persistent data could not be written: ' + err);
      Module['vexmarkFlushes'] = (Module['vexmarkFlushes'] || 0) + 1;
      if (again) { again = false; flush(); }
    });
  }
  function inData(path) { return typeof path === 'string' && path.indexOf(VEXMARK_DATA + '/') === 0; }
  FS.trackingDelegate['onCloseFile'] = function(path) { if (inData(path)) flush(); };
  FS.trackingDelegate['onMovePath'] = function(from, to) { if (inData(from) || inData(to)) flush(); };
  FS.trackingDelegate['onDeletePath'] = function(path) { if (inData(path)) flush(); };
  Module['vexmarkFlushPending'] = function() { return flushing || again; };
  // The analytics log stays open while the game runs: whatever it holds goes
  // with every flush, and with one more when the page is hidden or left.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
}]);
