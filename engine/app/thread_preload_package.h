// The download of a package on a worker thread: the package at an internet
// address is fetched into a fresh private temporary folder, and the main
// thread (kMsgPackageDownloaded) then processes it (mode 2) and frees the
// worker. Like every preload worker it is a child of the context's thread
// list and is stopped with the context.
#pragma once

#include <string>

#include "engine/script/content/thread_preload.h"

class ThreadPreloadPackage : public ThreadPreload {
 public:
  enum : int { kDownloadOnly = 1, kDownloadAndProcess = 2 };

  ThreadPreloadPackage(ContentStore& store, NamedObject* threadList);
  ~ThreadPreloadPackage() override;

  // The destination given at the start; the downloaded file's path once
  // the download worked.
  std::string localPath;
  int mode = kDownloadOnly;
  // Whether the downloaded file is there; set when the thread ends.
  bool succeeded = false;

 private:
  friend class AppContext;
  void Download(ThreadControl& control);
  // Fetches the address into a fresh private folder; the file's path, or
  // empty when the download failed.
  std::string FetchToFile(ThreadControl& control);
};

// Main thread: the downloads that have ended, oldest first, each taken out
// of the waiting list; null when none waits.
ThreadPreloadPackage* TakeFinishedDownload();
