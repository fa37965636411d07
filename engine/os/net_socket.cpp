/*
 * Opens, uses and ends TCP connections on POSIX sockets. ConnectTcp redirects the asked endpoint,
 * resolves it and tries the addresses found in turn until one connects; SendAll and ReceiveSome
 * then work on the bare descriptor, whose waits were limited before the connect. ListenBesides and
 * then AcceptFromPeer take a second connection from the peer of an existing one. The settings and
 * the redirect are process-wide, share one mutex and are copied out, so the lock is not held
 * during network work.
 */
#include "engine/os/net_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

namespace os {

namespace {

// The lock and the two values it guards are built on first use, so code running during static
// initialisation can already reach them. Take the lock before touching Settings() or Redirect().
std::mutex& SettingsLock() {
  static std::mutex lock;
  return lock;
}
NetSettings& Settings() {
  static NetSettings settings;
  return settings;
}
NetRedirect& Redirect() {
  static NetRedirect redirect;
  return redirect;
}

int TimeoutMs() { return int(GetNetSettings().timeout.count()); }

// The parsed address is thrown away; the 16 bytes of in6_addr also have room for the 4 of an IPv4
// address.
bool IsNumericHost(const std::string& host) {
  in6_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

void SetWaitLimit(int fd, int ms) {
  timeval limit{};
  // 1500 ms becomes 1 s and 500000 microseconds. The kernel reads a limit of zero as no limit at
  // all.
  limit.tv_sec = ms / 1000;
  limit.tv_usec = (ms % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// A non-blocking connect waited for with poll: a shut-down socket or the
// time-out ends it.
bool ConnectWithin(int fd, const sockaddr* address, socklen_t size, int ms) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int result = connect(fd, address, size);
  if (result != 0 && errno == EINPROGRESS) {
    pollfd entry{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // Becoming writable only says that the connect has ended; SO_ERROR tells how. A time-out makes
    // poll return 0 and counts as a failure too.
    result = poll(&entry, 1, ms) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0
                 ? 0
                 : -1;
  }
  // Back to blocking mode: the limits of SetWaitLimit only matter to calls that block.
  fcntl(fd, F_SETFL, flags);
  return result == 0;
}

// Failure is told through `size`, which is then 0.
sockaddr_storage PeerOf(int fd, socklen_t& size) {
  sockaddr_storage address{};
  size = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) size = 0;
  return address;
}

// Ports are not compared, since a second connection from the same host comes from another port.
bool SameAddress(const sockaddr_storage& a, const sockaddr_storage& b) {
  if (a.ss_family != b.ss_family) return false;
  if (a.ss_family == AF_INET)
    return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
  if (a.ss_family == AF_INET6)
    return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                       &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr, sizeof(in6_addr)) == 0;
  return false;
}

}  // namespace

NetSettings GetNetSettings() {
  std::lock_guard lock(SettingsLock());
  return Settings();
}

void SetNetSettings(const NetSettings& settings) {
  std::lock_guard lock(SettingsLock());
  Settings() = settings;
}

void SetNetRedirect(NetRedirect redirect) {
  std::lock_guard lock(SettingsLock());
  Redirect() = std::move(redirect);
}

NetEndpoint RedirectedEndpoint(const NetEndpoint& asked) {
  NetRedirect redirect;
  {
    // The redirect is copied under the lock but called outside it, so it may itself use the
    // settings functions without locking the mutex twice.
    std::lock_guard lock(SettingsLock());
    redirect = Redirect();
  }
  if (redirect)
    if (std::optional<NetEndpoint> to = redirect(asked)) return *to;
  return asked;
}

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
  // Without this test a self-move would close the very socket it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int SocketHandle::Release() { return std::exchange(fd_, -1); }

void SocketHandle::Close() {
  // The descriptor is forgotten as it is closed, so a second Close cannot hit a number the system
  // has since given to another file.
  if (fd_ >= 0) close(std::exchange(fd_, -1));
}

std::optional<NetEndpoint> SplitHostPort(std::string_view text, uint16_t defaultPort) {
  NetEndpoint endpoint;
  endpoint.port = defaultPort;
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // "[::1]:21" gives the host "::1" and leaves ":21" in `rest`; the brackets keep the address's
    // own colons from being taken for the port's.
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  }
  // The explicit length carries the set past its embedded NUL, which would otherwise end it before
  // the line breaks and the space.
  if (host.empty() || host.find_first_of(std::string_view("/\\@\0\r\n ", 8)) != std::string_view::npos)
    return std::nullopt;
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so "80x" is caught by the `end`
    // test. 70000 fits the unsigned value and is refused here rather than wrapping to 4464 in the
    // cast.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    endpoint.port = uint16_t(value);
  }
  endpoint.host = std::string(host);
  return endpoint;
}

