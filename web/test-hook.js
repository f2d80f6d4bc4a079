// The end-to-end test's view into the running game, loaded only when the
// page's address carries ?testhook. It tells where an object is and what it
// shows, and which answer card of the current turn is the genuine one; the
// test then taps there with a real touch, through the page like a finger.
(function () {
  'use strict';
  var hook = {
    ready: false,
    splashSeen: false,
    mainMenuFirstFrameMs: null,  // from navigation start, see below
    object: function (path) { return hook.ask('vexmark_web_object', path); },
    genuine: function () { return hook.ask('vexmark_web_tagged', 'BotonCorrecto'); },
    flushPending: function () { return !!(Module.vexmarkFlushPending && Module.vexmarkFlushPending()); },
    ask: function (fn, arg) {
      if (!hook.ready) return null;
      var text = Module.ccall(fn, 'string', ['string'], [arg]);
      return text ? JSON.parse(text) : null;
    }
  };
  window.vexmarkTest = hook;
  // The test page sends its analytics to the test's server (serve.py takes
  // them), so the upload on the page's event loop is seen at work.
  Module['arguments'] = (Module['arguments'] || []).concat([
    '--set', 'analytics_upload_url=' + new URL('analytics-upload', location.href).href,
    '--set', 'analytics_upload_batch_size=5']);
  var chained = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (chained) chained();
    Module.ccall('vexmark_web_enable_test_hook', null, [], []);
    hook.ready = true;
    // Once per animation frame, after the game's own: the first frame on
    // which the main menu is shown is the start-up figure.
    function watch() {
      var splash = hook.object('barraCarga');
      if (splash && splash.found && splash.active) hook.splashSeen = true;
      var menu = hook.object('Canvas/menu/mainMenu');
      if (menu && menu.found && menu.active) {
        hook.mainMenuFirstFrameMs = performance.now();
        return;
      }
      requestAnimationFrame(watch);
    }
    requestAnimationFrame(watch);
  };
})();
