/*
 * Turns a web address or an application file name into a local path, decides whether the copy on
 * disk will do, and fetches the file when it will not. Both DownLoadIt forms check that the path
 * stays below its root, make its folders, raise the start event and hand an Attempt to RunAttempt,
 * which picks HTTP or FTP by the first letter of the site. Plain HTTP tries the engine's sockets
 * first and the library after them, unless the site's record names one. Those records and the
 * paths written share one mutex, not held during a transfer.
 */
#include "engine/media/download_it.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/media/download_events.h"
#include "engine/media/http_download.h"
#include "engine/os/ftp_client.h"
#include "engine/os/http_client.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/system/file_type.h"

namespace fs = std::filesystem;

namespace {

// The web sites with their methods, and the local paths downloaded in this
// run; workers and the main thread share them.
struct WebLists {
  // Guards both containers. It is not recursive, so a helper that holds it must not call another
  // one that takes it.
  std::mutex lock;
  std::map<std::string, WebMethod> sites;
  // An entry stays when its file is deleted later, so ReuseShortForm asks Exists before it relies
  // on one.
  std::set<std::string> downloads;
};

WebLists& Lists() {
  static WebLists lists;
  return lists;
}

WebMethod MethodOf(const std::string& site) {
  std::lock_guard lock(Lists().lock);
  return Lists().sites.try_emplace(site, WebMethod::kUndecided).first->second;
}

// An undecided site takes the method that worked; a decided one keeps its.
void DecideMethod(const std::string& site, WebMethod method) {
  std::lock_guard lock(Lists().lock);
  // A missing record is made with value 0, which is kUndecided, so a new site takes the method
  // too. Of two workers that finish together, the first to get the lock decides.
  WebMethod& kept = Lists().sites[site];
  if (kept == WebMethod::kUndecided) kept = method;
}

bool WasDownloaded(const std::string& path) {
  std::lock_guard lock(Lists().lock);
  return Lists().downloads.count(path) > 0;
}

void NoteDownloaded(const std::string& path) {
  std::lock_guard lock(Lists().lock);
  Lists().downloads.insert(path);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes read; a '%' without two hexadecimal digits stays.
std::string Unescaped(std::string_view text) {
  // The text is read once, so "%252e" becomes "%2e" and is not read again. "%20" gives 2 * 16 + 0
  // = 32, a space. An escape cut off by the end, as in "%4", stays as it is.
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 2 < text.size() + 0 && HexDigit(text[at + 1]) >= 0 && HexDigit(text[at + 2]) >= 0) {
      plain += char(HexDigit(text[at + 1]) * 16 + HexDigit(text[at + 2]));
      at += 2;
    } else {
      plain += text[at];
    }
  }
  return plain;
}

// The same path with the alternative (packed) extension; empty without one.
std::string AlternativeName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: in "/a.b/file" the dot is at 2 and the slash
  // at 4, so there is no extension to swap.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  const char* other = GetRelativeExt(path.c_str() + dot + 1);
  return other ? path.substr(0, dot) + "." + other : std::string();
}

std::string HostOfSite(const std::string& site) { return site.substr(site.rfind('/') + 1); }

// The steps of one attempt that the two forms share.
struct Attempt {
  std::string site;        // the site record's name
  std::string host;        // what is connected to
  std::string remotePath;  // requested from the server
  std::string libraryUrl;  // for the library path
  std::string localPath;
  bool check = false;
  const FileDescription* description = nullptr;
  ThreadPreload* preload = nullptr;
  // Set when no server was reached, as opposed to a file that could not be had from it; the long
  // form then skips its second pass.
  bool connectionFailed = false;
};

bool IsSecureSite(const std::string& site) { return strncasecmp(site.c_str(), "https://", 8) == 0; }

// The address the library path fetches: the site's scheme, the host and the
// path as the request line carries it.
std::string LibraryUrl(const std::string& site, const std::string& host, const std::string& path) {
  return (IsSecureSite(site) ? "https://" : "http://") + host + os::RequestPath(path).value_or(path);
}

