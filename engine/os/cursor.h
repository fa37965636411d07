// Pointer cursors: the stock shapes of the window system, cursors made from
// pictures, and the Windows cursor files ".cur" and ".ani" read by our own
// bounds-checked reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os {

enum class StockCursor : uint8_t {
  kArrow,
  kCross,
  kIBeam,
  kNo,
  kWait,
  kSizeNWSE,
  kSizeNESW,
  kSizeNS,
  kSizeWE,
  kSizeAll,
  kHand,
  kColResize,  // a divider that moves sideways
  kRowResize,  // a divider that moves up and down
  kGrab,       // an open hand, ready to drag
  kGrabbing,   // a closed hand, dragging
  kHidden,     // no visible cursor
};

// One picture of a cursor: straight (not premultiplied) B, G, R, A bytes as
// Color32::Packed gives them, top row first.
struct CursorFrame {
  int width = 0;
  int height = 0;
  int hot_x = 0;
  int hot_y = 0;
  std::vector<uint32_t> pixels;
};

// One step of an animated cursor: which frame, for how long.
struct CursorStep {
  int frame = 0;
  uint32_t delay_ms = 0;
};

// A still cursor has one frame and no steps.
struct CursorImage {
  std::vector<CursorFrame> frames;
  std::vector<CursorStep> steps;
};

// Reads a Windows cursor or icon file (".cur", ".ico") or an animated cursor
// (".ani"); nothing when the bytes are not a well-formed file of those kinds.
std::optional<CursorImage> ParseCursorFile(const uint8_t* data, size_t size);
std::optional<CursorImage> LoadCursorFile(const std::string& path);

// A cursor made by a Display for its windows (Display::CreateCursor). The
// display must outlive it; a window that shows it copies what it needs.
class Cursor {
 public:
  virtual ~Cursor() = default;
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

 protected:
  Cursor() = default;
};

}  // namespace os
