#include "engine/files/icon.h"

#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Room around the text, and the picture's side.
constexpr int kIconPadPixels = 2;
constexpr int kIconPicturePixels = 16;
// The hit code of an icon's text.
constexpr unsigned long kIconTextHit = 0x10;

}  // namespace

Icon::Icon(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

StringIcon::StringIcon(const char* name, NamedObject* parent) : Icon(ClassIdByName("StringIcon"), name, parent) {}

Icon* IconOf(TreeNode* node) { return dynamic_cast<Icon*>(node); }

void Icon::Clearance() {
  MemFree(text);
  text = nullptr;
  MemFree(font_name);
  font_name = nullptr;
  if (image) image->SubRefObject(this);
  image = nullptr;
  Sizable::Clearance();
}

void Icon::BeforeChildClearance() {
  if (image) image->SubRefObject(this);
  image = nullptr;
  Sizable::BeforeChildClearance();
}

void* Icon::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == image) {
    image = nullptr;
    return &image;
  }
  return Sizable::RefObjectDeleted(gone);
}

void Icon::SetIconText(const char* value) {
  MemFree(text);
  text = value ? NewString(value) : nullptr;
}

bool Icon::SetText(const char* value, unsigned char update) {
  SetIconText(value);
  if (update) UpdateSelf(0);
  return true;
}

bool Icon::GetFontText(FontNode*& font, char* buffer, int size) {
  font = TextFont();
  if (!buffer || size <= 0) return false;
  const char* shown = text ? text : "";
  const size_t n = std::min(std::strlen(shown), size_t(size - 1));
  std::memcpy(buffer, shown, n);
  buffer[n] = 0;
  return true;
}

FontNode* Icon::TextFont() {
  if (!g_appContext) return nullptr;
  return g_appContext->GetFont(this, font_name, 0, 0, font_size, 0, 0, nullptr, 0);
}

void Icon::DefaSizeSettings() {
  const float pad = Pixels(kIconPadPixels);
  FontNode* font = TextFont();
  const WH textSize = font && text ? font->StringSize(text) : WH{0, font ? font->StringSize("X").h : 0};
  const float picture = image ? Pixels(kIconPicturePixels) + pad : 0;
  if (width < 0) width = textSize.w + picture + 2 * pad;
  if (height < 0) height = std::max(textSize.h, picture) + 2 * pad;
}

bool Icon::IsChosen() {
  Frame* list = FrameOf(ParentObject());
  return list && list->IsSelected(this);
}

void Icon::DrawIconAndFocusRect(const XY& position, const WH& size) {
  const float pad = Pixels(kIconPadPixels);
  const bool chosen = IsChosen();
  if (chosen) FillCurrentDeviceRect(position.x, position.y, size.w, size.h, PaintDimGrey());
  float x = position.x + pad;
  if (NamedDrawingObject* picture = DrawableOf(image)) {
    const float side = Pixels(kIconPicturePixels);
    XY at{x, position.y + (size.h - side) / 2};
    WH box{side, side};
    picture->DrawSelf(at, box);
    x += side + pad;
  }
  if (text) DrawStringOnDevice(x, position.y + pad, text, 0, TextFont(), chosen ? PaintWhite() : PaintBlack(), 0);
  if (chosen) DrawDeviceRectFrame(position.x, position.y, size.w, size.h, PaintBlack());
}

void Icon::DrawSelf(XY& position, WH& size) { DrawIconAndFocusRect(position, size); }

float Icon::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                          unsigned char boxOnly) {
  const float distance = Sizable::CheckHitState(x, y, code, child, local, boxOnly);
  if (code) code |= kIconTextHit;
  return distance;
}

int Icon::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code == kEventButtonPress && !(state & kDrawStateDisabled)) {
    if (Frame* list = FrameOf(ParentObject())) {
      const bool control = g_platformContext && (g_platformContext->keyboardState & kKeyStatusCtrl);
      list->ChooseChild(this, 10, control);
      return 1;
    }
  }
  return Sizable::WhenEvent(window, code, event);
}
