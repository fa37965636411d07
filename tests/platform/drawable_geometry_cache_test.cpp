// The resolved geometry a drawable keeps between changes: after each change
// that moves, sizes, transforms, re-parents, hides or re-measures an object
// or its parent, the kept geometry equals what the object resolves afresh,
// the hit test finds the object where it now is, and erasing its old area
// leaves the right pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/sizable.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_walk_fixture.h"

namespace {

using namespace testing_support;

const os::Color32 kWhite = os::Color32::FromRGB(255, 255, 255);
const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);
const os::Color32 kGreen = os::Color32::FromRGB(0, 255, 0);

// A sizable drawable that fills its rectangle with its colour and may be
// flipped (its corners then set a scale).
class FilledSizable : public Sizable {
 public:
  FilledSizable(unsigned long classId, const char* name, NamedObject* parentObject, uint32_t fill)
      : Sizable(classId, name, parentObject), colour(fill) {}
  bool IsTransparent() override { return false; }
  unsigned long GetRenderCap() override { return kRenderCapDraw | kRenderCapSize | kRenderCapFlip; }
  void DrawSelf(XY& pos, WH& size) override {
    ++draws;
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x, pos.y, size.w, size.h, colour);
  }
  using NamedDrawingObject::DrawSelf;
  uint32_t colour;
  int draws = 0;
};


