/*
 * Holds what hypertext elements do apart from drawing: taking their place on a line, hit testing,
 * events, links, stamp texts and the wrapping of text round embedded objects. Placing an element
 * stores its position and sets `placed`; sizes and hit tests read that state, and UnPlace drops it
 * before the next layout. Elements look up their hypertext through their parents when they need
 * it, so the lookup may give null. Objects referred to by pointer report their deletion through
 * RefObjectDeleted, which clears the member.
 */
#include "engine/text/hypertext/ht_elements.h"

#include <cmath>

#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/geo_stream.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/system/date_time_format.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// Marks a layout size that has not been set; HTObject::MySize ignores sizes from this value up.
constexpr float kUnsetLayoutSize = 100000.0f;

// Takes the pointer by reference so that the member does not keep the freed address.
void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

// The children of a node, in order.
template <typename Visit>
void ForEachChild(TreeNode* node, Visit visit) {
  // Siblings form a ring, so the walk ends when Next() comes back to the first child. Next() is
  // read after the visit, so a visitor must not unlink the child it is given.
  TreeNode* first = node ? node->firstChild : nullptr;
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next()) visit(child);
}

}  // namespace

// ---- Elements

int HTElement::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  HyperText* hypertext = FindParentHyperText(this);
  // Releases and drags are taken even without a hypertext, and then answer 1; presses and double
  // clicks without one go to the base class.
  const bool taken = code == kEventButtonRelease || code == kEventDrag ||
                     ((code == kEventButtonPress || code == kEventDoubleClick) && hypertext);
  if (!taken) return NamedDrawingObject::WhenEvent(window, code, event);
  if (code == kEventButtonPress) CallHandler("OnLButtonPress", MakeButtonCallback(event));
  if (code == kEventButtonRelease) CallHandler("OnLButtonRelease", MakeButtonCallback(event));
  // The element's own handler has run by now; the hypertext gets the event next and decides the
  // result.
  if (event) event->forward = 0;
  return hypertext ? hypertext->WhenEvent(window, code, event) : 1;
}

void HTStyledElement::Initialize() {
  EnsureStyle();
  HTElement::Initialize();
}

// Makes the style on first use and returns the same one afterwards. The result is null when there
// is no script context or no "HTTextStyle" class, so callers must test it.
HTTextStyle* HTStyledElement::EnsureStyle() {
  if (style) return style;
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("HTTextStyle") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  style = new HTTextStyle(type->ClassID(), nullptr, this);
  // Registers this element with the style, so that RefObjectDeleted can clear the pointer when the
  // style goes away.
  style->AddRefObject(this);
  style->Initialize();
  return style;
}

// Returns the address of the member it cleared; other objects are left to the base class.
void* HTStyledElement::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == style) {
    style = nullptr;
    return &style;
  }
  return HTElement::RefObjectDeleted(gone);
}

void HTElement::RenderSelf(float atX, float atY, float width, float height) {
  x = atX;
  y = atY;
  lineTop = atY;
  lineHeight = height;
  // Only a tab keeps the width it was given. The hit test uses it when MySize reports nothing.
  placedWidth = Kind() == ElementKind::kTab ? width : 0;
  placed = true;
}

// The point is relative to the element's own corner. An element of size 0 by 0 is tested with its
// placed width and the line's height, and a width of zero is widened to kZeroWidthHitSlack so that
// it can still be hit.
NamedDrawingObject* HTElement::LHitTest(float px, float py, unsigned long& code, unsigned long /*flags*/) {
  code = 0;
  WH size = MySize();
  if (size.w <= 0 && size.h <= 0) size = WH{placedWidth, lineHeight};
  const float right = size.w > 0 ? size.w : kZeroWidthHitSlack;
  if (!placed || px < 0 || py < 0 || px > right || py > size.h) return nullptr;
  code = kHitCodeHit;
  return this;
}

void HTElement::UnPlace() {
  placed = false;
  line = nullptr;
}

void HTString::Clearance() {
  FreeText(text);
  runs.clear();
  runs.shrink_to_fit();
  HTStyledElement::Clearance();
}

void HTString::UnPlace() {
  HTElement::UnPlace();
  runs.clear();
  runBox = XYWH{10000, 10000, 0, 0};
}

