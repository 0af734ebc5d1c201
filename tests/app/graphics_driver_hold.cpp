// Mesa's software rasteriser leaves a few blocks allocated when it is unloaded
// (SDL unloads it with the last GL window), and LeakSanitizer then reports them
// from an unknown module. Holding the driver loaded for the whole test program
// keeps those blocks reachable from its globals.

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

const bool kDriverHeld = [] {
  const char* dir = std::getenv("LIBGL_DRIVERS_PATH");
  const std::string path = std::string(dir ? dir : TIDEWRACK_DRI_DIR) + "/swrast_dri.so";
  return dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE) != nullptr;
}();

}  // namespace
