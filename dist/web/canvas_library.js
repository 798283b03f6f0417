// The canvas as the page fits it, for SDL's emscripten driver (linked with --js-library): three of the
// runtime's own functions, taken over.
mergeInto(LibraryManager.library, {
  // The canvas's pixels per window pixel. SDL sizes a high-density window's canvas by this ratio of its
  // window, 640 x 480: the page's fit gives it the screen's pixels of the fitted box (Module.canvasPixelRatio),
  // and in full screen the screen's own density, as the browser's full screen sizes the canvas.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    if (document.fullscreenElement || !Module["canvasPixelRatio"]) return ratio;
    return Module["canvasPixelRatio"];
  },
  // A window taken down leaves its canvas as it is (SDL would make it 0 x 0): the page keeps the game's last
  // frame under the notice of its end.
  emscripten_set_canvas_element_size__deps: ["$findCanvasEventTarget"],
  emscripten_set_canvas_element_size: function(target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    if (width == 0 && height == 0) return 0;
    canvas.width = width;
    canvas.height = height;
    return 0;
  },
  // The page's title is its own, in the player's language: the main window's caption does not replace it.
  emscripten_set_window_title: function(title) {},
});
