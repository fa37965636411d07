// A hypertext as a drawable: its size from its parent, the layout triggers,
// the drawing of its runs and the text position under a point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/draw/font_node.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// A top-level window gives the size it keeps for percent-sized children, any other holder its
// plain client size. Every layout trigger here measures through this function, so the sizes they
// compare are of the same kind.
WH ClientOf(NamedDrawingObject& holder) {
  return (holder.ObjTag() & kTagTopLevelWindow) ? holder.ClientSize4PercentChildren() : holder.ClientSize();
}

XY ClientOrigin(NamedDrawingObject& holder) {
  const XY at = holder.ActualDrawPosition();
  const XY start = holder.ClientStartXY();
  return XY{at.x + start.x, at.y + start.y};
}

// The byte offset into [text, text + count) nearest to `dx` from its start:
// the character under it, or (unless `under` is asked) the next one in its
// right half.
int OffsetInRun(FontNode* font, const char* text, int count, float dx, bool under) {
  // With three one-byte characters 10 wide and `dx` 17, the second holds the point; 7 is past its
  // middle, so the answer is 2, or 1 with `under`. At 12 both answers are 1.
  float before = 0;
  for (int pos = 0; pos < count;) {
    int next = pos;
    font->NextChar(text, next);
    // Forces a step of at least one byte, so the loop ends, and never past the run, whose text may
    // go on in another run.
    next = std::clamp(next, pos + 1, count);
    const float width = font->StringSize(text + pos, next - pos).w;
    if (before + width > dx) return !under && dx - before > width * 0.5f ? next : pos;
    before += width;
    pos = next;
  }
  return under && count > 0 ? count - 1 : count;
}

// The line holding the point's y; above the text the first, below it the
// last.
const HTLineInfo* LineAt(const std::vector<std::unique_ptr<HTLineInfo>>& lines, float y) {
  // Needs at least one line; callers test for that first. With lines at 0 to 20 and 30 to 50, a y
  // of 25 falls in the gap and gets the first line, as the second starts below it.
  const HTLineInfo* line = lines.front().get();
  for (const auto& candidate : lines) {
    if (y >= candidate->y) line = candidate.get();
    if (y < candidate->y + candidate->height) break;
  }
  return line;
}

}  // namespace

WH HyperText::MySize() {
  NamedDrawingObject* holder = DrawableOf(parent);
  return holder ? ClientOf(*holder) : WH{0, 0};
}

bool HyperText::ConfigureChildren(void* /*unused*/) {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) return false;
  XY origin = ClientOrigin(*holder);
  WH client = ClientOf(*holder);
  // The origin counts as well as the size, so a holder whose client area only moved also causes a
  // new layout.
  if (!laidOut_ || !(origin == layoutOrigin_) || !(client == layoutClient_)) {
    UnRender();
    RenderSelf(origin, client, nullptr);
    layoutOrigin_ = origin;
    // Records the full client size even when the next call lays the text out narrower. Storing the
    // narrower width would make every later call see a change and start over.
    layoutClient_ = client;
    MakeRoomForComingBar(*holder, origin, client);
  }
  return true;
}

// A scrolling frame shows its vertical scale only once it is needed: the
// scale waits disabled and hidden, and text taller than the frame is laid
// out again beside it.
void HyperText::MakeRoomForComingBar(NamedDrawingObject& holder, XY origin, WH client) {
  auto* frame = dynamic_cast<Frame*>(&holder);
  if (!frame || !(frame->show_style & kShowVScroll)) return;
  NamedDrawingObject* bar = DrawableOf(frame->vscroll);
  // Only a bar both disabled and hidden is still waiting to appear.
  if (!bar || !(bar->state & kDrawStateDisabled) || !(bar->draw_style & kDrawStyleHidden)) return;
  // The small tolerance keeps rounding in the line heights from counting as overflow.
  if (client.h <= 0 || LaidOutSize().h <= client.h + 0.0001f) return;
  // A client 300 wide and 200 high with text 260 high and a bar 16 wide is laid out again at 284.
  WH narrower{client.w - bar->Size().w, client.h};
  if (narrower.w <= 0) return;
  UnRender();
  RenderSelf(origin, narrower, nullptr);
}

bool HyperText::SizeConfigure(float /*w*/, float /*h*/, unsigned char /*force*/) {
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) return false;
  XY origin = ClientOrigin(*holder);
  WH client = ClientOf(*holder);
  const bool changed = !(client == layoutClient_);
  // A new height alone leaves the line breaks as they are, so only the width is compared here,
  // while the result reports either change.
  if (laidOut_ && client.w != layoutClient_.w) {
    UnRender();
    RenderSelf(origin, client, nullptr);
    layoutOrigin_ = origin;
  }
  layoutClient_ = client;
  return changed;
}

