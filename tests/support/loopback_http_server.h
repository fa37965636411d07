// A one-connection HTTP server on the loopback address for the tests of the
// engine's HTTP client: it takes one request and answers it with a fixed
// reply, or holds the connection open until the client gives up. Every wait
// is bounded, and the server's thread is joined when it goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

class LoopbackHttpServer {
 public:
  // `reply` is sent as it is after the request; with `hold` nothing is sent
  // and the connection stays open until the client closes it.
  explicit LoopbackHttpServer(std::string reply, bool hold = false) : reply_(std::move(reply)), hold_(hold) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request text received; complete once the answer was sent.
  std::string Request() const { return done_ ? request_ : ""; }
  bool Done() const { return done_; }
  // True once a whole request head has come.
  bool Received() const { return received_; }
  // True once the client closed a held connection.
  bool ClientClosed() const { return clientClosed_; }

 private:
  // Waits up to 10 s in steps, stopping early when the server goes.
  bool WaitReadable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    for (int step = 0; step < 200 && !stop_; ++step)
      if (poll(&entry, 1, 50) > 0) return true;
    return false;
  }
  void Serve() {
    if (!WaitReadable(listener_)) return;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char piece[4096];
    while (request_.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
      const ssize_t count = recv(client, piece, sizeof piece, 0);
      if (count <= 0) break;
      request_.append(piece, size_t(count));
    }
    received_ = true;
    if (hold_) {
      while (WaitReadable(client)) {
        const ssize_t count = recv(client, piece, sizeof piece, 0);
        if (count <= 0) {
          clientClosed_ = true;
          break;
        }
      }
    } else {
      send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    }
    close(client);
    done_ = true;
  }

  std::string reply_;
  bool hold_;
  int listener_ = -1;
  int port_ = 0;
  std::string request_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> received_ = false;
  std::atomic<bool> clientClosed_ = false;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};