// A window of 200 x 150 pixels holding a green panel at (10, 10), 120 x 100,
// that holds a blue box at (5, 5), 20 x 15, and a bar half the panel's
// width at (5, 60), 10 pixels high.
class GeometryCacheTest : public WindowedDrawableTest {
 public:
  GeometryCacheTest() {
    SetScreenMetrics(ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, 96, 96));
    OpenWhiteWindow(200, 150);
    panel = Make("panel", composite, AllocColor(0, 255, 0), 10, 10, 120, 100);
    box = Make("box", panel, AllocColor(0, 0, 255), 5, 5, 20, 15);
    bar = Make("bar", panel, AllocColor(255, 0, 0), 5, 60, 0, 10);
    bar->width = kGeoRelativeZero + 5000;  // half the panel's client width
  }
  ~GeometryCacheTest() override {
    TreeNode::Free(composite);
    TreeNode::Free(window);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, 96, 96));
  }
  FilledSizable* Make(const char* name, NamedObject* in, uint32_t colour, float px, float py, float w, float h) {
    auto* item = new FilledSizable(drawableClass->ClassID(), name, in, colour);
    item->x = Px(px);
    item->y = Px(py);
    item->width = Px(w);
    item->height = Px(h);
    return item;
  }
  // The panel, box and bar made afresh in a fresh holder, at 96 dpi.
  void Rebuild() {
    TreeNode::Free(composite);
    composite = new TestComposite(compositeClass->ClassID(), window);
    composite->At(0, 0, 200, 150);
    window->owner = composite;
    window->width = Px(200);
    window->height = Px(150);
    SetScreenMetrics(ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, 96, 96));
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    panel = Make("panel", composite, AllocColor(0, 255, 0), 10, 10, 120, 100);
    box = Make("box", panel, AllocColor(0, 0, 255), 5, 5, 20, 15);
    bar = Make("bar", panel, AllocColor(255, 0, 0), 5, 60, 0, 10);
    bar->width = kGeoRelativeZero + 5000;
  }
  void PaintAll() {
    window->StartDraw();
    window->WinOSObject::DrawBackground();
    composite->RequestRedisplay(window, 0);
    window->FlushWindow(nullptr);
    window->EndDraw();
  }
  // The window's pixels, row by row.
  std::vector<uint32_t> WindowPixels() {
    std::vector<uint32_t> out;
    auto shot = display.CaptureScreen(os::IRect{50, 40, 250, 190});
    if (!shot) return out;
    for (int py = 0; py < 150; ++py)
      for (int px = 0; px < 200; ++px) out.push_back(shot->GetPixel(px, py).Packed());
    return out;
  }
  os::Color32 Pixel(int px, int py) {
    px += 50;
    py += 40;
    auto shot = display.CaptureScreen(os::IRect{px, py, px + 1, py + 1});
    return shot ? shot->GetPixel(0, 0) : os::Color32{};
  }
  // The object's box in the window, resolved afresh.
  static XYWH FreshBounds(NamedDrawingObject* o) {
    XY p;
    WH s;
    o->ChildBoundRect(p, s, nullptr, nullptr);
    return XYWH{p.x, p.y, s.w, s.h};
  }
  // The kept geometry equals the fresh one, field by field.
  static void ExpectKeptEqualsFresh(NamedDrawingObject* o, const std::string& mutation) {
    const ResolvedGeometry* kept = o->Geometry();
    ASSERT_NE(kept, nullptr) << mutation;
    const XYWH fresh = FreshBounds(o);
    const std::string what = mutation + ": " + o->Name();
    EXPECT_EQ(kept->drawOrigin, o->DrawPositionBeforeTransform(nullptr)) << what;
    EXPECT_EQ(kept->size, o->SizeBeforeTransform()) << what;
    EXPECT_EQ(kept->boundPosition, (XY{fresh.x, fresh.y})) << what;
    EXPECT_EQ(kept->boundSize, (WH{fresh.w, fresh.h})) << what;
    const float px = drawable_clip::PixelLength(1);
    const RECT r = MakeRECT(fresh.x, fresh.y, fresh.w + px, fresh.h + px);
    EXPECT_EQ(kept->hitRect, (os::IRect{r.left, r.top, r.right, r.bottom})) << what;
  }

  // The parent's grid of kept boxes answers, for every box of a sweep over
  // the window, each child that a walk over all children finds meeting the
  // box (boxes resolved afresh), in drawing order.
  static void ExpectGridAgreesWithWalk(NamedDrawingObject* parent, const std::string& mutation) {
    std::map<NamedDrawingObject*, int> order;
    for (TreeNode* node : ChildrenOf(parent))
      if (NamedDrawingObject* child = DrawableOf(node)) order.emplace(child, int(order.size()));
    const float px = drawable_clip::PixelLength(1);
    for (int top = -10; top < 170; top += 7) {
      for (int left = -10; left < 220; left += 7) {
        const os::IRect box{left, top, left + 12, top + 9};
        std::vector<NamedDrawingObject*> meeting;
        ASSERT_TRUE(parent->ChildrenMeeting(box, nullptr, meeting)) << mutation;
        for (size_t i = 1; i < meeting.size(); ++i)
          EXPECT_LT(order.at(meeting[i - 1]), order.at(meeting[i])) << mutation << ": the answers are in drawing order";
        const os::Region region(box);
        for (const auto& [child, place] : order) {
          const XYWH fresh = FreshBounds(child);
          const RECT r = MakeRECT(fresh.x, fresh.y, fresh.w + px, fresh.h + px);
          if (!region.Intersects(os::IRect{r.left, r.top, r.right, r.bottom})) continue;
          EXPECT_NE(std::find(meeting.begin(), meeting.end(), child), meeting.end())
              << mutation << ": " << child->Name() << " meets (" << left << ", " << top << ") but the grid left it out";
        }
      }
    }
  }

  FilledSizable* panel = nullptr;
  FilledSizable* box = nullptr;
  FilledSizable* bar = nullptr;
};

struct Mutation {
  const char* name;
  std::function<void(GeometryCacheTest&)> apply;
};

