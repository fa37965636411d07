// The form's own layout: headers kept in place inside it, the slots and
// cells made at the first configuration and placed from the header items
// or the fixed spacings, and the grid lines between rows and columns.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/inputs/ruler.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The most grid lines one pass draws: a spacing far below a pixel must
// not keep the drawing busy.
constexpr int kMaxGridLines = 65536;

float OnePixel() { return frame_scalars::Unit(); }

void AddSlotArgument(Dictionary* args, const char* name, const char* typeName, NamedObject* object) {
  TaggedValue value(RegisteredTypeOr(typeName, kKernelObject), ZeroValue());
  value.value.p = object;
  AddObjectArgument(args, name, value);
}

void MarkFirstHeadFixed(NamedObject* header) {
  if (!header || !header->IsObjectOf("Header")) return;
  if (auto* fixed = dynamic_cast<Header*>(header)) fixed->style |= kFirstHeadFixed;
}

// The first line past 0 of lines `step` apart that start at `g`.
float FirstLineAfterZero(float g, float step) {
  if (g > 0) return g;
  // Needs a step above 0. From g = -25 with step 10 the floor jumps two whole steps to -5 and the
  // loop adds one more, giving 5. From g = -20 the jump lands on 0, which is not past it, so the
  // result is 10.
  float next = g + std::floor(-g / step) * step;
  while (next <= 0) next += step;
  return next;
}

}  // namespace

float Form::HGridSpace() { return frame_scalars::UnitDecoded(hspace); }

float Form::VGridSpace() { return frame_scalars::UnitDecoded(vspace); }

// ---- Configuration -----------------------------------------------------------------------------

void Form::PlaceHeadersInside(const WH& client) {
  // The child start is added only on the axis across a header, to y for hhead and to x for vhead.
  // That holds the header at its edge there, while it still moves with the content along its own
  // axis. ScrollFromBar repeats these positions, so the two have to agree.
  const XY c = ClientStartXY();
  const XY s = ChildStartXY();
  NamedDrawingObject* h = DrawableOf(hhead);
  NamedDrawingObject* v = DrawableOf(vhead);
  if (h && HHeadInside()) {
    // With both headers present, the first item of vhead is the corner beside hhead, and its
    // height becomes the height of hhead. Without a corner the height passed is 0. The width of
    // vhead below mirrors this.
    NamedDrawingObject* corner = Columns() && v ? v->FirstClientChildInType(0) : nullptr;
    h->SetGeometric(client.w, corner ? corner->Size().h : 0);
    h->PositionConfigure(c.x, s.y + c.y, 1);
    MarkFirstHeadFixed(vhead);
  }
  if (v && VHeadInside()) {
    NamedDrawingObject* corner = (layout & kLayHorizontal) && h ? h->FirstClientChildInType(0) : nullptr;
    v->SetGeometric(corner ? corner->Size().w : 0, client.h);
    v->PositionConfigure(s.x + c.x, c.y, 1);
    MarkFirstHeadFixed(hhead);
  }
}

// Works in a fixed order: headers, content size, slot places, scroll limits, then the slots
// themselves on the first call. SetRowPosition and InitializeRow both read content_size, so it has
// to be stored before either runs. A form marked for destruction is refused with false.
bool Form::ConfigureChildren(void* /*arg*/) {
  if (flags & kObjMarkedDestroy) return false;
  flags |= kObjConfiguring;
  const WH client = ClientSize();
  PlaceHeadersInside(client);
  Frame* h = HHead();
  Frame* v = VHead();
  content_size = WH{h ? h->ContentLength() : client.w, v ? v->ContentLength() : client.h};
  SetRowPosition();
  const WH own = Size();
  // Pulls the scroll start back from beyond the end: content 500 wide in a form 300 wide with
  // start 250 gives 200. Content narrower than the form gives a negative start here, so the test
  // against 0 has to come second.
  if (content_size.w - start_xy.x < own.w) start_xy.x = content_size.w - own.w;
  if (start_xy.x < 0) start_xy.x = 0;
  if (content_size.h - start_xy.y < own.h) start_xy.y = content_size.h - own.h;
  if (start_xy.y < 0) start_xy.y = 0;
  float newX = 0;
  float newY = 0;
  ResetScrolls(start_xy.x, start_xy.y, OnePixel(), OnePixel(), content_size.w, content_size.h, newX, newY);
  flags &= ~kObjConfiguring;
  // The first slots are made once. SetRowPosition has already run by now, so InitializeRow must
  // place and size them itself; later calls move the existing slots through SetRowPosition.
  if (!rows_initialised) {
    InitializeRows();
    rows_initialised = 1;
  }
  flags |= kObjConfigured;
  InvalidateGeometry();
  return true;
}

