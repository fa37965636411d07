// Sound tests: a context with the media classes whose timers wait in a
// list, the shared output swapped for the loopback device, and clips made
// in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/media/media_module.h"
#include "engine/media/sound/sound_device.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/audio_loopback.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

namespace sound_test {

using audio_test::kRate;
using audio_test::Render;

inline constexpr EngineModule kSoundTestModules[] = {kDrawingModule, kMediaModule};

// A one-note tune of half a second as a Standard MIDI File.
inline std::string MidiTune() {
  const std::string track = std::string("\x00\xC0\x00", 3) + std::string("\x00\x90\x3C\x64", 4) +
                            std::string("\x60\x80\x3C\x00", 4) + std::string("\x00\xFF\x2F\x00", 4);
  std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk";
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(char((track.size() >> shift) & 0xFF));
  return file + track;
}

class SoundScriptTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterModules(kSoundTestModules);
    // Only the loopback device is listened to: no sound server is asked.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }

  SoundScriptTest() {
    EXPECT_TRUE(os::AudioDevice::UseLoopback(kRate));
    context_.systemPath = folder_.Path();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    log_ = Make("log", "Object { text : String = \"\"; }");
  }
  ~SoundScriptTest() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    CloseSoundDevice();
    os::AudioDevice::Close();
  }

  NamedObject* Make(const char* name, const std::string& text) {
    NamedObject* made = CreateObjectFromDynamicSpec(text.c_str(), root_, name, 3);
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  SoundObject* MakeSound(const char* name, const std::string& body) {
    return dynamic_cast<SoundObject*>(Make(name, "Sound { " + body + " }"));
  }
  // A file of the test's folder holding `bytes`: its path.
  std::string Clip(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A wave of a 441 Hz tone of `frames` at `rate`.
  std::string Tone(const std::string& name, int frames, int rate = kRate, int channels = 1) {
    return Clip(name, audio_test::WaveFile(audio_test::ToneSamples(441, frames, channels, rate), channels, rate));
  }
  static bool Run(NamedObject* object, const char* method) { return testing_support::RunScriptMethod(object, method); }
  std::string Log() { return testing_support::TextAttribute(log_); }

  TempFolder folder_;
  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  NamedObject* log_ = nullptr;
};

}  // namespace sound_test
