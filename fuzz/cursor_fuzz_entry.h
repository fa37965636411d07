// One fuzz input through the cursor file reader: whatever it accepts must
// be a picture that a window system can take. Shared by the libFuzzer
// target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/os/cursor.h"
#include "fuzz/fuzz_fail.h"

namespace cursor_fuzz {

inline void Fail(const char* what) { FuzzFail("cursor", what); }

inline int RunCursorFuzzInput(const uint8_t* data, size_t size) {
  const std::optional<os::CursorImage> image = os::ParseCursorFile(data, size);
  if (!image) return 0;
  if (image->frames.empty()) Fail("an accepted file without frames");
  for (const os::CursorFrame& frame : image->frames) {
    if (frame.width <= 0 || frame.height <= 0) Fail("a frame without pixels");
    if (frame.pixels.size() != size_t(frame.width) * size_t(frame.height)) Fail("pixels do not fill the frame");
  }
  for (const os::CursorStep& step : image->steps) {
    if (step.frame < 0 || size_t(step.frame) >= image->frames.size()) Fail("a step names a missing frame");
  }
  return 0;
}

}  // namespace cursor_fuzz