int Form::CountItems(bool vertical) {
  NamedDrawingObject* header = DrawableOf(vertical ? vhead : hhead);
  int n = 0;
  for (NamedDrawingObject* i = header ? header->FirstClientChildInType(0) : nullptr; i;
       i = header->NextClientChildInType(i, 0))
    ++n;
  return n;
}

void Form::InitializeRows() {
  const bool columns = Columns() && (style & kFormHGrid);
  if (!columns && !(style & kFormVGrid)) return;
  NamedDrawingObject* header = DrawableOf(columns ? hhead : vhead);
  // A reference to the member: the header walk below rewrites it with the number of items, while
  // without a header it is the input that says how many slots to make.
  int& count = columns ? col_num : row_num;
  if (header) {
    count = 0;
    for (NamedDrawingObject* i = header->FirstClientChildInType(0); i; i = header->NextClientChildInType(i, 0))
      InitializeRow(NewSlot(i), count++, 0);
  } else {
    // A count from the script makes no more slots than the form allows.
    count = std::clamp(count, 0, kMaxFormSlots);
    const float size = columns ? HGridSpace() : VGridSpace();
    for (int i = 0; i < count; ++i) InitializeRow(NewSlot(nullptr), i, size);
  }
  const unsigned long other = columns ? kFormVGrid : kFormHGrid;
  if ((style & other) && (columns ? vhead : hhead)) (columns ? row_num : col_num) = CountItems(columns);
}

// Places one slot from its header item, or at index times size when it has none, so callers with
// an item can pass 0 for both. Across, the slot takes the full content size. Cells copy the slot's
// measures, so they are made last.
void Form::InitializeRow(FSlot* slot, int index, float size) {
  NamedDrawingObject* head = DrawableOf(slot->head);
  const WH hs = head ? head->ThisItemSize() : WH{0, 0};
  const XY p = head ? GetSlotPosition(slot) : XY{0, 0};
  const bool rows = layout & kLayHorizontal;
  if (rows) {
    slot->x = 0;
    slot->y = head ? p.y : float(index) * size;
    slot->width = content_size.w;
    slot->height = head ? hs.h : size;
  } else {
    slot->x = head ? p.x : float(index) * size;
    slot->y = 0;
    slot->width = head ? hs.w : size;
    slot->height = content_size.h;
  }
  slot->InvalidateGeometry();
  if (rows ? IsHCelled() : IsVCelled()) InitializeCells(slot);
}

long Form::CountNewCells(long limit) {
  const bool rows = layout & kLayHorizontal;
  // With the other header inside the form, the first item is the corner and gets no cell, so the
  // count starts at -1: five items give four cells. The final max turns the -1 of an empty header
  // into 0.
  long n = rows ? -long(VHeadInside()) : -long(HHeadInside());
  // Stops as soon as the count passes limit, so a result above limit means too many and is not the
  // full number.
  for (NamedDrawingObject* item = rows ? FirstHItem(0) : FirstVItem(0); item && n <= limit;
       item = rows ? NextHItem(item, 0) : NextVItem(item, 0))
    ++n;
  return std::max(n, 0l);
}

