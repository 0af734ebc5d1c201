// SDL's audio code calls these functions of emscripten's JavaScript library
// from its inline JavaScript, which does not make the linker keep them (the
// emscripten port of SDL asks for them itself). tw_keep_sdl_library_deps,
// called once at start, carries them in.
mergeInto(LibraryManager.library, {
  tw_keep_sdl_library_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  tw_keep_sdl_library_deps: function () {}
});
