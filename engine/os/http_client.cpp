#include "engine/os/http_client.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <optional>
#include <string_view>

namespace os {

namespace {

// The largest header block read before the body.
constexpr size_t kHeaderCap = 64 * 1024;

struct UrlParts {
  std::string host;
  std::string port = "80";
  std::string target = "/";
};

std::optional<UrlParts> ParseHttpUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (url.size() <= kScheme.size() || strncasecmp(url.data(), kScheme.data(), kScheme.size()) != 0) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  UrlParts parts;
  if (slash != std::string_view::npos) parts.target = std::string(url.substr(slash));
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    authority.remove_prefix(close + 1);
    if (!authority.empty() && authority.front() != ':') return std::nullopt;
    if (!authority.empty()) parts.port = std::string(authority.substr(1));
  } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    parts.port = std::string(authority.substr(colon + 1));
  }
  unsigned port = 0;
  const auto [end, error] = std::from_chars(parts.port.data(), parts.port.data() + parts.port.size(), port);
  if (host.empty() || error != std::errc() || end != parts.port.data() + parts.port.size() || port == 0 || port > 65535)
    return std::nullopt;
  for (char c : parts.target)
    if (c == '\r' || c == '\n' || c == ' ') return std::nullopt;
  parts.host = std::string(host);
  return parts;
}

std::string RequestText(const HttpFetch& fetch, const UrlParts& parts) {
  std::string text = fetch.method + " " + parts.target + " HTTP/1.0\r\nHost: " + parts.host;
  if (parts.port != "80") text += ":" + parts.port;
  text += "\r\nUser-Agent: wym\r\nConnection: close\r\n";
  if (!fetch.body.empty() || fetch.method == "POST") {
    if (!fetch.contentType.empty()) text += "Content-Type: " + fetch.contentType + "\r\n";
    text += "Content-Length: " + std::to_string(fetch.body.size()) + "\r\n";
  }
  text += "\r\n";
  return text + fetch.body;
}

int Connect(const UrlParts& parts, const HttpFetch& fetch) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(parts.host.c_str(), parts.port.c_str(), &hints, &found) != 0) return -1;
  int connected = -1;
  for (addrinfo* at = found; at && connected < 0; at = at->ai_next) {
    const int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) continue;
    timeval limit{};
    limit.tv_sec = fetch.timeout.count();
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (fetch.onSocket) fetch.onSocket(fd);
    if (connect(fd, at->ai_addr, at->ai_addrlen) == 0) {
      connected = fd;
    } else {
      if (fetch.onSocket) fetch.onSocket(-1);
      close(fd);
    }
  }
  freeaddrinfo(found);
  return connected;
}

bool SendAll(int fd, const std::string& text) {
  for (size_t sent = 0; sent < text.size();) {
    const ssize_t count = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += size_t(count);
  }
  return true;
}

// The status of the first line "HTTP/1.x nnn ..."; 0 when it is not one.
int StatusOf(std::string_view head) {
  if (head.size() < 12 || head.substr(0, 5) != "HTTP/") return 0;
  const size_t space = head.find(' ');
  if (space == std::string_view::npos || space + 4 > head.size()) return 0;
  int status = 0;
  const auto [end, error] = std::from_chars(head.data() + space + 1, head.data() + space + 4, status);
  return error == std::errc() && end == head.data() + space + 4 ? status : 0;
}

class Reader {
 public:
  Reader(const HttpFetch& fetch, HttpAnswer& answer) : fetch_(fetch), answer_(answer) {}

  // Takes one piece read from the socket; false ends the transfer.
  bool Take(const char* data, size_t size) {
    if (headerDone_) return TakeBody(data, size);
    head_.append(data, size);
    const size_t end = head_.find("\r\n\r\n");
    if (end == std::string::npos) return head_.size() <= kHeaderCap;
    headerDone_ = true;
    answer_.status = StatusOf(head_);
    if (answer_.status < 200 || answer_.status > 299) return false;
    const std::string rest = head_.substr(end + 4);
    head_.clear();
    return TakeBody(rest.data(), rest.size());
  }
  bool HeaderDone() const { return headerDone_; }

 private:
  bool TakeBody(const char* data, size_t size) {
    received_ += size;
    if (received_ > fetch_.bodyCap) return false;
    if (fetch_.onBody) return size == 0 || fetch_.onBody(data, size);
    answer_.body.append(data, size);
    return true;
  }

  const HttpFetch& fetch_;
  HttpAnswer& answer_;
  std::string head_;
  bool headerDone_ = false;
  size_t received_ = 0;
};

}  // namespace

HttpAnswer PerformHttpFetch(const HttpFetch& fetch) {
  HttpAnswer answer;
  const std::optional<UrlParts> parts = ParseHttpUrl(fetch.url);
  if (!parts || fetch.method.find_first_of("\r\n ") != std::string::npos) return answer;
  const int fd = Connect(*parts, fetch);
  if (fd < 0) return answer;
  bool ok = SendAll(fd, RequestText(fetch, *parts));
  Reader reader(fetch, answer);
  char piece[16384];
  while (ok) {
    const ssize_t count = recv(fd, piece, sizeof piece, 0);
    if (count == 0) break;
    ok = count > 0 && reader.Take(piece, size_t(count));
  }
  if (fetch.onSocket) fetch.onSocket(-1);
  close(fd);
  answer.ok = ok && reader.HeaderDone() && answer.status >= 200 && answer.status <= 299;
  if (!answer.ok) answer.body.clear();
  return answer;
}

void ShutdownSocket(int socket) {
  if (socket >= 0) shutdown(socket, SHUT_RDWR);
}

}  // namespace os