class GeometryCacheMutations : public GeometryCacheTest {
 protected:
  void Run(const Mutation& m) {
    PaintAll();
    // Every object resolves and keeps its geometry before the change.
    for (NamedDrawingObject* o : {static_cast<NamedDrawingObject*>(panel), static_cast<NamedDrawingObject*>(box),
                                  static_cast<NamedDrawingObject*>(bar)})
      ASSERT_NE(o->Geometry(), nullptr);
    // The grids of kept boxes are built before the change.
    ExpectGridAgreesWithWalk(composite, m.name);
    ExpectGridAgreesWithWalk(panel, m.name);
    const XYWH before = FreshBounds(box);
    m.apply(*this);
    for (NamedDrawingObject* o : {static_cast<NamedDrawingObject*>(panel), static_cast<NamedDrawingObject*>(box),
                                  static_cast<NamedDrawingObject*>(bar)})
      ExpectKeptEqualsFresh(o, m.name);
    ExpectGridAgreesWithWalk(composite, m.name);
    ExpectGridAgreesWithWalk(panel, m.name);

    // The box's parent finds it in the middle of where it now is, unless
    // it is hidden.
    const XYWH now = FreshBounds(box);
    const XY middle{now.x + now.w / 2, now.y + now.h / 2};
    unsigned long code = 0;
    NamedDrawingObject* hit = DrawableOf(box->parent)->CatchChild(middle.x, middle.y, code, 0, nullptr);
    if (box->draw_style & kDrawStyleHidden)
      EXPECT_NE(hit, box) << m.name;
    else
      EXPECT_EQ(hit, box) << m.name;
    XY local{};
    EXPECT_EQ(box->HitBox(middle.x, middle.y, &local, 1), !(box->draw_style & kDrawStyleHidden)) << m.name;

    // Erasing the old area draws the box where it now is and gives the old
    // place back to what lies beneath.
    XYWH old = before;
    box->Erase(&old, true, nullptr, nullptr);
    const int mx = int(gc.PixelX(middle.x));
    const int my = int(gc.PixelY(middle.y));
    if (box->draw_style & kDrawStyleHidden) return;
    EXPECT_EQ(Pixel(mx, my), kBlue) << m.name;
    const os::IRect was{int(gc.PixelX(before.x)), int(gc.PixelY(before.y)), int(gc.PixelX(before.x + before.w)),
                        int(gc.PixelY(before.y + before.h))};
    const os::IRect is{int(gc.PixelX(now.x)), int(gc.PixelY(now.y)), int(gc.PixelX(now.x + now.w)),
                       int(gc.PixelY(now.y + now.h))};
    // The old top left corner, when the box left it, shows the panel or
    // the window's background. The box's erase answers for it only inside
    // its parent's area: a parent that moved erases its own old area.
    const int ox = was.left + 1;
    const int oy = was.top + 1;
    const XYWH holder = FreshBounds(DrawableOf(box->parent));
    const bool inHolder = ox >= int(gc.PixelX(holder.x)) && ox < int(gc.PixelX(holder.x + holder.w)) &&
                          oy >= int(gc.PixelY(holder.y)) && oy < int(gc.PixelY(holder.y + holder.h));
    if (inHolder && (ox < is.left || ox >= is.right || oy < is.top || oy >= is.bottom)) {
      const os::Color32 beneath = Pixel(ox, oy);
      EXPECT_TRUE(beneath == kGreen || beneath == kWhite) << m.name;
    }
  }
};

