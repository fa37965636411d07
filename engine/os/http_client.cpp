#include "engine/os/http_client.h"

#include <strings.h>

#include <array>
#include <charconv>
#include <vector>

#include "engine/os/curl_http.h"

namespace os {

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

// The size test comes first because a view need not end in a zero byte: strncasecmp must not read
// past `text`.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The value of the first header named `name` (any case) in the header
// lines of `head`; none when absent.
std::optional<std::string_view> HeaderValue(std::string_view head, std::string_view name) {
  // The search starts at the first CR LF, so the status line is never taken for a header.
  for (size_t line = head.find("\r\n"); line != std::string_view::npos; line = head.find("\r\n", line + 2)) {
    const std::string_view rest = head.substr(line + 2);
    // The colon must follow the name at once; otherwise a longer header name that begins with
    // `name` would match too.
    if (!StartsWithNoCase(rest, name) || rest.size() <= name.size() || rest[name.size()] != ':') continue;
    std::string_view value = rest.substr(name.size() + 1);
    value = value.substr(0, value.find("\r\n"));
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return value;
  }
  return std::nullopt;
}

bool IsDigits(std::string_view text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// Digits of `text` up to its end: none when anything else is there.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value{};
  // from_chars would accept a leading minus for signed types; the digit test refuses it, and
  // refuses empty text. A number too large for `Number` fails below through `error`.
  if (!IsDigits(text)) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The next field of `text` up to `stop`, taken off it.
std::string_view TakeField(std::string_view& text, char stop) {
  const size_t end = text.find(stop);
  const std::string_view field = text.substr(0, end);
  // Without a `stop` the field is all that is left and `text` becomes empty, so later fields come
  // out empty and WholeNumber refuses them. ParseHttpDate relies on this to notice missing parts.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return field;
}

// 1 to 12, or 0 for an unknown name, which ParseHttpDate treats as a failure. The whole name must
// be three letters: "June" gives 0.
int MonthNumber(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (size_t month = 0; month < kMonths.size(); ++month)
    if (name.size() == 3 && strncasecmp(name.data(), kMonths[month].data(), 3) == 0) return int(month) + 1;
  return 0;
}

// The body's headers are written only when there is a body. Asking for HTTP/1.0 lets the server
// mark the end of its answer by closing, which ReceiveHttpBody waits for.
std::string RequestText(const HttpFormRequest& request, const std::string& path) {
  std::string text = request.method + " " + path + " HTTP/1.0\r\n";
  if (!request.body.empty()) {
    text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
    text += "Content-Type: application/x-www-form-urlencoded\r\n";
    if (request.gzip) text += "Content-Encoding: x-gzip\r\n";
  }
  text += "\r\n";
  // Appended by its length: a compressed body holds zero bytes.
  text.append(request.body.data(), request.body.size());
  return text;
}

}  // namespace

// tm counts years from 1900 and months from 0. timegm reads the parts as UTC, where mktime would
// apply the local time zone.
time_t HttpDate::ToTime() const {
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return timegm(&parts);
}

std::optional<HttpDate> ParseHttpDate(std::string_view value) {
  // The weekday is passed over: the date starts after the first space.
  const size_t space = value.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // For "Sun, 06 Nov 1994 08:49:37 GMT" the fields taken are 06, Nov, 1994, 08 and 49; "37 GMT" is
  // left, and its first two characters are the seconds.
  std::string_view rest = value.substr(space + 1);
  HttpDate date;
  const auto day = WholeNumber<int>(TakeField(rest, ' '));
  date.month = MonthNumber(TakeField(rest, ' '));
  const auto year = WholeNumber<int>(TakeField(rest, ' '));
  const auto hour = WholeNumber<int>(TakeField(rest, ':'));
  const auto minute = WholeNumber<int>(TakeField(rest, ':'));
  const size_t secondEnd = rest.find(' ');
  const auto second = WholeNumber<int>(rest.substr(0, secondEnd));
  // Only a date with its zone after the seconds is one.
  if (secondEnd == std::string_view::npos || secondEnd + 1 >= rest.size()) return std::nullopt;
  if (!day || !year || !hour || !minute || !second || date.month == 0) return std::nullopt;
  date.day = *day;
  date.year = *year;
  date.hour = *hour;
  date.minute = *minute;
  date.second = *second;
  // Second 60 is let through for leap seconds; timegm carries it into the next minute.
  if (date.day < 1 || date.day > 31 || date.year < 1970 || date.year > 9999 || date.hour > 23 || date.minute > 59 ||
      date.second > 60 || date.hour < 0 || date.minute < 0 || date.second < 0)
    return std::nullopt;
  return date;
}

std::optional<HttpHead> ParseHttpHead(std::string_view bytes) {
  // Leading spaces are skipped, yet bodyStart must count from the caller's first byte. With two
  // spaces before "HTTP/1.0 200 OK" and a blank line, it is 2 + 15 + 4 = 21.
  const char* origin = bytes.data();
  while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
  const size_t blank = bytes.find(kBlankLine);
  if (blank == std::string_view::npos) return std::nullopt;
  // The header search stays before the blank line; its CR LF ends the
  // last header.
  const std::string_view head = bytes.substr(0, blank + 2);
  HttpHead parsed;
  parsed.bodyStart = size_t(bytes.data() - origin) + blank + kBlankLine.size();
  // The code is read at a fixed place: "HTTP/1.0" fills positions 0 to 7, the space is at 8 and
  // the digits are at 9 to 11. Any other first line leaves the status 0, but the head still counts
  // as parsed.
  if (StartsWithNoCase(head, "HTTP/") && head.size() > 12 && head[8] == ' ' && IsDigits(head.substr(9, 3)))
    parsed.status = WholeNumber<int>(head.substr(9, 3)).value_or(0);
  // Anything after a space is cut off. A value that is no whole number leaves the length unset
  // rather than failing the head.
  if (const auto length = HeaderValue(head, "Content-Length"))
    parsed.contentLength = WholeNumber<int64_t>(length->substr(0, length->find(' ')));
  if (parsed.contentLength && *parsed.contentLength < 0) parsed.contentLength.reset();
  if (const auto modified = HeaderValue(head, "Last-Modified")) parsed.lastModified = ParseHttpDate(*modified);
  return parsed;
}

std::optional<HttpUrl> SplitHttpUrl(std::string_view url) {
  if (!StartsWithNoCase(url, "http://")) return std::nullopt;
  url.remove_prefix(7);
  const size_t slash = url.find('/');
  HttpUrl parts{std::string(url.substr(0, slash)), slash == std::string_view::npos ? "/" : std::string(url.substr(slash))};
  if (parts.host.empty()) return std::nullopt;
  return parts;
}

std::optional<std::string> RequestPath(std::string_view path) {
  // A CR or LF would end the request line early. The view is given its length of 3 because the NUL
  // would otherwise end the literal.
  if (path.empty() || path.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string written;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      written += "%20";
    } else if (byte > 127) {
      // Byte 0xE9 becomes "%E9": the high half, 14, picks E and the low half picks 9. A '%'
      // already in the path passes unchanged, so encoded paths are not encoded twice.
      written += '%';
      written += kHex[byte >> 4];
      written += kHex[byte & 15];
    } else {
      written += c;
    }
    // The cap applies to the encoded length, where one byte may have become three.
    if (written.size() > kHttpPathCap) return std::nullopt;
  }
  return written;
}