SocketHandle ConnectTcp(const NetEndpoint& asked, const SocketWatcher& watcher) {
  const NetEndpoint endpoint = RedirectedEndpoint(asked);
  const int ms = TimeoutMs();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  if (IsNumericHost(endpoint.host)) hints.ai_flags = AI_NUMERICHOST;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(endpoint.port);
  if (endpoint.host.empty() || getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0) return {};
  SocketHandle connected;
  for (addrinfo* at = found; at && !connected; at = at->ai_next) {
    SocketHandle fd(socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol));
    if (!fd) continue;
    SetWaitLimit(fd.Fd(), ms);
    // Told before the connect, so that another thread can also cut short a connect still under
    // way.
    if (watcher) watcher(fd.Fd());
    if (ConnectWithin(fd.Fd(), at->ai_addr, at->ai_addrlen, ms)) {
      connected = std::move(fd);
    } else if (watcher) {
      // `fd` closes at the end of this pass, after the watcher has let go of its number. After a
      // successful connect no -1 is sent from here: the socket lives on with the caller.
      watcher(-1);
    }
  }
  freeaddrinfo(found);
  return connected;
}

bool SendAll(int socket, std::string_view text) {
  for (size_t sent = 0; sent < text.size();) {
    // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the peer into an error instead of a SIGPIPE, which by default ends the process.
    const ssize_t count = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += size_t(count);
  }
  return true;
}

long ReceiveSome(int socket, char* buffer, size_t size) {
  for (;;) {
    const ssize_t count = recv(socket, buffer, size, 0);
    if (count >= 0) return long(count);
    // A signal only interrupts the wait, so it is tried again; a time-out reports another errno
    // and ends it.
    if (errno != EINTR) return -1;
  }
}

void ShutdownSocket(int socket) {
  if (socket >= 0) shutdown(socket, SHUT_RDWR);
}

SocketHandle ListenBesides(int connected, uint16_t& port, uint32_t& localAddress) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (getsockname(connected, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET)
    return {};
  SocketHandle listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Port 0 lets the system choose a free one, which the second getsockname reads back. The address
  // stays that of `connected`.
  local.sin_port = 0;
  if (!listener || bind(listener.Fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      listen(listener.Fd(), 5) != 0 || getsockname(listener.Fd(), reinterpret_cast<sockaddr*>(&local), &size) != 0)
    return {};
  // Both results are in host byte order and are written only on success.
  port = ntohs(local.sin_port);
  localAddress = ntohl(local.sin_addr.s_addr);
  return listener;
}

SocketHandle AcceptFromPeer(int listener, int control) {
  socklen_t peerSize = 0;
  const sockaddr_storage peer = PeerOf(control, peerSize);
  if (peerSize == 0) return {};
  const int ms = TimeoutMs();
  pollfd entry{listener, POLLIN, 0};
  // The listener has no wait limit of its own, so poll bounds the wait before accept4 is called.
  if (poll(&entry, 1, ms) != 1) return {};
  sockaddr_storage from{};
  socklen_t fromSize = sizeof from;
  SocketHandle data(accept4(listener, reinterpret_cast<sockaddr*>(&from), &fromSize, SOCK_CLOEXEC));
  if (!data || !SameAddress(from, peer)) return {};
  SetWaitLimit(data.Fd(), ms);
  return data;
}

}  // namespace os
