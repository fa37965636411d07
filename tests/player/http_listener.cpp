// A loopback HTTP server for the player's request cases: it prints its
// address ("http://127.0.0.1:<port>") and waits up to 10 s for one request,
// which it answers with "HTTP/1.0 200 OK" and the text "answered"; then it
// prints the request's first line, or "no request" when none came.
//   http_listener
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/loopback_http_server.h"

int main() {
  LoopbackHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nanswered");
  std::printf("%s\n", server.Url("").c_str());
  std::fflush(stdout);
  for (int wait = 0; wait < 1000 && !server.Done(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string request = server.Request();
  std::printf("%s\n", request.empty() ? "no request" : request.substr(0, request.find("\r\n")).c_str());
  return 0;
}
