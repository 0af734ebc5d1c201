#pragma once
// Mesa unloads its DRI driver whenever SDL lets go of the GL library (each
// window closed), and the driver leaves a little state behind each time.
// Pinning the driver once it is loaded keeps it for the life of the process,
// so repeated windows (tests, a display restart) neither leak nor reload it.

namespace tw {

// Call with a GL context current (the driver is loaded by then); later calls do nothing.
void keepGlDriverLoaded();

}  // namespace tw
