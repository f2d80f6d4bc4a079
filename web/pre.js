// Runs before the game: mounts the persistent data folder (IndexedDB) and
// reads it back, then flushes it to IndexedDB whenever a file in it is
// closed, renamed or removed — the save file, the settings store and the
// analytics log all end that way — so progress survives a reload or a
// closed tab. The game's data folder is this folder.
// ENVIRONMENT_IS_PTHREAD: the game's worker threads load this script too.
var VEXMARK_DATA = '/vexmark';
// The connectivity probe asks the page's own server: a page may only read
// other sites' answers with their consent, and the server that served the
// page is the internet it needs (the service worker never answers for it).
var VEXMARK_PROBE = typeof location !== 'undefined' ? new URL('probe.txt', location.href).href : '';
Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', VEXMARK_DATA]);
if (VEXMARK_PROBE) {
  Module['arguments'] = Module['arguments'].concat(
      ['--set', 'probe_url=' + VEXMARK_PROBE, '--set', 'probe_marker=Vexmark probe page']);
}
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  if (typeof ENVIRONMENT_IS_PTHREAD !== 'undefined' && ENVIRONMENT_IS_PTHREAD) return;
  FS.mkdir(VEXMARK_DATA);
  FS.mount(IDBFS, {}, VEXMARK_DATA);
  addRunDependency('vexmark-data');
  FS.syncfs(true, function(err) {
    if (err) console.warn('persistent data could not be read: ' + err);
    removeRunDependency('vexmark-data');
  });
  // One flush at a time, started once the game's current frame is done (a
  // save closes its temporary file and renames it in the same frame); changes
  // made during a flush start another after it. A flush that met a file
  // being replaced under it is simply made again.
  var flushing = false, again = false, queued = false, failures = 0;
  function flush() {
    if (flushing) { again = true; return; }
    if (queued) return;
    queued = true;
    setTimeout(function() {
      queued = false;
      flushing = true;
      FS.syncfs(false, function(err) {
        flushing = false;
        if (err) {
          if (++failures % 10 === 0) console.warn('persistent data could not be written: ' + err);
          again = true;
        } else {
          failures = 0;
        }
        if (again) { again = false; flush(); }
      });
    }, 0);
  }
  function inData(path) { return typeof path === 'string' && path.indexOf(VEXMARK_DATA + '/') === 0; }
  // The file system's own close, rename and unlink, which every system call
  // of those goes through, get the flush added behind them.
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function(stream) {
    var path = stream && stream.path;
    var result = close.apply(FS, arguments);
    if (inData(path)) flush();
    return result;
  };
  FS.rename = function(from, to) {
    var result = rename.apply(FS, arguments);
    if (inData(from) || inData(to)) flush();
    return result;
  };
  FS.unlink = function(path) {
    var result = unlink.apply(FS, arguments);
    if (inData(path)) flush();
    return result;
  };
  Module['vexmarkFlushPending'] = function() { return flushing || again || queued; };
  // The analytics log stays open while the game runs: whatever it holds goes
  // with every flush, and with one more when the page is hidden or left.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
}]);
