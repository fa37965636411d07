/*
 * Moves colours and floats between script stream blocks, spans and text, and draws a colour run
 * over stripes. A null block stands for an empty stream throughout, so reading one gives an empty
 * span and building from no elements gives null. The gradient keeps private copies of its two
 * blocks, which SetColors replaces and Clearance releases. At drawing time they are viewed as
 * spans without another copy.
 */
#include "engine/ui/controls/colour/gradient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The span points into the block and is valid only while the block lives. The cast is unchecked,
// so Element must match the element type of the stream in that slot.
template <class Element>
std::span<const Element> BlockSpan(int streamSlot, void* block) {
  if (!block || !KernelType(streamSlot)) return {};
  const StreamView view = ViewStream(KernelType(streamSlot), block);
  return {reinterpret_cast<const Element*>(view.data), view.count};
}

template <class Element>
void* NewBlockOf(int streamSlot, std::span<const Element> elements) {
  ObjType* stream = KernelType(streamSlot);
  if (elements.empty() || !stream) return nullptr;
  void* block = NewStreamBlock(stream->ElementType(), false, uint32_t(elements.size()));
  // The bytes are copied as they are, which suits plain elements such as colours and floats but
  // not elements that own memory.
  if (block) std::memcpy(ViewStream(stream, block).data, elements.data(), elements.size_bytes());
  return block;
}

void* CopyBlock(int streamSlot, void* block) {
  ObjType* stream = KernelType(streamSlot);
  if (!block || !stream) return nullptr;
  const StreamView view = ViewStream(stream, block);
  // Element type and count come from the source block's own view, so the copy has the same length.
  void* copy = NewStreamBlock(view.element, false, view.count);
  if (copy) std::memcpy(ViewStream(stream, copy).data, view.data, view.count * ElementSize(view.element));
  return copy;
}

}  // namespace

std::span<const RGBA> ColourBlockElements(void* block) { return BlockSpan<RGBA>(kKernelColorStream, block); }
std::span<const float> FloatBlockElements(void* block) { return BlockSpan<float>(kKernelFloats, block); }
void* NewColourBlock(std::span<const RGBA> colours) { return NewBlockOf(kKernelColorStream, colours); }
void* NewFloatBlock(std::span<const float> values) { return NewBlockOf(kKernelFloats, values); }

std::string StreamBlockText(int streamSlot, void* block, NamedObject* context) {
  ObjType* stream = KernelType(streamSlot);
  if (!stream) return {};
  DynamicString out;
  Value value = ZeroValue();
  // The block is only lent to the value for the call; ownership stays with the caller.
  value.p = block;
  stream->ValueName(out, &value, context);
  return out.Text() ? out.Text() : "";
}

namespace {

// The cast to unsigned char is needed because isspace is undefined for negative char values.
// "null" is matched in lower case only.
bool BlankOrNull(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text.empty() || text == "null";
}

}  // namespace

// A null block can mean an empty text or a failure, so callers must look at the result to tell
// them apart.
bool ReadColourBlock(const char* text, void*& block) {
  block = nullptr;
  if (!text || BlankOrNull(text)) return true;
  std::string_view rest(text);
  auto skipBlanks = [&rest] {
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  };
  auto take = [&](char c) {
    skipBlanks();
    if (rest.empty() || rest.front() != c) return false;
    rest.remove_prefix(1);
    return true;
  };
  auto channel = [&](int& value) {
    skipBlanks();
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Reading into an int lets 256 be refused instead of wrapping to 0 in a byte.
    if (error != std::errc() || value < 0 || value > 255) return false;
    rest.remove_prefix(size_t(end - rest.data()));
    return true;
  };
  std::vector<RGBA> colours;
  if (!take('(')) return false;
  while (!take(')')) {
    // A comma is required before each colour but the first, and a colour must follow it, so "((1,
    // 2, 3, 4), )" fails. "()" succeeds with a null block.
    if (!colours.empty() && !take(',')) return false;
    int c[4];
    if (!take('(') || !channel(c[0]) || !take(',') || !channel(c[1]) || !take(',') || !channel(c[2]) ||
        !take(',') || !channel(c[3]) || !take(')'))
      return false;
    colours.push_back(RGBA{uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3])});
  }
  skipBlanks();
  // The block is made only after the whole text has passed, so no failure path has one to free.
  if (!rest.empty()) return false;
  block = NewColourBlock(colours);
  return true;
}

bool ReadFloatBlock(const char* text, NamedObject* context, void*& block) {
  block = nullptr;
  if (!text || BlankOrNull(text)) return true;
  ObjType* stream = KernelType(kKernelFloats);
  if (!stream) return false;
  TaggedValue read;
  const int used = ReadValueFromText(stream, text, read, context);
  const bool whole = used > 0 && BlankOrNull(std::string_view(text).substr(size_t(used)));
  // The copy must be taken before Clearance gives up the value that was read.
  if (whole) block = CopyBlock(kKernelFloats, read.value.p);
  read.Clearance();
  return whole;
}

void DrawCheckerStripes(const XY& at, const WH& size, float stripe) {
  // Written as a negation so that NaN is refused too; a stripe of 0 would never advance the loop
  // below.
  if (!(stripe > 0)) return;
  bool white = true;
  // A height of 20 with stripes of 8 gives 8, 8 and a last one cut to 4.
  for (float y = 0; y < size.h; y += stripe, white = !white)
    FillCurrentDeviceRect(at.x, at.y + y, size.w, std::min(stripe, size.h - y),
                          white ? PaintWhite() : PaintLightGrey());
}

Gradient::Gradient(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

void Gradient::Clearance() {
  SetColors(nullptr, nullptr);
  Sizable::Clearance();
}

void Gradient::SetColors(void* colourBlock, void* lengthBlock) {
  // Both copies are made before the old blocks are freed, so the gradient's own blocks may be
  // passed in.
  void* newColours = CopyBlock(kKernelColorStream, colourBlock);
  void* newLengths = CopyBlock(kKernelFloats, lengthBlock);
  MemFree(colors);
  MemFree(spectrum);
  colors = newColours;
  spectrum = newLengths;
}

void Gradient::DrawSelf(XY& position, WH& size) {
  // Stripes are an eighth of the height but at least Pixels(4). They go first, so that they show
  // through the run drawn over them.
  DrawCheckerStripes(position, size, std::max(size.h / 8, Pixels(4)));
  DrawColorSpectrumBox(position, size, ColourBlockElements(colors), FloatBlockElements(spectrum), 1 - transparency);
}
