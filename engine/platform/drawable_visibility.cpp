// Showing, hiding, enabling and the flags set on whole subtrees; the
// default colours; the texts and values a drawable shows; a few geometry
// operations and shortcuts on the current drawing device.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/device_fonts.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/screen_connection.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// The size of the text buffer TextSize measures.
constexpr int kFontTextLimit = 256;
// The show-style bit of frames that hold a selection.
constexpr unsigned long kShowStyleSelection = 0x100000;

// The blinking bit guards the call, so timers of an object that is not blinking are left alone.
void StopBlinkTimer(NamedDrawingObject* object) {
  if (!(object->state & kDrawStateBlinking)) return;
  if (g_platformContext) g_platformContext->DeleteTimerEvents(object);
  object->state &= ~kDrawStateBlinking;
}

// The object counts as lying within itself, and a null object lies within nothing.
bool LiesWithin(NamedDrawingObject* object, NamedDrawingObject* root) {
  for (NamedDrawingObject* d = object; d; d = DrawableOf(d->parent))
    if (d == root) return true;
  return false;
}

// Visits parents before children. It descends only through drawables, so a drawable below another
// kind of node is not reached.
template <typename Visit>
void ForDrawableSubtree(NamedDrawingObject* object, Visit&& visit) {
  visit(object);
  for (TreeNode* node : ChildrenOf(object))
    if (NamedDrawingObject* child = DrawableOf(node)) ForDrawableSubtree(child, visit);
}

DrawDeviceInterface* CurrentDevice() { return CurrentDrawGC().GetDrawDevice(); }

// The word is split and allocated anew, so callers get a colour in the form AllocColor hands out
// and not the raw stored word.
uint32_t ColorOfWord(uint32_t word) {
  uint32_t r, g, b;
  DecomposeColor(word, r, g, b);
  return AllocColor(r, g, b);
}

// Copies at most size - 1 characters and a terminating zero.
void CopyBounded(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace

// ---- Showing and hiding -----------------------------------------------------------------------

void NamedDrawingObject::Hide(unsigned char update) {
  // The timer is stopped before the early return, so even a repeated call ends the blinking. That
  // return needs both bits: an object marked only because an ancestor is hidden still has to
  // receive its own hidden style.
  StopBlinkTimer(this);
  if ((draw_style & kDrawStyleHidden) && (state & kDrawStateHiddenMark)) return;
  // Erasing comes before the style and the marks change, while the object still counts as shown.
  if (update) Erase(nullptr, false, nullptr, nullptr);
  if (flags & kObjInitialized) {
    auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
    // If the grab belongs to this object or something inside it, it is released, as otherwise a
    // hidden object would go on holding the input grab.
    if (window && window->GrabChild() && LiesWithin(window->GrabChild(), this)) window->ChildReleaseGrab();
  }
  draw_style |= kDrawStyleHidden;
  SetHiddenRecursive(this, true, true);
  // A parent that fits its children no longer counts the object.
  InvalidateAllDrawableGeometry();
  if (update) CallHandler("OnHide", nullptr);
}

// Only the object's own style is tested. One that is hidden merely through an ancestor returns at
// once, without a redraw or a handler call.
void NamedDrawingObject::Show(unsigned char update) {
  if (!(draw_style & kDrawStyleHidden)) return;
  draw_style &= ~kDrawStyleHidden;
  SetHiddenRecursive(this, false, true);
  InvalidateAllDrawableGeometry();
  if (!update) return;
  Erase(nullptr, true, nullptr, nullptr);
  CallHandler("OnShow", nullptr);
}

// Two things are kept apart: the hidden style belongs to one object and says it was hidden itself,
// while the mark in state is spread over the subtree. This function writes only the mark and ends
// the blinking on its way.
void SetHiddenRecursive(NamedObject* object, bool hidden, bool force) {
  if (!object) return;
  NamedDrawingObject* drawable = DrawableOf(object);
  if (drawable) {
    StopBlinkTimer(drawable);
    drawable->state = hidden ? drawable->state | kDrawStateHiddenMark : drawable->state & ~kDrawStateHiddenMark;
  }
  // A descendant with its own hidden style gets its mark written, but the walk stops there, so
  // showing an outer object does not clear the marks below it. The caller passes force for the
  // root, whose own style would otherwise end the walk at once.
  if (!force && drawable && (drawable->draw_style & kDrawStyleHidden)) return;
  // A tabbed frame shows only its current page.
  if (drawable && InClassNamed(drawable, "TabbedFrame")) {
    // The pages that are not current keep the marks they have. A frame without a selection ends in
    // the null test at the top.
    SetHiddenRecursive(drawable->CurSelection(), hidden, false);
    return;
  }
  for (TreeNode* node : ChildrenOf(object)) SetHiddenRecursive(NamedObjectOf(node), hidden, false);
}

// Climbs by the style bits and ignores the spread marks. An object without a drawable parent
// counts as hidden, and so does one whose top-level holder has no window yet.
bool NamedDrawingObject::IsHidden() {
  if (draw_style & kDrawStyleHidden) return true;
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) return true;
  if (holder->ObjTag() & kTagTopLevelWindow) {
    WinObject* window = holder->Window();
    return !window || (window->draw_style & kDrawStyleHidden);
  }
  return holder->IsHidden();
}

