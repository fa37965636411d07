// The engine's HTTP/1.0 client over its own TCP sockets: the GET of a file
// (its head read and parsed, its body handed on in blocks) and the one-shot
// form request of scripts and package downloads. "http://" addresses only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/os/net_socket.h"

namespace os {

// The longest request path sent.
constexpr size_t kHttpPathCap = 8192;
// The status line and headers of a GET must end within this many bytes.
constexpr size_t kHttpHeadCap = 512;
// Body blocks are read this large; each is one progress step.
constexpr size_t kHttpBlockSize = 5000;

// A date of a Last-Modified header (Greenwich time).
struct HttpDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The same moment as seconds since 1970.
  time_t ToTime() const;
};

// What the head of an answer tells.
struct HttpHead {
  int status = 0;  // of "HTTP/x.y nnn", 0 when the first line is none
  std::optional<int64_t> contentLength;
  std::optional<HttpDate> lastModified;
  size_t bodyStart = 0;  // where the body begins in the bytes read
};

// Reads "<weekday>, DD Mon YYYY HH:MM:SS <zone>"; none when a part is
// missing, out of range, or nothing follows the seconds.
std::optional<HttpDate> ParseHttpDate(std::string_view value);
// Parses the head at the start of `bytes`, which must hold the blank line
// that ends it; none otherwise. Headers are looked for only before it.
std::optional<HttpHead> ParseHttpHead(std::string_view bytes);

// The URL's host part (with its port) and its path ("/" when none), for
// "http://host/path"; none for other addresses.
struct HttpUrl {
  std::string host;
  std::string path;
};
std::optional<HttpUrl> SplitHttpUrl(std::string_view url);

// The path as a request line carries it: a space as "%20", bytes above 127
// percent-encoded; none when it holds CR, LF or NUL, is empty or is longer
// than kHttpPathCap.
std::optional<std::string> RequestPath(std::string_view path);

// Connects to port 80 of the host (or the port the host names).
SocketHandle ConnectHttpServer(std::string_view host, const SocketWatcher& watcher = {});
// Sends "GET <path> HTTP/1.0\r\n\r\n" with no header lines; false when the
// path is refused or the send fails.
bool SendHttpGet(int socket, std::string_view path);

// Reads the head of an answer: until the blank line or kHttpHeadCap bytes.
// `bytes` receives what was read (possibly the body's start too); none on
// a read error, an early end or a head too long.
std::optional<HttpHead> ReadHttpHead(int socket, std::string& bytes);

// Receives the body in blocks of kHttpBlockSize until the server closes,
// giving each to `take`; the count received, none on a read error or when
// `take` answers false.
std::optional<int64_t> ReceiveHttpBody(int socket, const std::function<bool(std::string_view block)>& take);

// One request with a form body, as a script's HTTP command sends it.
struct HttpFormRequest {
  std::string method = "GET";  // "GET" or "POST"; others are refused
  std::string url;
  std::string body;
  bool gzip = false;  // the body is gzip-compressed
  SocketWatcher watcher;
  // A longer response fails (nothing is kept).
  size_t responseCap = 64u << 20;
  // Called with each block of the response body as it arrives; when set
  // the body is not kept. False stops the transfer as failed.
  std::function<bool(std::string_view block)> onBody;
};
// The response body; none for a refused request, a failed connection or
// send, a response whose first block holds no blank line, a status other
// than 2xx, a read error or a response over the cap.
std::optional<std::string> FormatHttpFormRequest(const HttpFormRequest& request);

}  // namespace os
