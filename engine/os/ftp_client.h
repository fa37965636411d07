// The engine's anonymous FTP client: the control connection with its
// replies, and the retrieval of one file over an active data connection
// that the server makes back to us.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/os/net_socket.h"

namespace os {

// The code of a reply that could not be read.
constexpr int kFtpNoReply = 9999;
// A reply (all its lines) longer than this is refused.
constexpr size_t kFtpReplyCap = 16384;
// Data is read in blocks this large.
constexpr size_t kFtpBlockSize = 1024;

// Takes one whole reply off the front of `pending`: a line "nnn text", or
// the lines from "nnn-" to the one that starts with the same "nnn ". The
// reply's code, or none while it is incomplete; kFtpNoReply for a
// malformed first line or a reply over the cap.
std::optional<int> TakeFtpReply(std::string& pending);

class FtpConnection {
 public:
  FtpConnection() = default;
  // `watcher` is told of the socket a transfer waits on: the control
  // connection, and the data connection while it is read.
  FtpConnection(SocketHandle control, SocketWatcher watcher)
      : control_(std::move(control)), watcher_(std::move(watcher)) {}
  FtpConnection(FtpConnection&&) = default;
  FtpConnection& operator=(FtpConnection&&) = default;
  ~FtpConnection() { Close(); }

  bool Valid() const { return control_.Valid(); }
  int Control() const { return control_.Fd(); }
  // The next reply's code; kFtpNoReply on a read error, an early end or a
  // malformed reply.
  int ReadFtpReply();
  // Sends "<verb> <argument>\r\n" ("<verb>\r\n" without one); false when
  // the argument holds CR, LF or NUL or the send fails. Bytes above 127 are
  // percent-encoded.
  bool SendFtpCommand(std::string_view verb, std::string_view argument = {});
  // USER anonymous, then PASS while the codes stay below 400: true when the
  // last code is 230.
  bool FtpLogin();
  // Fetches `path`, handing each block of data to `take` (false stops the
  // transfer as failed): true when the data connection came from the
  // server, at least one byte arrived and the final reply is 226 or 250.
  bool FtpRetrieveFile(std::string_view path, const std::function<bool(std::string_view block)>& take);
  // "QUIT", its reply read, and the control connection closed.
  void Quit();
  void Close();

 private:
  void Watch(int socket) const {
    if (watcher_) watcher_(socket);
  }

  SocketHandle control_;
  SocketWatcher watcher_;
  std::string pending_;
};

// Connects to the host's FTP port, reads the greeting (below 400) and logs
// in; an invalid connection on failure.
FtpConnection ConnectFtpServer(std::string_view host, const SocketWatcher& watcher = {});

}  // namespace os
