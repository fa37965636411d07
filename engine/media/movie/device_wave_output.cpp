/*
 * Plays blocks of 16-bit sound through one streaming source and reports how many have finished.
 * The caller queues blocks and calls TakePlayed now and then to learn how many were used up since
 * it last asked.
 */
#include "engine/media/movie/device_wave_output.h"

#include "engine/os/audio_device.h"

namespace {

class DeviceWaveOutput : public WaveOutput {
 public:
  DeviceWaveOutput(std::unique_ptr<os::AudioContext> context, std::unique_ptr<os::AudioStream> stream,
                   const os::PcmFormat& format)
      : context_(std::move(context)),
        stream_(std::move(stream)),
        format_{format.channels, 16, format.samplesPerSecond} {}
  ~DeviceWaveOutput() override {
    // The stream is stopped and freed first, while the context it was created on still exists.
    stream_->Stop();
    stream_.reset();
  }

  bool Queue(std::span<const uint8_t> block) override {
    if (!stream_->Queue(format_, block)) return false;
    ++queued_;
    // Plays from the first block on, and again after running dry.
    if (stream_->State() != os::AudioState::kPlaying) stream_->Play();
    return true;
  }

  // With four blocks counted and one still pending, this returns 3 and keeps 1 as the new count,
  // so no block is reported twice.
  int TakePlayed() override {
    const int pending = stream_->Pending();
    const int played = queued_ - pending;
    queued_ = pending;
    return played;
  }

 private:
  std::unique_ptr<os::AudioContext> context_;
  std::unique_ptr<os::AudioStream> stream_;
  os::AudioFormat format_;
  int queued_ = 0;
};

}  // namespace

std::unique_ptr<WaveOutput> OpenDeviceWaveOutput(const os::PcmFormat& format, int bufferCount) {
  const os::AudioFormat layout{format.channels, 16, format.samplesPerSecond};
  // A layout that cannot be played is turned down before a device context is created.
  if (!layout.Playable()) return nullptr;
  auto context = os::AudioContext::Create();
  if (!context) return nullptr;
  auto stream = os::AudioStream::Create(*context, bufferCount);
  if (!stream) return nullptr;
  return std::make_unique<DeviceWaveOutput>(std::move(context), std::move(stream), format);
}