os::SocketWatcher WatcherOf(ThreadPreload* preload) {
  if (!preload) return {};
  return [preload](int fd) { preload->WatchSocket(fd); };
}

int HttpAttempt(Attempt& attempt) {
  // A path that no request may carry is never sent by either path.
  if (!os::RequestPath(attempt.remotePath)) return kTransferFailed;
  // The engine's own client speaks plain HTTP only: a secure site goes
  // through the library, which checks the server's certificate and name.
  if (IsSecureSite(attempt.site))
    return DownloadWithWinInet(attempt.libraryUrl.c_str(), attempt.localPath.c_str(), attempt.check,
                               attempt.description, attempt.preload);
  const WebMethod method = MethodOf(attempt.site);
  // The connection is opened even for a site recorded as kLibrary: failing here sets
  // connectionFailed, which the library path does not report.
  os::SocketHandle socket = os::ConnectHttpServer(attempt.host, WatcherOf(attempt.preload));
  if (!socket) {
    attempt.connectionFailed = true;
    return kTransferFailed;
  }
  const bool sent = os::SendHttpGet(socket.Fd(), attempt.remotePath);
  int result = kTransferFailed;
  if (sent && method != WebMethod::kLibrary) {
    if (attempt.preload) attempt.preload->PushContext(attempt.libraryUrl.c_str(), 0);
    result = ReceiveHttpFile(socket.Fd(), attempt.localPath.c_str(), attempt.check ? attempt.description : nullptr,
                             attempt.preload);
    if (attempt.preload) attempt.preload->PopContext();
    if (result != kTransferFailed) DecideMethod(attempt.site, WebMethod::kSockets);
    // After a socket transfer, the library gets its turn only if that transfer failed, the site
    // was undecided and the worker was not stopped. If both methods meet a 404, no record is made
    // and the next file of the site starts with the sockets again.
    if (result != kTransferFailed || method == WebMethod::kSockets || Stopped(attempt.preload)) {
      if (attempt.preload) attempt.preload->WatchSocket(-1);
      return result;
    }
  }
  // Done while the socket is still open: once it is closed, the system may give its number to
  // another file, and the preload must not act on that one.
  if (attempt.preload) attempt.preload->WatchSocket(-1);
  socket.Close();
  result = DownloadWithWinInet(attempt.libraryUrl.c_str(), attempt.localPath.c_str(), attempt.check,
                               attempt.description, attempt.preload);
  if (result != kTransferFailed) DecideMethod(attempt.site, WebMethod::kLibrary);
  return result;
}

// The check flag and the description play no part here: an FTP file is transferred in full, so the
// result is written or failed, not kTransferCurrent.
int FtpAttempt(Attempt& attempt) {
  os::FtpConnection connection = os::ConnectFtpServer(attempt.host, WatcherOf(attempt.preload));
  if (!connection.Valid()) {
    attempt.connectionFailed = true;
    return kTransferFailed;
  }
  const bool ok = FtpRetrieveFile(connection, attempt.remotePath, attempt.localPath.c_str(), attempt.preload);
  connection.Quit();
  return ok ? kTransferWritten : kTransferFailed;
}

int RunAttempt(Attempt& attempt) {
  const char scheme = char(tolower(static_cast<unsigned char>(attempt.site.empty() ? 0 : attempt.site[0])));
  if (scheme == 'h') return HttpAttempt(attempt);
  if (scheme == 'f') return FtpAttempt(attempt);
  attempt.connectionFailed = true;
  return kTransferFailed;
}

