// A small HTTP/1.0 client over one TCP socket: one request, the whole
// answer read until the server closes. It serves the requests of scripts and
// the package downloads; "http://" addresses only (no TLS, no redirects).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace os {

struct HttpFetch {
  std::string method = "GET";
  std::string url;
  std::string body;
  std::string contentType;  // sent with a body
  std::chrono::seconds timeout{30};
  // Answers longer than this fail (nothing is kept).
  size_t bodyCap = 64u << 20;
  // Called with the socket once it exists and with -1 before it is closed,
  // so that another thread can wake the transfer with ShutdownSocket.
  std::function<void(int socket)> onSocket;
  // Called with each piece of the answer's body as it arrives; when set the
  // body is not kept in the answer. False stops the transfer as failed.
  std::function<bool(const char* data, size_t size)> onBody;
};

struct HttpAnswer {
  bool ok = false;  // connected, a 2xx status and a complete answer
  int status = 0;
  std::string body;
};

// Performs the request; a failure (bad address, refused, time-out, shut
// down, a non-2xx status, an answer past the cap) answers ok = false.
HttpAnswer PerformHttpFetch(const HttpFetch& fetch);

// Ends the transfers on the socket in both directions (from any thread): a
// transfer blocked on it returns at once.
void ShutdownSocket(int socket);

}  // namespace os
