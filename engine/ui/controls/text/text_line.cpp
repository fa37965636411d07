// The text input's object side: its life cycle, size, drawing, text and
// caret placement.
#include "engine/ui/controls/text/text_line.h"

#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/form_data.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"
#include "engine/ui/controls/text/carret.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line_undo.h"

namespace {

// Object flags of the parts an input makes for itself: not written with it.
constexpr unsigned long kMadePart = kObjInternal | kObjSharedReference;
// Class tags of parents that make an input keep its own coordinates.
constexpr unsigned long kTagOwnCoordinates = kTag3DObject | kTagPositionHolder;
// The border styles that draw a border, and the size of an empty buffer.
constexpr unsigned short kLastBorderStyle = 3;
constexpr int kEmptyBufferSize = 16;

// Gives 0 when there is no script context or the class is not registered in it.
unsigned long TextInputClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("TextInput") : nullptr;
  return type ? type->ClassID() : 0;
}

// The deleter handed to the `line` pointer; the line is released through RingNode::Free instead of
// plain delete.
void FreeLine(EditLine* line) { RingNode::Free(line); }

bool IsPixelSide(float v) { return v >= kGeoPixelBandStart && v < kGeoRelativeStart; }

// A new length stored in the coding of the old value.
float StoreSide(float old, float length, float clientSide, float pitch, float screen) {
  // A relative side stays a share of the parent in ten-thousandths: 50 in a client side of 200 is
  // stored as kGeoRelativeZero + 2500. Without a client side there is nothing to divide by, so the
  // old value stays.
  if (old >= kGeoRelativeStart) return clientSide > 0 ? length / clientSide * 10000 + kGeoRelativeZero : old;
  // The screen-size codes survive only while the new length still equals the screen; otherwise the
  // value falls through to the codings below.
  if ((old == kGeoScreenWidth || old == kGeoScreenHeight) && length == screen) return old;
  if (IsPixelSide(old)) return kGeoPixelZero + length * pitch;
  return length;
}

// explicit_bzero is used because the optimiser may drop a plain memset just before a free. The
// reference parameter lets the caller's pointer become null too.
void ZeroAndFree(char*& block) {
  if (block) explicit_bzero(block, std::strlen(block));
  MemFree(block);
  block = nullptr;
}

}  // namespace

// The line starts out null; Initialize makes it through NewContent, after the attributes have been
// set.
TextLine::TextLine(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), line(nullptr, FreeLine), color(PaintBlack()), bkg_color(PaintWhite()) {
  undo.SetMaxUndos(kTextLineUndoSteps);
}

TextLine::TextLine(const char* name, NamedObject* parent) : TextLine(TextInputClassId(), name, parent) {}

TextLine* TextLineOf(TreeNode* node) { return dynamic_cast<TextLine*>(NamedObjectOf(node)); }

// The text, colour, size, buffer size and position are set before Initialize, because Initialize
// builds the line and places the caret from them. The text is copied, so the caller keeps its own.
TextLine* CreateTextLine(const char* name, NamedDrawingObject* parent, const char* text, float width, unsigned buffSize,
                         float x, float y) {
  auto* input = new TextLine(name, parent);
  if (text) input->text = NewString(text);
  input->color = PaintBlack();
  input->SizeConfigure(width, 0, 1);
  input->buff_size = int(buffSize);
  input->x = x;
  input->y = y;
  input->Initialize();
  return input;
}

// Cuts at the first carriage return or line feed: "ab\r\ncd" gives "ab". A null text gives an
// empty string.
std::string GetLineInText(const char* text) {
  if (!text) return {};
  return std::string(text, std::strcspn(text, "\r\n"));
}

// ---- Life cycle ---------------------------------------------------------------------------