void Form::InitializeCells(FSlot* slot) {
  // The cells are counted before one is made, so a slot gets its whole set or none: with room for
  // 3 and five due, counting stops at 4 and the slot stays empty. While cells_capped is set,
  // further refusals are not logged.
  const long room = kMaxFormCells - cell_count;
  if (CountNewCells(room) > room) {
    if (!cells_capped && g_scriptContext)
      g_scriptContext->LogFault(std::string("Form \"") + (IsAnonymous() ? "" : Name()) + "\": more than " +
                                std::to_string(kMaxFormCells) + " cells; the rows past them get none");
    cells_capped = 1;
    return;
  }
  const bool rows = layout & kLayHorizontal;
  bool skipCorner = rows ? VHeadInside() : HHeadInside();
  int k = 0;
  for (NamedDrawingObject* item = rows ? FirstHItem(0) : FirstVItem(0); item;
       item = rows ? NextHItem(item, 0) : NextVItem(item, 0)) {
    if (skipCorner) {
      skipCorner = false;
      continue;
    }
    const XY at = item->Position();
    const WH size = item->Size();
    auto* cell = new FCell(nullptr, slot);
    ++cell_count;
    if (rows) cell->Initialize();
    // Index, head, size and place are set before CreateCellItem hands the cell to the script, so
    // the script gets a finished cell.
    cell->index = k++;
    cell->SetHead(item);
    cell->width = rows ? size.w : slot->width;
    cell->height = rows ? slot->height : size.h;
    // RowRangeChanged places cells with the same formula; if the two differed, cells would jump at
    // the first change in a header.
    if (rows)
      cell->PositionConfigure(HGridSpace() + at.x, 0, 1);
    else
      cell->PositionConfigure(0, VGridSpace() + at.y, 1);
    if (NamedDrawingObject* made = CreateCellItem(slot, cell)) ConfigureCellItem(cell, made);
  }
}

NamedDrawingObject* Form::CreateCellItem(FSlot* slot, FCell* cell) {
  Dictionary* args = NewInputDictionary();
  AddSlotArgument(args, "slot", "FSlot", slot);
  AddSlotArgument(args, "cell", "FCell", cell);
  AddSlotArgument(args, "index", "FCell", cell);
  TaggedValue result;
  CallScript("OnCellCreate", args, result);
  NamedDrawingObject* made = IsObjectCode(result.Kind()) ? DrawableOf(static_cast<NamedObject*>(result.value.p)) : nullptr;
  result.Clearance();
  return made;
}

NamedDrawingObject* Form::ConfigureCellItem(FCell* cell, NamedDrawingObject* item) {
  if (!cell || !item) return item;
  const unsigned long a = AlignmentAt(cell->index);
  WH size = item->Size();
  XY at{0, OnePixel()};
  // The first matching case wins. Left with right stretches the width, top with bottom the height;
  // an item marked both right and bottom is moved right and keeps the default top, one pixel down.
  if ((a & kAlignLeft) && (a & kAlignRight))
    size.w = cell->width;
  else if ((a & kAlignTop) && (a & kAlignBottom))
    size.h = cell->height;
  else if (a & kAlignRight)
    at.x = kGeoRight;
  else if (a & kAlignBottom)
    at.y = kGeoBottom;
  else if (a & kAlignCenter)
    at.x = kGeoCenter;
  else if (a & kAlignVCenter)
    at.y = kGeoCenter;
  item->SizeConfigure(size.w, size.h, 1);
  item->PositionConfigure(at.x, at.y, 1);
  return item;
}