// Each change a drawable's geometry can go through.
const Mutation kMutations[] = {
    {"position", [](GeometryCacheTest& t) { t.box->PositionConfigure(Px(40), Px(30), 1); }},
    {"position written directly",
     [](GeometryCacheTest& t) {
       t.box->x = Px(60);
       t.box->y = Px(20);
     }},
    {"position attribute",
     [](GeometryCacheTest& t) {
       t.box->x = Px(30);
       t.box->WhenAttributeChanged(&t.box->x);
     }},
    {"size", [](GeometryCacheTest& t) { t.box->SizeConfigure(Px(50), Px(30), 1); }},
    {"scale", [](GeometryCacheTest& t) { t.box->SetScale(XY{2, 1.5f}); }},
    {"orientation", [](GeometryCacheTest& t) { t.box->SetOrientation(XYZ{1, 1, 0}); }},
    {"horizontal flip", [](GeometryCacheTest& t) { t.box->HFlip(kGeoUnset, false); }},
    {"vertical flip", [](GeometryCacheTest& t) { t.box->VFlip(kGeoUnset, false); }},
    {"parent moved", [](GeometryCacheTest& t) { t.panel->PositionConfigure(Px(30), Px(25), 1); }},
    {"parent resized", [](GeometryCacheTest& t) { t.panel->SizeConfigure(Px(160), Px(120), 1); }},
    {"unit changed",
     [](GeometryCacheTest& t) {
       // Sides stored in pixels resolve against the screen's pitch.
       t.box->width = kGeoPixelZero + 20;
       t.box->WhenAttributeChanged(&t.box->width);
       ASSERT_NE(t.box->Geometry(), nullptr);
       SetScreenMetrics(ScreenMetrics::FromDisplay(kHeadlessScreenWidth, kHeadlessScreenHeight, 48, 48));
       t.gc.logicalPitchX = 48;
       t.gc.logicalPitchY = 48;
     }},
    {"re-parented", [](GeometryCacheTest& t) { t.box->Reparent(t.composite); }},
    {"hidden", [](GeometryCacheTest& t) { t.box->Hide(1); }},
    {"hidden and shown",
     [](GeometryCacheTest& t) {
       t.box->Hide(1);
       t.box->PositionConfigure(Px(70), Px(50), 1);
       t.box->Show(1);
     }},
    {"child added",
     [](GeometryCacheTest& t) {
       FilledSizable* child = t.Make("child", t.box, AllocColor(0, 0, 255), 2, 2, 4, 4);
       t.box->WhenChildAdded(child, 0);
     }},
    {"window resized", [](GeometryCacheTest& t) { t.window->SizeConfigure(Px(180), Px(140), 1); }},
};

TEST_F(GeometryCacheMutations, EveryChangeIsSeenByTheKeptGeometry) {
  for (const Mutation& m : kMutations) {
    SCOPED_TRACE(m.name);
    Rebuild();
    Run(m);
  }
}

// After each change, with the geometry kept from before it: the whole
// window painted, the bounds of every object and the hit tests at a sweep
// of points equal what the same questions answer with nothing kept.
TEST_F(GeometryCacheMutations, KeptAnswersEqualFreshOnesAfterEveryChange) {
  for (const Mutation& m : kMutations) {
    SCOPED_TRACE(m.name);
    Rebuild();
    PaintAll();
    for (NamedDrawingObject* o : {static_cast<NamedDrawingObject*>(panel), static_cast<NamedDrawingObject*>(box),
                                  static_cast<NamedDrawingObject*>(bar)})
      ASSERT_NE(o->Geometry(), nullptr);
    m.apply(*this);

    PaintAll();
    const std::vector<uint32_t> kept = WindowPixels();
    std::vector<XYWH> keptBounds;
    std::vector<NamedDrawingObject*> keptHits;
    auto ask = [&](std::vector<XYWH>& bounds, std::vector<NamedDrawingObject*>& hits) {
      for (NamedDrawingObject* o : {static_cast<NamedDrawingObject*>(panel), static_cast<NamedDrawingObject*>(box),
                                    static_cast<NamedDrawingObject*>(bar)}) {
        XY at;
        WH size;
        o->LocalBox(at, size);
        bounds.push_back(XYWH{at.x, at.y, size.w, size.h});
        if (const ResolvedGeometry* g = o->Geometry()) {
          bounds.push_back(XYWH{g->boundPosition.x, g->boundPosition.y, g->boundSize.w, g->boundSize.h});
        } else {
          o->ChildBoundRect(at, size, nullptr, nullptr);
          bounds.push_back(XYWH{at.x, at.y, size.w, size.h});
        }
      }
      for (int py = 0; py < 150; py += 6) {
        for (int px = 0; px < 200; px += 6) {
          unsigned long code = 0;
          for (NamedDrawingObject* holder :
               {static_cast<NamedDrawingObject*>(composite), static_cast<NamedDrawingObject*>(panel)})
            hits.push_back(holder->CatchChild(Px(float(px)), Px(float(py)), code, 0, nullptr));
        }
      }
    };
    ask(keptBounds, keptHits);

    GeometryCacheSuspension fresh;
    PaintAll();
    EXPECT_EQ(WindowPixels(), kept) << m.name << ": the window painted afresh differs";
    std::vector<XYWH> freshBounds;
    std::vector<NamedDrawingObject*> freshHits;
    ask(freshBounds, freshHits);
    EXPECT_EQ(freshBounds, keptBounds) << m.name;
    EXPECT_EQ(freshHits, keptHits) << m.name;
  }
}

