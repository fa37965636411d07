/*
 * Shows a list of names with a value beside each, and keeps both lists itself. The names are one
 * comma-separated string and the values one typed stream block; both are split or turned into text
 * again at each draw, so no row data is cached. The setters replace those two members without
 * asking for a repaint. Names and values are paired by index alone: the height follows the number
 * of values, while drawing writes each name and as many values as have a name.
 */
#include "engine/ui/controls/inputs/value_display.h"

#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr int kRowPixels = 20;
constexpr int kDefaultSidePixels = 56;

// Callers pass value_list as it is, null included, and count on a view of no block having count 0
// and no element type.
StreamView ValuesOf(void* block) { return ViewStream(KernelType(kKernelStream), block); }

}  // namespace

ValueDisplay::ValueDisplay(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

void ValueDisplay::Clearance() {
  // The two owned blocks go before the base class clears itself, and both pointers end up null, so
  // a second call finds nothing left to free.
  MemFree(name_list);
  name_list = nullptr;
  FreeValues();
  Frame::Clearance();
}

// The stream type takes the address of the pointer and releases the block the way its elements
// need. The plain free is the fallback for when that type is not registered.
void ValueDisplay::FreeValues() {
  if (!value_list) return;
  if (ObjType* stream = KernelType(kKernelStream))
    stream->ClearInstanceValue(&value_list, this, 0);
  else
    MemFree(value_list);
  value_list = nullptr;
}

void ValueDisplay::SetNames(const char* names) {
  if (!names) return;
  // The old string is freed before the new one is copied, so `names` must not point into
  // name_list.
  MemFree(name_list);
  name_list = NewString(names);
}

void ValueDisplay::SetValues(ObjType* type, uint32_t count, const void* data) {
  if (!data || count == 0) {
    FreeValues();
    return;
  }
  const StreamView now = ValuesOf(value_list);
  // Without a type the element type of the present block is taken, so a first call has to name
  // one. A refused type leaves the present values as they were.
  if (!type) type = now.element;
  // Plain numbers, codes and flag sets only: a block of them owns nothing.
  if (!type || !IsNumberKind(type->GetValueType()) || ElementSize(type) == 0) return;
  // A block of the same count and element type is overwritten in place. A change of either, say
  // from three values to four, needs a new block, and if that cannot be made the display is left
  // without values.
  if (!value_list || now.count != count || now.element != type) {
    FreeValues();
    value_list = NewStreamBlock(type, true, count);
    if (!value_list) return;
  }
  std::memcpy(ValuesOf(value_list).data, data, size_t(count) * ElementSize(type));
}

uint32_t ValueDisplay::ValueCount() { return ValuesOf(value_list).count; }

std::string ValueDisplay::ValueText(uint32_t index) {
  const StreamView values = ValuesOf(value_list);
  // An index past the end gives an empty text instead of a read beyond the block.
  if (index >= values.count || !values.element) return {};
  DynamicString out;
  values.element->ValueName(out, values.data + size_t(index) * ElementSize(values.element), this);
  return out.Text() ? out.Text() : "";
}

// Empty pieces are kept, so "R,,B" gives three names with the second one empty, and the later
// names stay on the rows of their values.
std::vector<std::string> ValueDisplay::Names() {
  std::vector<std::string> names;
  if (!name_list) return names;
  const std::string all = name_list;
  size_t start = 0;
  for (;;) {
    const size_t comma = all.find(',', start);
    names.push_back(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

WH ValueDisplay::MySize() {
  WH size = Frame::MySize();
  // Written as a negation so that a negative or NaN width takes the default as well as zero.
  if (!(size.w > 0)) size.w = kGeoPixelZero + kDefaultSidePixels;
  if (!(size.h > 0)) size.h = kGeoPixelZero + kDefaultSidePixels;
  // Values override the stored height: three of them give 60 pixels plus the border above and
  // below.
  if (const uint32_t count = ValueCount()) size.h = 2 * FrameWidth() + Pixels(float(kRowPixels) * float(count));
  return size;
}

// Goes straight to the NamedDrawingObject version and so bypasses what Frame would answer.
WH ValueDisplay::RawSize() { return NamedDrawingObject::RawSize(); }

// Works in two passes. The names come first because the separator column can only be placed once
// the widest of them is measured; the values follow, each in the font found for its name.
void ValueDisplay::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  const std::vector<std::string> names = Names();
  const uint32_t count = ValueCount();
  if (names.empty() || count == 0) return;
  const uint32_t ink = color ? color : PaintBlack();
  const uint32_t grey = PaintDimGrey();
  const float row = Pixels(kRowPixels);
  const XY client{position.x + LeftMargin(), position.y + TopMargin()};
  const WH area = ClientSize();
  std::vector<FontNode*> fonts(names.size(), nullptr);
  float widest = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    FontNode* font = nullptr;
    const char* translated = g_appContext ? g_appContext->NationTranslation(this, names[i].c_str(), font) : nullptr;
    const std::string shown = translated ? translated : names[i];
    // Without a language or default font the plain one measures what is drawn.
    fonts[i] = font ? font : (g_appContext ? g_appContext->GetFont(nullptr, 0) : nullptr);
    const float y = client.y + Pixels(1) + row * float(i);
    DrawStringOnDevice(client.x + Pixels(2), y, shown.c_str(), 0, fonts[i], ink, 0);
    if (fonts[i]) widest = std::max(widest, fonts[i]->StringSize(shown.c_str()).w);
  }
  const float columnX = client.x + Pixels(2) + widest + Pixels(2);
  DrawPixelLineOnDevice(columnX, client.y, columnX, client.y + area.h, grey);
  // The shorter list decides, which also keeps the index into `fonts` within bounds.
  const uint32_t rows = std::min<uint32_t>(count, uint32_t(names.size()));
  const float right = client.x + area.w;
  for (uint32_t i = 0; i < rows; ++i) {
    const std::string text = ValueText(i);
    const float w = fonts[i] ? fonts[i]->StringSize(text.c_str()).w : 0;
    const float y = client.y + Pixels(1) + row * float(i);
    // Subtracting the measured width aligns the values on the right, two pixels from the edge.
    DrawStringOnDevice(right - Pixels(2) - w, y, text.c_str(), 0, fonts[i], ink, 0);
    // Lines go between rows only. The first one lies 19 pixels below the client top, between the
    // text starting at 1 and the next starting at 21.
    if (i + 1 < rows) {
      const float lineY = y + row - Pixels(2);
      DrawPixelLineOnDevice(client.x + Pixels(2) + widest + Pixels(4), lineY, right, lineY, grey);
    }
  }
}
