// Picture values as scripts write them: a file name, or a parenthesised
// file name with a transparent colour and its two tolerances.
#pragma once

#include <cstdint>
#include <string>

class ByteReader;
class DataShared;

// The colour key that goes with a picture value; colour 0 sets none.
struct PictureColorKey {
  uint32_t color = 0;
  int32_t low = 0;
  int32_t high = 0;
};

// A picture value's text split into its file name and colour key:
// `("pic.png", 0x00FF00, 3, 5)`, `pic.png, Red` or `"pic.png"`. An element
// that does not read leaves 0.
void SplitPictureText(const char* text, std::string& path, PictureColorKey& key);
// The colour word of a compiled picture value and the tolerance words it
// announces in its top byte (0x80 one, 0x81 two); false when the bytes end
// early.
bool ReadPictureColorKey(ByteReader& reader, PictureColorKey& key);
// Sets the colour key, with its mask made, on the entry's picture, or on
// every frame of its stream. Nothing for colour 0 or an empty entry.
void ApplyPictureColorKey(DataShared* entry, const PictureColorKey& key);
