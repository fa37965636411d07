// TCP sockets of the network clients: connecting with a time-out through a
// resolver that tests can point elsewhere, sending and receiving whole
// texts, and the settings every transfer shares.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// The settings of network transfers; read and changed under their own lock.
struct NetSettings {
  // Connecting, and every wait for data, ends after this long.
  std::chrono::milliseconds timeout{30000};
  // The agent text of the library transfers.
  std::string agent = "Microsoft Internet Explorer";
  // The password of anonymous FTP logins.
  std::string ftpPassword = "fomir";
  // A file of the certificates that vouch for secure (https) servers;
  // empty: the system's certificate store.
  std::string trustedIssuers;
};
NetSettings GetNetSettings();
void SetNetSettings(const NetSettings& settings);

// Where a host name and port are reached.
struct NetEndpoint {
  std::string host;
  uint16_t port = 0;
};
// The resolver seam: when set, every connection goes to the endpoint it
// answers for the asked one (none: the asked one). Tests point it at their
// servers on 127.0.0.1.
using NetRedirect = std::function<std::optional<NetEndpoint>(const NetEndpoint& asked)>;
void SetNetRedirect(NetRedirect redirect);
// The endpoint a connection to `asked` really goes to.
NetEndpoint RedirectedEndpoint(const NetEndpoint& asked);

// The one owner of a socket: it alone closes it. Other threads only shut
// it down (ShutdownSocket), which wakes a transfer blocked on it.
class SocketHandle {
 public:
  SocketHandle() = default;
  explicit SocketHandle(int fd) : fd_(fd) {}
  SocketHandle(SocketHandle&& other) noexcept : fd_(other.Release()) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept;
  SocketHandle(const SocketHandle&) = delete;
  SocketHandle& operator=(const SocketHandle&) = delete;
  ~SocketHandle() { Close(); }

  int Fd() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  explicit operator bool() const { return Valid(); }
  int Release();
  void Close();

 private:
  int fd_ = -1;
};

// Called with a socket once it exists and with -1 before it is closed, so
// that another thread can shut it down meanwhile.
using SocketWatcher = std::function<void(int socket)>;

// "host", "host:port" or "[v6]:port": the host and the port (`defaultPort`
// when none is given); none for a malformed one.
std::optional<NetEndpoint> SplitHostPort(std::string_view text, uint16_t defaultPort);

// Connects a TCP socket to the host (numeric addresses are not looked up)
// within the settings' time-out, which also bounds every later wait on it.
SocketHandle ConnectTcp(const NetEndpoint& endpoint, const SocketWatcher& watcher = {});

// Sends all of `text`; false on an error or a time-out.
bool SendAll(int socket, std::string_view text);
// One receive of at most `size` bytes: the count, 0 at the end, -1 on an
// error or a time-out.
long ReceiveSome(int socket, char* buffer, size_t size);

// Ends the transfers on the socket in both directions (from any thread): a
// transfer blocked on it returns at once. The socket stays open until its
// owner closes it.
void ShutdownSocket(int socket);

// A TCP socket listening on an ephemeral port of the local address of
// `connected` (the address the peer reached us at); the port through
// `port`.
SocketHandle ListenBesides(int connected, uint16_t& port, uint32_t& localAddress);
// Accepts one connection on `listener` within the time-out, only from the
// peer address of `control`; any other connection is closed and refused.
SocketHandle AcceptFromPeer(int listener, int control);

}  // namespace os
