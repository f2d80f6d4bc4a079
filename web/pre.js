// Runs before the game: waits until this tab is the only one playing, mounts
// the persistent data folder (IndexedDB) and reads it back, then flushes it
// to IndexedDB whenever a file in it is closed, renamed or removed — the save
// file, the settings store and the analytics log all end that way — so
// progress survives a reload or a closed tab. The game's data folder is this
// folder.
var VEXMARK_DATA = '/vexmark';
// The connectivity probe asks the page's own server: a page may only read
// other sites' answers with their consent, and the server that served the
// page is the internet it needs (the service worker never answers for it).
var VEXMARK_PROBE = new URL('probe.txt', location.href).href;
// The logo groups are fetched from the page's logos/ folder: group 0 as the
// game starts, the others when the player first needs one.
var VEXMARK_LOGOS = new URL('logos/', location.href).href;
Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', VEXMARK_DATA,
    '--set', 'probe_url=' + VEXMARK_PROBE, '--set', 'probe_marker=Vexmark probe page',
    '--set', 'logo_groups_url=' + VEXMARK_LOGOS]);
// The system's wish for less motion is the option's first value, as the
// desktop's --reduced-motion is; the stored choice wins from then on.
if (typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches) {
  Module['arguments'].push('--reduced-motion');
}

Module['preRun'] = (Module['preRun'] || []).concat([function() {
  // One tab at a time plays: two would overwrite each other's progress. The
  // lock is held for the page's life; a second tab shows the page's "already
  // open" card and starts by itself once the first one is closed.
  // The page's head asked for the lock as it started loading (vexmarkLock).
  if (typeof vexmarkLock !== 'undefined' && vexmarkLock) {
    addRunDependency('vexmark-tab');
    var started = false;
    function start() {
      if (started) return;
      started = true;
      if (Module.vexmarkTabFree) Module.vexmarkTabFree();
      removeRunDependency('vexmark-tab');
    }
    vexmarkLock.then(function(held) {
      if (held) {
        start();
        return;
      }
      if (Module.vexmarkTabTaken) Module.vexmarkTabTaken();
      navigator.locks.request('vexmark-game', function() {
        start();
        return new Promise(function() {});
      });
    });
  }

  // A database the browser deletes under the page (its site data cleared)
  // closes this page's connection: the next flush opens a new one instead
  // of failing on the closed one for ever. A set that could not be read is
  // a failure, never an empty folder.
  var getDB = IDBFS.getDB, reconcile = IDBFS.reconcile;
  IDBFS.getDB = function(name, callback) {
    getDB(name, function(err, db) {
      if (!err && db && !db.vexmarkWatched) {
        db.vexmarkWatched = true;
        db.onversionchange = function() { db.close(); if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
        db.onclose = function() { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
      }
      callback(err, db);
    });
  };
  IDBFS.reconcile = function(src, dst, callback) {
    if (!src || !dst) return callback(new Error('the stored data could not be listed'));
    return reconcile(src, dst, callback);
  };
  FS.mkdir(VEXMARK_DATA);
  FS.mount(IDBFS, {}, VEXMARK_DATA);
  addRunDependency('vexmark-data');
  // Until the stored files are read back, the files written are those being
  // read: no flush then, so the two never overlap.
  var loading = true;
  function readBack() {
    FS.syncfs(true, function(err) {
      loading = false;
      if (err) console.error('persistent data could not be read: ' + err);
      followLanguage();
      removeRunDependency('vexmark-data');
    });
  }
  // The page's head opened the database as it started loading (vexmarkDb):
  // the file system takes that connection when it is the one it would open
  // itself, and otherwise opens its own.
  if (typeof vexmarkDb !== 'undefined') {
    vexmarkDb.then(function(db) {
      if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
        IDBFS.dbs[VEXMARK_DATA] = db;
      } else if (db) {
        db.close();
      }
      readBack();
    });
  } else {
    readBack();
  }

  // One flush at a time, started once the game's current frame is done (a
  // save closes its temporary file and renames it in the same frame); changes
  // made during a flush start another after it. A flush that fails (the
  // site's data was cleared under the page, the disk is full) is tried again
  // after a growing delay, and the player is told once.
  var flushing = false, again = false, timer = null, failures = 0, told = false, askedToPersist = false;
  function flush() {
    if (loading) return;
    if (flushing) { again = true; return; }
    if (timer !== null) return;
    schedule(0);
  }
  function schedule(delayMs) {
    timer = setTimeout(function() {
      timer = null;
      flushing = true;
      persistOnce();
      FS.syncfs(false, function(err) {
        flushing = false;
        if (err) {
          failed(err);
          return;
        }
        if (failures > 0) console.info('persistent data written again after ' + failures + ' failed tries');
        failures = 0;
        if (again) { again = false; flush(); }
      });
    }, delayMs);
  }
  function failed(err) {
    ++failures;
    // The database may have been deleted under the page (its site data
    // cleared): the next try opens it afresh.
    if (typeof IDBFS !== 'undefined' && IDBFS.dbs) delete IDBFS.dbs[VEXMARK_DATA];
    // The first retry is at once: a reopened database often just works.
    if (failures === 2 && !told) {
      told = true;
      console.info('persistent data could not be written (' + err + '); trying again later');
      if (Module.vexmarkSaveFailed) Module.vexmarkSaveFailed();
    }
    again = false;
    schedule(failures === 1 ? 0 : Math.min(60000, 1000 * Math.pow(2, failures - 2)));
  }
  // The browser keeps a page's storage only while it has room, unless the
  // page asks to keep it: asked at the first save.
  function persistOnce() {
    if (askedToPersist) return;
    askedToPersist = true;
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function(yes) { return yes || navigator.storage.persist(); })
        .catch(function() {});
    }
  }
  // <html lang> follows the text language the game keeps in its settings.
  function followLanguage() {
    try {
      var text = FS.readFile(VEXMARK_DATA + '/prefs.txt', {encoding: 'utf8'});
      var m = text.match(/^IdiomaUK (-?\d+)$/m);
      if (m) document.documentElement.lang = m[1] !== '0' ? 'en' : 'es';
    } catch (e) {
      // no settings yet: the page's first guess stands
    }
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
    if (to === VEXMARK_DATA + '/prefs.txt') followLanguage();
    return result;
  };
  FS.unlink = function(path) {
    var result = unlink.apply(FS, arguments);
    if (inData(path)) flush();
    return result;
  };
  Module['vexmarkFlushPending'] = function() { return flushing || again || timer !== null; };
  Module['vexmarkFlushFailures'] = function() { return failures; };
  // The analytics log stays open while the game runs: whatever it holds goes
  // with every flush, and with one more when the page is hidden or left.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
}]);
