#include "engine/media/media_module.h"

#include "engine/media/download_events.h"
#include "engine/media/download_it.h"

namespace {

bool FetchInternetPath(const char* url, std::string& localPath) {
  return DownLoadIt(url, localPath, false, nullptr, nullptr);
}

}  // namespace

void RegisterMediaModule(ModuleRegistrar& registrar) {
  DownloadHooks downloads;
  downloads.fetch = FetchInternetPath;
  downloads.message = DealDownloadMessge;
  registrar.Downloads(downloads);
}
