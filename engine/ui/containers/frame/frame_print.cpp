// Printing a frame. A frame that scrolls prints all its content, not only
// the part it shows: a copy of it is laid out again at the width of the
// paper in whole inches, as high as its content needs, and printed whole at
// its size on the screen over as many pages as that takes.
#include <memory>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/printing.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

using frame_scalars::UnitDecoded;

// The side margins of the printed frame, fractions of the printable width.
constexpr double kPageLeftMargin = 0.075;
constexpr double kPageRightMargin = 0.0625;

// The copy that is printed instead of the frame, so that the frame on the
// screen keeps its size, scroll origin and bars; freed with its subtree.
class PrintCopy {
 public:
  explicit PrintCopy(Frame* copy) : copy_(copy) {}
  PrintCopy(const PrintCopy&) = delete;
  PrintCopy& operator=(const PrintCopy&) = delete;
  ~PrintCopy() {
    if (!copy_) return;
    copy_->Remove();
    TreeNode::Free(copy_);
  }
  Frame* get() const { return copy_; }

 private:
  Frame* copy_;
};

// The frame's client child of class "Frame" when it has exactly one.
Frame* OnlyFrameChild(Frame& frame) {
  const unsigned long frameClass = ClassIdByName("Frame");
  NamedDrawingObject* first = frame.FirstClientChildInType(frameClass);
  if (!first || frame.NextClientChildInType(first, frameClass)) return nullptr;
  return FrameOf(first);
}

// The width between the page margins in whole inches of the printer.
int PageWidthInches(const PrintJob& job) {
  const int W = job.Width();
  const int inside = W - static_cast<int>(kPageRightMargin * W) - static_cast<int>(kPageLeftMargin * W);
  return job.DotsPerInch() > 0 ? inside / job.DotsPerInch() : 0;
}

// A frame that no longer scrolls and takes the height of its content.
void GrowWithContent(Frame& frame) { frame.layout = (frame.layout & ~kLayUseMaxH) | kLayHeightAsNeeded; }

// The frames of a column no longer scroll either and are placed and sized
// again by the column.
void UnrollColumnChildren(Frame& column) {
  if (!(column.layout & kLayVertical)) return;
  const unsigned long frameClass = ClassIdByName("Frame");
  for (NamedObject* child = column.FirstChildInType(frameClass); child;
       child = column.NextChildInType(child, frameClass)) {
    Frame* inner = FrameOf(child);
    if (!inner) continue;
    if (inner->show_style & kShowVScroll) {
      inner->show_style &= ~kShowVScroll;
      inner->RemoveUnwantedScrollbars();
    }
    inner->x = kGeoUnset;
    inner->y = kGeoUnset;
    GrowWithContent(*inner);
    inner->width = inner->height = -1;
    inner->stored_size = WH{-1, -1};
  }
}

void HideBar(NamedObject* bar) {
  if (NamedDrawingObject* drawable = DrawableOf(bar)) drawable->draw_style |= kDrawStyleHidden;
}

// Lays the copy `c` of what `printed` holds out again `pageWidth` inches
// wide over white, as high as its content (never lower than the
// `contentHeight` it had), without scroll bars and scrolled to the top.
void LayOutForPaper(Frame& c, Frame& printed, float pageWidth, float contentHeight) {
  c.bkg_color = AllocColor(255, 255, 255);
  GrowWithContent(c);
  c.show_style &= ~(kShowHScroll | kShowVScroll);
  c.width = c.height = 0;
  c.stored_size = WH{0, 0};
  c.PositionConfigure(0, 0, 1);
  UnrollColumnChildren(c);
  // Margins keep their share of the width.
  const float shownWidth = printed.SizeBeforeTransform().w;
  if (shownWidth > 0) {
    c.hmargin = pageWidth * UnitDecoded(printed.hmargin) / shownWidth;
    c.vmargin = pageWidth * UnitDecoded(printed.vmargin) / shownWidth;
  }
  c.SizeConfigure(pageWidth, 0, 1);
  if (c.stored_size.h <= 0 || c.stored_size.h < contentHeight) {
    c.stored_size.h = c.TopMargin() + c.BottomMargin() + c.ChildrenSize(true).h;
    c.height = c.stored_size.h;
  }
  c.SetStartXY(0, 0);
  c.ConfigureChildren(nullptr);
  HideBar(c.hscroll);
  HideBar(c.vscroll);
}

}  // namespace

bool Frame::Print(unsigned short option, bool dialogue) {
  // A frame that shows all it holds prints as any drawable, or as the one
  // drawable it merely wraps.
  if (!HScrollShown() && !VScrollShown()) {
    const unsigned long drawableClass = ClassIdByName("Drawable");
    NamedDrawingObject* content = FirstClientChildInType(drawableClass);
    if (content && !NextClientChildInType(content, drawableClass)) return content->Print(option, dialogue);
    return NamedDrawingObject::Print(option, dialogue);
  }
  std::string error;
  std::unique_ptr<PrintJob> job = StartPrintJob(dialogue, error);
  if (!job) return false;
  Frame* source = OnlyFrameChild(*this);
  if (!source) source = this;
  const float contentHeight = source->ChildrenSize(false).h;
  PrintCopy copy(FrameOf(dynamic_cast<NamedObject*>(source->Copy(nullptr, nullptr, 0, 1))));
  Frame* c = copy.get();
  if (!c) {
    job->Finish(error);
    return false;
  }

  LayOutForPaper(*c, *this, static_cast<float>(PageWidthInches(*job)), contentHeight);
  const bool printed = PrintDrawable(*job, *c, kPrintActualSize);
  return job->Finish(error) && printed;
}