int HTString::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code != kEventButtonRelease || !style || !style->link || !*style->link)
    return HTStyledElement::WhenEvent(window, code, event);
  TaggedValue result;
  // The style's handler runs for a release of any button, before the link is followed; only button
  // 1 goes on to follow it.
  style->CallScript("OnLButtonRelease", MakeButtonCallback(event).release(), result);
  result.Clearance();
  if (!event || event->Button() != 1) return HTStyledElement::WhenEvent(window, code, event);
  HyperText* hypertext = FindParentHyperText(this);
  // Read after the handler has run, so a link changed by the handler is the one followed.
  const std::string link = style->link;
  // "#top" scrolls to the anchor "top" in the same hypertext, and other links go to the platform.
  // A lone "#" scrolls nowhere but still counts as handled.
  if (link[0] == '#') {
    if (hypertext && link.size() > 1) ScrollToHTAnchor(hypertext, link.c_str() + 1);
  } else if (g_platformContext) {
    g_platformContext->LoadHyperTarget(link.c_str(), style->target,
                                       hypertext ? static_cast<NamedDrawingObject*>(hypertext) : this);
  }
  return 1;
}

NamedObject* HTString::GetCursor() {
  if (!style || !style->link || !*style->link || !g_platformContext) return HTStyledElement::GetCursor();
  NamedObject* hand = g_platformContext->StockCursor(kStockHandPoint);
  return hand ? hand : HTStyledElement::GetCursor();
}

void PlaceElementOnLine(HTElement& element, const HTTextStyle* style, float atX, float atY, float height,
                        float lineHeight) {
  float top = atY;
  if (style) {
    const bool shorter = height < lineHeight;
    if (style->align & kAlignBottom) {
      if (shorter) top += lineHeight - height;
    } else if (style->align & kAlignVCenter) {
      if (shorter) top += (lineHeight - height) * 0.5f;
    } else if (!(style->align & kAlignTop) && style->position != kUnsetTextPosition) {
      top += ModifiedGeoScalar(style->position, lineHeight);
    }
  }
  element.x = atX;
  element.y = top;
  // Keeps the top of the line itself, which differs from y when the element was moved down.
  element.lineTop = atY;
  element.lineHeight = lineHeight;
  element.placed = true;
}

namespace {

// The enclosing hypertext's size, which blanks are measured against.
WH BlankReference(NamedObject* element) {
  HyperText* hypertext = FindParentHyperText(element);
  return hypertext ? hypertext->MySize() : WH{1, 1};
}

// `length` stored in the kind `old` has: a share of `reference`, whole
// pixels, or plain.
float StoredLike(float old, float length, float reference) {
  // The relative band lies above the pixel band, so it must be tested first. A length of 50 in a
  // reference of 200 is stored as kGeoRelativeZero + 2500; without a positive reference the old
  // value stays.
  if (old >= kGeoRelativeStart) return reference > 0 ? length / reference * 10000.0f + kGeoRelativeZero : old;
  if (old >= kGeoPixelBandStart) return std::round(length / PixelLength(1)) + kGeoPixelZero;
  return length;
}

}  // namespace

WH HTBlank::MySize() {
  const WH reference = BlankReference(this);
  return WH{ModifiedGeoScalar(width, reference.w), ModifiedGeoScalar(height, reference.h)};
}

// Converts the new size back to the kind already stored, so a blank given as a share of the
// hypertext remains a share after resizing. Returns whether a stored value changed; a locked size
// refuses the change.
bool HTBlank::SizeConfigure(float w, float h, unsigned char /*force*/) {
  if (state & kDrawStateSizeLocked) return false;
  const WH reference = BlankReference(this);
  const float newWidth = StoredLike(width, w, reference.w);
  const float newHeight = StoredLike(height, h, reference.h);
  const bool changed = newWidth != width || newHeight != height;
  width = newWidth;
  height = newHeight;
  return changed;
}

void HTAnchor::Clearance() {
  FreeText(name);
  HTElement::Clearance();
}

void HTStamp::Clearance() {
  // The timer was added with this object's pointer, so it has to be removed before the object
  // goes.
  if (timerArmed && g_platformContext) g_platformContext->DeleteTimerEvent(this, kStampTimerCode);
  timerArmed = false;
  FreeText(format);
  HTStyledElement::Clearance();
}

