/*
 * Shows one child inside a padded, optionally bordered box and hands notices and hits on. DrawSelf
 * paints the border and DrawChildren places the content; both start from PaddedBox, so the content
 * stays in line with the border. The width and height belong to the table's layout, while
 * SizeConfigure reaches only the content.
 */
#include "engine/ui/controls/tables/table_cell.h"

#include "engine/ui/alignment_set.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr uint32_t kCellEdgeColour = 0xFF0000;

// The content's place and length along one side of the box: stretched when
// both edges are asked for, else centred, at the far edge or at the near one.
struct AlignedRun {
  float start;
  float length;
};

// Both edges win over centring, and centring over the far edge. In a box from 10 of length 100, a
// content of 40 starts at 40 when centred, at 70 at the far edge and at 10 otherwise.
AlignedRun AlignAlong(float boxStart, float boxLength, float ownLength, bool nearEdge, bool farEdge, bool centre) {
  if (nearEdge && farEdge) return AlignedRun{boxStart, boxLength};
  if (centre) return AlignedRun{boxStart + (boxLength - ownLength) / 2, ownLength};
  if (farEdge) return AlignedRun{boxStart + boxLength - ownLength, ownLength};
  return AlignedRun{boxStart, ownLength};
}

}  // namespace

TCell::TCell(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), align(kAlignLeft | kAlignTop) {}

NamedDrawingObject* TCell::Content() {
  for (TreeNode* n : ChildrenOf(this))
    if (NamedDrawingObject* d = DrawableOf(n); d && !(d->flags & kObjMarkedDestroy)) return d;
  return nullptr;
}

int TCell::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // The cell's parent is its row, so the table is two levels up; a cell not yet in a table drops
  // the notice.
  if (parent && parent->parent)
    if (NamedObject* table = NamedObjectOf(parent->parent)) table->ActionNotify(sender, code, data);
  return 0;
}

bool TCell::SizeConfigure(float w, float h, unsigned char force) {
  NamedDrawingObject* content = Content();
  if (!content) return false;
  const bool accepted = content->SizeConfigure(w, h, force);
  if (accepted) CallHandler("OnSizeChanged", nullptr);
  return accepted;
}

XYWH TCell::PaddedBox(const XY& origin, const WH& size) const {
  XYWH box{origin.x, origin.y, size.w, size.h};
  // Padding that would use up the side is ignored: with padX 4 a width of 10 leaves 2, with padX 5
  // it stays 10.
  if (size.w > 2 * padX) {
    box.x += padX;
    box.w -= 2 * padX;
  }
  if (size.h > 2 * padY) {
    box.y += padY;
    box.h -= 2 * padY;
  }
  return box;
}

void TCell::DrawSelf(XY& origin, WH& size) {
  if ((style & kCellHideBorder) || ((style & kCellDrawBorderAsNeeded) && !firstChild)) return;
  const XYWH box = PaddedBox(origin, size);
  PaintButtonRect(XY{box.x, box.y}, WH{box.w, box.h}, kCellEdgeColour, bkg_color, kPaintPressed);
}

void TCell::DrawChildren(XY& origin, WH& size, WinObject* win) {
  NamedDrawingObject* content = Content();
  if (!content) return;
  XYWH box = PaddedBox(origin, size);
  // Two pixels on each side keep the content off the border. The as-needed style needs no test
  // here, since a cell with content has its border drawn.
  if (!(style & kCellHideBorder)) {
    box.x += PixelLength(2);
    box.y += PixelLength(2);
    box.w -= PixelLength(4);
    box.h -= PixelLength(4);
  }
  WH own = content->SizeBeforeTransform();
  const AlignedRun across =
      AlignAlong(box.x, box.w, own.w, align & kAlignLeft, align & kAlignRight, align & kAlignCenter);
  if (across.length != own.w) {
    content->SizeConfigure(across.length, own.h, 1);
    // The content may settle on another size than asked for, so it is measured again before the
    // height is aligned.
    own = content->SizeBeforeTransform();
  }
  const AlignedRun down =
      AlignAlong(box.y, box.h, own.h, align & kAlignTop, align & kAlignBottom, align & kAlignVCenter);
  if (down.length != own.h) {
    content->SizeConfigure(own.w, down.length, 1);
    own = content->SizeBeforeTransform();
  }
  // The content's position is relative to the cell, whereas Draw takes the place in the
  // coordinates of `origin`.
  content->PositionConfigure(across.start - origin.x, down.start - origin.y, 1);
  XY at{across.start, down.start};
  content->Draw(at, own, win);
}

// Only the content can be hit; padding, border and an empty cell give null.
NamedDrawingObject* TCell::HitTest(float x, float y, unsigned long& code, unsigned long flags) {
  NamedDrawingObject* content = Content();
  return content ? content->HitTest(x, y, code, flags) : nullptr;
}
