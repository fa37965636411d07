/*
 * Moves one file from a socket, from libcurl or from an FTP connection into a local path. Each
 * transfer opens a PartFile, feeds it the body block by block and calls Commit last, so a return
 * on an earlier failure lets the destructor remove the part file. The two HTTP ways put a
 * BlockSink in between, which enforces the size cap, adds to the preload's counters and raises the
 * progress events. When the server sent a Last-Modified date, they stamp it on the finished file.
 */
#include "engine/media/http_download.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/core_context.h"
#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/media/download_events.h"
#include "engine/os/curl_http.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/script_context.h"

namespace {

// The largest file a download keeps: its sizes travel in 32-bit events.
constexpr int64_t kDownloadCap = std::numeric_limits<int32_t>::max();

// "<path>.part", written and renamed into place by Commit; removed when it
// goes uncommitted.
class PartFile {
 public:
  explicit PartFile(std::string path) : path_(std::move(path)), part_(path_ + ".part") {
    // O_TRUNC empties a part file left by an interrupted run, and O_NOFOLLOW makes the open fail
    // when the name is a symbolic link.
    fd_ = open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(part_.c_str());
  }
  bool Open() const { return fd_ >= 0; }
  bool Write(std::string_view block) {
    for (size_t written = 0; written < block.size();) {
      const ssize_t count = write(fd_, block.data() + written, block.size() - written);
      if (count <= 0) return false;
      written += size_t(count);
    }
    return true;
  }
  bool Commit() {
    // fd_ is cleared first so that the destructor does not close the descriptor again. A write
    // error may show up only in close, so its result is checked before the rename replaces the old
    // file.
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0 || std::rename(part_.c_str(), path_.c_str()) != 0) return false;
    committed_ = true;
    return true;
  }

 private:
  // Must be declared before part_: members are initialised in this order, and part_ is built from
  // path_.
  std::string path_;
  std::string part_;
  int fd_ = -1;
  bool committed_ = false;
};

// The body's blocks go to the file, the preload's counters and the
// progress events.
class BlockSink {
 public:
  BlockSink(PartFile& file, int32_t expected, ThreadPreload* preload)
      : file_(file), expected_(expected), preload_(preload) {}
  bool Take(std::string_view block) {
    if (block.empty()) return true;
    // Checked before writing, which keeps the running total within 32 bits for the casts below.
    if (loaded_ + int64_t(block.size()) > kDownloadCap || !file_.Write(block)) return false;
    loaded_ += int64_t(block.size());
    if (preload_) preload_->AddTransferred(int32_t(block.size()));
    FireDownloadProgress(expected_, int32_t(loaded_), preload_);
    return true;
  }
  int64_t Loaded() const { return loaded_; }

 private:
  PartFile& file_;
  int32_t expected_;
  ThreadPreload* preload_;
  int64_t loaded_ = 0;
};

void LocalDayAndTime(time_t when, int32_t& date, int32_t& time) {
  tm local{};
  localtime_r(&when, &local);
  SetDate(date, short(local.tm_year + 1900), short(local.tm_mon + 1), short(local.tm_mday));
  SetTime(time, short(local.tm_hour), short(local.tm_min), short(local.tm_sec), 0);
}

// The expected size as events carry it: 0 when the server sends none.
int32_t ExpectedSize(const os::HttpHead& head) {
  return head.contentLength ? int32_t(std::min<int64_t>(*head.contentLength, kDownloadCap)) : 0;
}

void CountExpected(ThreadPreload* preload, int32_t expected) {
  if (!preload || expected == 0) return;
  GlobalLock lock;
  // Added as unsigned because signed overflow is undefined; the sum wraps instead. The total grows
  // from file to file, while contextValue holds the size of the latest one.
  preload->transferValue = int32_t(uint32_t(preload->transferValue) + uint32_t(expected));
  preload->contextValue = expected;
}

}  // namespace

bool Stopped(const ThreadPreload* preload) { return preload && preload->StopRequested(); }

bool IsCopyCurrent(const FileDescription& description, const os::HttpDate& date) {
  int32_t day = 0, time = 0;
  LocalDayAndTime(date.ToTime(), day, time);
  // The server's date has whole seconds, so 36000750 milliseconds are cut to 36000000; a copy of
  // the same second counts as current.
  const int32_t created = description.creationTime / 1000 * 1000;
  return description.creationDate > day || (description.creationDate == day && created >= time);
}

bool SetFileTimeFromHttpDate(const char* path, const os::HttpDate& date) {
  std::error_code error;
  if (!path || !std::filesystem::exists(path, error)) return false;
  const time_t when = date.ToTime();
  // The last-write time is changed only when the attribute cannot be set. A failure there is
  // ignored, so true says no more than that the file exists.
  if (SetCreationTimeAttribute(path, when)) return true;
  const auto stamp = std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when));
  std::filesystem::last_write_time(path, stamp, error);
  return true;
}

