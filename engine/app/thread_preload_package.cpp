/*
 * Downloads a package on a worker thread and hands the result to the main thread.
 * StartDownLoadThread fills in a worker and starts Download, which has FetchToFile stream the body
 * to disk, records the outcome and queues the worker in Finished(). PackageDownloadFinished later
 * drains that list, processes the packages for which this was asked and frees the workers. The
 * transfer runs without the global lock; the outcome is stored under it, after a check that the
 * worker isn't detached.
 */
#include "engine/app/thread_preload_package.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/package.h"
#include "engine/core/core_context.h"
#include "engine/core/paths.h"
#include "engine/os/http_client.h"
#include "engine/os/net_socket.h"
#include "engine/os/system_places.h"
#include "engine/platform/win_constants.h"
#include "engine/script/content/content_store.h"

namespace {

// The largest package a download keeps.
constexpr size_t kPackageDownloadCap = size_t(1) << 30;

// Downloads waiting for the main thread; under the global lock.
std::vector<ThreadPreloadPackage*>& Finished() {
  static std::vector<ThreadPreloadPackage*> finished;
  return finished;
}

// The file name a download is saved under: the address's last part when it
// is a plain name, else "package.ypkg".
std::string DownloadName(const std::string& url) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // kept. An address ending in /packs/cars.ypkg?v=2 gives cars.ypkg?v=2 here and cars.ypkg after
  // the next line.
  std::string name = url.substr(url.find_last_of("/\\") + 1);
  name = name.substr(0, name.find_first_of("?#"));
  return IsSafeComponent(name) ? name : "package.ypkg";
}

}  // namespace

ThreadPreloadPackage::ThreadPreloadPackage(ContentStore& store, NamedObject* threadList)
    : ThreadPreload(store, threadList) {}

ThreadPreloadPackage::~ThreadPreloadPackage() {
  Terminate();
  GlobalLock lock;
  std::erase(Finished(), this);
}

std::string ThreadPreloadPackage::FetchToFile(ThreadControl& control) {
  const std::string folder = os::MakePrivateTempFolder();
  if (folder.empty()) return {};
  const std::string path = folder + "/" + DownloadName(contentPath);
  // O_EXCL and O_NOFOLLOW make the open fail rather than reuse a file or follow a link already
  // there; 0600 keeps the file to its owner.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  os::HttpFormRequest fetch;
  fetch.url = contentPath;
  fetch.responseCap = kPackageDownloadCap;
  fetch.watcher = [this, &control](int opened) {
    // Levels of the global lock nest: a detached worker's object may be gone.
    GlobalLock lock;
    if (!control.detached) WatchSocket(opened);
  };
  fetch.onBody = [this, &control, fd](std::string_view block) {
    {
      GlobalLock lock;
      // Checked for each block, so a stop is noticed in the middle of a long transfer.
      if (control.detached || (state & kThreadFinished)) return false;
    }
    AddTransferred(int32_t(block.size()));
    // write may take fewer bytes than it was given, so the rest is offered again until the whole
    // block is written.
    for (size_t written = 0; written < block.size();) {
      const ssize_t count = write(fd, block.data() + written, block.size() - written);
      if (count <= 0) return false;
      written += size_t(count);
    }
    return true;
  };
  const bool ok = os::FormatHttpFormRequest(fetch).has_value();
  close(fd);
  if (ok) return path;
  // The file goes first because rmdir removes only an empty folder.
  unlink(path.c_str());
  rmdir(folder.c_str());
  return {};
}

void ThreadPreloadPackage::Download(ThreadControl& control) {
  bool internet = false;
  {
    GlobalLock lock;
    if (control.detached) return;
    internet = IsInternetPath(contentPath.c_str());
  }
  // Only internet addresses are downloaded; any other keeps its local path.
  std::string fetched = internet ? FetchToFile(control) : "";
  GlobalLock lock;
  if (control.detached) return;
  const bool stopped = state & kThreadFinished;
  // A failed fetch leaves localPath empty, which makes succeeded false below. For a local address
  // the caller's destination stays and must itself name an available file.
  if (internet) localPath = fetched;
  succeeded = !stopped && !localPath.empty() && FilePathAvailable(localPath.c_str(), false);
  state |= kThreadFinished;
  // A stopped or abandoned worker isn't queued, so PackageDownloadFinished neither processes nor
  // frees it.
  if (stopped || (state & kThreadAbandoned)) return;
  Finished().push_back(this);
  if (g_appContext)
    g_appContext->PostMainMessage(kMsgPackageDownloaded, succeeded ? 1 : 0, reinterpret_cast<intptr_t>(this));
}

ThreadPreloadPackage* TakeFinishedDownload() {
  GlobalLock lock;
  if (Finished().empty()) return nullptr;
  ThreadPreloadPackage* worker = Finished().front();
  Finished().erase(Finished().begin());
  return worker;
}

// The returned pointer is good only until PackageDownloadFinished frees the worker; null means no
// url was given or no thread started.
ThreadPreloadPackage* AppContext::StartDownLoadThread(const char* url, const char* destination, int mode) {
  if (!url) return nullptr;
  ContentStore& store = Content();
  ThreadPreloadPackage* worker = nullptr;
  {
    GlobalLock lock;
    worker = new ThreadPreloadPackage(store, store.ThreadList());
    worker->contentPath = url;
    worker->localPath = destination ? destination : "";
    worker->mode = mode;
  }
  if (worker->Start([worker](ThreadControl& control) { worker->Download(control); })) return worker;
  worker->RemoveForDelete();
  TreeNode::Free(worker);
  return nullptr;
}

void AppContext::PackageDownloadFinished() {
  // One call may find several finished downloads and takes them all; a message that arrives after
  // that finds the list empty and does nothing.
  while (ThreadPreloadPackage* worker = TakeFinishedDownload()) {
    if (worker->succeeded && worker->mode == ThreadPreloadPackage::kDownloadAndProcess)
      ProcessYPKG(worker->localPath.c_str(), nullptr);
    worker->RemoveForDelete();
    TreeNode::Free(worker);
  }
}
