// The row and column layouts of a frame: children that keep their place,
// flow from the start edge (wrapping with "Wrap"), stick to the far edge or
// are centred; then the cross direction is aligned and the stored and
// content sizes are refreshed. One routine serves both directions: "main"
// is along the rows (x for rows, y for columns), "cross" across them.
#include <algorithm>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using frame_scalars::IsMissingSize;
using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

namespace {

// The bits and codes of one direction.
struct RowAxis {
  bool horizontal;
  // The attach bits are tested on a child's layout, the align bits on the laid-out frame's own.
  // The use-max bit of the cross direction is read on both: on a child to fill the room, on the
  // frame in Sizes.
  unsigned long attachNear, attachFar, attachCentre;
  unsigned long alignNear, alignFar;
  unsigned long crossAttachNear, crossAttachFar;
  unsigned long crossUseMax, crossFixed, keepCross;
  float nearCode, farCode;
};

// Filled by position, so the order must match the fields of RowAxis; two swapped bits would still
// compile. kColumns mirrors this with left and right as the cross edges.
constexpr RowAxis kRows{true,         kLayAttachLeft,  kLayAttachRight, kLayAttachHCenter,
                        kLayAlignTop, kLayAlignBottom, kLayAttachTop,   kLayAttachBottom,
                        kLayUseMaxH,  kLayFixedH,      kLayFixedY,      kGeoLeft,
                        kGeoRight};
constexpr RowAxis kColumns{false,          kLayAttachTop,  kLayAttachBottom, kLayAttachVCenter, kLayAlignLeft,
                           kLayAlignRight, kLayAttachLeft, kLayAttachRight,  kLayUseMaxW,       kLayFixedW,
                           kLayFixedX,     kGeoTop,        kGeoBottom};

// The pass that places a child. kNone marks one that Classify has already dealt with; the list
// passes skip it, but Align still sees it.
enum class RowList : unsigned char { kNone, kFlow, kNear, kFar, kCentre };

struct RowEntry {
  NamedDrawingObject* child;
  // Null when the child is not a frame; such a client child goes to the flow list.
  Frame* frame;
  RowList list;
};

// One run of the layout: the axis and the frame's working values.
class RowRun {
 public:
  RowRun(Frame* frame, const RowAxis& axis, float w, float h)
      : f_(frame), a_(axis), mainAvail_(axis.horizontal ? w : h), crossAvail_(axis.horizontal ? h : w) {
    // The available lengths stay as given and may be 0, while these maxima fall back on the
    // parent's room.
    maxMain_ = axis.horizontal ? frame->AskParentMaxWidth(w) : frame->AskParentMaxHeight(h);
    maxCross_ = axis.horizontal ? frame->AskParentMaxHeight(h) : frame->AskParentMaxWidth(w);
    mainStep_ = UnitDecoded(axis.horizontal ? frame->hspacing : frame->vspacing);
    rowGap_ = UnitDecoded(axis.horizontal ? frame->vspacing : frame->hspacing);
  }

  // The order carries the state: Classify sets the packed end and the far start, Flow moves the
  // packed end on, the far and centre passes share out what is left, Align needs the final extent
  // of the rows, and Sizes measures the children where they ended up.
  void Run() {
    Classify();
    Flow();
    NearList();
    FarList();
    CentreList();
    Align();
    Sizes();
  }