void Form::SetRowPosition() {
  if (!firstChild) return;
  const bool columns = Columns();
  const bool byHeader = columns ? (style & kFormHGrid) && hhead : (style & kFormVGrid) && vhead;
  const float step = columns ? HGridSpace() : VGridSpace();
  float along = 0;
  for (TreeNode* node : ChildrenOf(this)) {
    FSlot* slot = FormSlotOf(node);
    if (!slot) continue;
    if (byHeader) {
      NamedDrawingObject* head = DrawableOf(slot->head);
      if (!head) continue;
      const XY p = GetSlotPosition(slot);
      const WH hs = head->ThisItemSize();
      slot->PositionConfigure(columns ? p.x : 0, columns ? 0 : p.y, 1);
      slot->width = columns ? hs.w : content_size.w;
      slot->height = columns ? content_size.h : hs.h;
    } else {
      slot->PositionConfigure(columns ? along : 0, columns ? 0 : along, 1);
      slot->width = columns ? step : content_size.w;
      slot->height = columns ? content_size.h : step;
      along += step;
    }
    slot->InvalidateGeometry();
  }
}

// Adds to the head's own place the position and client start of each parent row's head. A head at
// y 5 under a parent at 40 whose client starts at 18 gives 63. The climb ends at the first parent
// without a drawable head; a slot without one gives 0, 0.
XY Form::GetSlotPosition(FSlot* slot) {
  NamedDrawingObject* head = slot ? DrawableOf(slot->head) : nullptr;
  if (!head) return XY{0, 0};
  XY p = head->PositionBeforeTransform();
  for (FSlot* up = slot->parent_row; up; up = up->parent_row) {
    NamedDrawingObject* upper = DrawableOf(up->head);
    if (!upper) break;
    const XY at = upper->PositionBeforeTransform();
    const XY start = upper->ClientStartXY();
    p.x += at.x + start.x;
    p.y += at.y + start.y;
  }
  return p;
}

void Form::RowRangeChanged(NamedDrawingObject* /*item*/) {
  // The changed item is not looked at: each cell with a head is placed again, since one resized
  // item can shift those after it. Slots without cells need nothing here.
  const bool rows = (layout & kLayHorizontal) && IsHCelled();
  if (!rows && !(Columns() && IsVCelled())) return;
  for (TreeNode* node : ChildrenOf(this)) {
    FSlot* slot = FormSlotOf(node);
    if (!slot) continue;
    for (TreeNode* inner : ChildrenOf(slot)) {
      FCell* cell = FormCellOf(inner);
      NamedDrawingObject* head = cell ? DrawableOf(cell->head) : nullptr;
      if (!head) continue;
      const XY at = head->Position();
      const WH size = head->Size();
      if (rows) {
        cell->PositionConfigure(HGridSpace() + at.x, 0, 1);
        cell->width = size.w;
        cell->height = slot->height;
      } else {
        cell->PositionConfigure(0, VGridSpace() + at.y, 1);
        cell->height = size.h;
        cell->width = slot->width;
      }
      cell->InvalidateGeometry();
    }
  }
}

bool Form::PlaceStrip(NamedDrawingObject* item, FSlot* slot, float start, float length) {
  if (!item || !slot || length <= 0) return false;
  const WH s = slot->Size();
  if (Columns()) {
    item->SizeConfigure(s.w, length, 1);
    item->PositionConfigure(0, start, 1);
  } else {
    item->SizeConfigure(length, s.h, 1);
    item->PositionConfigure(start, 0, 1);
  }
  return true;
}

bool Form::ResetStartXY(float x, float y, bool update, bool clamp) {
  // The form scrolls first, because start_xy is read below for a header that lies within the form.
  // A header outside it scrolls its own content and erases its own region.
  std::optional<os::Region> r = ScrollContents(x, y, update, clamp);
  NamedDrawingObject* v = DrawableOf(vhead);
  if (v && !IsAncestorOf(v, nullptr)) {
    if (Frame* header = VHead()) {
      std::optional<os::Region> r2 = header->ScrollContents(x, y, update, clamp);
      if (r2) header->Erase(nullptr, true, &*r2, nullptr);
    }
  } else if (Frame* header = VHead()) {
    header->SetStartXY(start_xy.x, start_xy.y);
  }
  if (r) Erase(nullptr, true, &*r, nullptr);
  return false;
}