int ReceiveHttpFile(int socket, const char* localPath, const FileDescription* description, ThreadPreload* preload) {
  std::string bytes;
  const std::optional<os::HttpHead> head = os::ReadHttpHead(socket, bytes);
  // Only a 200 is the file: an error page is no download.
  if (!localPath || !head || head->status != 200) return kTransferFailed;
  const int32_t expected = ExpectedSize(*head);
  CountExpected(preload, expected);
  if (description && head->lastModified && IsCopyCurrent(*description, *head->lastModified)) return kTransferCurrent;
  PartFile file(localPath);
  if (!file.Open()) return kTransferFailed;
  BlockSink sink(file, expected, preload);
  // Reading the head may already have brought in the start of the body; those bytes go to the file
  // before the socket is read on.
  if (!sink.Take(std::string_view(bytes).substr(head->bodyStart))) return kTransferFailed;
  if (!os::ReceiveHttpBody(socket, [&sink](std::string_view block) { return sink.Take(block); }))
    return kTransferFailed;
  // A connection that breaks early can look like a normal end: with 1000 bytes announced and 600
  // received, this comparison makes it a failure.
  if (head->contentLength && sink.Loaded() != *head->contentLength) return kTransferFailed;
  // A stopped worker's socket was shut down: its end is no end of the file.
  if (Stopped(preload) || !file.Commit()) return kTransferFailed;
  if (head->lastModified) SetFileTimeFromHttpDate(localPath, *head->lastModified);
  return kTransferWritten;
}

namespace {

// A transfer the library could not make is named in the error log and on
// standard error: a refused certificate must not look like a missing file.
void ReportTransferFailure(const char* url, const std::string& reason) {
  const std::string line = std::string("Download failed: ") + url + ": " + reason;
  if (g_scriptContext)
    g_scriptContext->LogFault(line);
  else
    std::fputs((line + "\n").c_str(), stderr);
}

}  // namespace

int DownloadWithWinInet(const char* url, const char* localPath, bool check, const FileDescription* description,
                        ThreadPreload* preload) {
  if (!url || !localPath) return kTransferFailed;
  const bool dateCheck = check && description;
  std::optional<PartFile> file;
  // Declared after file because the sink holds a reference to it and has to be destroyed first.
  std::optional<BlockSink> sink;
  std::optional<os::HttpDate> lastModified;
  std::optional<int64_t> length;
  // Read when accept declines: it becomes kTransferCurrent for a current copy and stays failed for
  // a status other than 200 or a part file that would not open.
  int outcome = kTransferFailed;
  os::CurlFetch fetch;
  fetch.url = url;
  fetch.accept = [&](const os::HttpHead& head) {
    if (head.status != 200) return false;
    lastModified = head.lastModified;
    if (dateCheck && (!lastModified || IsCopyCurrent(*description, *lastModified))) {
      outcome = kTransferCurrent;
      return false;
    }
    file.emplace(localPath);
    if (!file->Open()) return false;
    length = head.contentLength;
    sink.emplace(*file, ExpectedSize(head), preload);
    return true;
  };
  fetch.onBlock = [&](std::string_view block) { return sink && sink->Take(block); };
  if (preload) {
    fetch.watcher = [preload](int fd) { preload->WatchSocket(fd); };
    preload->PushContext(url, 0);
  }
  std::string failure;
  fetch.failure = &failure;
  const os::CurlFetchResult result = os::FetchWithCurl(fetch);
  if (preload) preload->PopContext();
  if (!failure.empty()) ReportTransferFailure(url, failure);
  if (result != os::CurlFetchResult::kDone) return result == os::CurlFetchResult::kDeclined ? outcome : kTransferFailed;
  // The test of file comes first because the later ones use sink and file, which exist only once
  // accept took an answer. Commit comes last, so a short or stopped transfer is not renamed into
  // place.
  if (!file || (length && sink->Loaded() != *length) || Stopped(preload) || !file->Commit()) return kTransferFailed;
  if (lastModified) SetFileTimeFromHttpDate(localPath, *lastModified);
  return kTransferWritten;
}

bool FtpRetrieveFile(os::FtpConnection& connection, const std::string& remotePath, const char* localPath,
                     ThreadPreload* preload) {
  if (!localPath) return false;
  PartFile file(localPath);
  if (!file.Open()) return false;
  int64_t received = 0;
  const bool ok = connection.FtpRetrieveFile(remotePath, [&](std::string_view block) {
    // Counted before the write, so the block that would pass the cap is refused; the preload's
    // counters are not touched here.
    received += int64_t(block.size());
    return received <= kDownloadCap && file.Write(block);
  });
  return ok && !Stopped(preload) && file.Commit();
}
