/*
 * Reports the start, progress and end of downloads to script handlers on an object of the
 * application model. Without a ThreadPreload the handler runs at once on the calling thread. With
 * one, the record goes into a locked queue and a message is posted to the main side, where
 * DealDownloadMessge takes one record per message and raises it.
 */
#include "engine/media/download_events.h"

#include <deque>
#include <memory>
#include <mutex>

#include "engine/app/app_context.h"
#include "engine/app/handler_input.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// DealDownloadMessge accepts the whole range from start to finish, so these two must stay the
// lowest and highest codes.
constexpr uint32_t kStartMessage = kWmUser + 94;
constexpr uint32_t kProgressMessage = kWmUser + 95;
constexpr uint32_t kFinishMessage = kWmUser + 99;

// Owns the records between Deliver and DealDownloadMessge; the lock must be held for each access
// to them.
struct RecordQueue {
  std::mutex lock;
  std::deque<std::unique_ptr<DownloadInfo>> records;
};

RecordQueue& Queue() {
  static RecordQueue queue;
  return queue;
}

// The receiver of download events: the application model's first drawable
// child, else the model itself.
NamedObject* EventReceiver() {
  NamedObject* model = g_appContext ? g_appContext->appModel : nullptr;
  if (!model) return nullptr;
  for (TreeNode* child : ChildrenOf(model))
    if (auto* drawable = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(child))) return drawable;
  return model;
}

void Raise(const DownloadInfo& info) {
  NamedObject* receiver = EventReceiver();
  if (!receiver) return;
  Dictionary* args = NewHandlerInput(receiver);
  const char* handler = nullptr;
  if (info.message == kStartMessage) {
    handler = "OnDownloadStart";
    // A text passed as null reaches the handler as an empty string.
    AddTextInput(args, "website", info.website.value_or(""));
    AddTextInput(args, "path", info.path.value_or(""));
    AddTextInput(args, "file", info.file.value_or(""));
  } else if (info.message == kProgressMessage) {
    handler = "OnDownloading";
    AddIntInput(args, "file_size", info.file_size);
    AddIntInput(args, "loaded_size", info.loaded_size);
  } else {
    handler = "OnDownloadFinish";
    AddBoolInput(args, "success", info.success);
  }
  CallHandler(receiver, handler, args);
}

void Deliver(std::unique_ptr<DownloadInfo> info, ThreadPreload* preload) {
  if (!preload) {
    Raise(*info);
    return;
  }
  // Both are read before the move below, which leaves info null.
  const uint32_t message = info->message;
  const DownloadInfo* posted = info.get();
  {
    // The record is queued before the message is posted, so the receiver finds it. The lock ends
    // with this block because the failure path takes it again, and std::mutex is not recursive.
    std::lock_guard lock(Queue().lock);
    Queue().records.push_back(std::move(info));
  }
  if (g_appContext && g_appContext->PostMainMessage(message)) return;
  // Nobody will take it.
  std::lock_guard lock(Queue().lock);
  // Removes by identity rather than from the back, as another thread may have queued a record in
  // between.
  std::erase_if(Queue().records, [posted](const auto& record) { return record.get() == posted; });
}

std::optional<std::string> Copy(const char* text) {
  // Copies the text, since a queued record can outlive the caller's buffer.
  return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

void FireDownloadStart(const char* website, const char* path, const char* file, ThreadPreload* preload) {
  auto info = std::make_unique<DownloadInfo>();
  info->message = kStartMessage;
  info->website = Copy(website);
  info->path = Copy(path);
  info->file = Copy(file);
  Deliver(std::move(info), preload);
}

void FireDownloadProgress(int32_t fileSize, int32_t loadedSize, ThreadPreload* preload) {
  auto info = std::make_unique<DownloadInfo>();
  info->message = kProgressMessage;
  info->file_size = fileSize;
  info->loaded_size = loadedSize;
  Deliver(std::move(info), preload);
}

void FireDownloadFinish(bool success, ThreadPreload* preload) {
  auto info = std::make_unique<DownloadInfo>();
  info->message = kFinishMessage;
  info->success = success;
  Deliver(std::move(info), preload);
}

void DealDownloadMessge(uint32_t message) {
  if (message < kStartMessage || message > kFinishMessage) return;
  std::unique_ptr<DownloadInfo> info;
  {
    std::lock_guard lock(Queue().lock);
    if (Queue().records.empty()) return;
    // Takes the oldest record whatever the message says; the code stored in the record picks the
    // handler.
    info = std::move(Queue().records.front());
    Queue().records.pop_front();
  }
  // Raised after the lock is released, so a handler that queues another event does not block on
  // it.
  Raise(*info);
}