void HTStamp::ArmRedrawTimer() {
  // Every draw calls this, and timerArmed lets only the first call add a timer.
  if (mode != kUpdateOnTime || timerArmed || !g_platformContext) return;
  g_platformContext->AddTimerEvent(1, this, kStampTimerCode, nullptr, RedrawInterval());
  timerArmed = true;
}

// The text is made once and kept, except with kUpdateOnTime, where each call makes it again. The
// reference points to a member, so its contents can change at the next call.
const std::string& HTStamp::Text() {
  if (!made_ || mode == kUpdateOnTime) shown_ = Formatted();
  made_ = true;
  return shown_;
}

std::string HTTime::Formatted() {
  // A stored 0 counts as unset. The current time is written into `value` itself, so outside
  // kUpdateOnTime the first time read is the one that stays.
  if (value == 0 || mode == kUpdateOnTime) {
    int32_t today = 0;
    GetCurrentDateTime(today, value);
  }
  return FormatTimeString(value, format && *format ? format : kDefaultTimeFormat);
}

std::string HTDate::Formatted() {
  const bool unset = value == 0 && (mode == kNoUpdate || mode == kUpdateOnSave);
  if (unset || mode == kUpdateOnTime) {
    int32_t now = 0;
    // The call fills in both date and time; the date goes into `value` and the time is dropped.
    GetCurrentDateTime(value, now);
  }
  return FormatDateString(value, format && *format ? format : kDefaultDateFormat);
}

void HTStamp::RenderOnLine(float atX, float atY, float height, float lineHeight, float width) {
  PlaceElementOnLine(*this, style, atX, atY, height, lineHeight);
  // The width comes from the layout, so MySize and the hit test need not measure the text again.
  placedTextWidth = width;
}

// Tests against the whole line height, so a click above or below a small stamp on a tall line
// still hits it.
NamedDrawingObject* HTStamp::LHitTest(float px, float py, unsigned long& code, unsigned long /*flags*/) {
  code = 0;
  if (!placed || !FindParentHyperText(this) || px < 0 || py < 0 || px > placedTextWidth || py > lineHeight)
    return nullptr;
  code = kHitCodeHit;
  return this;
}

void HTStamp::WhenTimerEvent(unsigned int code, void* data) {
  // The new time is not made here: DrawSelf asks Text() for it when the stamp is next drawn.
  if (code == kStampTimerCode)
    Erase(nullptr, true, nullptr, nullptr);
  else
    HTStyledElement::WhenTimerEvent(code, data);
}

void HTObject::Initialize() {
  // The parent decides the flag: inside a paragraph the object is not absolute, directly inside
  // the hypertext it is. With another kind of parent the flag stays as it was.
  if (dynamic_cast<HTPara*>(NamedObjectOf(parent)))
    attach &= ~kAttachAbsolute;
  else if (dynamic_cast<HyperText*>(NamedObjectOf(parent)))
    attach |= kAttachAbsolute;
  HTElement::Initialize();
}

WH HTObject::ShownSize() {
  NamedDrawingObject* shown = DrawableOf(obj);
  return shown ? shown->Size() : WH{0.2f, 0.2f};
}

WH HTObject::MySize() {
  // The layout's size counts only when both sides have been set; UnPlace puts both back to the
  // unset mark.
  if (placed && layoutWidth < kUnsetLayoutSize && layoutHeight < kUnsetLayoutSize) return WH{layoutWidth, layoutHeight};
  // Not the shown size: the embedded object's transform asks this size.
  NamedDrawingObject* shown = DrawableOf(obj);
  return shown ? shown->SizeBeforeTransform() : WH{0.2f, 0.2f};
}