// The kept geometry is not used while a device matrix or a capture changes
// how positions resolve.
TEST_F(GeometryCacheTest, NothingIsKeptWhileACaptureDraws) {
  ASSERT_NE(box->Geometry(), nullptr);
  {
    GeometryCacheSuspension capture;
    EXPECT_EQ(box->Geometry(), nullptr);
    box->x = Px(0);
  }
  ExpectKeptEqualsFresh(box, "after a capture");
}

// Forty boxes in a row: a box around one of them is answered by it and its
// neighbours, in drawing order; the order follows a raise and a removed
// child is never answered.
TEST_F(GeometryCacheTest, TheGridAnswersTheChildrenNearABoxInDrawingOrder) {
  std::vector<FilledSizable*> row;
  for (int i = 0; i < 40; ++i) row.push_back(Make("cell", composite, AllocColor(0, 0, 255), float(i * 5), 130, 4, 4));
  std::vector<NamedDrawingObject*> meeting;
  // Around the boxes 19 to 21.
  const os::IRect around{int(gc.PixelX(row[19]->x)) + 1, 131, int(gc.PixelX(row[21]->x)) + 2, 133};
  ASSERT_TRUE(composite->ChildrenMeeting(around, nullptr, meeting));
  EXPECT_NE(std::find(meeting.begin(), meeting.end(), row[20]), meeting.end());
  EXPECT_LE(meeting.size(), 12u) << "only the children near the box are answered";

  row[20]->BackToFront(0);
  row[19]->FrontToBack(0);
  ASSERT_TRUE(composite->ChildrenMeeting(around, nullptr, meeting));
  ASSERT_GE(meeting.size(), 2u);
  EXPECT_EQ(meeting.back(), row[20]) << "raised to the front";

  ASSERT_TRUE(composite->ChildrenMeeting(around, row[19], meeting));
  EXPECT_EQ(meeting.back(), row[20]) << "only the children drawn after the given one";

  row[20]->Remove();
  TreeNode::Free(row[20]);
  ASSERT_TRUE(composite->ChildrenMeeting(around, nullptr, meeting));
  EXPECT_EQ(std::find(meeting.begin(), meeting.end(), static_cast<NamedDrawingObject*>(row[20])), meeting.end());
}

// Moving one box keeps what its siblings resolved: the erase that follows
// resolves only the moved box again.
TEST_F(GeometryCacheTest, MovingOneObjectLeavesItsSiblingsKept) {
  PaintAll();
  ASSERT_NE(bar->Geometry(), nullptr);
  const ResolvedGeometry kept = *bar->Geometry();
  box->PositionConfigure(Px(40), Px(30), 1);
  EXPECT_EQ(bar->resolvedGeometry.epoch, kept.epoch) << "the sibling's geometry is still the kept one";
  EXPECT_EQ(box->resolvedGeometry.epoch, 0u);
  EXPECT_EQ(panel->resolvedGeometry.epoch, 0u) << "a parent that fits its children resolves again";
}

}  // namespace
