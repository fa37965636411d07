/*
 * Drives a window filter's pass over the area. Modify fixes the area's size and r, on which the
 * buffer's layout and the walk both depend, then has the buffer filled and walked. For each row
 * the walk sets the target, centre and reference pointers and the row's weights, from which
 * EnterPixel later derives the current pixel. Filters read neighbours from the buffer while
 * writing to the image bits, so the order of the pixels does not affect the result.
 */
#include "engine/platform/image/modifiers/window_modifier.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/pixel_mixing.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

WindowModifier::WindowModifier(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void WindowModifier::LogRefused(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(std::string(Name() ? Name() : "A window filter") + ": " + what);
}

bool WindowModifier::AllowAttrChange(void* attribute, TaggedValue& value) {
  // The attribute is recognised by its member's address, so the integer in the value is looked at
  // for pressure alone.
  if (attribute == &pressure && value.value.i < 1) {
    LogRefused("a pressure of " + std::to_string(value.value.i) + " is refused; it stays " + std::to_string(pressure));
    return false;
  }
  return ImageModifier::AllowAttrChange(attribute, value);
}

void WindowModifier::Modify(ImageInBlocks* coverage) {
  if (!imageBits) return;
  areaWidth = AreaWidth();
  areaHeight = AreaHeight();
  if (radius < 0 || radius > kMaxWindowRadius) {
    LogRefused("a window radius of " + std::to_string(radius) + " is refused (0 to " +
               std::to_string(kMaxWindowRadius) + "); the picture stays as it was");
    return;
  }
  if (!StartModify()) return;
  // Taken after StartModify, so a radius that a filter sets there counts for this pass.
  r = radius;
  if (CreateWindowBuffer()) {
    WalkWindow(0, coverage);
    // Also reached when the walk was stopped early, so a filter can release here what it prepared.
    EndModify();
  }
  buffer.reset();
}

bool WindowModifier::CreateWindowBuffer() {
  // Both sizes come before the allocation because BufferStride reads bufferWidth. An area of 10 x
  // 4 with r = 2 gives a buffer of 14 x 8.
  bufferWidth = areaWidth + 2 * r;
  bufferHeight = areaHeight + 2 * r;
  buffer = NewPixelBlock(size_t(bufferHeight) * BufferStride());
  if (!buffer) return false;
  for (int k = -r; k < areaHeight + r; ++k) FillBufferRow(k);
  return true;
}

// Buffer row k + r: walk row k, which may lie beyond the area or the
// picture; its pixels come from the nearest row and columns inside.
void WindowModifier::FillBufferRow(int k) {
  const bool fromCopy = UseOriginal();
  const int areaRow = AreaRowOfWalk(k);
  const auto source = [&](int c) -> const uint8_t* {
    return fromCopy ? GetModifyPixelInCopy2(areaRow, c) : GetModifyPixel2(areaRow, c);
  };
  uint8_t* out = BufferPixel(k + r, 0);
  const size_t bytes = size_t(bytesPerPixel);
  // One memcpy needs the row's pixels side by side in memory. From a saved copy that is partial or
  // a temporary snapshot, pixels are fetched one at a time instead.
  const bool rowInOnePiece =
      !fromCopy || !savedCopy || (savedCopy->wholePicture && !savedCopy->temporarySnapshot);
  if (!rowInOnePiece) {
    for (int j = 0; j < bufferWidth; ++j) std::memcpy(out + size_t(j) * bytes, source(j - r), bytes);
    return;
  }
  // Picture columns first ... last of the widened row, and where the first
  // lands in the buffer.
  const int first = std::max(0, area.left - r), last = std::min(width - 1, area.right + r);
  // For an area from column 1 to 8 in a picture 10 wide with r = 3, first is 0 and at is 0 - (1 -
  // 3) = 2, so buffer columns 0 and 1 repeat picture column 0.
  const int at = first - (area.left - r);
  std::memcpy(out + size_t(at) * bytes, source(first - area.left), size_t(last - first + 1) * bytes);
  for (int j = 0; j < at; ++j) std::memcpy(out + size_t(j) * bytes, out + size_t(at) * bytes, bytes);
  // In the same example last is 9 and end is 2 + 9 = 11; buffer columns 12 and 13 repeat picture
  // column 9.
  const int end = at + (last - first);
  for (int j = end + 1; j < bufferWidth; ++j) std::memcpy(out + size_t(j) * bytes, out + size_t(end) * bytes, bytes);
}

void WindowModifier::WalkWindow(int argument, ImageInBlocks* coverage) { WalkRows(argument, coverage, true); }

void WindowModifier::WalkRows(int argument, ImageInBlocks* coverage, bool referenceWeights) {
  rowWeights_.assign(size_t(areaWidth), 0);
  for (int k = 0; k < areaHeight; ++k) {
    // Asked once a row: rows already filtered stay changed when the pass stops.
    if (StopAsked()) return;
    walkRow = k;
    const int areaRow = AreaRowOfWalk(k);
    rowTarget_ = GetModifyPixel(areaRow, 0);
    rowCentre_ = BufferPixel(k + r, r);
    rowReference_ = GetReferencePixel(areaRow, 0);
    WeighRow(areaRow, coverage, referenceWeights);
    WindowRow(argument);
  }
}

// The weight picture is taken bottom-up here when the image is.
void WindowModifier::WeighRow(int areaRow, ImageInBlocks* coverage, bool referenceWeights) {
  const RGBA* weightRow = nullptr;
  if (weights) {
    // A row outside the weight picture leaves weightRow null, which gives weight 0 below and so
    // leaves those pixels alone.
    const int wy = bottomUp ? weightHeight - weightOffsetY - areaRow - 1 : weightOffsetY + areaRow;
    if (wy >= 0 && wy < weightHeight) weightRow = weights + size_t(wy) * size_t(weightWidth);
  }
  const uint8_t* maskRow =
      mask ? mask + size_t(height - area.top - areaRow - 1) * size_t(width) + size_t(area.left) : nullptr;
  for (int c = 0; c < areaWidth; ++c) {
    int w = 255;
    if (weights) {
      const int wx = weightOffsetX + c;
      w = weightRow && wx < weightWidth ? weightRow[wx].alpha : 0;
      // The two weights multiply on a scale of 255: 128 and 128 give 16384 / 255 = 64.
      if (maskRow) w = maskRow[c] * w / 255;
    } else if (maskRow) {
      w = maskRow[c];
    }
    // Coverage and then the reference pixel adjust the weight found so far, so each step works on
    // the result of the one before.
    if (coverage) w = CoverageWeight(coverage, area.left + c, area.top + areaRow, w);
    if (referenceWeights && rowReference_)
      w = ReferenceWeight(rowReference_ + size_t(c) * size_t(bytesPerPixel), uint8_t(w), false);
    rowWeights_[size_t(c)] = uint8_t(w);
  }
}