void TextLine::Initialize() {
  NamedDrawingObject::Initialize();
  // White counts as the unset background here: a read-only input turns it light grey, and any
  // other colour stays as it is.
  if ((style & kTextLineReadOnly) && SamePaintColour(bkg_color, PaintWhite())) bkg_color = PaintLightGrey();
  if (text) {
    const int length = int(std::strlen(text));
    // The buffer is never smaller than the initial text: 20 bytes of text raise a size of 8 to 20.
    buff_size = std::max(buff_size, length);
  } else if (buff_size == 0) {
    buff_size = kEmptyBufferSize;
  }
  // The line has to exist first, since UpdateCursorPos below returns without placing the caret
  // when there is none.
  NewContent();
  if (!(style & kTextLineDisplayOnly)) NewCarret();
  if (!mark) {
    mark = new VEditMark(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
    mark->flags |= kObjInternal;
    mark->Initialize();
  }
  if (caret) UpdateCursorPos(0);
  state |= kDrawStateChanged;
}

// Builds the line from the attributes. An existing line is kept, so SetFont can call this merely
// to be sure that there is one.
void TextLine::NewContent() {
  if (line) return;
  line.reset(new EditLine());
  line->SetText(text);
  line->SetFont(font_name, font_size, font_style, font_weight, char_set);
  line->wordColor = color;
  line->expand = style & (kTextLineAutoExpand | kTextLineLimitedExpand);
  if (style & kTextLineLimitedExpand) line->maxWidth = max_width > 0 ? max_width : 0;
  line->owner = this;
  if (line->expand) {
    // The width goes into ownerWord as the raw bits of a float, so it has to be copied bytewise
    // and not converted to an integer.
    const float ownerWidth = SizeBeforeTransform().w - PixelLength(4);
    std::memcpy(&line->ownerWord, &ownerWidth, sizeof ownerWidth);
  }
  line->UpdateLineSize();
}

// Makes the caret hidden and registers this input as a referrer. That reference is given up in
// BeforeChildClearance, and RefObjectDeleted clears the pointer if the caret goes earlier.
void TextLine::NewCarret() {
  if (caret) return;
  auto* made = new VCarret(nullptr, this);
  made->flags |= kMadePart;
  made->draw_style |= kDrawStyleHidden;
  made->state |= kDrawStateHiddenMark;
  made->AddRefObject(this);
  made->Initialize();
  caret = made;
}

// Overwrites each buffer before releasing or clearing it; clear() comes last because the byte
// count is taken from size(). This runs for every input at clearance, not just for password ones.
void TextLine::ZeroText() {
  if (line) line->ZeroText();
  ZeroAndFree(text);
  explicit_bzero(savedContent.data(), savedContent.size());
  savedContent.clear();
  explicit_bzero(clipText.data(), clipText.size());
  clipText.clear();
}

void TextLine::Clearance() {
  ClearUndo();
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
  // ZeroText reaches the line's own string, so it must run before line.reset() below.
  ZeroText();
  MemFree(info);
  info = nullptr;
  MemFree(cookie);
  cookie = nullptr;
  MemFree(font_name);
  font_name = nullptr;
  line.reset();
  NamedDrawingObject::Clearance();
}

void TextLine::BeforeChildClearance() {
  if (caret) caret->SubRefObject(this);
  // The children go next: an input freed while it holds the keyboard loses
  // it afterwards and must not reach them then.
  caret = nullptr;
  mark = nullptr;
  cookieSheet = nullptr;
  cookieList = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

// Only the caret is handled here; any other object is left to the base class.
void* TextLine::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == caret) {
    caret = nullptr;
    return nullptr;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

void TextLine::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == caret) caret = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

// The changed attribute is recognised by the address of its field. Before the line exists nothing
// needs passing on, as NewContent reads the fields itself. A new text drops the undo steps and the
// selection, which referred to the old one.
void TextLine::WhenAttributeChanged(void* member) {
  if (line) {
    if (member == &font_name || member == &font_style || member == &font_weight || member == &font_size ||
        member == &char_set) {
      line->SetFont(font_name, font_size, font_style, font_weight, char_set);
    } else if (member == &buff_size) {
      ResetBuffSize(unsigned(std::max(buff_size, 0)));
    } else if (member == &color) {
      line->wordColor = color;
    } else if (member == &text) {
      ClearUndo();
      line->SetText(text);
      line->UpdateLineSize();
      ResetStatus();
    }
  }
  NamedDrawingObject::WhenAttributeChanged(member);
}

// ---- Size ---------------------------------------------------------------------------------

WH TextLine::MySize() {
  if (!UsableSizeSide(width)) width = (style & (kTextLineAutoExpand | kTextLineLimitedExpand)) ? PixelLength(6) : 1.0f;
  if (!UsableSizeSide(height)) {
    FontNode* font = line ? line->GetStringFont(0) : (g_appContext ? g_appContext->DefaultFont() : nullptr);
    // The default height is a line of the font plus 8 pixels: a 16-pixel font gives 24 pixels.
    const float h = (font ? font->StringSize(" ", 1).h : 0) + PixelLength(8);
    NamedDrawingObject* holder = DrawableOf(parent);
    const float client = holder ? holder->ClientSize().h : 0;
    // A relative height stays relative: 24 pixels in a client height of 480 become
    // kGeoRelativeZero + 500.
    height = height >= kGeoRelativeStart && client > 0 ? h / client * 10000 + kGeoRelativeZero : h;
  }
  return WH{width, height};
}

// Without `store`, sides that are already usable win over w and h. Otherwise both are stored in
// the coding they had, and the result tells whether a stored value changed.
bool TextLine::SizeConfigure(float w, float h, unsigned char store) {
  if (UsableSizeSide(width) && UsableSizeSide(height) && !store) {
    MySize();
    return false;
  }
  const WH old{width, height};
  NamedDrawingObject* holder = DrawableOf(parent);
  const WH client = holder ? holder->ClientSize() : WH{0, 0};
  // Pixel counts are counted in the pixels lengths resolve with.
  const float pitch = 1 / PixelLength(1);
  width = StoreSide(width, w, client.w, pitch, DisplayWidth());
  height = StoreSide(height, h, client.h, pitch, DisplayHeight());
  MySize();
  const bool changed = old.w != width || old.h != height;
  if (changed) InvalidateGeometry();
  return changed;
}

float TextLine::SMargin() { return border_style >= 1 && border_style <= kLastBorderStyle ? PixelLength(3) : 0.0f; }

// ---- Drawing ------------------------------------------------------------------------------

unsigned long TextLine::GetBackgroundColor(unsigned char inherit) {
  if (bkg_color != 0 || !inherit) return bkg_color;
  NamedDrawingObject* holder = DrawableOf(parent);
  if (holder && InClassNamed(holder, "Frame")) return holder->GetBackgroundColor(1);
  NamedDrawingObject* window = GetViewHolder();
  return window && window != this ? window->GetBackgroundColor(0) : 0;
}

unsigned long TextLine::GetForegroundColor(unsigned char inherit) {
  if (color == 0 && inherit) return NamedDrawingObject::GetForegroundColor(inherit);
  return color;
}

void TextLine::DrawSelf(XY& position, WH& size) {
  const bool disabled = state & kDrawStateDisabled;
  // A background of 1 is a marker, not a colour: with an application context it is replaced by a
  // style colour. A result of 0 paints nothing.
  const uint32_t back = bkg_color == 1 && g_appContext ? g_appContext->GetStyleColor(3, this) : bkg_color;
  if (back) FillCurrentDeviceRect(position.x, position.y, size.w, size.h, back);
  const float p = PixelLength(1);
  float indent = 0;
  if (border_style == 1) {
    DrawDeviceRectFrame(position.x, position.y, size.w, size.h, disabled ? PaintGrey(168) : PaintDimGrey());
    DrawDeviceRectFrame(position.x + p, position.y + p, size.w - 2 * p, size.h - 2 * p, PaintWhite());
  } else if (border_style == 2 || border_style == 3) {
    const unsigned flags = (disabled ? unsigned(kPaintDisabled) : 0u) | (border_style == 3 ? 1u : 0u);
    PaintButtonRect(position, size, back, back, flags);
  }
  // The text starts 4 pixels in while the clip below begins at 3, so the first character stands
  // one pixel inside the clip edge.
  if (border_style >= 1 && border_style <= kLastBorderStyle) indent = PixelLength(4);
  DrawDeviceInterface* device = CurrentPaintDevice();
  // This return comes before the clip is pushed, so no push is left without its pop.
  if (!line || !device || line->Text().empty()) return;
  const float margin = SMargin();
  os::Region clip;
  clip.SetRect(drawable_clip::StandardPixelRect(XY{position.x + margin, position.y}, WH{size.w - 2 * margin, size.h}));
  const bool clipped = device->PushClipRegion(clip);
  const WH lineSize = line->UpdateLineSize();
  // scrollX is zero or negative after scrolling and shifts the line left. Vertically it is
  // centred: a 16-pixel line in a 24-pixel input starts 4 pixels down.
  line->DrawLine(XY{position.x + scrollX + indent, position.y + (size.h - lineSize.h) / 2}, style);
  if (clipped) device->PopClipRegion();
}

void TextLine::DrawSelfAfterChild(XY& /*position*/, WH& /*size*/) {
  if (mark && mark->IsMarkExist()) mark->DrawMark();
}

// ---- Text ---------------------------------------------------------------------------------

const std::string& TextLine::Content() const {
  // The result is a reference, so the empty string must outlive the call; hence the static.
  static const std::string kNone;
  return line ? line->Text() : kNone;
}

// Replaces the text block, so pointers obtained earlier from GetText are invalid afterwards. A
// password's old block is overwritten before it is freed.
void TextLine::FollowLine() {
  if (!line) return;
  if (text && KeepsSecrets()) explicit_bzero(text, std::strlen(text));
  MemFree(text);
  text = NewString(line->Text().c_str());
  buff_size = line->Length();
}

void TextLine::ResetText(const char* value, unsigned char update) {
  if (value) SetText(value, update);
}

void TextLine::SaveContent() {
  // The old copy is overwritten first, since the assignment may release its block or leave the
  // tail of a longer text behind. An empty content counts as nothing saved.
  explicit_bzero(savedContent.data(), savedContent.size());
  savedContent = Content();
  hasSavedContent = !savedContent.empty();
}

void TextLine::ResetStatus() {
  ClearMark(0);
  pressed = false;
  moving = false;
}

FontNode* TextLine::SetFont(const char* name, unsigned long fontStyle, int weight, int size, unsigned short set) {
  // The pointers are compared, not the names: passing font_name itself must not free the string
  // that is about to be used.
  if (name != font_name) {
    MemFree(font_name);
    font_name = name ? NewString(name) : nullptr;
  }
  font_style = fontStyle;
  font_weight = weight;
  font_size = size;
  char_set = set;
  // Makes the line if needed, so that the dereferences below hold even before Initialize.
  NewContent();
  line->SetFont(font_name, font_size, font_style, font_weight, char_set);
  return line->GetStringFont(1);
}

// A password or empty input gives null; otherwise the result is a new copy, separate from the
// line's string.
char* TextLine::GetRegiterString() {
  if (KeepsSecrets() || Content().empty()) return nullptr;
  return NewString(Content().c_str());
}

void TextLine::SetRegiterString(const char* value, unsigned char update) {
  SetText(value, 0);
  if (update) UpdateSelf(0);
}

// Both outputs are set before the early return. `length` counts the encoded form, which can be
// longer than the content.
char* TextLine::GetObjectValue(int& length, unsigned char& encoded) {
  length = 0;
  encoded = 0;
  if (Content().empty()) return nullptr;
  const std::string form = PercentEncode(Content());
  length = int(form.size());
  encoded = 1;
  return NewString(form.c_str());
}

const char* TextLine::GetInfoText() { return info ? info : NamedDrawingObject::GetInfoText(); }

NamedObject* TextLine::GetCursor() {
  if (style & kTextLineDisplayOnly) return NamedDrawingObject::GetCursor();
  return StockCursorByName("IBeam");
}

// The base call is made but its result is dropped; the lineState bit alone decides the answer.
unsigned long TextLine::DragStyle() {
  NamedDrawingObject::DragStyle();
  return (lineState & kTextLineNoDragStyle) ? 0ul : static_cast<unsigned long>(kDragStyleDefault);
}

// Greys the line's colour only and leaves `color` untouched, which is where Enable takes it back
// from. A grab held by this input is released before the base class disables it.
void TextLine::Disable(unsigned char update) {
  if (line) line->wordColor = PaintSilver();
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  if (window && window->GrabChild() == this) window->ChildReleaseGrab();
  NamedDrawingObject::Disable(update);
}

void TextLine::Enable(unsigned char update) {
  if (line) line->wordColor = color;
  NamedDrawingObject::Enable(update);
}

// ---- Caret and scrolling ------------------------------------------------------------------

NamedDrawingObject* TextLine::Caret() { return DrawableOf(caret); }

bool IsTextLineEmbedded(NamedDrawingObject* line) {
  NamedDrawingObject* holder = line ? DrawableOf(line->parent) : nullptr;
  return holder && !(holder->ObjTag() & kTagOwnCoordinates) && holder->ObjTag2() != kKindWorldView &&
         !(line->state & kDrawStateInAncestorTexture);
}

bool TextLine::IsEmbedded() { return IsTextLineEmbedded(this); }

// Embedded inputs work in window coordinates and need no change. Otherwise, with the input drawn
// at x 100, a point at 120 becomes 20.
void TextLine::ConvertToLogicalPos(XY& point) {
  if (IsEmbedded()) return;
  const XY at = DrawPosition();
  point.x -= at.x;
  point.y -= at.y;
}

// Where the line stands: in the window's coordinates when embedded, else
// in the input's own.
static XY LinePlace(TextLine& input) {
  const float indent = input.SMargin() > 0 ? PixelLength(4) : 0.0f;
  const WH size = input.SizeBeforeTransform();
  const float lineHeight = input.line ? input.line->UpdateLineSize().h : 0;
  XY place{input.scrollX + indent, (size.h - lineHeight) / 2};
  if (input.IsEmbedded()) {
    const XY at = input.DrawPosition();
    place.x += at.x;
    place.y += at.y;
  }
  return place;
}

int TextLine::HitIndex(float px) {
  if (!line) return 0;
  // Must come before LinePlace and the hit test, so both work on the stars of a password. The real
  // text returns when `shown` goes, after the result has been computed.
  StarredLine shown(line.get(), KeepsSecrets());
  line->position = LinePlace(*this);
  return line->MustHitPos(px, 8, 1, 0, 1);
}

// Keeps the cursor in view and puts the caret there. firstVisible is the index where the visible
// part starts and scrollX is minus the width of the text before it, so the two change together.
void TextLine::UpdateCursorPos(unsigned char redraw) {
  NamedDrawingObject* shownCaret = Caret();
  if (!shownCaret || !line) return;
  StarredLine shown(line.get(), KeepsSecrets());
  const float margin = SMargin();
  const WH size = SizeBeforeTransform();
  const float cx = cursor > 0 ? line->GetStringSize(0, cursor).w : 0.0f;
  if (firstVisible != cursor) {
    // A cursor left of the visible part becomes its first character.
    if (cursor < firstVisible) {
      firstVisible = cursor;
      scrollX = -cx;
    } else {
      const float fx = firstVisible > 0 ? line->GetStringSize(0, firstVisible).w : 0.0f;
      // In pixels, with a width of 100 and margins of 3, the limit is 94. A cursor at 150 with
      // firstVisible 0 exceeds it, so the character at 150 - 100 + 12 = 62 becomes the first, and
      // the cursor lands near 88, leaving some room to its right.
      if (cx - fx > size.w - 2 * margin) {
        const XY saved = line->position;
        // cx is measured from the start of the line, so the hit test needs the line at the origin;
        // its place is restored right after.
        line->position = XY{0, 0};
        firstVisible = line->MustHitPos(cx - size.w + PixelLength(12), 8, 1, 0, 0);
        line->position = saved;
        scrollX = firstVisible > 0 ? -line->GetStringSize(0, firstVisible).w : 0.0f;
      }
    }
  }
  XY at{margin + scrollX + cx, yOffset};
  // The caret this input makes is 3 pixels wide and as tall as the line; one from elsewhere keeps
  // its own size.
  WH caretSize =
      (shownCaret->flags & kObjInternal) ? WH{PixelLength(3), line->UpdateLineSize().h} : shownCaret->MySize();
  // Without this limit the centring below would give a negative offset for a line taller than the
  // input.
  if (caretSize.h > size.h) caretSize.h = size.h;
  at.y += (size.h - caretSize.h) / 2;
  // Centres the caret on the gap between characters and moves it one more pixel left: 2.5 pixels
  // for the 3-pixel caret. At or left of 0 it is not moved.
  if (at.x > 0) at.x -= caretSize.w / 2 + PixelLength(1);
  SetNewPosition(shownCaret, at, caretSize, redraw);
  if (redraw && !(shownCaret->draw_style & kDrawStyleHidden)) shownCaret->UpdateSelf(0);
}

void TextLine::UpdateTextLine(unsigned char redraw) {
  if (!line) return;
  // A line that does not expand keeps the input's size, so only the caret needs placing.
  if (!line->expand) {
    UpdateCursorPos(0);
    if (redraw) Erase(nullptr, true, nullptr, nullptr);
    return;
  }
  XY oldAt;
  WH oldSize;
  // The old bounds are taken before SizeConfigure, as an input that shrinks must also erase the
  // area it no longer covers.
  ChildBoundRect(oldAt, oldSize, nullptr, nullptr);
  FontNode* font = line->GetStringFont(0);
  WH extent{0, 0};
  if (font) {
    const std::string shown = KeepsSecrets() ? std::string(Content().size(), '*') : Content();
    // An empty text still gets the height of a line, measured on a blank, but no width.
    extent = shown.empty() ? WH{0, font->StringSize(" ", 1).h} : font->StringSize(shown.c_str(), int(shown.size()));
  }
  const float sides = 2 * PixelLength(8);
  // With 8 pixels at each side and 5 added to the height, a text of 40 by 16 pixels asks for 56 by
  // 21.
  float w = sides + extent.w;
  float h = extent.h + PixelLength(5);
  if (style & kTextLineLimitedExpand) {
    // These limits apply only when the parent is not a drawable.
    WH area{4.0f, 4.0f};
    XY start{0, 0};
    NamedDrawingObject* holder = DrawableOf(parent);
    if (holder && (holder->ObjTag() & kTagTopLevelWindow)) {
      area = holder->ClientSize4PercentChildren();
    } else if (holder) {
      area = holder->ClientSize();
      start = holder->ChildStartXY();
    }
    const XY at = Position();
    // The width stops at the parent's edge but never falls below the side room: 56 wanted at x 150
    // in an area of 200 gives 50, and at x 190 it gives 16.
    w = std::max(std::min(w, area.w - (at.x - start.x)), sides);
    h = std::min(h, area.h - (at.y - start.y));
  }
  SizeConfigure(w, h, 1);
  // Runs after the resize, because scrolling depends on the new width.
  UpdateCursorPos(1);
  if (redraw) {
    XYWH old{oldAt.x, oldAt.y, oldSize.w, oldSize.h};
    Erase(&old, true, nullptr, nullptr);
    Erase(nullptr, true, nullptr, nullptr);
  }
}

// Gives 4 when the cursor is left of the visible part, 8 when right of it and 0 otherwise;
// `distance` is written only in the first two cases. With scrollX -50 and the cursor at 30 it
// gives 4 and a distance of 20.
int TextLine::IfCursorOutSide(float& distance, unsigned char /*rightwards*/) {
  if (!line) return 0;
  StarredLine shown(line.get(), KeepsSecrets());
  const float cx = (cursor > 0 ? line->GetStringSize(0, cursor).w : 0.0f) + scrollX;
  const float visible = SizeBeforeTransform().w - 2 * SMargin();
  if (cx < 0) {
    distance = -cx;
    return 4;
  }
  if (cx > visible) {
    distance = cx - visible;
    return 8;
  }
  return 0;
}

bool TextLine::OutSideDealer(unsigned char rightwards) {
  float distance = 0;
  const int side = IfCursorOutSide(distance, rightwards);
  if (side == 0) return false;
  // UpdateCursorPos leaves the scrolling alone when the cursor is already firstVisible, so that
  // case has to be reset here.
  if (side == 4 && cursor == firstVisible) scrollX = 0;
  return ResetStartXY(distance, 0);
}

// This version ignores the distance: UpdateTextLine works out the scrolling anew from the cursor.
// The parameters matter only to overriding classes.
bool TextLine::ResetStartXY(float /*distance*/, float /*unused*/) {
  UpdateTextLine(1);
  return true;
}
