#include "engine/ui/controls/colour/gradient.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

template <class Element>
std::span<const Element> BlockSpan(int streamSlot, void* block) {
  if (!block || !KernelType(streamSlot)) return {};
  const StreamView view = ViewStream(KernelType(streamSlot), block);
  return {reinterpret_cast<const Element*>(view.data), view.count};
}

void* CopyBlock(int streamSlot, void* block) {
  ObjType* stream = KernelType(streamSlot);
  if (!block || !stream) return nullptr;
  const StreamView view = ViewStream(stream, block);
  void* copy = NewStreamBlock(view.element, false, view.count);
  if (copy) std::memcpy(ViewStream(stream, copy).data, view.data, view.count * ElementSize(view.element));
  return copy;
}

}  // namespace

std::span<const RGBA> ColourBlockElements(void* block) { return BlockSpan<RGBA>(kKernelColorStream, block); }
std::span<const float> FloatBlockElements(void* block) { return BlockSpan<float>(kKernelFloats, block); }

void DrawCheckerStripes(const XY& at, const WH& size, float stripe) {
  if (!(stripe > 0)) return;
  bool white = true;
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
  void* newColours = CopyBlock(kKernelColorStream, colourBlock);
  void* newLengths = CopyBlock(kKernelFloats, lengthBlock);
  MemFree(colors);
  MemFree(spectrum);
  colors = newColours;
  spectrum = newLengths;
}

void Gradient::DrawSelf(XY& position, WH& size) {
  DrawCheckerStripes(position, size, std::max(size.h / 8, Pixels(4)));
  DrawColorSpectrumBox(position, size, ColourBlockElements(colors), FloatBlockElements(spectrum), 1 - transparency);
}
