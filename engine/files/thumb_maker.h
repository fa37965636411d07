// The thumbnail maker: one small picture of a file for a thumbnail cell.
// JPEG files are decoded at a reduced size (or taken from their EXIF
// thumbnail), other pictures through their reader, and script object files
// are loaded on the main thread, without their start-up scripts, and asked
// for their own thumbnail picture. `ThreadGetFileThumb` runs the maker for
// one cache on a std::thread and reports to the main thread through the
// engine's queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/geo_types.h"
#include "engine/platform/image/image_create.h"

class NamedObject;
class ThumbCache;

// The worker's messages, with lParam the worker's key.
inline constexpr uint32_t kMsgThumbStopped = 1024 + 107;
inline constexpr uint32_t kMsgThumbDone = 1024 + 115;
inline constexpr uint32_t kMsgThumbsFinished = 1024 + 116;
inline constexpr uint32_t kMsgThumbSnapshot = 1024 + 117;
// How long the worker waits at a time for the main thread's snapshot.
inline constexpr int kThumbSnapshotWaitMs = 200;

// The factor by which a picture of w x h pixels is resized to the target
// size t: min(t / w, t / h) when a side exceeds t, or when both sides are
// below t while the picture's source (sourceW x sourceH) exceeded t on a
// side; 1 otherwise (a small picture is never enlarged).
double ThumbResizeFactor(int w, int h, int sourceW, int sourceH, int t);
// The picture resized by that factor, its source size being its recorded
// full size when set, else its own; the picture itself at factor 1.
ImagePtr FitThumbImage(ImagePtr image, int t);

// A loaded 3D world ("World3D") gives up its "Use3DAcc" style (bit 7) before
// its snapshot: it then draws into the snapshot rather than into a window
// of its own. Other objects are left as they are.
void PrepareWorldForSnapshot(NamedObject* object);

class ThreadGetFileThumb {
 public:
  enum Flags : uint32_t { kFinished = 0x1, kStopped = 0x4, kWaitingForSnapshot = 0x8 };

  explicit ThreadGetFileThumb(ThumbCache& cache);
  // Stops the thread and waits for it.
  ~ThreadGetFileThumb();
  ThreadGetFileThumb(const ThreadGetFileThumb&) = delete;
  ThreadGetFileThumb& operator=(const ThreadGetFileThumb&) = delete;

  void Start();
  // Asks the thread to end, wakes it from a snapshot wait, and joins it.
  void Stop();
  // The key its messages carry.
  int64_t Key() const { return key_; }

  // Worker: the thumbnail of the object file at `path`, taken by the main
  // thread; null when stopped or when there is no main loop to ask.
  ImagePtr RequestSnapshot(const std::string& path);
  // Main thread: makes the snapshot the worker asked for, hands it over
  // and wakes the worker.
  void TakeSnapshotRequest();

  std::atomic<uint32_t> flags{0};

 private:
  void Run();
  bool Post(uint32_t message) const;

  ThumbCache& cache_;
  int64_t key_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string snapshotPath_;
  ImagePtr snapshot_;
};

// A new thumbnail of the file no larger than t on its longer side, and the
// full picture size in application units; null when none can be made. With
// a worker, object files are snapshot by the main thread.
ImagePtr MakeFileThumbImage(const std::string& path, int t, WH& full, ThumbCache& cache,
                            ThreadGetFileThumb* worker);

// The main thread's side of the worker messages: the cache whose worker has
// that key gets the message; a message of a worker that is gone is dropped.
void DeliverThumbnailMessage(uint32_t message, int64_t worker);