void NamedDrawingObject::Disable(unsigned char update) {
  // Testing the bit first saves a redraw when nothing changes; Enable does the same the other way
  // round.
  if (state & kDrawStateDisabled) return;
  state |= kDrawStateDisabled;
  if (update) UpdateSelf(0);
}

void NamedDrawingObject::Enable(unsigned char update) {
  if (!(state & kDrawStateDisabled)) return;
  state &= ~kDrawStateDisabled;
  if (update) UpdateSelf(0);
}

void NamedDrawingObject::SetUseTempDCFlag(unsigned char use) {
  ForDrawableSubtree(this, [use](NamedDrawingObject* d) {
    d->state = use ? d->state | kDrawStateTempDevice : d->state & ~kDrawStateTempDevice;
  });
}

void NamedDrawingObject::SetSelfDrawFlag(int selfDraw) {
  // The stored bit is the negation of the argument: it is set for objects that do not draw
  // themselves. The setting reaches only children that are objects of Drawable, and through them
  // the levels below.
  draw_style = selfDraw ? draw_style & ~kDrawStyleNotSelfDraw : draw_style | kDrawStyleNotSelfDraw;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && child->IsObjectOf("Drawable")) child->SetSelfDrawFlag(selfDraw);
  }
}

// The bit is added to the whole subtree and nothing here takes it away. Objects that carry it skip
// the parent's client matrix when their transform is built.
void NamedDrawingObject::SetNonClientStatus() {
  ForDrawableSubtree(this, [](NamedDrawingObject* d) { d->draw_style |= kDrawStyleNonClient; });
}

void NamedDrawingObject::SetToForeground(unsigned char) { BackToFront(0); }

// ---- Colours ----------------------------------------------------------------------------------

unsigned long NamedDrawingObject::GetBackgroundColor(unsigned char inherit) {
  // With inherit set the question climbs as long as there is a drawable parent, so where no class
  // on the way answers differently the default colour comes from the topmost one. White stands in
  // when there is no platform context.
  if (inherit)
    if (NamedDrawingObject* holder = DrawableOf(parent)) return holder->GetBackgroundColor(1);
  return ColorOfWord(g_platformContext ? g_platformContext->defaultColors[0] : 0xFFFFFF);
}

unsigned long NamedDrawingObject::GetForegroundColor(unsigned char) {
  const unsigned long background = GetBackgroundColor(1);
  // A background word of zero takes the window text colour instead of going through the brightness
  // test.
  if (!background) return g_platformContext ? g_platformContext->GetWindowTextColor() : AllocColor(0, 0, 0);
  uint32_t r, g, b;
  DecomposeColor(uint32_t(background), r, g, b);
  // The weights add up to 1, so brightness stays on the 0 to 255 scale of the components. A grey
  // of 200 gives 200 and black text; pure red gives 76.5 and white text.
  const double brightness = 0.3 * r + 0.5 * g + 0.2 * b;
  return brightness >= 150 ? AllocColor(0, 0, 0) : AllocColor(255, 255, 255);
}

