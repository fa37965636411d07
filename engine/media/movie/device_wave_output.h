// The wave output on the sound device: a context of its own (the movie's
// listener) with one streaming source.
#pragma once

#include <memory>

#include "engine/media/movie/wave_out_player.h"

// Null when there is no sound device or no source left.
std::unique_ptr<WaveOutput> OpenDeviceWaveOutput(const os::PcmFormat& format, int bufferCount);