 private:
  // Lengths and places in main, cross order.
  float Main(const WH& s) const { return a_.horizontal ? s.w : s.h; }
  float Cross(const WH& s) const { return a_.horizontal ? s.h : s.w; }
  float Main(const XY& p) const { return a_.horizontal ? p.x : p.y; }
  float Cross(const XY& p) const { return a_.horizontal ? p.y : p.x; }
  float OwnCross(NamedDrawingObject* d) const { return a_.horizontal ? d->y : d->x; }
  void Size(NamedDrawingObject* d, float m, float c) const {
    if (a_.horizontal)
      d->SetGeometric(m, c);
    else
      d->SetGeometric(c, m);
  }
  void Place(NamedDrawingObject* d, float m, float c) const {
    if (a_.horizontal)
      d->PositionConfigure(m, c, 1);
    else
      d->PositionConfigure(c, m, 1);
  }
  // Attached to both cross edges counts the same as asking for the greatest cross length.
  bool CrossFill(unsigned long layout) const {
    return (layout & a_.crossUseMax) || ((layout & a_.crossAttachNear) && (layout & a_.crossAttachFar));
  }
  void Query(Frame* child, float& place, float& mainLen, float& cross, float& crossLen) const {
    if (a_.horizontal) {
      child->QueryHLayout(place, mainLen, mainAvail_);
      child->QueryVLayout(cross, crossLen, crossAvail_);
    } else {
      child->QueryVLayout(place, mainLen, mainAvail_);
      child->QueryHLayout(cross, crossLen, crossAvail_);
    }
  }
  // The own cross place decoded, or `fallback` when unset.
  float OwnCrossOr(NamedDrawingObject* d, float fallback) const {
    const float own = OwnCross(d);
    return own == kGeoUnset ? fallback : UnitDecoded(own);
  }

  void Classify() {
    entries_.clear();
    TreeNode* first = f_->firstChild;
    size_t count = 0;
    // Counted first so that the vector is allocated once.
    for (TreeNode* n = first; n; n = n->Next() == first ? nullptr : n->Next()) ++count;
    entries_.reserve(count);
    for (TreeNode* n = first; n;) {
      NamedDrawingObject* d = DrawableOf(n);
      n = n->Next() == first ? nullptr : n->Next();
      if (!d || (d->flags & kObjMarkedDestroy)) continue;
      entries_.push_back(RowEntry{d, FrameOf(d), RowList::kNone});
    }
    // Runs after the walk because classifying already sizes and places children. It goes in ring
    // order, which matters since each placed child can move packedEnd_ for the next.
    for (RowEntry& e : entries_) e.list = ClassifyOne(e);
  }

  RowList ClassifyOne(RowEntry& e) {
    NamedDrawingObject* d = e.child;
    if (d->draw_style & kDrawStyleNonClient) {
      d->SetGeometric(0, 0);
      return RowList::kNone;
    }
    const unsigned long own = f_->layout;
    if (!e.frame) {
      // A child that is no frame is stretched across the row when the frame aligns to both cross
      // edges; otherwise both lengths are reset to 0 and Flow reads back what size it then has.
      const bool stretch = (own & a_.alignNear) && (own & a_.alignFar);
      Size(d, 0, stretch ? crossAvail_ : 0);
      return RowList::kFlow;
    }
    Frame* c = e.frame;
    float place = kGeoUnset;
    float cw = 0;
    float cross = kGeoUnset;
    float ch = 0;
    Query(c, place, cw, cross, ch);
    if (ch <= 0) ch = maxCross_;
    // An own place wins over attachment: far and centre apply only to a frame without one. They
    // are tested before the length, so even a frame with a main length gets its size from those
    // passes.
    if ((c->layout & a_.attachFar) && place == kGeoUnset) return RowList::kFar;
    if ((c->layout & a_.attachCentre) && place == kGeoUnset) return RowList::kCentre;
    if (cw > 0) {
      Size(c, cw, ch);
      // Wrapping ignores an own main place, since the flow decides on which row a child lands.
      if (place == kGeoUnset || (own & kLayWrap)) return RowList::kFlow;
      Place(c, place, cross == kGeoUnset ? 0 : cross);
      const WH s = c->SizeBeforeTransform();
      // A child that starts past the packed run leaves it unchanged. If it belongs to the far edge
      // it pulls farStart_ back to the earliest start: with a room of 300, far children 50 and 80
      // long give 250, then 220.
      if ((place > packedEnd_ && place != a_.nearCode) || (c->layout & a_.attachFar)) {
        if (((c->layout & a_.attachFar) || place == a_.farCode) && !(c->layout & a_.attachNear))
          farStart_ = farStart_ == kGeoUnset ? maxMain_ - Main(s) : std::min(farStart_, maxMain_ - Main(s));
      } else {
        // A child that touches or overlaps the packed run extends it: with the end at 40, a child
        // at 30 that is 25 long moves it to 55.
        packedEnd_ = std::max(packedEnd_, place + Main(s));
      }
      rowsExtent_ = std::max(rowsExtent_, Cross(s));
      return RowList::kNone;
    }
    (a_.horizontal ? c->stored_size.w : c->stored_size.h) = 0;
    float& storedCross = a_.horizontal ? c->stored_size.h : c->stored_size.w;
    // Only a stored cross length below kGeoRelativeStart is replaced, so a relative one keeps its
    // share.
    if (ch > 0 && storedCross < kGeoRelativeStart && CrossFill(c->layout)) storedCross = ch;
    return (c->layout & a_.attachNear) ? RowList::kNear : RowList::kFlow;
  }

