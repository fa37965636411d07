/*
 * Talks to an FTP server over one control connection and fetches files over data connections that
 * the server opens to a local listener. Each command is sent as one line, and its reply is cut
 * from a buffer that received bytes are appended to, so commands and replies must stay strictly in
 * step. An unreadable reply becomes a code above 400, which lets the callers' range checks treat
 * it like a refusal.
 */
#include "engine/os/ftp_client.h"

#include <netdb.h>
#include <netinet/in.h>

#include <charconv>
#include <vector>

namespace os {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code of a reply line "nnn" followed by ' ' or '-' (or its end).
std::optional<int> LineCode(std::string_view line) {
  if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return std::nullopt;
  // The line may still carry its ending, so "220\r\n" without any text gives 220, while "2200" is
  // refused.
  if (line.size() > 3 && line[3] != ' ' && line[3] != '-' && line[3] != '\r' && line[3] != '\n') return std::nullopt;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

std::optional<std::string> CommandArgument(std::string_view argument) {
  // The explicit length 3 keeps the NUL in the set; a CR or LF would end the command early and
  // begin a second one.
  if (argument.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string written;
  for (const char c : argument) {
    // Plain char may be signed; unsigned, the byte 0xE9 compares as 233 and is written "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 127) {
      written += '%';
      written += kHex[byte >> 4];
      written += kHex[byte & 15];
    } else {
      written += c;
    }
  }
  return written;
}

uint16_t FtpPort() {
  // The services file names the port; the lookup is local, not the network.
  servent entry{};
  servent* found = nullptr;
  std::vector<char> buffer(1024);
  if (getservbyname_r("ftp", "tcp", &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return ntohs(uint16_t(found->s_port));
  return 21;
}

}  // namespace

std::optional<int> TakeFtpReply(std::string& pending) {
  const size_t firstEnd = pending.find('\n');
  if (firstEnd == std::string::npos) {
    if (pending.size() > kFtpReplyCap) return kFtpNoReply;
    return std::nullopt;
  }
  const std::optional<int> code = LineCode(pending);
  if (!code) return kFtpNoReply;
  size_t end = firstEnd;
  if (pending.size() > 3 && pending[3] == '-') {
    // Continued until a line starting with the same code and a space.
    const std::string last = pending.substr(0, 3) + ' ';
    // For "230-Hi\n230-More\n230 End\n" the second line fails the comparison with "230 " and the
    // third ends the reply.
    for (size_t line = firstEnd + 1;; line = end + 1) {
      end = pending.find('\n', line);
      if (end == std::string::npos) {
        if (pending.size() > kFtpReplyCap) return kFtpNoReply;
        return std::nullopt;
      }
      if (pending.compare(line, last.size(), last) == 0) break;
    }
  }
  if (end + 1 > kFtpReplyCap) return kFtpNoReply;
  // Bytes after the reply stay in the buffer as the start of the next one.
  pending.erase(0, end + 1);
  return code;
}

int FtpConnection::ReadFtpReply() {
  char block[kFtpBlockSize];
  for (;;) {
    // The buffer is tried before the socket, because an earlier block may already hold this reply
    // and waiting for more could block.
    if (const std::optional<int> code = TakeFtpReply(pending_)) return *code;
    const long count = ReceiveSome(control_.Fd(), block, sizeof block);
    if (count <= 0) return kFtpNoReply;
    pending_.append(block, size_t(count));
  }
}

bool FtpConnection::SendFtpCommand(std::string_view verb, std::string_view argument) {
  const std::optional<std::string> written = CommandArgument(argument);
  if (!written || !control_) return false;
  std::string line(verb);
  if (!written->empty()) line += " " + *written;
  return SendAll(control_.Fd(), line + "\r\n");
}

bool FtpConnection::FtpLogin() {
  int code = SendFtpCommand("USER", "anonymous") ? ReadFtpReply() : kFtpNoReply;
  // PASS follows even when USER was already answered with 230, and its reply then decides.
  if (code < 400) code = SendFtpCommand("PASS", GetNetSettings().ftpPassword) ? ReadFtpReply() : kFtpNoReply;
  return code == 230;
}

bool FtpConnection::FtpRetrieveFile(std::string_view path,
                                    const std::function<bool(std::string_view block)>& take) {
  uint16_t port = 0;
  uint32_t address = 0;
  SocketHandle listener = ListenBesides(control_.Fd(), port, address);
  if (!listener) return false;
  const std::string portText = std::to_string(address >> 24) + "," + std::to_string((address >> 16) & 255) + "," +
                               std::to_string((address >> 8) & 255) + "," + std::to_string(address & 255) + "," +
                               std::to_string(port >> 8) + "," + std::to_string(port & 255);
  if (!SendFtpCommand("PORT", portText) || ReadFtpReply() != 200) return false;
  if (!SendFtpCommand("RETR", path) || ReadFtpReply() >= 400) return false;
  Watch(listener.Fd());
  SocketHandle data = AcceptFromPeer(listener.Fd(), control_.Fd());
  // The watcher moves on before the listener closes, so it is not left with a closed socket.
  Watch(data ? data.Fd() : control_.Fd());
  listener.Close();
  if (!data) return false;
  bool ok = true;
  size_t received = 0;
  char block[kFtpBlockSize];
  for (;;) {
    const long count = ReceiveSome(data.Fd(), block, sizeof block);
    if (count == 0) break;
    if (count < 0 || !take(std::string_view(block, size_t(count)))) {
      ok = false;
      break;
    }
    received += size_t(count);
  }
  Watch(control_.Fd());
  data.Close();
  // Read even after a failed transfer, so that this reply is not taken for the next command's.
  const int final = ReadFtpReply();
  return ok && received > 0 && (final == 226 || final == 250);
}

void FtpConnection::Quit() {
  if (!control_) return;
  if (SendFtpCommand("QUIT")) ReadFtpReply();
  Close();
}

void FtpConnection::Close() {
  if (!control_) return;
  // The watcher is told -1 while the descriptor is still open.
  Watch(-1);
  control_.Close();
}

FtpConnection ConnectFtpServer(std::string_view host, const SocketWatcher& watcher) {
  const std::optional<NetEndpoint> endpoint = SplitHostPort(host, FtpPort());
  if (!endpoint) return {};
  FtpConnection connection(ConnectTcp(*endpoint, watcher), watcher);
  if (!connection.Valid() || connection.ReadFtpReply() >= 400 || !connection.FtpLogin()) return {};
  return connection;
}

}  // namespace os
