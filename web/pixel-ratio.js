// The canvas is drawn at the device's pixel density, but at most twice the
// page's pixels: a 3x phone's full density holds 2.25 times the pixels of
// 2x in every canvas-sized buffer (the page's, the GPU's, the compositor's)
// for a difference the eye barely sees on a phone; the browser scales the
// rest. SDL asks this for the canvas's size and the game's taps follow it.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
