/*
 * Runs one blocking HTTP transfer through a libcurl loaded at run time. FetchWithCurl sets up an
 * easy handle whose callbacks share one CurlState: OnHeader collects the head, the first body
 * bytes make Decide ask the caller's accept, and OnBody cuts the body into equal blocks that
 * FlushBlock hands to onBlock. A callback stops the transfer by its return value, and the flags
 * declined and failed let FetchWithCurl tell a refusal from an error afterwards. The socket
 * callbacks report to the caller's watcher, and OnProgress ends a stalled transfer.
 */
#include "engine/os/curl_http.h"

// The options are called through a table of the library's functions,
// where curl's checking macro for option types cannot stand.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/os/shared_library.h"

namespace os {

namespace {

// Expanded twice in CurlFunctions, for the members and for the table in Slots, so a newly used
// library function has to be added only here.
#define WYM_CURL_FUNCTIONS(X)                                                                           \
  X(curl_easy_cleanup) X(curl_easy_init) X(curl_easy_perform) X(curl_easy_setopt) X(curl_easy_strerror) \
  X(curl_global_init) X(curl_slist_append) X(curl_slist_free_all)

struct CurlFunctions {
  WYM_CURL_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_CURL_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// libcurl, loaded when its path first fetches; a transfer begins only once
// it is loaded.
const LibraryFunctions<CurlFunctions>& CurlLibrary() {
  static const LibraryFunctions<CurlFunctions> curl("HTTP transfers through libcurl", {"libcurl.so.4"});
  return curl;
}

const CurlFunctions* Curl() { return CurlLibrary().Get(); }

// Needs a loaded library, because the lambda uses Curl() without a test; FetchWithCurl checks that
// first.
void StartCurlOnce() {
  static std::once_flag started;
  std::call_once(started, [] { Curl()->curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlState {
  explicit CurlState(const CurlFetch& f) : fetch(f) {}
  // Only a reference: the CurlFetch must outlive the state, as it does within the call to
  // FetchWithCurl.
  const CurlFetch& fetch;
  std::chrono::milliseconds timeout{0};
  std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();
  std::string head;  // the header lines of the newest answer
  bool headComplete = false;
  std::string block;
  bool decided = false;
  bool declined = false;
  bool failed = false;
};

// Asks accept at most once and remembers the answer, since OnBody calls this for each chunk. A
// head that is incomplete or does not parse counts as declined; without an accept function a
// parsed head is enough.
bool Decide(CurlState& state) {
  if (state.decided) return !state.declined;
  state.decided = true;
  const std::optional<HttpHead> head = state.headComplete ? ParseHttpHead(state.head) : std::nullopt;
  state.declined = !head || (state.fetch.accept && !state.fetch.accept(*head));
  return !state.declined;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<CurlState*>(user);
  state.lastData = std::chrono::steady_clock::now();
  const std::string_view line(data, size * count);
  // A new status line begins a new answer (after a redirect or a 100).
  if (line.starts_with("HTTP/")) {
    state.head.clear();
    state.headComplete = false;
  }
  // Returning less than the line's length makes libcurl abort, which holds the head of one answer
  // to 65536 bytes.
  if (state.head.size() + line.size() > 65536) return 0;
  state.head.append(line);
  if (line == "\r\n" || line == "\n") state.headComplete = true;
  return line.size();
}

bool FlushBlock(CurlState& state) {
  if (state.block.empty()) return true;
  const bool ok = !state.fetch.onBlock || state.fetch.onBlock(state.block);
  state.block.clear();
  return ok;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<CurlState*>(user);
  state.lastData = std::chrono::steady_clock::now();
  std::string_view rest(data, size * count);
  if (!Decide(state)) return 0;
  while (!rest.empty()) {
    // Chunks from libcurl do not line up with the blocks. If the block lacks 10 bytes and 25
    // arrive, 10 complete it, it is flushed, and the other 15 begin the next block.
    const size_t take = std::min(rest.size(), kHttpBlockSize - state.block.size());
    state.block.append(rest.substr(0, take));
    rest.remove_prefix(take);
    if (state.block.size() == kHttpBlockSize && !FlushBlock(state)) {
      state.failed = true;
      return 0;
    }
  }
  return size * count;
}

// A transfer that received nothing for the whole time-out has stalled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& state = *static_cast<CurlState*>(user);
  // lastData starts when the state is made, so waiting for the connection and the first header
  // counts too. With a time-out of 5000 ms a slow transfer may last for minutes, as long as no gap
  // exceeds 5 seconds.
  return std::chrono::steady_clock::now() - state.lastData > state.timeout ? 1 : 0;
}

curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto& state = *static_cast<CurlState*>(user);
  const int fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd >= 0 && state.fetch.watcher) state.fetch.watcher(fd);
  return fd >= 0 ? fd : CURL_SOCKET_BAD;
}

int OnCloseSocket(void* user, curl_socket_t fd) {
  auto& state = *static_cast<CurlState*>(user);
  if (state.fetch.watcher) state.fetch.watcher(-1);
  return close(fd);
}

bool IsSecureUrl(const std::string& url) { return strncasecmp(url.c_str(), "https://", 8) == 0; }

// "host:port:toHost:toPort" when the resolver seam sends the URL's host
// elsewhere; empty otherwise.
std::string ConnectTo(const std::string& url) {
  const bool secure = IsSecureUrl(url);
  // After the 8 characters of the secure scheme the URL is split like a plain one; from there on
  // the scheme only chooses between ports 443 and 80.
  const std::optional<HttpUrl> parts = SplitHttpUrl(secure ? "http://" + url.substr(8) : url);
  if (!parts) return {};
  const std::optional<NetEndpoint> asked = SplitHostPort(parts->host, secure ? 443 : 80);
  if (!asked) return {};
  const NetEndpoint to = RedirectedEndpoint(*asked);
  if (to.host == asked->host && to.port == asked->port) return {};
  return asked->host + ":" + std::to_string(asked->port) + ":" + to.host + ":" + std::to_string(to.port);
}

struct CurlFree {
  void operator()(CURL* handle) const { Curl()->curl_easy_cleanup(handle); }
  void operator()(curl_slist* list) const { Curl()->curl_slist_free_all(list); }
};

}  // namespace

CurlFetchResult FetchWithCurl(const CurlFetch& fetch) {
  if (!Curl()) {
    if (fetch.failure) *fetch.failure = CurlLibrary().Error();
    return CurlFetchResult::kFailed;
  }
  StartCurlOnce();
  // The state outlives the handle, whose clean-up may still close sockets.
  CurlState state(fetch);
  std::unique_ptr<CURL, CurlFree> handle(Curl()->curl_easy_init());
  if (!handle) return CurlFetchResult::kFailed;
  const NetSettings settings = GetNetSettings();
  CURL* curl = handle.get();
  std::unique_ptr<curl_slist, CurlFree> connectTo;
  if (const std::string to = ConnectTo(fetch.url); !to.empty()) {
    connectTo.reset(Curl()->curl_slist_append(nullptr, to.c_str()));
    // The URL itself stays unchanged, so the Host header and the certificate check still use the
    // asked name while the connection goes elsewhere.
    Curl()->curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo.get());
  }
  state.timeout = settings.timeout;
  Curl()->curl_easy_setopt(curl, CURLOPT_URL, fetch.url.c_str());
  // A secure transfer stays secure through its redirects; the server's
  // certificate must come from a trusted issuer and name the host.
  const bool secure = IsSecureUrl(fetch.url);
  Curl()->curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  Curl()->curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  Curl()->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl()->curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.trustedIssuers.empty()) Curl()->curl_easy_setopt(curl, CURLOPT_CAINFO, settings.trustedIssuers.c_str());
  Curl()->curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  Curl()->curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  Curl()->curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  Curl()->curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // The star switches proxies off, including those named in environment variables.
  Curl()->curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  Curl()->curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  Curl()->curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  Curl()->curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.agent.c_str());
  Curl()->curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(settings.timeout.count()));
  Curl()->curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  Curl()->curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  Curl()->curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  Curl()->curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  Curl()->curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
  Curl()->curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  Curl()->curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  Curl()->curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
  Curl()->curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &state);
  Curl()->curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
  Curl()->curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &state);
  std::unique_ptr<curl_slist, CurlFree> headers;
  for (const std::string& line : fetch.headers) {
    // Appending returns the head of the list, which is the same pointer once the list exists. The
    // old pointer is therefore released before the reset, or the reset would free the list just
    // extended. When appending fails, headers still owns the old list and frees it.
    curl_slist* longer = Curl()->curl_slist_append(headers.get(), line.c_str());
    if (!longer) return CurlFetchResult::kFailed;
    headers.release();
    headers.reset(longer);
  }
  if (headers) Curl()->curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  if (fetch.method == "POST") {
    Curl()->curl_easy_setopt(curl, CURLOPT_POST, 1L);
    Curl()->curl_easy_setopt(curl, CURLOPT_POSTFIELDS, fetch.body.data());
    // libcurl keeps only the pointer to the body, which the caller's fetch holds until the
    // transfer is over. The explicit size lets a body contain zero bytes.
    Curl()->curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(fetch.body.size()));
  }
  char reason[CURL_ERROR_SIZE] = {};
  Curl()->curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  const CURLcode code = Curl()->curl_easy_perform(curl);
  if (code != CURLE_OK && fetch.failure) *fetch.failure = *reason ? reason : Curl()->curl_easy_strerror(code);
  // An answer without a body is decided at its end.
  if (code == CURLE_OK && !Decide(state)) return CurlFetchResult::kDeclined;
  // A refusal in OnBody ends curl_easy_perform with a write error, so declined must be tested
  // before the code is taken for a failure.
  if (state.declined) return CurlFetchResult::kDeclined;
  // The last, shorter block is still waiting here. The tests before the flush keep the remainder
  // of a broken transfer from reaching onBlock.
  if (code != CURLE_OK || state.failed || !FlushBlock(state)) return CurlFetchResult::kFailed;
  return CurlFetchResult::kDone;
}

}  // namespace os
