// A loopback HTTP server for the player's download cases: it prints its
// address ("http://127.0.0.1:<port>") and answers every GET with the file
// of that path below `folder` ("HTTP/1.0 200 OK" with Content-Length), or
// with a 404; it ends after 10 s without a request.
//   http_files <folder>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/scripted_net_servers.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  net_test::ScriptedHttpServer server([folder](const std::string& request) {
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    std::ifstream file(folder + path, std::ios::binary);
    if (path.find("..") != std::string::npos || !file) return net_test::HttpReply{{"HTTP/1.0 404 Not Found\r\n\r\n"}};
    const std::string body(std::istreambuf_iterator<char>(file), {});
    return net_test::HttpReply{{"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body}};
  });
  std::printf("http://127.0.0.1:%u\n", unsigned(server.Port()));
  std::fflush(stdout);
  for (int seen = -1; seen != int(server.Requests().size());) {
    seen = int(server.Requests().size());
    std::this_thread::sleep_for(std::chrono::seconds(10));
  }
  return 0;
}
