#include "engine/media/media_module.h"

#include "engine/media/download_events.h"
#include "engine/media/download_it.h"
#include "engine/platform/platform_context.h"

namespace {

// A script reaches only the hosts it may send to (its own home host, or
// with the user's consent).
bool FetchInternetPath(const char* url, std::string& localPath) {
  if (g_platformContext && !g_platformContext->ScriptMaySend(url ? url : "")) return false;
  return DownLoadIt(url, localPath, false, nullptr, nullptr);
}

}  // namespace

void RegisterMediaModule(ModuleRegistrar& registrar) {
  DownloadHooks downloads;
  downloads.fetch = FetchInternetPath;
  downloads.message = DealDownloadMessge;
  registrar.Downloads(downloads);
}