// ---- Grid --------------------------------------------------------------------------------------

void Form::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  if (hgrid_color) DrawHGrid(position.x, position.y);
  if (vgrid_color) DrawVGrid(position.x, position.y);
}

void Form::DrawHGrid(float x, float y) { DrawGridLines(true, x, y); }

void Form::DrawVGrid(float x, float y) { DrawGridLines(false, x, y); }

// `horizontal`: the lines between rows, else those between columns. The
// walk runs along y for rows and along x for columns.
void Form::DrawGridLines(bool horizontal, float ox, float oy) {
  const float u = OnePixel();
  const XY c = ClientStartXY();
  const WH client = ClientSize();
  const float across = horizontal ? client.w - c.x : client.h - c.y;
  const float length = horizontal ? client.h - c.y : client.w - c.x;
  const float x0 = c.x + ox;
  const float y0 = c.y + oy;
  const float origin = horizontal ? y0 : x0;
  float limit = origin + length + 2 * u;
  const uint32_t colour = horizontal ? hgrid_color : vgrid_color;
  auto line = [&](float at) {
    if (horizontal)
      DrawPenLineOnDevice(x0, at, x0 + across - u, at, u, colour);
    else
      DrawPenLineOnDevice(at, y0, at, y0 + across - u, u, colour);
  };
  Frame* header = horizontal ? VHead() : HHead();
  const bool ruler = header && header->IsObjectOf("Ruler");
  if (header && !ruler) {
    NamedDrawingObject* first = horizontal ? FirstVItem(0) : FirstHItem(0);
    if (!first) return;
    float top = (horizontal ? first->Position().y - header->start_xy.y : first->Position().x - header->start_xy.x) +
                origin;
    const float gap = horizontal ? header->GetVSpacing() : header->GetHSpacing();
    for (NamedDrawingObject* i = first; i; i = horizontal ? NextVItem(i, 0) : NextHItem(i, 0)) {
      const WH size = i->ThisItemSize();
      const float bottom = top + (horizontal ? size.h : size.w);
      // Items that end before the origin draw no line, but top still moves past them. With origin
      // 0, top 10, size 20 and gap 4, bottom is 30, the line falls at 32, mid-gap, and the next
      // item starts at 34.
      if (bottom >= 0 && bottom >= origin) {
        if (bottom > limit) break;
        line(bottom + gap / 2);
      }
      top = bottom + gap;
    }
    return;
  }
  float step = 0;
  float g = 0;
  if (ruler) {
    auto* marks = dynamic_cast<Ruler*>(header);
    if (!marks) return;
    step = marks->span;
    // With a span of 50 and the ruler scrolled to 120, g is -70 and FirstLineAfterZero makes it
    // 30, which is the mark at 150.
    g = step - ((marks->layout & kLayHorizontal) ? marks->start_xy.x : marks->start_xy.y);
  } else {
    step = horizontal ? VGridSpace() : HGridSpace();
    const float scrolled = horizontal ? start_xy.y : start_xy.x;
    g = -scrolled;
    const int count = horizontal ? row_num : col_num;
    // A known count replaces the client area as the limit. With 3 rows of 20 and no scrolling the
    // limit is 80, and as the walk stops short of it, lines fall at 20, 40 and 60.
    if (count > 0) limit = origin - scrolled + float(count + 1) * step;
  }
  // A step of 0 would keep the walk in one place. The negated test also refuses a NaN step, which
  // a test for step <= 0 would let through.
  if (!(step > 0) || !std::isfinite(g)) return;
  g = FirstLineAfterZero(g, step);
  int drawn = 0;
  for (float at = origin + g; at < limit && drawn < kMaxGridLines; at += step, ++drawn) line(at);
}
