#include "app/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace tw::browser {
namespace {

// Set up by the page's script (pre.js): Module.twPage holds the online flag
// and the IndexedDB copy's state.
EM_JS(int, jsOnline, (), { return Module.twPage.online ? 1 : 0; });
EM_JS(int, jsHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(int, jsFullScreen, (), { return document.fullscreenElement ? 1 : 0; });
// The page carries the request out in its next input event's handler.
EM_JS(void, jsRequestFullScreen, (int on), { Module.twPage.fullScreen(on != 0); });
EM_JS(void, jsSaveFiles, (), { Module.twPage.saveFiles(); });

}  // namespace

bool online() { return jsOnline() != 0; }
bool hidden() { return jsHidden() != 0; }

void canvasSize(int& width, int& height) {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  width = w > 1.0 ? int(w) : 1;
  height = h > 1.0 ? int(h) : 1;
}

bool fullScreen() { return jsFullScreen() != 0; }

void requestFullScreen(bool on) { jsRequestFullScreen(on ? 1 : 0); }

void saveFiles() { jsSaveFiles(); }

}  // namespace tw::browser
