/*
 * Builds per-user paths from the environment, read anew on each call; nothing is created on disk.
 */
#include "platform/device/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tw {

std::string userBaseDir(const char* xdgVariable, const char* homeFallback) {
  const char* xdg = std::getenv(xdgVariable);
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    // With HOME unset or empty the account database is asked; the current folder is the last
    // resort.
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  std::string dir(home);
  dir += '/';
  dir += homeFallback;
  return dir;
}

std::string defaultLogPath() { return userBaseDir("XDG_STATE_HOME", ".local/state") + "/tidewrack/tidewrack.log"; }

}  // namespace tw