void HTObject::WhenAttributeChanged(void* field) {
  HTElement::WhenAttributeChanged(field);
  // While it is read its place decides, at its initialisation.
  if (field != &attach || !(flags & kObjInitialized)) return;
  HyperText* hypertext = FindParentHyperText(this);
  if (!hypertext) return;
  auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(parent));
  // Keeps the object where it is while its parent changes. With x 5 in a paragraph at x 20, it
  // gets x 25 in the hypertext; the branch below subtracts in the same way.
  if ((attach & kAttachAbsolute) && paragraph) {
    x += paragraph->x;
    y += paragraph->y;
    Reparent(hypertext);
  } else if (!(attach & kAttachAbsolute) && !paragraph) {
    HTPara* home = nullptr;
    // Picks the first laid-out paragraph whose bottom edge reaches the object's y. `home` is set
    // on each pass, so an object below them all goes to the last paragraph.
    for (HTPara* p = GetFirstPara(hypertext); p; p = GetNextPara(hypertext, p)) {
      home = p;
      if (p->laidOut && p->layoutBox.y + p->layoutBox.h >= y) break;
    }
    if (!home) {
      // There is no paragraph to attach to, so the flag is put back to match the parent the object
      // still has.
      attach |= kAttachAbsolute;
      return;
    }
    x -= home->x;
    y -= home->y;
    Reparent(home);
  }
  // Also reached when the parent already fits the flag, so a change of `attach` still causes a new
  // layout.
  hypertext->UnRender();
}

// A hit returns what the embedded object answers, not this element. The point is first moved into
// the embedded object's own coordinates.
NamedDrawingObject* HTObject::LHitTest(float px, float py, unsigned long& code, unsigned long flags) {
  code = 0;
  NamedDrawingObject* shown = DrawableOf(obj);
  if (!shown) return nullptr;
  const XY at = shown->PositionBeforeTransform();
  return shown->LHitTest(px - at.x, py - at.y, code, flags);
}

void HTObject::UnPlace() {
  HTElement::UnPlace();
  layoutWidth = layoutHeight = kUnsetLayoutSize;
}

namespace {

// The points of an outline, two floats each; null for fewer than two.
const float* OutlinePoints(NamedObject* object, int& count) {
  auto* outline = dynamic_cast<Outline*>(object);
  const GeoStream* points = outline ? outline->GetInterPoints() : nullptr;
  const int step = outline ? outline->Dimension() : 2;
  count = points ? PointCount(points, step) : 0;
  // `count` can be above zero even when null is returned, so callers must test the pointer. The
  // points still belong to the outline.
  if (count < 2 || step != 2) return nullptr;
  return points->Elements();
}

}  // namespace

// A position inside a paragraph is relative to it, so the paragraph's place is added to get
// hypertext coordinates.
XY HTObject::WrapOrigin() {
  XY at{x, y};
  if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(parent))) {
    at.x += paragraph->x;
    at.y += paragraph->y;
  }
  return at;
}

// Resets both wrap points first, so an object without a usable outline is wrapped by its plain box
// in WrapTop and WrapBottom.
void HTObject::ComputeWrapPoints() {
  wrapTop = wrapBottom = WrapPoint{};
  int count = 0;
  const float* points = OutlinePoints(outline, count);
  if (!points) return;
  auto pointX = [&](int i) { return points[2 * i]; };
  auto pointY = [&](int i) { return points[2 * i + 1]; };
  int top = 0, bottom = 0;
  // The comparisons are strict, so of several points at the same height the first one is kept.
  for (int i = 1; i < count; ++i) {
    if (pointY(i) < pointY(top)) top = i;
    if (pointY(i) > pointY(bottom)) bottom = i;
  }
  const WH size = MySize();
  const XY at = WrapOrigin();
  // Outline points are fractions of the object's size. Point (0.5, 0) of an object 200 by 100 at
  // (10, 20) becomes (110, 20).
  auto mapped = [&](int i) { return WrapPoint{pointX(i) * size.w + at.x, pointY(i) * size.h + at.y, i}; };
  wrapTop = mapped(top);
  wrapBottom = mapped(bottom);
  // Which way the outline leaves its top: from the pivot towards the next
  // point, compared with the way it came from the previous one.
  int pivot = top;
  // Bounds the search to one pass round the outline; without it, points all on one vertical line
  // would move the pivot on forever. turnsRight then keeps its earlier value.
  for (int guard = 0; guard < count; ++guard) {
    const int before = pivot == 0 ? count - 1 : pivot - 1;
    const int after = pivot == count - 1 ? 0 : pivot + 1;
    const float px = pointX(pivot), py = pointY(pivot);
    const bool sameBefore = pointX(before) == px, sameAfter = pointX(after) == px;
    if (sameBefore && sameAfter) {
      pivot = after;
      continue;
    }
    if (sameBefore) {
      turnsRight = pointX(after) > px;
      return;
    }
    if (sameAfter) {
      turnsRight = !(pointX(before) > px);
      return;
    }
    // Neighbours straight above or below the pivot were dealt with above, so neither division has
    // a zero divisor.
    const float s1 = (py - pointY(before)) / (px - pointX(before));
    const float s2 = (py - pointY(after)) / (px - pointX(after));
    // Equal slopes give no direction, so the next point becomes the pivot.
    if (s1 == s2) {
      pivot = after;
      continue;
    }
    turnsRight = s1 <= 0 ? (s2 <= 0 && s2 > s1) : (s2 <= 0 || s2 > s1);
    return;
  }
}

