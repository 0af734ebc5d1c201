/*
 * Finds the loaded Mesa driver among the process's shared objects on Linux and pins it; elsewhere
 * the call does nothing.
 */
#include "app/desktop/gl_driver.h"

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstddef>
#include <cstring>

namespace tw {

void keepGlDriverLoaded() {
#ifdef __linux__
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // RTLD_NOLOAD only looks up what is already loaded; RTLD_NODELETE then keeps it mapped
        // after later closes.
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace tw