// After a failed HTTP transfer: the stale copy goes unless the caller keeps
// it (check flag and description), and so do the folders made for it.
void CleanUpFailure(const Attempt& attempt, const std::string& firstCreated) {
  std::error_code error;
  // Without both, even an older copy that the transfer did not touch is removed. With an empty
  // firstCreated no folder goes; otherwise remove_all takes that folder and all it holds.
  if (!(attempt.check && attempt.description)) fs::remove(attempt.localPath, error);
  if (!firstCreated.empty()) fs::remove_all(firstCreated, error);
}

bool MakeFoldersOf(const std::string& path, std::string& firstCreated) {
  return CreateFolder(path.c_str(), false, &firstCreated);
}

// Step of the short form: whether a local copy serves; `path` may become
// its alternative name.
bool ReuseShortForm(std::string& path, bool check, const FileDescription* description) {
  const std::string alternative = AlternativeName(path);
  const bool hasPath = Exists(path);
  const bool hasAlternative = !alternative.empty() && Exists(alternative);
  if (!hasPath && !hasAlternative) return false;
  if (!check) {
    if (!hasPath) path = alternative;
    return true;
  }
  if (hasPath && WasDownloaded(path)) return true;
  if (hasAlternative && WasDownloaded(alternative)) {
    path = alternative;
    return true;
  }
  // Declared outside the if because description may point to it until the function returns.
  FileDescription read;
  if (!description && hasPath && GetFileSpec(path.c_str(), read, true)) description = &read;
  if (!description) return false;
  int32_t today = 0, now = 0;
  GetCurrentDateTime(today, now);
  // A copy of day 100 serves on days 100 to 103; on day 104 the test 104 < 104 fails and the file
  // is fetched again.
  return today < description->lastWriteDate + 4;
}

}  // namespace

WebMethod WebSiteMethod(const std::string& site) {
  std::lock_guard lock(Lists().lock);
  const auto found = Lists().sites.find(site);
  return found == Lists().sites.end() ? WebMethod::kUndecided : found->second;
}

void ForgetWebSites() {
  std::lock_guard lock(Lists().lock);
  Lists().sites.clear();
  Lists().downloads.clear();
}

std::string DownloadsFolder() {
  char* folder = GetSpecialFolder(14);
  std::string path = folder ? folder : "";
  MemFree(folder);
  return path;
}

std::optional<std::string> LocalPathBelow(const std::string& root, const std::string& folder, std::string_view path) {
  if (root.empty() || !IsSafeComponent(folder) || folder.find(':') != std::string::npos) return std::nullopt;
  std::string local = root + "/" + folder;
  // Escapes and backslashes are turned before the path is split, or "%2e%2e" would pass as an
  // ordinary name. "/a%2F..%2Fb" becomes "/a/../b" and is refused at its second part.
  std::string plain = Unescaped(path);
  std::replace(plain.begin(), plain.end(), '\\', '/');
  size_t start = 0;
  while (start <= plain.size()) {
    const size_t end = std::min(plain.find('/', start), plain.size());
    const std::string part = plain.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.find(':') != std::string::npos || part.find('\0') != std::string::npos)
      return std::nullopt;
    local += "/" + part;
  }
  if (local == root + "/" + folder) return std::nullopt;
  std::error_code error;
  // weakly_canonical follows links in the part of the path that exists and accepts a missing tail,
  // so a link that leads out of the root is caught before the file is there.
  const fs::path canonicalRoot = fs::weakly_canonical(root, error);
  if (error) return std::nullopt;
  const fs::path canonical = fs::weakly_canonical(local, error);
  if (error) return std::nullopt;
  // The closing slash keeps "/data/cache2/x" from passing as lying below "/data/cache".
  const std::string rootText = canonicalRoot.string() + "/";
  if (canonical.string().compare(0, rootText.size(), rootText) != 0) return std::nullopt;
  return canonical.string();
}

bool IsRecentLocalCopy(const char* path) {
  FileDescription entry;
  if (!path || !GetFileSpec(path, entry, true)) return false;
  int32_t today = 0, now = 0;
  GetCurrentDateTime(today, now);
  return today < entry.lastWriteDate + 4;
}