bool HyperText::ChildRequestMove(NamedDrawingObject* child, float atX, float atY) {
  auto* object = dynamic_cast<HTObject*>(child);
  // Objects in the flow get their place from the layout, so the request is granted without moving
  // them.
  if (!object || !(object->attach & kAttachAbsolute)) return true;
  object->x = atX;
  object->y = atY;
  UnRender();
  ConfigureChildren(nullptr);
  return true;
}

bool HyperText::ChildRequestResize(NamedDrawingObject* child, float w, float h) {
  auto* object = dynamic_cast<HTObject*>(child);
  if (!object || !(object->attach & kAttachAbsolute)) return true;
  // The embedded drawable takes the size, not its holder; a zero or negative size is skipped,
  // though the text is still laid out again.
  if (NamedDrawingObject* shown = DrawableOf(object->obj); shown && w > 0 && h > 0) shown->SizeConfigure(w, h, 1);
  UnRender();
  ConfigureChildren(nullptr);
  return true;
}

void HyperText::DrawSelf(XY& /*at*/, WH& /*size*/) {
  // The paragraphs' elements draw themselves as children.
  if (!laidOut_) ConfigureChildren(nullptr);
}

bool HTPara::DisplayChild(NamedDrawingObject* child) {
  // An element that is not shown is refused before the base class is asked. This is how the marks
  // set by a reveal take effect on whole elements.
  auto* element = dynamic_cast<HTElement*>(child);
  return (!element || element->shown) && NamedDrawingObject::DisplayChild(child);
}

WH HyperText::LaidOutSize() {
  WH extent{0, 0};
  for (HTPara* paragraph = GetFirstPara(this); paragraph; paragraph = GetNextPara(this, paragraph)) {
    for (HTElement* e = GetParaFirstElement(paragraph, false); e; e = GetParaNextElement(paragraph, e, false)) {
      // Elements the layout did not place have no valid box and must not widen the extent.
      if (!e->placed) continue;
      float right = paragraph->x, bottom = paragraph->y;
      auto* run = dynamic_cast<HTString*>(e);
      // Boxes are relative to the paragraph, hence the paragraph's position as the starting value.
      // Plain text may span several lines, so the box around its runs is used.
      if (run && run->Kind() == ElementKind::kString) {
        right += run->runBox.x + run->runBox.w;
        bottom += run->runBox.y + run->runBox.h;
      } else if (const WH size = e->MySize(); size.w > 0 || size.h > 0) {
        right += e->x + size.w;
        bottom += e->y + size.h;
      } else {
        // An element without a size of its own counts by the width the layout gave it and the
        // height of its line.
        right += e->x + e->placedWidth;
        bottom += e->lineTop + e->lineHeight;
      }
      extent.w = std::max(extent.w, right);
      extent.h = std::max(extent.h, bottom);
    }
  }
  return extent;
}

bool HyperText::ClosestTextPosition(XY point, HTString*& element, int& offset, bool under) {
  element = nullptr;
  offset = 0;
  if (!laidOut_) ConfigureChildren(nullptr);
  if (lines_.empty()) return false;
  const HTLineInfo* line = LineAt(lines_, point.y);
  HTPara* paragraph = line->para;
  HTString* nearest = nullptr;
  const HTRun* nearestRun = nullptr;
  float nearestDistance = 0;
  for (HTElement* e = GetParaFirstElement(paragraph, true); e; e = GetParaNextElement(paragraph, e, true)) {
    auto* run = dynamic_cast<HTString*>(e);
    if (!run || run->Kind() != ElementKind::kString) continue;  // a variable is no text position
    for (const HTRun& piece : run->runs) {
      // A text element broken over lines has runs on each; only those on the chosen line compete.
      if (piece.line != line) continue;
      const float left = paragraph->x + run->x + piece.x;
      // For a run from 40 to 90, a point at 30 is 10 away, at 60 it is 0 and at 95 it is 5. On a
      // tie the earlier run stays.
      const float distance = point.x < left ? left - point.x : std::max(0.0f, point.x - (left + piece.width));
      if (!nearest || distance < nearestDistance) {
        nearest = run;
        nearestRun = &piece;
        nearestDistance = distance;
      }
    }
  }
  if (!nearest) return false;
  element = nearest;
  FontNode* font = ElementFont(*nearest, ParagraphTextStyle(*this, *paragraph), font_scale);
  const float left = paragraph->x + nearest->x + nearestRun->x;
  // Without a font no character can be measured, so the answer is one end of the run.
  const int inside =
      font ? OffsetInRun(font, nearest->text + nearestRun->offset, nearestRun->count, point.x - left, under)
           : (point.x > left ? nearestRun->count : 0);
  offset = nearestRun->offset + inside;
  return true;
}

