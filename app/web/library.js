// Page functions the game's wasm asks emscripten to bring along (a --js-library): SDL2's browser
// audio calls autoResumeAudioContext and dynCall, which emscripten adds only when something
// depends on them, and SDL2 built from its own sources does not say so.
mergeInto(LibraryManager.library, {
  gc_page_functions__deps: ['$autoResumeAudioContext', '$dynCall'],
  gc_page_functions: function () {}
});
