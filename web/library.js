// The page's replacements for emscripten's own browser functions.
addToLibrary({
  // The drawing buffer's pixels per page pixel, at most 2: a phone's third pixel per page pixel
  // adds little sharpness to text and art but more than doubles what every frame fills.
  emscripten_get_device_pixel_ratio: () => Math.min(window.devicePixelRatio || 1, 2),
});