bool HyperText::TextPositionBox(HTString* element, int offset, float& atX, HTLineInfo*& line) {
  if (!element || !element->placed || element->runs.empty()) return false;
  auto* paragraph = dynamic_cast<HTPara*>(element->ParentObject());
  if (!paragraph) return false;
  // The run holding the offset; an offset between two runs belongs to the
  // later one, the text's end to the last.
  const HTRun* holder = &element->runs.back();
  for (const HTRun& piece : element->runs) {
    if (offset < piece.offset + piece.count || (&piece == &element->runs.back())) {
      holder = &piece;
      break;
    }
  }
  FontNode* font = ElementFont(*element, ParagraphTextStyle(*this, *paragraph), font_scale);
  // With runs at bytes 0 to 5 and 6 to 10, offset 5 lies in neither and picks the second; 5 - 6 is
  // -1, clamped to 0, the start of that run.
  const int into = std::clamp(offset - holder->offset, 0, holder->count);
  const float before = font && into > 0 ? font->StringSize(element->text + holder->offset, into).w : 0.0f;
  // The limit keeps the place inside the run should the measured text come out wider than the
  // layout made it.
  atX = paragraph->x + element->x + holder->x + std::min(before, holder->width);
  line = holder->line;
  return line != nullptr;
}

bool HyperText::ElementBox(HTElement* element, XYWH& box) {
  auto* paragraph = element ? dynamic_cast<HTPara*>(element->ParentObject()) : nullptr;
  if (!paragraph || !element->placed || !element->line) return false;
  float left = element->x;
  float width = element->placedWidth;
  if (auto* run = dynamic_cast<HTString*>(element)) {
    // A text element's box surrounds all its runs, but the height given below is that of one line.
    left = run->runBox.x;
    width = run->runBox.w;
  } else if (auto* blank = dynamic_cast<HTBlank*>(element)) {
    width = std::max(width, blank->width);
  }
  box = XYWH{paragraph->x + left, element->line->y, width, element->line->height};
  return true;
}

HTElement* HyperText::ElementUnder(XY point) {
  if (!laidOut_) ConfigureChildren(nullptr);
  if (lines_.empty()) return nullptr;
  const HTLineInfo* line = LineAt(lines_, point.y);
  HTPara* paragraph = line->para;
  for (HTElement* e = GetParaFirstElement(paragraph, true); e; e = GetParaNextElement(paragraph, e, true)) {
    // Plain text is left to the callers, which test its runs one by one; its single box could
    // cover places where it has no characters.
    if (e->Kind() == ElementKind::kString || e->line != line) continue;
    XYWH box;
    // Both edges count, so a point on a shared edge goes to the earlier element.
    if (ElementBox(e, box) && point.x >= box.x && point.x <= box.x + box.w) return e;
  }
  return nullptr;
}

HTElement* HyperText::ElementAt(XY point) {
  if (!laidOut_) ConfigureChildren(nullptr);
  if (lines_.empty()) return nullptr;
  const HTLineInfo* line = LineAt(lines_, point.y);
  // LineAt answers a line for any y, so points above, below or between lines are turned away here.
  if (point.y < line->y || point.y > line->y + line->height) return nullptr;
  if (HTElement* element = ElementUnder(point)) return element;
  HTPara* paragraph = line->para;
  for (HTElement* e = GetParaFirstElement(paragraph, true); e; e = GetParaNextElement(paragraph, e, true)) {
    auto* run = dynamic_cast<HTString*>(e);
    if (!run) continue;
    for (const HTRun& piece : run->runs) {
      const float left = paragraph->x + run->x + piece.x;
      if (piece.line == line && point.x >= left && point.x <= left + piece.width) return run;
    }
  }
  return nullptr;
}

NamedDrawingObject* HyperText::HitTest(float px, float py, unsigned long& code, unsigned long flags) {
  // The base class decides first whether the point hits at all; only a hit on the hypertext, a
  // paragraph or an element is refined.
  NamedDrawingObject* hit = NamedDrawingObject::HitTest(px, py, code, flags);
  // An embedded object (or a part of one) answers for itself.
  if (!hit || (hit != this && !dynamic_cast<HTPara*>(hit) && !dynamic_cast<HTElement*>(hit))) return hit;
  // The point arrives in window coordinates, while the layout's places are relative to the
  // hypertext.
  const XY origin = ActualDrawPosition();
  HTElement* element = ElementAt(XY{px - origin.x, py - origin.y});
  if (!element) return this;
  code |= kHitCodeHit;
  return element;
}
