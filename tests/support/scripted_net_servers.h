// Scripted servers on 127.0.0.1 for the tests of the network clients: an
// HTTP server whose answers a test writes piece by piece (split heads, long
// heads, early closes, stalls) and an FTP server (active mode: it connects
// back to the client's PORT) whose replies a test sets per command. Every
// wait is bounded and the servers' threads are joined when they go.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

inline int ListenLoopback(uint16_t& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Waits up to `limitMs` in short steps, ending early when `stop` is set.
inline bool WaitReadable(int fd, const std::atomic<bool>& stop, int limitMs = 10000) {
  pollfd entry{fd, POLLIN, 0};
  for (int waited = 0; waited < limitMs && !stop; waited += 20)
    if (poll(&entry, 1, 20) > 0) return true;
  return false;
}

inline bool SendText(int fd, const std::string& text) {
  for (size_t sent = 0; sent < text.size();) {
    const ssize_t count = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += size_t(count);
  }
  return true;
}

// What the HTTP server answers to one request.
struct HttpReply {
  // Sent one after another, with a short pause between them.
  std::vector<std::string> pieces;
  // Then this many bytes of 'x' (for large bodies).
  uint64_t fill = 0;
  // Then the connection is held open until the client closes it.
  bool stall = false;
};

class ScriptedHttpServer {
 public:
  using Script = std::function<HttpReply(const std::string& request)>;
  explicit ScriptedHttpServer(Script script) : script_(std::move(script)) {
    listener_ = ListenLoopback(port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  // One fixed answer to every request.
  explicit ScriptedHttpServer(std::string reply)
      : ScriptedHttpServer([reply](const std::string&) { return HttpReply{{reply}}; }) {}
  ~ScriptedHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  uint16_t Port() const { return port_; }
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int Connections() const { return connections_; }
  // True once the client closed a stalled connection.
  bool ClientClosed() const { return clientClosed_; }

 private:
  void Serve() {
    while (WaitReadable(listener_, stop_, 60000)) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++connections_;
      Answer(client);
      close(client);
    }
  }
  void Answer(int client) {
    std::string request;
    char piece[4096];
    while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, stop_)) {
      const ssize_t count = recv(client, piece, sizeof piece, 0);
      if (count <= 0) break;
      request.append(piece, size_t(count));
    }
    // A body announced by Content-Length follows the head.
    const size_t length = request.find("Content-Length: ");
    const size_t headEnd = request.find("\r\n\r\n");
    if (length != std::string::npos && headEnd != std::string::npos) {
      const size_t want = std::stoul(request.substr(length + 16)) + headEnd + 4;
      while (request.size() < want && WaitReadable(client, stop_)) {
        const ssize_t count = recv(client, piece, sizeof piece, 0);
        if (count <= 0) break;
        request.append(piece, size_t(count));
      }
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const HttpReply reply = script_(request);
    for (size_t at = 0; at < reply.pieces.size(); ++at) {
      if (at) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!SendText(client, reply.pieces[at])) return;
    }
    const std::string block(65536, 'x');
    for (uint64_t sent = 0; sent < reply.fill;) {
      const size_t count = size_t(std::min<uint64_t>(block.size(), reply.fill - sent));
      if (!SendText(client, block.substr(0, count))) return;
      sent += count;
    }
    if (reply.stall) {
      while (WaitReadable(client, stop_, 60000)) {
        if (recv(client, piece, sizeof piece, 0) <= 0) {
          clientClosed_ = true;
          break;
        }
      }
    }
  }

  Script script_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> connections_ = 0;
  std::atomic<bool> clientClosed_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// An FTP server that serves files in active mode.
class ScriptedFtpServer {
 public:
  struct Script {
    std::string banner = "220 ready\r\n";
    std::string user = "331 password please\r\n";
    std::string pass = "230 logged in\r\n";
    std::string port = "200 PORT ok\r\n";
    std::string retr = "150 opening\r\n";
    std::string final = "226 done\r\n";
    // The address the data connection is made from.
    std::string dataFrom = "127.0.0.1";
    std::map<std::string, std::string> files;
  };
  explicit ScriptedFtpServer(Script script) : script_(std::move(script)) {
    listener_ = ListenLoopback(port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedFtpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  uint16_t Port() const { return port_; }
  // The command lines received, in order.
  std::vector<std::string> Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
  }

 private:
  void Serve() {
    while (WaitReadable(listener_, stop_, 60000)) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Session(client);
      close(client);
    }
  }
  bool ReadLine(int client, std::string& pending, std::string& line) {
    char piece[512];
    for (;;) {
      const size_t end = pending.find("\r\n");
      if (end != std::string::npos) {
        line = pending.substr(0, end);
        pending.erase(0, end + 2);
        return true;
      }
      if (!WaitReadable(client, stop_)) return false;
      const ssize_t count = recv(client, piece, sizeof piece, 0);
      if (count <= 0) return false;
      pending.append(piece, size_t(count));
    }
  }
  void Session(int client) {
    if (!SendText(client, script_.banner)) return;
    std::string pending, line;
    sockaddr_in dataTo{};
    while (ReadLine(client, pending, line)) {
      {
        std::lock_guard lock(mutex_);
        commands_.push_back(line);
      }
      const std::string verb = line.substr(0, line.find(' '));
      const std::string argument = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
      if (verb == "USER") {
        SendText(client, script_.user);
      } else if (verb == "PASS") {
        SendText(client, script_.pass);
      } else if (verb == "PORT") {
        unsigned a, b, c, d, high, low;
        if (std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u", &a, &b, &c, &d, &high, &low) == 6) {
          dataTo.sin_family = AF_INET;
          dataTo.sin_addr.s_addr = htonl((a << 24) | (b << 16) | (c << 8) | d);
          dataTo.sin_port = htons(uint16_t(high << 8 | low));
        }
        SendText(client, script_.port);
      } else if (verb == "RETR") {
        SendText(client, script_.retr);
        if (script_.retr[0] < '4') SendFile(dataTo, argument);
        SendText(client, script_.final);
      } else if (verb == "QUIT") {
        SendText(client, "221 bye\r\n");
        return;
      } else {
        SendText(client, "502 no\r\n");
      }
    }
  }
  void SendFile(const sockaddr_in& to, const std::string& name) {
    const int data = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, script_.dataFrom.c_str(), &from.sin_addr);
    if (data >= 0 && bind(data, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        connect(data, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
      const auto found = script_.files.find(name);
      if (found != script_.files.end()) SendText(data, found->second);
      shutdown(data, SHUT_WR);
      // The client closes a refused connection at once; an accepted one
      // after reading it all.
      char piece[64];
      pollfd entry{data, POLLIN, 0};
      if (poll(&entry, 1, 2000) > 0) [[maybe_unused]] const ssize_t ignored = recv(data, piece, sizeof piece, 0);
    }
    if (data >= 0) close(data);
  }

  Script script_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
};

}  // namespace net_test
