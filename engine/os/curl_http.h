// The library path of HTTP transfers (libcurl), for servers that the
// engine's own client cannot read and for secure (https) servers, whose
// certificate must come from a trusted issuer and name the host: http and
// https, redirects followed within them (a secure transfer only to secure
// places), the body handed on in the same blocks as the socket path.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/http_client.h"
#include "engine/os/net_socket.h"

namespace os {

struct CurlFetch {
  std::string url;
  // "GET", or "POST" with the body and the header lines given.
  std::string method = "GET";
  std::string body;
  std::vector<std::string> headers;
  // Told the head of the final answer before any of its body; false: the
  // body is not wanted and the transfer ends as declined.
  std::function<bool(const HttpHead& head)> accept;
  // Each block of kHttpBlockSize bytes of the body (the last may be
  // shorter); false stops the transfer as failed.
  std::function<bool(std::string_view block)> onBlock;
  SocketWatcher watcher;
  // Given: told why a failed transfer failed, in the library's words (a
  // certificate from an unknown issuer, a name that is not the host's).
  std::string* failure = nullptr;
};

enum class CurlFetchResult { kFailed, kDeclined, kDone };

// Performs the GET within the settings' time-out; the agent text is the
// settings' one.
CurlFetchResult FetchWithCurl(const CurlFetch& fetch);

}  // namespace os