  void Flow() {
    // Flowing children start behind those that Classify placed from the start edge.
    float px = packedEnd_;
    // Half a unit of tolerance keeps a row that is a fraction too long from wrapping.
    const float limit = mainAvail_ + Unit() * 0.5f;
    float sum = 0;
    int unsized = 0;
    for (const RowEntry& e : entries_) {
      if (e.list != RowList::kFlow) continue;
      const float iw = Main(e.child->SizeBeforeTransform());
      if (iw > 0)
        sum += iw;
      else
        ++unsized;
    }
    // Children without a length split what the sized ones leave before the far start, or before
    // the end when nothing is attached there: room 300, sized children of 120 and two unsized give
    // 90 each. The max() keeps a crowded row from giving negative lengths.
    float share = 0;
    if (unsized > 0)
      share = std::max(
          0.0f, ((farStart_ == kGeoUnset ? maxMain_ : farStart_) - sum - packedEnd_) / static_cast<float>(unsized));
    for (const RowEntry& e : entries_) {
      if (e.list != RowList::kFlow) continue;
      const WH s = e.child->SizeBeforeTransform();
      float iw = Main(s) > 0 ? Main(s) : share;
      const float ih = Cross(s) > 0 ? Cross(s) : maxCross_;
      // The test on px lets the first child of a row stay however long it is; otherwise it would
      // wrap again and leave an empty row.
      if (px > 0 && px + iw > limit) {
        if (f_->layout & kLayWrap) {
          // The finished row's height must be added before it is reset: top 0, height 20 and gap 4
          // put the next row at 24.
          rowTop_ += rowGap_ + rowHeight_;
          rowHeight_ = 0;
          px = 0;
        } else if (f_->show_style & kShowEnclose) {
          // An enclosing frame without wrapping cuts the child at the limit, and moves it back if
          // needed so that four units remain for it.
          px = std::min(px, limit - 4 * Unit());
          iw = std::max(0.0f, limit - px);
        }
      }
      Size(e.child, iw, ih);
      // A frame with the fixed cross bit keeps its own cross place instead of the row's top.
      const bool keepsCross = e.frame && (e.frame->layout & a_.keepCross);
      Place(e.child, px, keepsCross ? Cross(e.child->PositionBeforeTransform()) : rowTop_);
      px += mainStep_ + iw;
      rowHeight_ = std::max(rowHeight_, ih);
      // Follows the first row alone, so the far and centre passes measure their room beside that
      // row. The end includes the spacing after the last child.
      if (rowTop_ == 0) packedEnd_ = px;
    }
    rowsExtent_ = std::max(rowsExtent_, rowTop_ + rowHeight_);
  }

  void NearList() {
    for (const RowEntry& e : entries_) {
      if (e.list != RowList::kNear) continue;
      const WH s = e.child->SizeBeforeTransform();
      const bool fills = e.frame && (e.frame->layout & a_.crossUseMax);
      float ih = Cross(s) > 0 ? Cross(s) : maxCross_;
      // Rows leave a filling frame's height to its own layout; columns give
      // it the full width.
      if (fills) ih = a_.horizontal ? 0 : maxCross_;
      // With a far start the child spans from 0 up to it. Without one, a child that has a main
      // length is passed 0 and one without gets the whole room.
      const float main = farStart_ != kGeoUnset ? farStart_ : (Main(s) > 0 ? 0 : maxMain_);
      Size(e.child, main, ih);
      Place(e.child, 0, OwnCrossOr(e.child, 0));
      rowsExtent_ = std::max(rowsExtent_, ih);
    }
  }

