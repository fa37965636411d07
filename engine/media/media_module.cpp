#include "engine/media/media_module.h"

#include "engine/media/download_events.h"
#include "engine/media/download_it.h"
#include "engine/media/play_station.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"

namespace {

// A script reaches only the hosts it may send to (its own home host, or
// with the user's consent).
bool FetchInternetPath(const char* url, std::string& localPath) {
  if (g_platformContext && !g_platformContext->ScriptMaySend(url ? url : "")) return false;
  return DownLoadIt(url, localPath, false, nullptr, nullptr);
}

// The application's own files on its web site, with the same consent.
bool FetchSiteFile(NamedObject* asking, const char* name, const char* kindFolder, ThreadPreload* preload,
                   std::string& localPath) {
  FileSearchPlaces places;
  if (!g_scriptContext || !name) return false;
  g_scriptContext->GetSearchPlaces(asking, places);
  if (places.internetAddress.empty()) return false;
  if (g_platformContext && !g_platformContext->ScriptMaySend(places.internetAddress)) return false;
  return DownLoadIt(nullptr, nullptr, nullptr, nullptr, name, asking, kindFolder, false, nullptr, preload, &localPath);
}

}  // namespace

void RegisterMediaModule(ModuleRegistrar& registrar) {
  DownloadHooks downloads;
  downloads.fetch = FetchInternetPath;
  downloads.fetchSiteFile = FetchSiteFile;
  downloads.message = DealDownloadMessge;
  registrar.Downloads(downloads);
  // Network play, a unit of the 2D classes; its events reach the stations
  // through the main loop.
  registrar.ClassUnit("InitializePlayStationClasses", InitializePlayStationClasses);
  registrar.NetworkPlay(DeliverPlayStationEvents);
}