bool GetInternetLocalPath(const char* path, const char* base, std::string& localPath) {
  std::string site, rest;
  if (!IsInternetPath(path, site, rest) || !base) return false;
  localPath = MakeResFileName(base, nullptr, rest.c_str());
  return true;
}

bool IsInternetConnecting(const char* host) { return host && os::ConnectHttpServer(host).Valid(); }

bool DownLoadIt(const char* url, std::string& localPath, bool check, const FileDescription* description,
                ThreadPreload* preload) {
  std::string site, path;
  if (!IsInternetPath(url, site, path)) return false;
  std::string host = HostOfSite(site);
  std::string folder = strncasecmp(host.c_str(), "www.", 4) == 0 ? host.substr(4) : host;
  // A port stays in the folder's name, without the colon.
  std::replace(folder.begin(), folder.end(), ':', '_');
  const std::optional<std::string> local = LocalPathBelow(DownloadsFolder(), folder, path);
  if (!local) return false;
  localPath = *local;
  if (ReuseShortForm(localPath, check, description)) return true;
  std::string firstCreated;
  if (!MakeFoldersOf(localPath, firstCreated)) return false;
  // From here on a start event is out, and the way to the end raises one finish event.
  FireDownloadStart(site.c_str(), nullptr, path.c_str(), preload);
  Attempt attempt{site, host, path, LibraryUrl(site, host, path), localPath, check, description, preload};
  const int result = RunAttempt(attempt);
  const bool http = tolower(static_cast<unsigned char>(site[0])) == 'h';
  if (result == kTransferFailed && http) CleanUpFailure(attempt, firstCreated);
  // Noted before the finish event: without a preload that event is raised at once, and a script
  // that asks for the same file in it already finds the record.
  if (result == kTransferWritten) NoteDownloaded(localPath);
  FireDownloadFinish(result == kTransferWritten, preload);
  return result == kTransferWritten;
}

namespace {

struct LongFormPaths {
  std::string remote;
  std::string local;
};

// The remote and local paths of one pass (the second without the kind
// folder).
LongFormPaths PathsOfPass(const std::string& sitePath, const std::string& localRoot, const char* objectFolder,
                          const std::string& kind, const std::string& fileName, bool firstPass) {
  LongFormPaths paths;
  const bool leadingSeparator = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
  paths.remote = sitePath;
  if (objectFolder) {
    const std::string folder = objectFolder;
    // A folder below the local root is repeated on the site. With site path "/app", root
    // "/home/app", folder "/home/app/sub", kind "image" and file "a.bmp", the first pass gives
    // "/app/sub/image/a.bmp" and "/home/app/sub/image/a.bmp"; the second leaves "/image" out of
    // both.
    if (folder.size() >= localRoot.size() && folder.compare(0, localRoot.size(), localRoot) == 0)
      paths.remote += folder.substr(localRoot.size());
    if (firstPass && kind != "class") paths.remote += "/" + kind;
    paths.local = folder;
    if (firstPass && kind != "class") paths.local += "/" + kind;
    paths.local += (leadingSeparator ? "" : "/") + fileName;
  } else {
    if (firstPass) paths.remote += "/" + kind;
    paths.local = localRoot;
    if (firstPass) paths.local += "/" + kind;
    paths.local += "/" + fileName;
  }
  paths.remote += (leadingSeparator ? "" : "/") + fileName;
  std::replace(paths.remote.begin(), paths.remote.end(), '\\', '/');
  std::replace(paths.local.begin(), paths.local.end(), '\\', '/');
  return paths;
}

// The long form's reuse: a recent copy under the name or its alternative.
bool ReuseLongForm(const std::string& path) {
  // The plain name decides when it exists: if it is too old, the alternative is not looked at.
  if (Exists(path)) return IsRecentLocalCopy(path.c_str());
  const std::string alternative = AlternativeName(path);
  return !alternative.empty() && Exists(alternative) && IsRecentLocalCopy(alternative.c_str());
}

bool Finish(bool success, ThreadPreload* preload) {
  FireDownloadFinish(success, preload);
  return success;
}

// The local path lies in the folder it was made for.
bool StaysBelow(const std::string& root, const std::string& path) {
  // The long form does not split the file name into parts, so a ".." in it is dealt with here:
  // "/app/../x" becomes "/x", which does not begin with "/app/".
  std::error_code error;
  const std::string canonicalRoot = fs::weakly_canonical(root, error).string() + "/";
  const std::string canonical = fs::weakly_canonical(path, error).string();
  return !error && canonical.compare(0, canonicalRoot.size(), canonicalRoot) == 0;
}

}  // namespace

