/*
 * Picks the system folder from the environment, trying the variables in order and stopping at the
 * first usable one.
 */
#include "engine/app/system_folder.h"

#include <cstdlib>

#include "engine/core/text_utils.h"

namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset, so the next one is tried.
  return (value && value[0]) ? value : nullptr;
}

}  // namespace

std::string SystemFolderSetting() {
  if (const char* folder = Variable("WYM_WORKDIR")) return folder;
  // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
  if (const char* data = Variable("XDG_DATA_HOME"); data && data[0] == '/') return JoinPath(data, "wym");
  if (const char* home = Variable("HOME")) return JoinPath(home, ".local/share/wym");
  return {};
}
