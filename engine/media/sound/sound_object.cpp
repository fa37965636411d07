/*
 * Carries one script sound from its source file through loading, playing and mixing to the reports
 * of its end. Play goes three ways by kind_: a wave in the sound's own context, a slot of the
 * shared device, or a media player graph. Waves and device sounds are watched by a repeated timer
 * that ends in EndPoll, while media sounds end through WhenEvent. The setters store their value
 * first or clamp it, and reach the output through HeardThrough, so most values set early take
 * effect when Play applies them. The sound device also writes state_ and slot_, which makes the
 * order of state changes matter.
 */
#include "engine/media/sound/sound_object.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/media/sound/output_volume.h"
#include "engine/media/sound/riff_wave.h"
#include "engine/media/sound/sound_device.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_constants.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"

namespace {

// The factor of the cone methods: Angle values to the whole degrees of the
// cone (180 / 3.14).
constexpr double kConeDegreesPerAngle = 57.324840764331206;
// Limits in Hz for the frequency asked of the output.
constexpr int kLowestFrequency = 100;
constexpr int kHighestFrequency = 100000;
constexpr uint32_t kAutoStartDelay = 50;
constexpr uint32_t kPreloadRetryDelay = 500;

// The script's space is left-handed, OpenAL's right-handed.
os::AudioVector Heard(float x, float y, float z) { return {x, y, -z}; }
os::AudioVector Heard(const XYZ& v) { return Heard(v.x, v.y, v.z); }

bool AllZero(const XYZ& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

float ConeDegrees(double angle) {
  // An unset angle is a full circle, so nothing lies outside the cone. Otherwise angle 1 gives
  // 57.32 and then 57. Narrowing to float before truncating absorbs tiny double errors:
  // 89.99999999999999 becomes 90, not 89.
  return angle == kSoundAngleUnset ? 360.0f : std::trunc(float(angle * kConeDegreesPerAngle));
}

// The sounds with a wave or a media player, for the output volume.
std::vector<SoundObject*>& HeardSounds() {
  // Holds plain pointers, so a sound must leave through UpdateHeardList before it goes away.
  static std::vector<SoundObject*> loaded;
  return loaded;
}

void Raise(NamedObject* receiver, const char* event) {
  TaggedValue result;
  receiver->CallScript(event, nullptr, result);
  result.Clearance();
}

}  // namespace

uint16_t SoundKindOfPath(const char* path) {
  if (!path) return kSoundKindNone;
  // Only the part after the last separator counts, so the dot in "a.b/tune" is no extension.
  // Without a separator, npos + 1 wraps to 0 and the whole name is kept.
  const std::string_view name = std::string_view(path).substr(std::string_view(path).find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kSoundKindNone;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // Comparing three letters also accepts longer forms such as "wave", "midi" and "aiff". "AU" has
  // only two, so it is compared whole.
  const std::string_view start = std::string_view(extension).substr(0, 3);
  if (start == "WAV") return kSoundKindWave;
  if (start == "CDA" || start == "MID" || start == "RMI") return kSoundKindDevice;
  if (start == "AIF" || start == "MP3" || start == "MP2" || start == "SND" || start == "WMA" || extension == "AU")
    return kSoundKindMedia;
  return kSoundKindNone;
}

float SoundVolumeGain(float volume) {
  // The formula would still give 0.00001 at volume 0, so silence is a case of its own. Volume 0.6
  // gives 10^(-0.4 * 5) = 0.01, and values above 1 count as 1.
  if (volume <= 0) return 0;
  return float(std::pow(10.0, (std::min(volume, 1.0f) - 1.0) * 5.0));
}

void ApplyOutputGainToSounds() {
  // Walks the list itself, so ApplyOutputGain must not load or release a sound, which would change
  // the list under the loop.
  for (SoundObject* sound : HeardSounds()) sound->ApplyOutputGain();
}

SoundObject::SoundObject(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

unsigned long SoundObject::ObjTag2() { return kKindSound; }

// ---- Life ---------------------------------------------------------------------------------------

void SoundObject::Initialize() {
  // Read before the base call, so it tells the state on entry; a later call runs only the base
  // part.
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  if (!first) return;
  if (NamedObject* holder = ParentObject()) holder->AddControlNode(this);
  // Either setting turns looping on, and both then agree: loop 1 with style 2 gives style 3.
  if (loop) style |= kSoundLoop;
  loop = (style & kSoundLoop) != 0;
  kind_ = SoundKindOfPath(source);
  // searched_ is set even by a failed search, so a file that was not found is not looked for again
  // here.
  if (source && !searched_) PreLoad();
  // A negative start_time means no automatic start; 0 is replaced by a delay of 50, and 200 is
  // used as it is.
  if ((style & kSoundAutoStart) && start_time >= 0 && g_appContext)
    g_appContext->AddTimerEvent(0, this, kSoundTimerStart, nullptr,
                                start_time == 0 ? kAutoStartDelay : uint32_t(start_time));
}

void SoundObject::Clearance() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  // FreeSlot rather than Stop, so the owner is not told while the sound is being taken down. The
  // test also avoids making a device just to find nothing in it.
  if (slot_ >= 0) TheSoundDevice().FreeSlot(slot_);
  ReleaseWave();
  ReleasePlayer();
  state_ = kSoundStopped;
  MemFree(source);
  // Set to null so that no later call sees the freed text.
  source = nullptr;
  baseFolder_.clear();
  resolvedPath_.clear();
  NamedObject::Clearance();
}

void SoundObject::SetCompileInfo(SYCompiler* compiler) {
  if (!compiler) return;
  const char* from = compiler->Lexer().SourcePath();
  // The folder of the script that declares the sound; SearchSource hands it on as a place to look.
  if (from && *from) baseFolder_ = GetFilePath(from);
}

void* SoundObject::RefObjectDeleted(NamedObject* gone) {
  // The owner is only referenced, so the pointer must be dropped when it goes, or Stopped would
  // call a deleted object. The address of the cleared field is returned.
  if (gone && gone == owner) {
    owner = nullptr;
    return &owner;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void SoundObject::WhenAttributeChanged(void* field) {
  if (field == &source) {
    // Everything made from the old file goes before the new one is looked at: playback, slot,
    // wave, player and found path.
    Stop();
    if (slot_ >= 0) TheSoundDevice().FreeSlot(slot_);
    ReleaseWave();
    ReleasePlayer();
    resolvedPath_.clear();
    searched_ = false;
    kind_ = SoundKindOfPath(source);
    // Before initialisation the loading is left to Initialize, which does it because searched_ is
    // false.
    if (source && (flags & kObjInitialized)) PreLoad();
  } else if (field == &style) {
    loop = (style & kSoundLoop) != 0;
  } else if (field == &loop) {
    // Changes only the loop bit: style 3 with loop set to 0 becomes 2, keeping the automatic
    // start.
    style = loop ? style | kSoundLoop : style & ~kSoundLoop;
  }
  NamedObject::WhenAttributeChanged(field);
}

// isDefault is written only for "loop"; for other fields the false result leaves it untouched.
bool SoundObject::IsDefaultAttrValue(void* field, void* /*value*/, unsigned char& isDefault) {
  // "loop" is "style" seen another way: never written on its own.
  if (field != &loop) return false;
  isDefault = 1;
  return true;
}

// ---- Files --------------------------------------------------------------------------------------

void SoundObject::SetSource(const char* path) {
  // The old text is freed before the new one is copied, so path must not point into source.
  MemFree(source);
  source = path ? NewString(path) : nullptr;
  kind_ = SoundKindOfPath(source);
  resolvedPath_.clear();
  searched_ = false;
}

bool SoundObject::SearchSource() {
  searched_ = true;
  resolvedPath_.clear();
  if (!source || !*source) return false;
  // With an application model its search fills in resolvedPath_; without one the source is opened
  // exactly as written.
  auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  FILE* file = model ? model->SearchFile(source, resolvedPath_, this, "sound", nullptr,
                                         baseFolder_.empty() ? nullptr : baseFolder_.c_str(), nullptr, nullptr)
                     : std::fopen(source, "rb");
  if (file && !model) resolvedPath_ = source;
  // The file is opened only to prove that it can be; the loaders read it again by its path.
  if (file) std::fclose(file);
  // Keeps the rule that a non-empty resolvedPath_ stands for a file that was found.
  if (!file) resolvedPath_.clear();
  return !resolvedPath_.empty();
}

bool SoundObject::PreLoad() {
  if (!SearchSource()) return false;
  // For kinds other than waves, finding the file is enough; their data is read when they play.
  return kind_ != kSoundKindWave || LoadWave();
}

bool SoundObject::CreateSound(const char* path) {
  if (path && *path) SetSource(path);
  // Other kinds fail here, although a given path has already become the source.
  if (kind_ != kSoundKindWave) return false;
  return SearchSource() && LoadWave();
}

bool SoundObject::LoadWave() {
  // The old wave goes first, so any failure below leaves the sound with no wave at all.
  ReleaseWave();
  if (resolvedPath_.empty() && !SearchSource()) return false;
  std::vector<uint8_t> image;
  WaveFormat format;
  std::span<const uint8_t> samples;
  if (!ReadWaveFile(resolvedPath_, image, format, samples)) return false;
  const os::AudioFormat output = OutputFormat(format);
  if (!output.Playable()) return false;
  context_ = os::AudioContext::Create();
  if (context_) output_ = os::AudioSource::Create(*context_);
  if (!output_ || !output_->Load(output, samples)) {
    // Drops a half-made pair, so a context never stays behind without its loaded source.
    ReleaseWave();
    return false;
  }
  frequency_ = output.sampleRate;
  // The output's gain sits on the listener and the sound's own volume on the source. Each can
  // change without knowing the other, because the context belongs to this sound alone.
  context_->SetListenerGain(WaveOutputGain());
  UpdateHeardList();
  return true;
}

void SoundObject::ReleaseWave() {
  // The source must go before the context it was made in.
  output_.reset();
  context_.reset();
  frequency_ = 0;
  UpdateHeardList();
}

void SoundObject::UpdateHeardList() {
  // Erasing first keeps one entry per sound, however often this is called.
  std::erase(HeardSounds(), this);
  if (context_ || player_) HeardSounds().push_back(this);
}

// The pointers last only as long as the wave or graph, so callers fetch them for each use and must
// test them for null.
SoundObject::Hearing SoundObject::HeardThrough() const {
  if (kind_ == kSoundKindMedia) {
    if (!player_ || !player_->HasGraph() || !player_->graph->HasSound()) return {};
    const MediaGraph& graph = *player_->graph;
    return {graph.Listener(), graph.SoundSource(), graph.SoundFormat().channels, graph.SoundFormat().sampleRate};
  }
  if (!Live()) return {};
  return {context_.get(), output_.get(), output_->Channels(), output_->SampleRate()};
}

void SoundObject::ApplyOutputGain() {
  if (os::AudioContext* listener = HeardThrough().listener) listener->SetListenerGain(WaveOutputGain());
}

// ---- Playing ------------------------------------------------------------------------------------

bool SoundObject::Play(const char* path, bool loopIt) {
  // Copying first lets path be the sound's own source, which SetSource frees. Backslashes then
  // become slashes: "snd\a.wav" is looked up as "snd/a.wav".
  std::string given = path ? path : "";
  std::replace(given.begin(), given.end(), '\\', '/');
  const bool newSource = !given.empty();
  if (newSource) {
    // A new file leaves the slot the old one played in.
    if (slot_ >= 0) TheSoundDevice().FreeSlot(slot_);
    SetSource(given.c_str());
  } else if (kind_ == kSoundKindNone && source) {
    // Covers a source written straight into the field, for which no kind has been chosen yet.
    kind_ = SoundKindOfPath(source);
  }
  // The argument overrides what the script set, in both fields at once.
  style = loopIt ? style | kSoundLoop : style & ~kSoundLoop;
  loop = loopIt;
  switch (kind_) {
    case kSoundKindWave:
      // A loaded wave is used again, but after a change of source the live wave is still the old
      // file's and must be replaced.
      if ((!Live() || newSource) && !LoadWave()) return false;
      // Skipped while playing, because it would put the frequency back and lose what SetFrequency
      // has added.
      if (state_ != kSoundPlaying) ApplyPlaySettings();
      output_->Play(loopIt);
      break;
    case kSoundKindDevice:
      if (!TheSoundDevice().Play(this)) return false;
      break;
    case kSoundKindMedia:
      // Returns without the end poll, since the player's notification reports the end.
      return PlayMedia();
    default:
      return false;
  }
  state_ = kSoundPlaying;
  if (g_appContext) g_appContext->AddTimerEvent(0, this, kSoundTimerEndPoll, nullptr, kSoundEndPollDelay);
  return true;
}

void SoundObject::ApplyPlaySettings() {
  const Hearing heard = HeardThrough();
  if (!heard.source) return;
  if (intensity != 1.0f) SetVolume(intensity);
  // A location of all zeros is not sent, as SetPosition would also switch the source away from
  // listener-relative placement.
  if (!AllZero(location)) SetPosition(location.x, location.y, location.z);
  if (!AllZero(listener_location)) SetListenerPosition(listener_location.x, listener_location.y, listener_location.z);
  if (!AllZero(velocity)) SetListenerVelocity(velocity.x, velocity.y, velocity.z);
  ApplyCone();
  if (min_distance != 1.0f || max_distance != 10.0f) heard.source->SetDistances(min_distance, max_distance);
  SetDopplerFactor(dopler_factor);
  // Each play starts at the file's rate plus the pitch; only SetPitch adds
  // to what plays.
  frequency_ = std::clamp(int(float(heard.sampleRate) + pitch), kLowestFrequency, kHighestFrequency);
  ApplyFrequency();
  if (!(direction.x == 0 && direction.y == 0 && direction.z == 1)) SetDirection(direction.x, direction.y, direction.z);
  // Comes last because, for a mono sound, it replaces the position set from location above.
  if (balance != 0) ApplyBalance();
}

bool SoundObject::PlayMedia() {
  if (!SearchSource()) return false;
  if (!player_) {
    player_ = std::make_unique<MovieControlStruct>();
    // Asked for once per player; ReleasePlayer takes the sound out again with RemoveDirectShowObj.
    if (g_appContext) player_->notifyId = g_appContext->GetDirectShowValue(this);
  }
  player_->Stop(kMediaGraphOnly);
  player_->graphDuration = 0;
  player_->streamDuration = 0;
  player_->filePath = resolvedPath_;
  MediaResult result = OpenMedia();
  if (result == 0) result = player_->RunGraph();
  state_ = kSoundPlaying;
  return result == 0;
}

MediaResult SoundObject::OpenMedia() {
  // An open graph keeps the settings it has, and they are applied only to a newly opened one.
  if (player_->HasGraph()) return 0;
  const MediaResult result = player_->OpenGraph();
  UpdateHeardList();
  if (result != 0) return result;
  // Both calls need the open graph; if it has no sound, HeardThrough returns nulls and they do
  // nothing.
  ApplyOutputGain();
  ApplyPlaySettings();
  return 0;
}

void SoundObject::ReleasePlayer() {
  if (!player_) return;
  if (g_appContext) g_appContext->RemoveDirectShowObj(this);
  player_.reset();
  UpdateHeardList();
}

int SoundObject::WhenEvent(void*, uint32_t message, void*) {
  if (message != kMsgSoundNotify || !player_ || !player_->HasGraph()) return 0;
  long taken = 0;
  // Events other than completion are taken and dropped. The graph is tested on every round before
  // it is touched.
  while (player_->HasGraph() && player_->graph->TakeEvent(taken)) {
    if (taken != kGraphComplete) continue;
    if (Looping()) {
      player_->graph->SetPosition(0);
      Raise(this, "OnSoundComplete");
      return 0;
    }
    // The graph is released and the state set before anyone is told, so a handler may play the
    // sound again. Nothing touches the player after the handlers have run.
    player_->ReleaseGraph();
    state_ = kSoundStopped;
    Stopped();
    Raise(this, "OnSoundStop");
    return 0;
  }
  return 0;
}

void SoundObject::Stop() {
  if (player_) player_->Stop(kMediaGraphOnly);
  if (Live()) output_->Stop();
  // For a sound in a slot the device also tells the owner; stopping a sound's own wave or media
  // graph tells nobody.
  if (slot_ >= 0) TheSoundDevice().Stop(this);
  state_ = kSoundStopped;
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
}

void SoundObject::Pause() {
  if (player_) player_->Pause(kMediaGraphOnly);
  if (Live()) output_->Pause();
  if (slot_ >= 0) TheSoundDevice().Pause(this);
  // Must follow the device call, which acts only while state_ is playing. The next EndPoll sees
  // the pause and does not renew itself.
  state_ = kSoundPaused;
}

void SoundObject::Resume() {
  if (state_ == kSoundPlaying) return;
  if (kind_ == kSoundKindMedia && player_) {
    // A paused graph goes on from the position the player kept; otherwise a graph is opened if
    // needed and run.
    if (state_ == kSoundPaused && player_->HasGraph()) {
      player_->graph->SetPosition(player_->graphPosition);
      player_->graph->Run();
    } else if (OpenMedia() == 0) {
      player_->RunGraph();
    }
    state_ = kSoundPlaying;
    return;
  }
  if (Live()) output_->Play(Looping());
  if (slot_ >= 0) TheSoundDevice().Resume(this);
  // Starts a new end poll, because the earlier one lapses if it fires during the pause.
  if (g_appContext) g_appContext->AddTimerEvent(0, this, kSoundTimerEndPoll, nullptr, kSoundEndPollDelay);
  // Set last, since the device's Resume does nothing unless state_ is still paused.
  state_ = kSoundPlaying;
}

void SoundObject::Stopped() {
  if (owner) owner->ActionNotify(this, kActionSoundStopped, nullptr);
}

// ---- Timers -------------------------------------------------------------------------------------

void SoundObject::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kSoundTimerStart) {
    AutoStart();
  } else if (code == kSoundTimerEndPoll) {
    EndPoll();
  } else {
    NamedObject::WhenTimerEvent(code, data);
  }
}

void SoundObject::AutoStart() {
  // While the flag is set the start is only put off, by 500 each time, until a timer finds it
  // cleared.
  if (flags & kObjLoadedDetached) {
    if (g_appContext) g_appContext->AddTimerEvent(0, this, kSoundTimerStart, nullptr, kPreloadRetryDelay);
    return;
  }
  Play(nullptr, Looping());
}

void SoundObject::EndPoll() {
  if (state_ != kSoundPlaying) return;
  // A sound in a slot is judged by the device, any other by its own wave.
  const bool playing = slot_ >= 0 ? TheSoundDevice().SlotPlaying(slot_)
                                  : Live() && output_->State() == os::AudioState::kPlaying;
  if (playing) {
    // Each poll arms the next one, so polling dies out by itself once the sound is no longer
    // playing.
    if (g_appContext) g_appContext->AddTimerEvent(0, this, kSoundTimerEndPoll, nullptr, kSoundEndPollDelay);
    // Looping music tells each new round.
    for (int rounds = slot_ >= 0 ? TheSoundDevice().TakeCompletions(slot_) : 0; rounds > 0; --rounds)
      Raise(this, "OnSoundComplete");
    return;
  }
  state_ = kSoundStopped;
  // FreeSlot rather than the device's Stop, which would tell the owner a first time before the
  // call below. The slot and state are settled before the handlers run, so they may start the
  // sound again.
  if (slot_ >= 0) TheSoundDevice().FreeSlot(slot_);
  Stopped();
  Raise(this, "OnSoundStop");
}

// ---- Placement and mixing -----------------------------------------------------------------------

void SoundObject::SetPosition(float x, float y, float z) {
  location = {x, y, z};
  os::AudioEmitter* source = HeardThrough().source;
  if (!source) return;
  // The location is a point in the script's space, not an offset from the listener; ApplyBalance
  // switches this back.
  source->SetRelative(false);
  source->SetPosition(Heard(location));
}

void SoundObject::SetListenerPosition(float x, float y, float z) {
  listener_location = {x, y, z};
  if (os::AudioContext* listener = HeardThrough().listener) listener->SetListenerPosition(Heard(listener_location));
}

void SoundObject::SetDirection(float x, float y, float z) {
  direction = {x, y, z};
  if (os::AudioEmitter* source = HeardThrough().source) source->SetDirection(Heard(direction));
}

void SoundObject::SetInsideAngle(double degrees) {
  // Stored as an Angle value, which ConeDegrees turns back: 90 is kept as about 1.57 and reaches
  // the cone as 90.
  volume_angle = degrees / kConeDegreesPerAngle;
  ApplyCone();
}

void SoundObject::SetOutsideAngle(double degrees) {
  cut_off = degrees / kConeDegreesPerAngle;
  ApplyCone();
}

void SoundObject::ApplyCone() {
  if (os::AudioEmitter* source = HeardThrough().source)
    source->SetCone(ConeDegrees(volume_angle), ConeDegrees(cut_off), SoundVolumeGain(outside_volume));
}

void SoundObject::SetVolume(float volume) {
  intensity = std::clamp(volume, 0.0f, 1.0f);
  if (os::AudioEmitter* source = HeardThrough().source) source->SetGain(SoundVolumeGain(intensity));
  // Device sounds have their source in the slot, where HeardThrough does not look.
  if (slot_ >= 0) TheSoundDevice().ApplyGains();
}

void SoundObject::SetOutsideVolume(float volume) {
  outside_volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyCone();
}

void SoundObject::SetChannel(float pan) {
  balance = std::clamp(pan, -1.0f, 1.0f);
  ApplyBalance();
}

// A mono sound is set on the unit circle around its listener, from hard
// left through straight ahead to hard right; stereo sounds keep their own
// channels.
void SoundObject::ApplyBalance() {
  const Hearing heard = HeardThrough();
  if (!heard.source || heard.channels != 1) return;
  const double angle = double(balance) * M_PI / 2;
  heard.source->SetRelative(true);
  // Already in OpenAL's axes, where -z is ahead, so Heard is not used. Balance 0 gives (0, 0, -1),
  // 0.5 about (0.71, 0, -0.71) and 1 gives (1, 0, 0); the distance stays 1 throughout.
  heard.source->SetPosition({float(std::sin(angle)), 0, float(-std::cos(angle))});
}

void SoundObject::SetFrequency(float offset) {
  // Keeps only the latest offset, while frequency_ adds them up: from 44100, two calls with 1000
  // reach 46100, but the next fresh play starts at 45100.
  pitch = offset;
  if (!HeardThrough().source) return;
  // Clamped as a double before the conversion, so a huge offset cannot overflow the int.
  frequency_ = int(std::clamp(std::trunc(double(frequency_) + offset), double(kLowestFrequency),
                              double(kHighestFrequency)));
  ApplyFrequency();
}

void SoundObject::ApplyFrequency() {
  const Hearing heard = HeardThrough();
  // The output takes a ratio to the file's own rate: 48510 Hz for a 44100 Hz file is 1.1.
  if (heard.source) heard.source->SetPitch(float(frequency_) / float(heard.sampleRate));
}

void SoundObject::SetMinDistance(float distance) {
  min_distance = distance;
  // The output takes both distances together, so the unchanged one is sent again.
  if (os::AudioEmitter* source = HeardThrough().source) source->SetDistances(min_distance, max_distance);
}

void SoundObject::SetMaxDistance(float distance) {
  max_distance = distance;
  if (os::AudioEmitter* source = HeardThrough().source) source->SetDistances(min_distance, max_distance);
}

void SoundObject::SetDopplerFactor(float factor) {
  os::AudioContext* listener = HeardThrough().listener;
  // A factor the listener refuses is not stored; with no listener it is kept for the next play.
  if (listener && !listener->SetDopplerFactor(factor)) return;
  dopler_factor = factor;
}

void SoundObject::SetListenerVelocity(float x, float y, float z) {
  velocity = {x, y, z};
  os::AudioContext* listener = HeardThrough().listener;
  if (listener && !AllZero(velocity)) listener->SetListenerVelocity(Heard(velocity));
}