SocketHandle ConnectHttpServer(std::string_view host, const SocketWatcher& watcher) {
  const std::optional<NetEndpoint> endpoint = SplitHostPort(host, 80);
  return endpoint ? ConnectTcp(*endpoint, watcher) : SocketHandle();
}

bool SendHttpGet(int socket, std::string_view path) {
  const std::optional<std::string> written = RequestPath(path);
  return written && SendAll(socket, "GET " + *written + " HTTP/1.0\r\n\r\n");
}

std::optional<HttpHead> ReadHttpHead(int socket, std::string& bytes) {
  bytes.clear();
  char block[kHttpHeadCap];
  while (bytes.size() < kHttpHeadCap) {
    // Asking only for the room left keeps `bytes` within kHttpHeadCap and `block` from
    // overflowing.
    const long count = ReceiveSome(socket, block, kHttpHeadCap - bytes.size());
    if (count <= 0) return std::nullopt;
    // The blank line may be split between two reads, so the search goes back over the last three
    // bytes: with 200 bytes held it starts at 197.
    const size_t searchFrom = bytes.size() < 3 ? 0 : bytes.size() - 3;
    bytes.append(block, size_t(count));
    if (bytes.find(kBlankLine, searchFrom) != std::string::npos) return ParseHttpHead(bytes);
  }
  return std::nullopt;
}

