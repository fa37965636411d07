// The movie's sound output: a ring of buffers of one block each, filled by
// the audio worker and handed to a streaming output. A full buffer is
// queued; before a buffer is filled again the writer waits, in polls of
// 10 ms that also watch its stop flag, for the output to have played one.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/os/media_decoder.h"

// Where the blocks are played: a streaming source of the sound device.
class WaveOutput {
 public:
  virtual ~WaveOutput() = default;
  // Queues a block to play after those queued before it.
  virtual bool Queue(std::span<const uint8_t> block) = 0;
  // How many queued blocks have been played since the last call.
  virtual int TakePlayed() = 0;
};

// Opens an output for the format with room for `bufferCount` blocks; null
// when there is no sound device.
using WaveOutputMaker = std::function<std::unique_ptr<WaveOutput>(const os::PcmFormat& format, int bufferCount)>;
// Outputs are streams of the sound device unless a test says otherwise;
// without a maker there is no output.
void SetWaveOutputMaker(WaveOutputMaker maker);
std::unique_ptr<WaveOutput> OpenWaveOutput(const os::PcmFormat& format, int bufferCount);

class WaveOutPlayer {
 public:
  // A writer that waits longer than `waitLimit` for a played buffer gives
  // up.
  WaveOutPlayer(std::unique_ptr<WaveOutput> output, int bufferCount, size_t bufferBytes,
                std::chrono::milliseconds waitLimit = std::chrono::seconds(5));

  // Takes all of `data`, waiting for played buffers as needed; what does
  // not fill a buffer stays in it for the next call. False when the stop
  // flag was raised or the output stopped playing.
  bool Write(std::span<const uint8_t> data, const std::atomic<bool>& stop);
  // Queues the part-filled buffer, at the end of the sound.
  bool Finish(const std::atomic<bool>& stop);
  // Bytes in the current buffer not yet queued.
  size_t Pending() const { return fill_; }

 private:
  bool WaitForBuffer(const std::atomic<bool>& stop);
  // Copies what fits into the current buffer; true when that filled and
  // queued it.
  bool Fill(std::span<const uint8_t>& data);

  std::unique_ptr<WaveOutput> output_;
  std::vector<std::vector<uint8_t>> buffers_;
  size_t fill_ = 0;
  size_t current_ = 0;
  int free_;  // buffers the output has given back
  bool waitBeforeFilling_ = true;
  std::chrono::milliseconds waitLimit_;
};