// Finds where the outline crosses a height given in the outline's own units: the rightmost
// crossing with `greatest`, else the leftmost. unitX is left untouched when the result is false.
bool HTObject::OutlineCrossing(float unitY, bool greatest, float& unitX) {
  int count = 0;
  const float* points = OutlinePoints(outline, count);
  if (!points) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    // The last point joins back to the first, so the outline is treated as closed.
    const int j = i == count - 1 ? 0 : i + 1;
    const float y1 = points[2 * i + 1], y2 = points[2 * j + 1];
    // Level edges are skipped because the division below would be by zero; their end points still
    // count through the neighbouring edges.
    if (y1 == y2 || unitY < std::min(y1, y2) || unitY > std::max(y1, y2)) continue;
    const float x1 = points[2 * i], x2 = points[2 * j];
    // An edge from (0.2, 0) to (0.6, 1) is crossed at height 0.5 at 0.2 + 0.4 * 0.5 = 0.4.
    const float crossing = x1 + (x2 - x1) * (unitY - y1) / (y2 - y1);
    if (!found || (greatest ? crossing > unitX : crossing < unitX)) unitX = crossing;
    found = true;
  }
  return found;
}

float HTObject::WrapTop() { return wrapTop.index >= 0 ? wrapTop.y : WrapOrigin().y; }

float HTObject::WrapBottom() { return wrapBottom.index >= 0 ? wrapBottom.y : WrapOrigin().y + MySize().h; }

void* HTObject::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** member : {&obj, &outline}) {
    if (gone && *member == gone) {
      *member = nullptr;
      return member;
    }
  }
  return HTElement::RefObjectDeleted(gone);
}

void* HTPara::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == reinterpret_cast<NamedObject*>(style)) {
    style = nullptr;
    return &style;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

// ---- Lookup

HyperText* FindParentHyperText(NamedObject* object) {
  // The search starts at the parent, so a hypertext never finds itself, and with nested ones the
  // innermost wins.
  for (TreeNode* node = object ? object->parent : nullptr; node; node = node->parent)
    if (auto* hypertext = dynamic_cast<HyperText*>(NamedObjectOf(node))) return hypertext;
  return nullptr;
}

// Looks only at anchors directly inside the hypertext's paragraphs. The walk cannot stop early, so
// `!found` is what keeps the first of several anchors with the same name.
HTAnchor* FindHTAnchor(HyperText* hypertext, const char* name) {
  HTAnchor* found = nullptr;
  ForEachChild(hypertext, [&](TreeNode* paragraph) {
    if (!dynamic_cast<HTPara*>(NamedObjectOf(paragraph))) return;
    ForEachChild(paragraph, [&](TreeNode* child) {
      auto* anchor = dynamic_cast<HTAnchor*>(NamedObjectOf(child));
      if (!found && anchor && anchor->name && name && std::string_view(anchor->name) == name) found = anchor;
    });
  });
  return found;
}

void ScrollToHTAnchor(HyperText* hypertext, const char* name) {
  HTAnchor* anchor = FindHTAnchor(hypertext, name);
  // A null hypertext also ends here, since no anchor is found in it; the parent walk below relies
  // on that.
  if (!anchor) return;
  Frame* frame = nullptr;
  for (TreeNode* node = hypertext->parent; node && !frame; node = node->parent)
    frame = dynamic_cast<Frame*>(NamedObjectOf(node));
  if (!frame) return;
  // The anchor's y is relative to its paragraph: 4 in a paragraph at 120 scrolls the nearest
  // enclosing frame to 124.
  float y = anchor->y;
  if (auto* paragraph = dynamic_cast<HTPara*>(NamedObjectOf(anchor->parent))) y += paragraph->y;
  frame->SetStartXY(0, y);
}
