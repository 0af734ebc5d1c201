#include "app/gl_driver.h"

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstddef>
#include <cstring>

namespace tw {
namespace {

// The driver and the libraries around it that SDL loads with the context:
// any of them unloaded leaves state (its thread-local storage among it) behind.
constexpr const char* kGlModules[] = {"/dri/", "libEGL", "libGLX", "libglapi", "libgallium", "libgbm"};

}  // namespace

void keepGlDriverLoaded() {
#ifdef __linux__
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (!info->dlpi_name) return 0;
        for (const char* module : kGlModules)
          if (std::strstr(info->dlpi_name, module)) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace tw