  // The cross length of an edge or centre item.
  float EdgeCross(const RowEntry& e) const {
    const float ih = Cross(e.child->SizeBeforeTransform());
    return ih <= 0 || (e.frame && (e.frame->layout & a_.crossUseMax)) ? maxCross_ : ih;
  }
  // The cross place of an edge or centre item without an own one: rows put
  // it on the last flow row, columns at 0.
  float EdgeCrossPlace(NamedDrawingObject* d) const { return OwnCrossOr(d, a_.horizontal ? rowTop_ : 0); }

  void FarList() {
    const float e = maxMain_;
    // Each far child gets the whole rest behind the packed run: with room 300 and the run ending
    // at 180 it is 120 long and starts at 180. A full row leaves 0.
    const float free = packedEnd_ >= e ? 0 : e - packedEnd_;
    for (const RowEntry& entry : entries_) {
      if (entry.list != RowList::kFar) continue;
      const float ih = EdgeCross(entry);
      Size(entry.child, free, ih);
      Place(entry.child, e - free, EdgeCrossPlace(entry.child));
      rowsExtent_ = std::max(rowsExtent_, ih);
    }
  }

  void CentreList() {
    const float e = maxMain_;
    const float half = e * 0.5f;
    float band = 0;
    // The widest band around the middle that touches neither the packed run nor the far children.
    // Room 300, packed end 60 and far start 220: the middle is 150, the nearer side is 70 away, so
    // the band is 140 long and starts at 80. A middle already covered gives 0.
    if (!(farStart_ <= half || half <= packedEnd_)) band = 2 * std::min(farStart_ - half, half - packedEnd_);
    for (const RowEntry& entry : entries_) {
      if (entry.list != RowList::kCentre) continue;
      const float ih = EdgeCross(entry);
      Size(entry.child, band, ih);
      Place(entry.child, (e - band) * 0.5f, EdgeCrossPlace(entry.child));
      rowsExtent_ = std::max(rowsExtent_, ih);
    }
  }

  void Align() {
    const unsigned long own = f_->layout;
    const bool alignNear = own & a_.alignNear;
    const bool alignFar = own & a_.alignFar;
    // Far alone moves each child so that its end meets the extent of the rows: 20 in an extent of
    // 50 goes to 30. Near alone needs no step here, as the passes before place from the near side.
    if (alignFar && !alignNear) {
      for (const RowEntry& e : entries_)
        Place(e.child, Main(e.child->PositionBeforeTransform()), rowsExtent_ - Cross(e.child->SizeBeforeTransform()));
    } else if (alignFar && alignNear) {
      // Aligned to both edges, a child is resized to the full extent and keeps its main length.
      for (const RowEntry& e : entries_) {
        const WH s = e.child->SizeBeforeTransform();
        if (a_.horizontal)
          e.child->SizeConfigure(s.w, rowsExtent_, 1);
        else
          e.child->SizeConfigure(rowsExtent_, s.h, 1);
      }
    } else if (own & kLayAlignCenter) {
      CentreInBands();
    }
  }

