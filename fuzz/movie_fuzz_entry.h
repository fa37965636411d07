// One fuzz input through the movie's open-and-first-frame path: the bytes
// as a file, opened for play (video, then its sound), the first frame read
// and turned into pixel rows. Nothing may crash, hang or give a frame
// outside its limits. Shared by the libFuzzer target and the test that
// replays its corpus.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/movie/movie_control.h"
#include "engine/media/movie/surface_pixels.h"
#include "fuzz/fuzz_fail.h"

namespace movie_fuzz {

inline void Fail(const char* what) { FuzzFail("movie", what); }

// A sound output that takes every block and plays it at once.
struct SilentOutput : WaveOutput {
  bool Queue(std::span<const uint8_t>) override {
    ++queued;
    return true;
  }
  int TakePlayed() override { return std::exchange(queued, 0); }
  int queued = 0;
};

inline int RunMovieFuzzInput(const uint8_t* data, size_t size) {
  // The bytes as a file without a name on disk.
  const int fd = memfd_create("movie_fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += size_t(wrote);
  }
  SetWaveOutputMaker([](const os::PcmFormat&, int) { return std::make_unique<SilentOutput>(); });
  {
    MovieControlStruct player;
    player.filePath = "/proc/self/fd/" + std::to_string(fd);
    if (player.OpenVideoForPlay(true) == 0) {
      if (player.frameDuration <= 0) Fail("no frame duration");
      if (player.frameWidth <= 0 || player.frameWidth > os::kMaxMediaFrameSide || player.frameHeight <= 0 ||
          player.frameHeight > os::kMaxMediaFrameSide)
        Fail("a frame size outside the limits");
      if (player.UpdateVideoSample() == os::MediaRead::kData) {
        const os::VideoSurface& surface = player.videoSurface;
        if (surface.pixels.size() != size_t(surface.pitch) * size_t(surface.height)) Fail("a short surface");
        if (!CopySurfaceToPixels(&surface, surface.width, surface.height, true, false, 1.0f))
          Fail("a decoded frame gave no pixels");
      }
      if (player.OpenAudioStream() == 0) {
        std::vector<uint8_t> block(4096);
        size_t filled = 0;
        player.audioStream->ReadAudio(block, filled);
        if (filled > block.size()) Fail("more sound than asked for");
      }
    }
  }
  close(fd);
  return 0;
}

}  // namespace movie_fuzz
