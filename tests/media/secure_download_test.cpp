// Downloads from secure (https) sites: through the library, from a TLS
// server on 127.0.0.1 whose certificate the test's own issuer signed. A
// certificate that names another host, or that no trusted issuer signed,
// ends the transfer with nothing written and the reason on standard error.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "engine/os/http_client.h"
#include "tests/media/download_test_support.h"

namespace fs = std::filesystem;
using namespace download_test;

namespace {

// The path ends in a slash, so file names are appended to it directly.
const std::string kTls = std::string(WYM_TEST_DATA) + "/tls/";

// A folder that was never created counts as holding no file. Directories alone do not count
// either, so the answer is true only once a regular file is found at some depth.
bool AnyFileIn(const std::string& folder) {
  std::error_code error;
  if (!fs::exists(folder, error)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file()) return true;
  return false;
}

// Answers every connection with the file body over TLS, with the given
// certificate, until it goes.
class TlsFileServer {
 public:
  // The listener is bound and its port read back before the worker starts, so Port() is valid as
  // soon as the constructor returns and Serve() finds the context and the socket ready.
  explicit TlsFileServer(const std::string& certificate) {
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context_, (kTls + certificate).c_str(), SSL_FILETYPE_PEM);
    // Each certificate is used with this same key, so the tests differ only in what the
    // certificate says and who signed it.
    SSL_CTX_use_PrivateKey_file(context_, (kTls + "server.key").c_str(), SSL_FILETYPE_PEM);
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then tells which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    worker_ = std::thread([this] { Serve(); });
  }
  // The order matters. The flag is set first, then shutdown wakes a worker blocked in accept, and
  // the join follows. Only then are the socket closed and the context freed, because the worker
  // uses both until it returns.
  ~TlsFileServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    worker_.join();
    close(listener_);
    SSL_CTX_free(context_);
  }
  TlsFileServer(const TlsFileServer&) = delete;
  TlsFileServer& operator=(const TlsFileServer&) = delete;

  uint16_t Port() const { return port_; }
  // Counts replies, not connections: a client that breaks off the handshake leaves it unchanged.
  int Answered() const { return answered_; }
  // Returns a copy made under the lock, since the worker may append while a test reads.
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    while (!stopping_) {
      const int connection = accept(listener_, nullptr, nullptr);
      // Shutting down the listener makes accept fail, and this is how the worker leaves its loop.
      if (connection < 0) return;
      SSL* tls = SSL_new(context_);
      SSL_set_fd(tls, connection);
      // A client that refuses the certificate makes the handshake fail, so its connection is
      // neither recorded nor answered, only released below.
      if (SSL_accept(tls) == 1) {
        char request[4096];
        // A single read of up to 4096 bytes is taken as the request, which is enough for the short
        // ones sent here.
        if (const int count = SSL_read(tls, request, sizeof request); count > 0) {
          std::lock_guard lock(mutex_);
          requests_.emplace_back(request, size_t(count));
          // The stated length must match the body: "secure content" has 14 characters.
          const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: 14\r\n\r\nsecure content";
          SSL_write(tls, reply.data(), int(reply.size()));
          ++answered_;
        }
        SSL_shutdown(tls);
      }
      SSL_free(tls);
      close(connection);
    }
  }

  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread worker_;
};

class SecureDownloadTest : public DownloadTest {
 protected:
  // The server writes on a connection the refusing client may have closed.
  void SetUp() override {
    DownloadTest::SetUp();
    // By default SIGPIPE would end the whole test process; when it is ignored, the write just
    // fails.
    std::signal(SIGPIPE, SIG_IGN);
  }
  void Trust(const std::string& issuers) {
    // The settings start from their defaults on each call, so nothing from an earlier Trust call
    // is carried over.
    os::NetSettings settings;
    settings.trustedIssuers = issuers;
    os::SetNetSettings(settings);
  }
};

TEST_F(SecureDownloadTest, ThreadACertificateOfATrustedIssuerForTheHostIsAccepted) {
  TlsFileServer server("server.pem");
  RouteTo(server.Port());
  Trust(kTls + "trusted_issuer.pem");
  std::string local;
  ASSERT_TRUE(DownLoadIt("https://www.example.org/docs/page.txt", local, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(local), "secure content");
  EXPECT_EQ(local, fs::weakly_canonical(Downloads()).string() + "/example.org/docs/page.txt");
  EXPECT_EQ(server.Answered(), 1);
}

TEST_F(SecureDownloadTest, ThreadAnotherHostsOrAnUnknownIssuersCertificateIsRefusedAndNothingIsWritten) {
  const struct {
    const char* certificate;
    std::string issuers;  // "" for the system's store
    const char* reason;   // part of what standard error says
  } cases[] = {
      {"other_host.pem", kTls + "trusted_issuer.pem", "www.example.org"},
      {"unknown_issuer.pem", kTls + "trusted_issuer.pem", "certificate"},
      {"server.pem", "", "certificate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.certificate);
    TlsFileServer server(c.certificate);
    RouteTo(server.Port());
    Trust(c.issuers);
    ::testing::internal::CaptureStderr();
    std::string local;
    EXPECT_FALSE(DownLoadIt("https://www.example.org/docs/page.txt", local, false, nullptr, nullptr));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Download failed: https://www.example.org/docs/page.txt: "), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    // No reply was sent, so the transfer ended in the handshake and not after a response had
    // arrived.
    EXPECT_EQ(server.Answered(), 0);
    EXPECT_FALSE(AnyFileIn(Downloads()));
    // Each row asks for the same address, so the sites are forgotten before the next one starts.
    ForgetWebSites();
  }
}

// What HTTPCommand sends to a secure address goes through the library too.
TEST_F(SecureDownloadTest, ThreadAFormRequestToASecureServerIsPostedWhenItsCertificateHolds) {
  TlsFileServer server("server.pem");
  RouteTo(server.Port());
  os::HttpFormRequest request;
  request.method = "POST";
  request.url = "https://www.example.org/form";
  request.body = "name=value";
  Trust(kTls + "trusted_issuer.pem");
  EXPECT_EQ(os::FormatHttpFormRequest(request), "secure content");
  ASSERT_EQ(server.Requests().size(), 1u);
  // The request line carries only the path; the scheme and the host are not part of it.
  EXPECT_TRUE(server.Requests()[0].starts_with("POST /form HTTP/1.1\r\n")) << server.Requests()[0];
  Trust("");
  EXPECT_EQ(os::FormatHttpFormRequest(request), std::nullopt);
  // The count still stands at 1 from the first request, so the second, made without the test
  // issuer, got no reply.
  EXPECT_EQ(server.Answered(), 1);
}

}  // namespace