unsigned long NamedDrawingObject::GetTransparentColor() {
  const unsigned long background = GetBackgroundColor(1);
  uint32_t r, g, b;
  DecomposeColor(uint32_t(background), r, g, b);
  const RGBA own = GetRGBA();
  // The background is returned unless the object's own colour equals it; in that case the inverted
  // components are allocated.
  if (own.red == r && own.green == g && own.blue == b) return AllocColor(~r, ~g, ~b);
  return background;
}

RGBA NamedDrawingObject::GetRGBA() { return g_platformContext ? g_platformContext->defaultRGBA : RGBA{0, 0, 0, 255}; }

RGBA NamedDrawingObject::GetRGBAIntensity() { return RGBA{0, 0, 0, 255}; }

// Nothing is stored at this level: the values are only passed down, and GetRGBAIntensity above
// keeps answering with its constant.
void NamedDrawingObject::SetRGBAIntensity(float* rgba) {
  for (TreeNode* node : ChildrenOf(this))
    if (NamedDrawingObject* child = DrawableOf(node)) child->SetRGBAIntensity(rgba);
}

// ---- Texts and values -------------------------------------------------------------------------

WH NamedDrawingObject::NameSize() {
  DeviceFonts* fonts = GetDeviceFonts();
  FontNode* font = fonts ? fonts->StyleFont() : nullptr;
  return font && !IsAnonymous() ? font->StringSize(Name()) : zeroSize;
}

// A named object gives its translated name, an anonymous one its class name in square brackets.
// Where a translation is missing, the untranslated text is used.
bool NamedDrawingObject::GetFontText(FontNode*& font, char* buffer, int size) {
  ScriptContext* context = g_scriptContext;
  if (!IsAnonymous()) {
    const char* translated = context ? context->NationTranslation(this, Name(), font) : Name();
    CopyBounded(translated ? translated : Name(), buffer, size);
    return true;
  }
  ObjType* type = MyClass();
  const char* className = type ? type->Name() : "";
  const char* translated = context ? context->NationTranslation(this, className, font) : className;
  // One place less is offered so that the closing bracket fits. With a size of 8 and the class
  // Composite, six characters "[Compo" are copied, and the bracket and the terminating zero fill
  // the rest.
  CopyBounded("[" + std::string(translated ? translated : className), buffer, size - 1);
  if (buffer && size > 1) std::strcat(buffer, "]");
  return true;
}

WH NamedDrawingObject::TextSize(FontNode*& font) {
  char text[kFontTextLimit];
  GetFontText(font, text, kFontTextLimit);
  // The font is tested only after GetFontText has had it by reference. Text beyond 255 characters
  // is cut before measuring and does not count in the width.
  if (!font) return zeroSize;
  WH size = font->StringSize(text);
  size.w += g_platformContext ? g_platformContext->displayMetrics.unit : 0;
  return size;
}

bool NamedDrawingObject::SetText(const char* text, unsigned char redraw) {
  bool taken = false;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    // The call stands to the left of the || on purpose: the other way round, the first child that
    // takes the text would keep the later ones from receiving it.
    if (child && child->IsObjectOf("Drawable")) taken = child->SetText(text, redraw) || taken;
  }
  if (taken) {
    state |= kDrawStateChanged;
    InvalidateAllDrawableGeometry();
  }
  return taken;
}

// An anonymous object, or one with the parent-index bit, answers with the nearest usable name
// above it, or null when the chain of drawable parents ends first.
const char* NamedDrawingObject::IndexName() {
  if (!IsAnonymous() && !(state & kDrawStateParentIndexName)) return Name();
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? holder->IndexName() : nullptr;
}

const char* NamedDrawingObject::GetInfoText() {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (holder && (holder->draw_style & kDrawStylePopHint)) return holder->GetInfoText();
  if (IsAnonymous() || !g_platformContext) return nullptr;
  // The returned pointer refers to a string held by the platform context, so the next call that
  // builds an info text overwrites it. Callers have to copy what they want to keep.
  g_platformContext->infoText = std::string("@") + Name();
  return g_platformContext->infoText.c_str();
}

