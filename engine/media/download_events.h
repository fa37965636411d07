// The download events that scripts receive: "OnDownloadStart",
// "OnDownloading" and "OnDownloadFinish". On the main thread they are
// raised at once; a worker queues a record and posts WM_USER+94, +95 or +99
// to the main loop, which hands it to DealDownloadMessge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ThreadPreload;

// One event of a download, as a worker hands it to the main thread. Only
// the fields of its event are set.
struct DownloadInfo {
  uint32_t message = 0;  // the event's message number
  std::optional<std::string> website;
  std::optional<std::string> path;
  std::optional<std::string> file;
  int32_t file_size = 0;
  int32_t loaded_size = 0;
  bool success = false;
};

// With a preload (a worker), the record is queued and posted; without one
// the event is raised now.
void FireDownloadStart(const char* website, const char* path, const char* file, ThreadPreload* preload);
void FireDownloadProgress(int32_t fileSize, int32_t loadedSize, ThreadPreload* preload);
void FireDownloadFinish(bool success, ThreadPreload* preload);

// Main thread: raises the event of the oldest queued record, which every
// message of the range WM_USER+94 to +99 stands for, and frees it. Records
// are raised in the order they were posted.
void DealDownloadMessge(uint32_t message);