  // Each child is centred across the band of its row: the band starts at
  // the first child of the row and is as tall as the tallest child up to
  // the first one lying lower.
  void CentreInBands() {
    float bandTop = 0;
    float bandHeight = 0;
    size_t bandEnd = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      NamedDrawingObject* d = entries_[i].child;
      if (d->draw_style & kDrawStyleNonClient) continue;
      // A band is measured once, when its first child is met, and before any child of it is moved.
      // Reading the places again for later children would mix in ones that were already centred.
      if (i >= bandEnd) {
        bandTop = Cross(d->PositionBeforeTransform());
        bandHeight = 0;
        bandEnd = i;
        for (; bandEnd < entries_.size(); ++bandEnd) {
          NamedDrawingObject* o = entries_[bandEnd].child;
          if (o->draw_style & kDrawStyleNonClient) continue;
          // Equal places belong to the band, so it holds at least its first child and bandEnd
          // always moves past i.
          if (Cross(o->PositionBeforeTransform()) > bandTop) break;
          bandHeight = std::max(bandHeight, Cross(o->SizeBeforeTransform()));
        }
      }
      // With the band at 24 and 30 high, a child of 10 goes to 34.
      Place(d, Main(d->PositionBeforeTransform()), (bandHeight - Cross(d->SizeBeforeTransform())) * 0.5f + bandTop);
    }
  }

  void Sizes() {
    WH& stored = f_->stored_size;
    // A size of -1 marks a side to be worked out below: both for an elastic frame, and the cross
    // one for a wrapping frame that neither fills nor fixes it, since the number of rows may have
    // changed.
    if (f_->show_style & kShowElastic) {
      stored = WH{-1, -1};
    } else if ((f_->layout & kLayWrap) && !(f_->layout & (a_.crossUseMax | a_.crossFixed))) {
      (a_.horizontal ? stored.h : stored.w) = -1;
    }
    // Measured once the children have their final places, and before the missing sides are filled
    // from it: margins 2 and 2 around content of 76 give 80.
    f_->content_size = f_->DefaChildrenSize();
    const bool wMissing = a_.horizontal ? stored.w < 0 : IsMissingSize(stored.w);
    const bool hMissing = a_.horizontal ? stored.h < 0 : IsMissingSize(stored.h);
    if (wMissing) stored.w = f_->LeftMargin() + f_->RightMargin() + f_->content_size.w;
    if (hMissing) stored.h = f_->TopMargin() + f_->BottomMargin() + f_->content_size.h;
  }

  Frame* f_;
  const RowAxis& a_;
  float mainAvail_;
  float crossAvail_;
  float maxMain_ = 0;
  float maxCross_ = 0;
  float mainStep_ = 0;
  float rowGap_ = 0;
  float packedEnd_ = 0;         // C: the end of the children packed from the start edge
  // kGeoUnset means that no child is attached there, and Flow then counts up to the end of the
  // room.
  float farStart_ = kGeoUnset;  // D: the start of the children attached to the far edge
  float rowsExtent_ = 0;        // mh: the cross length of all rows together
  float rowTop_ = 0;            // py: the top of the current row
  float rowHeight_ = 0;         // rh: the height of the current row
  std::vector<RowEntry> entries_;
};

}  // namespace

// The direction is settled first, because old places must be cleared before the run asks the
// children for theirs. Each layout uses a new RowRun, so no working value carries over from the
// last one.
void Frame::LayHorizontal(float w, float h) {
  FollowDirection(kLayHorizontal);
  RowRun(this, kRows, w, h).Run();
}

void Frame::LayVertical(float w, float h) {
  FollowDirection(kLayVertical);
  RowRun(this, kColumns, w, h).Run();
}

void Frame::FollowDirection(unsigned long direction) {
  // The first layout finds 0 here and keeps the places the children came with; a later change
  // between row and column clears them.
  if (placedDirection_ && placedDirection_ != direction) ResetChildPositions();
  placedDirection_ = direction;
}

void Frame::ResetChildPositions() {
  TreeNode* first = firstChild;
  for (TreeNode* n = first; n; n = n->Next() == first ? nullptr : n->Next()) {
    NamedDrawingObject* d = DrawableOf(n);
    // A child that may not be moved keeps its place across a change of direction.
    if (!d || d == background || (d->draw_style & (kDrawStyleMoveDisable | kDrawStyleNonClient))) continue;
    // With its place unset, a sized child without far or centre attachment goes back to the flow
    // list; a place left from the other direction would be taken as its own and pin it there.
    d->x = kGeoUnset;
    d->y = kGeoUnset;
  }
}