bool DownLoadIt(const char* webSite, const char* sitePath, const char* localRoot, const char* objectFolder,
                const char* fileName, NamedObject* asking, const char* kindFolder, bool check,
                const FileDescription* description, ThreadPreload* preload, std::string* localPath) {
  if (!fileName || !*fileName || !g_scriptContext) return false;
  FileSearchPlaces places;
  g_scriptContext->GetSearchPlaces(asking, places);
  const std::string site = webSite ? webSite : places.internetAddress;
  const std::string prefix = sitePath ? sitePath : places.internetPath;
  const std::string rootText = localRoot ? localRoot : places.indexFolder;
  const char* systemFolder = g_scriptContext->SystemPath();
  // Searching for an empty text matches at 0, so an empty system path must be ruled out first or
  // any object folder would be refused.
  if (objectFolder && systemFolder && *systemFolder && std::string(objectFolder).find(systemFolder) != std::string::npos)
    return false;
  if (site.empty()) return Finish(false, preload);
  const char* defaultKind = nullptr;
  CheckResourceType(fileName, defaultKind);
  const std::string kind = kindFolder ? kindFolder : defaultKind ? defaultKind : "class";
  // Tests the argument and not kind, so a null kindFolder counts as plain even when the file name
  // gave another kind.
  const bool plainClass = !kindFolder || std::string(kindFolder) == "class";
  const std::string file = fileName;
  for (int pass = 0; pass < 2; ++pass) {
    const bool first = pass == 0;
    if (file == "wym_logo.bmp") return Finish(false, preload);
    const LongFormPaths paths = PathsOfPass(prefix == "/" ? "" : prefix, rootText, objectFolder, kind, file, first);
    if (!StaysBelow(objectFolder ? objectFolder : rootText, paths.local)) return Finish(false, preload);
    std::string firstCreated;
    // In the first pass no start event has been raised yet, so nothing is reported; in the second
    // one is open and has to be closed.
    if (!MakeFoldersOf(paths.local, firstCreated)) return first ? false : Finish(false, preload);
    if (localPath) *localPath = paths.local;
    // In the second pass the open start event is closed with false, since nothing was transferred,
    // while the call still returns true for the usable copy.
    if (ReuseLongForm(paths.local)) return first ? true : (FireDownloadFinish(false, preload), true);
    if (first) FireDownloadStart(webSite, sitePath, fileName, preload);
    const std::string host = HostOfSite(site);
    Attempt attempt{site, host, paths.remote, LibraryUrl(site, host, paths.remote), paths.local, check, description, preload};
    const int result = RunAttempt(attempt);
    if (result != kTransferFailed) {
      if (result == kTransferWritten) NoteDownloaded(paths.local);
      return Finish(result == kTransferWritten, preload);
    }
    const bool http = tolower(static_cast<unsigned char>(site[0])) == 'h';
    if (http) CleanUpFailure(attempt, firstCreated);
    // A second pass needs a server that was reached and paths that change without the kind: with
    // an object folder and the kind "class" both passes would build the same ones.
    if (attempt.connectionFailed || !first || (objectFolder && plainClass)) return Finish(false, preload);
  }
  return Finish(false, preload);
}
