// One fuzz input through the palette file reader: whatever it accepts stays
// within the palette limits and reads back the same after being written.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/controls/colour/palette_file.h"
#include "fuzz/fuzz_fail.h"

namespace palette_fuzz {

inline void Fail(const char* what) { FuzzFail("palette", what); }

inline int RunPaletteFuzzInput(const uint8_t* data, size_t size) {
  PaletteData palette;
  std::string error;
  if (!ReadPaletteText({data, size}, palette, error)) {
    if (error.empty()) Fail("a refusal without a message");
    return 0;
  }
  if (palette.colours.size() > kMaxPaletteColours) Fail("more colours than the limit");
  const std::string text = PaletteText(palette);
  PaletteData again;
  if (!ReadPaletteText({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, again, error))
    Fail("a written palette does not read back");
  if (again.name != palette.name || again.colours.size() != palette.colours.size()) Fail("a palette changed");
  for (size_t i = 0; i < again.colours.size(); ++i)
    if (again.colours[i].name != palette.colours[i].name || !(again.colours[i].rgba == palette.colours[i].rgba))
      Fail("a colour changed");
  return 0;
}

}  // namespace palette_fuzz