// Only the server's close ends the body; the count is not compared with a Content-Length here. A
// block that `take` refuses is not counted.
std::optional<int64_t> ReceiveHttpBody(int socket, const std::function<bool(std::string_view block)>& take) {
  std::vector<char> block(kHttpBlockSize);
  int64_t received = 0;
  for (;;) {
    const long count = ReceiveSome(socket, block.data(), block.size());
    if (count == 0) return received;
    if (count < 0 || !take(std::string_view(block.data(), size_t(count)))) return std::nullopt;
    received += count;
  }
}

namespace {

// A request to a secure server goes through the library, which checks the
// server's certificate and name.
std::optional<std::string> SecureFormRequest(const HttpFormRequest& request) {
  if (request.method != "GET" && request.method != "POST") return std::nullopt;
  CurlFetch fetch;
  fetch.url = request.url;
  fetch.method = request.method;
  fetch.body = request.body;
  if (!request.body.empty()) {
    fetch.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    if (request.gzip) fetch.headers.push_back("Content-Encoding: x-gzip");
  }
  fetch.watcher = request.watcher;
  fetch.accept = [](const HttpHead& head) { return head.status >= 200 && head.status <= 299; };
  std::string body;
  size_t received = 0;
  fetch.onBlock = [&](std::string_view block) {
    received += block.size();
    // The cap is tested before the block is handed on, so neither `body` nor onBody gets the block
    // that exceeds it.
    if (received > request.responseCap) return false;
    if (request.onBody) return request.onBody(block);
    body.append(block);
    return true;
  };
  if (FetchWithCurl(fetch) != CurlFetchResult::kDone) return std::nullopt;
  return body;
}

}  // namespace

// With onBody set, success is an empty string, not none: test the optional, not the text.
std::optional<std::string> FormatHttpFormRequest(const HttpFormRequest& request) {
  if (StartsWithNoCase(request.url, "https://")) return SecureFormRequest(request);
  const std::optional<HttpUrl> url = SplitHttpUrl(request.url);
  if (!url || (request.method != "GET" && request.method != "POST")) return std::nullopt;
  const std::optional<std::string> path = RequestPath(url->path);
  if (!path) return std::nullopt;
  SocketHandle socket = ConnectHttpServer(url->host, request.watcher);
  if (!socket) return std::nullopt;
  std::optional<std::string> response;
  if (SendAll(socket.Fd(), RequestText(request, *path))) {
    // The head may be long here: the first block of the answer holds it.
    std::string first(kHttpBlockSize, '\0');
    const long count = ReceiveSome(socket.Fd(), first.data(), first.size());
    // A failed or empty read leaves `first` empty, which ParseHttpHead then refuses for want of a
    // blank line.
    first.resize(count > 0 ? size_t(count) : 0);
    const std::optional<HttpHead> head = ParseHttpHead(first);
    if (head && head->status >= 200 && head->status <= 299) {
      std::string body;
      size_t received = 0;
      auto take = [&](std::string_view block) {
        received += block.size();
        if (received > request.responseCap) return false;
        // The first block may end exactly with the head; onBody is then not called with the empty
        // remainder.
        if (request.onBody) return block.empty() || request.onBody(block);
        body.append(block);
        return true;
      };
      // Body bytes that came with the head go through `take` first, which keeps their order and
      // counts them towards the cap. ReceiveHttpBody's result is tested for presence, so a count
      // of 0 still succeeds.
      if (take(std::string_view(first).substr(head->bodyStart)) && ReceiveHttpBody(socket.Fd(), take)) response = std::move(body);
    }
  }
  if (request.watcher) request.watcher(-1);
  return response;
}

}  // namespace os
