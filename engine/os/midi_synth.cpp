#include "engine/os/midi_synth.h"

#include <fluidsynth.h>

#include <array>
#include <chrono>
#include <vector>

#include "engine/os/shared_library.h"

namespace os {

namespace {

#define WYM_FLUIDSYNTH_FUNCTIONS(X)                                                                      \
  X(delete_fluid_player) X(delete_fluid_settings) X(delete_fluid_synth) X(fluid_player_add_mem)         \
  X(fluid_player_get_status) X(fluid_player_play) X(fluid_player_set_loop) X(fluid_set_log_function)    \
  X(fluid_settings_setint) X(fluid_settings_setnum) X(fluid_settings_setstr) X(fluid_synth_sfload)      \
  X(fluid_synth_system_reset) X(fluid_synth_write_float) X(new_fluid_player) X(new_fluid_settings)      \
  X(new_fluid_synth)

struct FluidSynthFunctions {
  WYM_FLUIDSYNTH_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_FLUIDSYNTH_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// FluidSynth, loaded when music is first played; null without it. A Synth
// is made only once it is loaded.
const FluidSynthFunctions* Fluid() {
  static const LibraryFunctions<FluidSynthFunctions> fluidSynth("MIDI music", {"libfluidsynth.so.3"});
  return fluidSynth.Get();
}

constexpr int kRate = 44100;
constexpr int kBufferFrames = 2048;  // about 46 ms
constexpr int kBuffers = 4;
constexpr auto kIdleWait = std::chrono::milliseconds(10);

// FluidSynth's messages go to standard error unless silenced; failures are
// answered through results instead.
void SilenceFluidSynth() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) Fluid()->fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace

struct MidiSynth::Synth {
  ~Synth() {
    if (player) Fluid()->delete_fluid_player(player);
    if (synth) Fluid()->delete_fluid_synth(synth);
    if (settings) Fluid()->delete_fluid_settings(settings);
  }
  // A new player of the file, from its start, playing it once.
  bool Restart() {
    if (player) Fluid()->delete_fluid_player(player);
    Fluid()->fluid_synth_system_reset(synth);
    player = Fluid()->new_fluid_player(synth);
    if (!player || Fluid()->fluid_player_add_mem(player, file.data(), file.size()) != FLUID_OK) return false;
    Fluid()->fluid_player_set_loop(player, 1);
    return Fluid()->fluid_player_play(player) == FLUID_OK;
  }
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::vector<uint8_t> file;
};

const char* MidiSynth::DefaultSoundFont() { return "/usr/share/sounds/sf2/TimGM6mb.sf2"; }

std::unique_ptr<MidiSynth> MidiSynth::Create(AudioContext& context, std::span<const uint8_t> file,
                                             const std::string& soundFont) {
  // A Standard MIDI File begins with its header chunk.
  if (file.size() < 14 || file[0] != 'M' || file[1] != 'T' || file[2] != 'h' || file[3] != 'd') return nullptr;
  if (!Fluid()) return nullptr;
  SilenceFluidSynth();
  auto synth = std::make_unique<Synth>();
  synth->settings = Fluid()->new_fluid_settings();
  if (!synth->settings) return nullptr;
  Fluid()->fluid_settings_setnum(synth->settings, "synth.sample-rate", kRate);
  // The player's clock is the samples rendered, not the wall clock.
  Fluid()->fluid_settings_setstr(synth->settings, "player.timing-source", "sample");
  Fluid()->fluid_settings_setint(synth->settings, "synth.threadsafe-api", 0);
  // Samples are read as the notes that need them first sound, on the
  // feeder's thread, rather than all at once by a team of helper threads.
  Fluid()->fluid_settings_setint(synth->settings, "synth.dynamic-sample-loading", 1);
  synth->synth = Fluid()->new_fluid_synth(synth->settings);
  if (!synth->synth || Fluid()->fluid_synth_sfload(synth->synth, soundFont.c_str(), 1) == FLUID_FAILED) return nullptr;
  synth->file.assign(file.begin(), file.end());
  std::unique_ptr<AudioStream> stream = AudioStream::Create(context, kBuffers);
  if (!stream) return nullptr;
  stream->SetRelative(true);
  return std::unique_ptr<MidiSynth>(new MidiSynth(std::move(synth), std::move(stream)));
}

MidiSynth::MidiSynth(std::unique_ptr<Synth> synth, std::unique_ptr<AudioStream> stream)
    : synth_(std::move(synth)), stream_(std::move(stream)) {}

MidiSynth::~MidiSynth() { Join(); }

void MidiSynth::Join() {
  stop_ = true;
  if (feeder_.joinable()) feeder_.join();
  stop_ = false;
}

void MidiSynth::Play(bool loop) {
  Join();
  stream_->Stop();
  finished_ = false;
  paused_ = false;
  completions_ = 0;
  loop_ = loop;
  if (!synth_->Restart()) {
    finished_ = true;
    return;
  }
  feeder_ = std::thread([this] { Feed(); });
}

void MidiSynth::Feed() {
  std::vector<float> frames(size_t(kBufferFrames) * 2);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(frames.data()), frames.size() * sizeof(float));
  while (!stop_) {
    if (!paused_) {
      std::lock_guard lock(mutex_);
      bool done = Fluid()->fluid_player_get_status(synth_->player) == FLUID_PLAYER_DONE;
      // A looping file starts again at once; its listener learns of it.
      if (done && loop_ && synth_->Restart()) {
        ++completions_;
        done = false;
      }
      if (!done && stream_->FreeBuffers() > 0) {
        Fluid()->fluid_synth_write_float(synth_->synth, kBufferFrames, frames.data(), 0, 2, frames.data(), 1, 2);
        stream_->Queue({2, 32, kRate}, bytes);
        stream_->Play();
        continue;
      }
      if (done && stream_->Pending() == 0) {
        finished_ = true;
        return;
      }
    }
    std::this_thread::sleep_for(kIdleWait);
  }
}

void MidiSynth::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
  stream_->Pause();
}

void MidiSynth::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
  stream_->Play();
}

void MidiSynth::Stop() {
  Join();
  stream_->Stop();
}

void MidiSynth::SetGain(float gain) {
  std::lock_guard lock(mutex_);
  stream_->SetGain(gain);
}

}  // namespace os