void NamedDrawingObject::SetDisplayValue(TaggedValue& value, unsigned char redraw) {
  if (!value.tag) return;
  DynamicString text;
  value.ValueName(text, this);
  // The text is set without redrawing, so that a redraw, if asked for, happens once at the end.
  SetText(text.Text(), 0);
  if (redraw) UpdateSelf(0);
}

void NamedDrawingObject::GetDisplayValue(ObjType* type, TaggedValue& value) {
  value.Clearance();
  if (!type) return;
  // The value starts as the type's zero, and that is what the caller gets for a missing or empty
  // text. Without a type it is left cleared.
  value = TaggedValue(type, ZeroValue());
  const char* text = GetText();
  if (text && *text) type->ValueFromName(text, value, this);
}

// ---- Geometry operations ----------------------------------------------------------------------

void NamedDrawingObject::SetGeometric(float w, float h) {
  // Only 0, 0 means that the size stays and the children are laid out again. With one side
  // non-zero both are passed on, the zero included.
  if (w != 0 || h != 0)
    SizeConfigure(w, h, 1);
  else
    ConfigureChildren(nullptr);
}

// This centre is a point in the coordinates of the position, before any transform, whereas
// GetCenterPosition is used in this program as a fraction of the size.
void NamedDrawingObject::GetCenter(XYZ& centre) {
  const XY position = PositionBeforeTransform();
  const WH size = SizeBeforeTransform();
  centre = XYZ{position.x + size.w / 2, position.y + size.h / 2, 0};
}

NamedDrawingObject* NamedDrawingObject::GetSelectionHolder() {
  for (NamedDrawingObject* a = DrawableOf(parent); a; a = DrawableOf(a->parent))
    if (InClassNamed(a, "Frame")) return (a->GetShowStyle() & kShowStyleSelection) ? a : nullptr;
  return nullptr;
}

void GetObjectDisplayBox(NamedDrawingObject* object, XY& position, WH& size, unsigned char) {
  if (!object) return;
  if (object->ObjTag() & kTagVectorObject) {
    // The relative box is a fraction of the outline bound. A bound of 200 by 100 with the box
    // 0.25, 0.5, 0.5, 0.5 gives position 50, 50 and size 100 by 50.
    const WH bound = object->OutlineBoundSize(nullptr);
    const XYWH box = object->RelativeBoundRect();
    size = WH{bound.w * box.w, bound.h * box.h};
    position = XY{bound.w * box.x, bound.h * box.y};
    return;
  }
  position = object->PositionBeforeTransform();
  size = object->SizeBeforeTransform();
  if (!object->SupportTransform()) return;
  const XY scale = object->GetScale();
  const XY shear = object->GetShear();
  const double angle = object->GetAngle();
  // An identity transform returns with the plain box, which saves building the matrix.
  if (scale == unitPoint && angle == 0 && shear == zeroPoint) return;
  XYZ anchor;
  object->GetCenterPosition(anchor);
  Matrix3 m;
  transform_2d(position, XY{anchor.x * size.w, anchor.y * size.h}, float(angle), scale, shear, m);
  XY corner;
  TransformBox(m, position, corner, size);
}

// ---- Device shortcuts -------------------------------------------------------------------------

void MultiplyDeviceTransform(const Matrix3& matrix) {
  // Like the other shortcuts below, this does nothing when no drawing device is current.
  if (DrawDeviceInterface* device = CurrentDevice()) device->MultiTransformMatrix(&matrix);
}

void DrawXorRectFrame(float x, float y, float w, float h, uint32_t colour, int penWidth) {
  // The screen is tried first, and the device draws only if that reports false. Drawing on both
  // would cancel out, since a second XOR of the same frame restores the pixels.
  if (XorRectFrameOnScreen(x, y, w, h, colour, penWidth)) return;
  if (DrawDeviceInterface* device = CurrentDevice()) device->XorDrawRectFrame(x, y, w, h, colour, penWidth);
}

void DrawXorLine(float x1, float y1, float x2, float y2, float penWidth, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentDevice()) device->XorDrawLine(x1, y1, x2, y2, penWidth, colour);
}

void FillDeviceRect(float x, float y, float w, float h) {
  if (DrawDeviceInterface* device = CurrentDevice()) device->FillRect(x, y, w, h);
}
