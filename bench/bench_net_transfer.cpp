// Receiving 100 MB from a loopback HTTP server: the engine's socket path
// (its own HTTP/1.0 client, 5000-byte blocks) and its libcurl path (the
// body re-cut into the same blocks), each beside a plain libcurl transfer
// into a discarding callback. Times are wall-clock times of the transfer.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/os/curl_http.h"
#include "engine/os/http_client.h"
#include "tests/support/scripted_net_servers.h"

namespace {

// 104857600 bytes; the shift still fits in 32 unsigned bits before the value is widened. The
// server sends this many, and all three benchmarks check their count against it.
constexpr uint64_t kTransferBytes = 100u << 20;

// One server, started at first use and shared by the benchmarks. It ignores the request and gives
// the same answer: a head that announces the length, and the number of body bytes to follow.
net_test::ScriptedHttpServer& Server() {
  static net_test::ScriptedHttpServer server([](const std::string&) {
    return net_test::HttpReply{{"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kTransferBytes) + "\r\n\r\n"},
                               kTransferBytes};
  });
  return server;
}

// Asks the server for its port, so calling this also starts the server if nothing has done so yet.
std::string Url() { return "http://127.0.0.1:" + std::to_string(Server().Port()) + "/big"; }

// Uses one connection per pass, in protocol order: connect, send the request, read the head,
// receive the body.
void BM_EngineSocketReceive(benchmark::State& state) {
  const std::string host = "127.0.0.1:" + std::to_string(Server().Port());
  for (auto _ : state) {
    uint64_t received = 0;
    os::SocketHandle socket = os::ConnectHttpServer(host);
    std::string bytes;
    if (!socket || !os::SendHttpGet(socket.Fd(), "/big")) state.SkipWithError("no connection");
    const std::optional<os::HttpHead> head = os::ReadHttpHead(socket.Fd(), bytes);
    if (!head) state.SkipWithError("no head");
    // Reading the head can also bring in the first bytes of the body. With 5000 bytes read and a
    // head of 60, 4940 already belong to the body; left out, the total would come up short.
    received = bytes.size() - head->bodyStart;
    os::ReceiveHttpBody(socket.Fd(), [&received](std::string_view block) {
      received += block.size();
      return true;
    });
    if (received != kTransferBytes) state.SkipWithError("short transfer");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kTransferBytes));
}

// Builds a new fetch in each pass and counts the block sizes in its callback; a reply with a
// status other than 200 is not accepted.
void BM_EngineCurlReceive(benchmark::State& state) {
  for (auto _ : state) {
    uint64_t received = 0;
    os::CurlFetch fetch;
    fetch.url = Url();
    fetch.accept = [](const os::HttpHead& head) { return head.status == 200; };
    fetch.onBlock = [&received](std::string_view block) {
      received += block.size();
      return true;
    };
    // The byte count is checked besides the result, so a transfer that ended early is not timed as
    // a full one.
    if (os::FetchWithCurl(fetch) != os::CurlFetchResult::kDone || received != kTransferBytes)
      state.SkipWithError("failed transfer");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kTransferBytes));
}

// libcurl's write callback. It must return the number of bytes it was given, since any other value
// makes libcurl abort the transfer; the bytes are just added to the counter set as
// CURLOPT_WRITEDATA.
size_t Discard(char*, size_t size, size_t count, void* user) {
  *static_cast<uint64_t*>(user) += size * count;
  return size * count;
}

// Creates and frees the easy handle within each pass, so no connection is carried over and
// connecting is part of the time.
void BM_PlainCurlReceive(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  for (auto _ : state) {
    uint64_t received = 0;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, Url().c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    // The asterisk turns proxies off for all hosts, so a proxy set in the environment cannot come
    // between the client and the loopback server.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK || received != kTransferBytes) state.SkipWithError("failed transfer");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kTransferBytes));
}

// Real time is used because waiting on the socket does not show in CPU time. The repetitions
// produce the median aggregate that the reporter reads.
BENCHMARK(BM_EngineSocketReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_EngineCurlReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_PlainCurlReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The console report, ended by the ratios of the medians' wall-clock times.
class TransferReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the median of each benchmark and leaves out single repetitions, other aggregates and
  // failed runs. The key is the bare function name, without suffixes for repetitions or real time,
  // so Finalize can look it up directly.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A benchmark that did not run yields 0 here, since operator[] adds a missing key with that
    // value; without a baseline no ratio is printed.
    const double anchor = times_["BM_PlainCurlReceive"];
    if (anchor <= 0) return;
    std::printf("\n");
    if (times_.count("BM_EngineSocketReceive"))
      std::printf("socket receive: engine / libcurl ratio = %.2f\n", times_["BM_EngineSocketReceive"] / anchor);
    if (times_.count("BM_EngineCurlReceive"))
      std::printf("library receive: engine / libcurl ratio = %.2f\n", times_["BM_EngineCurlReceive"] / anchor);
  }

 private:
  // Function name to median time in the benchmark's own unit. All three are registered in
  // milliseconds, so the unit cancels out in the ratios.
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TransferReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
