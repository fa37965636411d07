/*
 * Streams sound blocks through a fixed ring of buffers. Write copies data into the current buffer
 * and queues it when full; Finish queues what is left over. Each buffer is claimed through
 * WaitForBuffer before its first byte is written, so `free_` counts the buffers neither queued nor
 * being filled.
 */
#include "engine/media/movie/wave_out_player.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/media/movie/device_wave_output.h"

namespace {

constexpr std::chrono::milliseconds kPollInterval{10};

WaveOutputMaker& Maker() {
  static WaveOutputMaker maker = OpenDeviceWaveOutput;
  return maker;
}

}  // namespace

void SetWaveOutputMaker(WaveOutputMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<WaveOutput> OpenWaveOutput(const os::PcmFormat& format, int bufferCount) {
  return Maker() ? Maker()(format, bufferCount) : nullptr;
}

// At least one buffer of at least one byte is made, since an empty ring would break the modulo and
// an empty buffer would let Write make no progress.
WaveOutPlayer::WaveOutPlayer(std::unique_ptr<WaveOutput> output, int bufferCount, size_t bufferBytes,
                             std::chrono::milliseconds waitLimit)
    : output_(std::move(output)),
      buffers_(size_t(std::max(bufferCount, 1)), std::vector<uint8_t>(std::max<size_t>(bufferBytes, 1))),
      free_(int(buffers_.size())),
      waitLimit_(waitLimit) {}

bool WaveOutPlayer::Write(std::span<const uint8_t> data, const std::atomic<bool>& stop) {
  while (!data.empty()) {
    if (waitBeforeFilling_) {
      if (!WaitForBuffer(stop)) return false;
      waitBeforeFilling_ = false;
    }
    if (!Fill(data)) break;
    current_ = (current_ + 1) % buffers_.size();
    waitBeforeFilling_ = true;
  }
  return true;
}

bool WaveOutPlayer::Finish(const std::atomic<bool>& stop) {
  // With nothing pending there is nothing to queue, and this counts as success.
  if (fill_ == 0) return true;
  if (waitBeforeFilling_ && !WaitForBuffer(stop)) return false;
  const bool queued = output_->Queue(std::span(buffers_[current_]).first(fill_));
  fill_ = 0;
  current_ = (current_ + 1) % buffers_.size();
  waitBeforeFilling_ = true;
  return queued;
}

bool WaveOutPlayer::WaitForBuffer(const std::atomic<bool>& stop) {
  // The limit runs afresh for each wait, not for a whole Write.
  const auto giveUp = std::chrono::steady_clock::now() + waitLimit_;
  for (;;) {
    // TakePlayed reports only what was played since the last call, so the counts are added up.
    free_ += output_->TakePlayed();
    if (free_ > 0) {
      --free_;
      return true;
    }
    if (stop.load() || std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool WaveOutPlayer::Fill(std::span<const uint8_t>& data) {
  std::vector<uint8_t>& buffer = buffers_[current_];
  const size_t taken = std::min(buffer.size() - fill_, data.size());
  std::memcpy(buffer.data() + fill_, data.data(), taken);
  fill_ += taken;
  data = data.subspan(taken);
  if (fill_ < buffer.size()) return false;
  fill_ = 0;
  output_->Queue(buffer);
  return true;
}
