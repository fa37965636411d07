/*
 * Checks which drawable answers for a point, a rectangle or a pixel region, and which object's
 * scope holds a script name. The HitTest fixture builds one small tree of boxes, and its tests
 * change sizes, positions and style bits before asking again. GoogleTest builds a new fixture for
 * each test, so a change matters only to the later lines of the same test. Point tests pass window
 * or local coordinates, while region tests convert to pixels through the current DrawGC. Picking
 * fills an ObjectTreeList, which Listed flattens into one string to compare.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/object_tree_list.h"
#include "tests/platform/geometry_drawables.h"

namespace {

using namespace testing_support;

// A window (300 × 200) holding a panel at (10, 10), 100 × 50, that holds a
// button at (20, 10), 30 × 20: the button lies at (30, 20) to (60, 40) in
// the window.
class HitTest : public GeometryTest {
 protected:
  // Initialisers run in declaration order, and each box is passed on as the parent of the next, so
  // these three can't be reordered.
  Box* window = MakeBox("window", nullptr, WH{300, 200}, kTagTopLevelWindow);
  Box* panel = MakeBoxAt("panel", window, XY{10, 10}, WH{100, 50});
  Box* button = MakeBoxAt("button", panel, XY{20, 10}, WH{30, 20});

  // The search starts at o, not at the window. Null means that neither o nor an object below it
  // took the point. The hit code is dropped, so tests that need it call the drawable directly.
  NamedDrawingObject* Hit(NamedDrawingObject* o, float px, float py, unsigned long hitFlags = 0) {
    unsigned long code = 0;
    return o->HitTest(px, py, code, hitFlags);
  }
};

TEST_F(HitTest, TheBoxIncludesItsRightAndBottomEdges) {
  struct Case {
    XY point;
    bool hit;
  };
  const Case cases[] = {{{30, 20}, true},      {{60, 40}, true},      {{45, 30}, true},
                        {{60.01f, 30}, false}, {{45, 40.01f}, false}, {{29.99f, 30}, false}};
  for (const Case& c : cases) {
    XY local{};
    EXPECT_EQ(button->HitBox(c.point.x, c.point.y, &local, 1), c.hit) << c.point.x << ", " << c.point.y;
    // The local point is filled in on these misses too: x = 60.01 gives 30.01, and 29.99 gives
    // −0.01.
    EXPECT_NEAR(local.x, c.point.x - 30, 1e-4f);
  }
  unsigned long code = 0;
  // Starts as a non-null pointer, so that the null expected below proves the call wrote it.
  NamedDrawingObject* child = window;
  EXPECT_EQ(button->CheckHitState(60, 40, code, child, nullptr, 1), 0.0f);
  EXPECT_EQ(code, kHitCodeBox);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(button->CheckHitState(61, 40, code, child, nullptr, 1), kHitMissDistance);
  // The code still held kHitCodeBox from the hit before, so a miss has to clear it.
  EXPECT_EQ(code, 0ul);
}

// Lengths in pixels come as inches whose float differences round above the
// extent: 70 − 60 pixels is more than 10 pixels by a rounding step.
TEST_F(HitTest, TheFarEdgesHoldForLengthsInPixels) {
  const float pixel = 1.0f / 96.0f;
  // Covers pixels 60 to 70 across and 20 to 30 down. The cases at 70 and 30 must hit and those at
  // 71 and 31 must miss, so any allowance for rounding has to stay below one pixel.
  Box* square = MakeBoxAt("square", window, XY{60 * pixel, 20 * pixel}, WH{10 * pixel, 10 * pixel});
  struct Case {
    float x, y;
    bool hit;
  };
  const Case cases[] = {{60, 20, true},  {70, 25, true},  {65, 30, true}, {70, 30, true},
                        {59, 25, false}, {71, 25, false}, {65, 31, false}};
  for (const Case& c : cases)
    EXPECT_EQ(square->HitBox(c.x * pixel, c.y * pixel, nullptr, 1), c.hit) << c.x << ", " << c.y << " pixels";
}

TEST_F(HitTest, AZeroWidthIsNeverHitAndAnswersTheUnsetPoint) {
  button->size = WH{0, 20};
  XY local{};
  EXPECT_FALSE(button->HitBox(30, 20, &local, 1));
  EXPECT_EQ(local, (XY{kGeoUnset, kGeoUnset}));
  // (30, 20) is the button's own corner; with no width the button lets the point fall to the panel
  // behind it.
  EXPECT_EQ(Hit(panel, 30, 20), panel);
  button->size = WH{kGeoUnset, 20};
  EXPECT_FALSE(button->HitBox(30, 20, &local, 1)) << "an unresolved side has no extent";
}

// Draws only in the left half of its box.
class HalfClipped : public Box {
 public:
  using Box::Box;
  // The region is in device pixels, so the drawing position goes through the current DrawGC first.
  // For a box drawn at x = 10 with a width of 2 it ends at x = 11.
  bool GetClipRegion(os::Region& out) override {
    const XY p = DrawPositionBeforeTransform(nullptr);
    const DrawGC& gc = CurrentDrawGC();
    out.SetRect(os::IRect{int(gc.PixelX(p.x)), int(gc.PixelY(p.y)), int(gc.PixelX(p.x + size.w / 2)),
                          int(gc.PixelY(p.y + size.h))});
    return true;
  }
};

TEST_F(HitTest, BeyondTheBoxTheClipRegionDecides) {
  auto* half = new HalfClipped(drawableClass->ClassID(), "half", panel, WH{2, 1});
  half->x = 0;
  half->y = 0;
  // Drawn at (10, 10) to (12, 11) in the window.
  EXPECT_TRUE(half->HitBox(10.5f, 10.5f, nullptr, 0));
  // x = 11.5 lies inside the box, which ends at 12, but beyond the clip region, which ends at 11.
  // With 1 as the last argument the clip region is not consulted and the same point hits.
  EXPECT_FALSE(half->HitBox(11.5f, 10.5f, nullptr, 0));
  EXPECT_TRUE(half->HitBox(11.5f, 10.5f, nullptr, 1));
  EXPECT_TRUE(button->HitBox(40, 30, nullptr, 0)) << "inside its own clip region";
}

TEST_F(HitTest, ATurnedObjectIsHitWhereItIsDrawn) {
  button->angle = std::numbers::pi / 2;  // about (45, 30): now (35, 15) to (55, 45)
  XY local{};
  // The point is turned back about the centre before it is compared: (45, 44) is 14 below (45,
  // 30), which becomes 14 to the right of the local centre (15, 10), hence (29, 10).
  EXPECT_TRUE(button->HitBox(45, 44, &local, 1));
  EXPECT_NEAR(local.x, 29, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  // x = 58 would be inside the unturned box, which reaches 60, but the turned one ends at 55.
  EXPECT_FALSE(button->HitBox(58, 30, &local, 1));
}

TEST_F(HitTest, TheDeepestObjectUnlessTheStylesSayOtherwise) {
  EXPECT_EQ(Hit(panel, 40, 30), button);
  EXPECT_EQ(Hit(panel, 15, 15), panel);
  EXPECT_EQ(Hit(panel, 200, 15), nullptr);

  panel->draw_style |= kDrawStyleSelfPickDisable;
  EXPECT_EQ(Hit(panel, 40, 30), button) << "its children still are";
  EXPECT_EQ(Hit(panel, 15, 15), nullptr);
  // Each style is cleared again before the next one is set, so that every answer comes from a
  // single style.
  panel->draw_style &= ~kDrawStyleSelfPickDisable;

  panel->draw_style |= kDrawStyleGrabMouse;
  EXPECT_EQ(Hit(panel, 40, 30), panel) << "even over its children";
  panel->draw_style &= ~kDrawStyleGrabMouse;

  panel->draw_style |= kDrawStyleGroup;
  EXPECT_EQ(Hit(panel, 40, 30, kHitFlagGroup), panel);
  // With kHitFlagGroup alone the group answers for its children; adding kHitFlagInsideGroup
  // reaches the button again.
  EXPECT_EQ(Hit(panel, 40, 30, kHitFlagGroup | kHitFlagInsideGroup), button);
  EXPECT_EQ(Hit(panel, 40, 30), button);
  panel->draw_style &= ~kDrawStyleGroup;

  // Takes the button out of the search, so the panel behind it answers for the same point.
  button->draw_style |= kDrawStylePickDisable;
  EXPECT_EQ(Hit(panel, 40, 30), panel);
}

TEST_F(HitTest, IconsAreHitOnlyOnTheirPartsAndModifiedShapesKeepTheirChildren) {
  auto* iconClass = new ObjClass("Icon", drawableClass);
  auto* icon = new Box(iconClass->ClassID(), "icon", window, WH{10, 10});
  icon->x = icon->y = 200;
  // The point is inside the icon's box, 200 to 210 both ways, so the box alone is not enough for
  // this class.
  EXPECT_EQ(Hit(icon, 205, 205), nullptr);
  auto* shapeClass = new ObjClass("VObjectModified", drawableClass);
  auto* shape = new Box(shapeClass->ClassID(), "shape", window, WH{100, 100});
  MakeBox("inside", shape, WH{10, 10});
  EXPECT_EQ(Hit(shape, 5, 5), shape);
}

TEST_F(HitTest, HiddenObjectsCountOnlyForTheBoxesOfAShowHiddenWindow) {
  button->draw_style |= kDrawStyleHidden;
  EXPECT_FALSE(button->HitBox(40, 30, nullptr, 1));
  unsigned long code = 0;
  EXPECT_EQ(button->LHitTest(5, 5, code, 0), nullptr);
  window->draw_style |= kDrawStyleShowHidden;
  EXPECT_TRUE(button->HitBox(40, 30, nullptr, 1));
  EXPECT_EQ(button->LHitTest(5, 5, code, 0), button);
  EXPECT_EQ(code, kHitCodeHit);
  // The window's style reopens HitBox and LHitTest for hidden objects, but HitTest goes on
  // skipping them, and the panel answers below.
  EXPECT_EQ(Hit(button, 40, 30), nullptr);
  EXPECT_EQ(Hit(panel, 40, 30), panel);
  // Local tests take the object's own coordinates, bounds included.
  button->draw_style &= ~kDrawStyleHidden;
  // Local coordinates run from 0 to 30 and 0 to 20 here, wherever the button stands in the window.
  EXPECT_EQ(button->LHitTest(30, 20, code, 0), button);
  EXPECT_EQ(button->LHitTest(30.5f, 20, code, 0), nullptr);
  EXPECT_EQ(button->LHitTest(-1, 0, code, 0), nullptr);
}

TEST_F(HitTest, OverlapsFindTheNearestSiblingOutsideTheOwnBranch) {
  // The window's children in stacking order: panel, left, right.
  Box* left = MakeBoxAt("left", window, XY{0, 0}, WH{40, 40});
  Box* right = MakeBoxAt("right", window, XY{100, 0}, WH{40, 40});
  EXPECT_TRUE(button->CheckHit(panel));
  EXPECT_FALSE(button->CheckHit(right));
  EXPECT_TRUE(left->CheckHitInRect(XYWH{40, 40, 5, 5})) << "touching counts";
  // The button lies in the panel's branch, which is never answered.
  EXPECT_EQ(button->GetHitIn(window), left);
  // One step back comes before one step forward.
  right->x = 20;
  // Right now spans 20 to 60 and the panel 10 to 110, so both overlap left, which ends at 40. The
  // panel is one step before left in the stacking order and right one step after, so the panel
  // wins until it is moved away.
  EXPECT_EQ(left->GetHitIn(window), panel);
  panel->x = 200;
  EXPECT_EQ(left->GetHitIn(window), right);
  right->x = 200;
  EXPECT_EQ(left->GetHitIn(window), nullptr);
  EXPECT_EQ(left->GetHitIn(nullptr), nullptr);
}

// Writes what hangs below the node, not the node itself. Children follow in brackets, a star marks
// a passage entry, and each entry ends in a space, also the last one before a closing bracket.
std::string Listed(ObjectTreeList* node) {
  std::string text;
  for (ObjectTreeList* n = node->FirstChild(); n; n = n->NextSibling()) {
    text += Label(n->object);
    if (n->passage) text += "*";
    if (n->FirstChild()) text += "(" + Listed(n) + ")";
    text += " ";
  }
  return text;
}

TEST_F(HitTest, PickingCollectsTheObjectsInTheRegionAndTheWayToThem) {
  Box* root = MakeBox("root", nullptr, WH{300, 200});
  // Brings the button along and puts both under a root without the top-level window tag.
  panel->Reparent(root);
  Box* other = MakeBoxAt("other", root, XY{200, 150}, WH{10, 10});
  const DrawGC& gc = CurrentDrawGC();
  // A region around the button only (pixels of (35, 25) to (36, 26)).
  const os::Region region(os::IRect{int(gc.PixelX(35)), int(gc.PixelY(25)), int(gc.PixelX(36)), int(gc.PixelY(26))});
  {
    ObjectTreeList list;
    root->PickHit(list, region, nullptr, nullptr, nullptr);
    EXPECT_EQ(Listed(&list), "root(panel(button ) ) ");
  }
  // A panel that lets its children draw outside is listed as the way to a
  // child that lies outside it.
  button->x = 150;
  // The button now spans 160 to 190 in the root, while the panel ends at 110, so the region at 185
  // meets only the child.
  panel->restrains = false;
  const os::Region far(os::IRect{int(gc.PixelX(185)), int(gc.PixelY(25)), int(gc.PixelX(186)), int(gc.PixelY(26))});
  {
    ObjectTreeList list;
    root->PickHit(list, far, nullptr, nullptr, nullptr);
    EXPECT_EQ(Listed(&list), "root(panel*(button ) ) ");
  }
  panel->restrains = true;
  {
    ObjectTreeList list;
    root->PickHit(list, far, nullptr, nullptr, nullptr);
    EXPECT_EQ(Listed(&list), "root ");
  }
  other->draw_style |= kDrawStyleHidden;
  {
    ObjectTreeList list;
    root->PickAll(list);
    // PickAll takes no region and lists the hidden box as well as the button that lies outside its
    // restraining panel.
    EXPECT_EQ(Listed(&list), "root(panel(button ) other ) ");
  }
  // A top-level window that is not edited keeps its children to itself.
  {
    ObjectTreeList list;
    window->PickHit(list, region, nullptr, nullptr, nullptr);
    EXPECT_EQ(Listed(&list), "");
  }
}

TEST_F(HitTest, PickingGoesStraightThroughPassThroughClassesToTheObjectAskedFor) {
  Box* root = MakeBox("root", nullptr, WH{300, 200});
  Box* pass = MakeBox("pass", root, WH{300, 200}, kTagPassThrough);
  Box* inner = MakeBox("inner", pass, WH{300, 200});
  Box* target = MakeBox("target", inner, WH{300, 200});
  MakeBox("beside", root, WH{300, 200});
  const os::Region everything(os::IRect{0, 0, 100000, 100000});
  ObjectTreeList list;
  root->PickHit(list, everything, target, nullptr, nullptr);
  // The pass-through box leaves no entry, so inner stands directly below root. Naming a target
  // does not keep the neighbouring branch out of the list.
  EXPECT_EQ(Listed(&list), "root(inner(target ) beside ) ");
}

}  // namespace

namespace {

using namespace testing_support;

class ScopeTest : public GeometryTest {};

TEST_F(ScopeTest, ScriptNamesReachTheControlNodesBeforeTheEnclosers) {
  // SearchScope answers the object whose scope held the name, while the object found goes into the
  // SearchResult: for "spin" these are the panel and the control node. The last argument 1 lets
  // the search go on to the enclosing objects; with 0 the button finds nothing. Each query gets
  // its own SearchResult, so no earlier find can show up in it.
  Box* panel = MakeBox("panel", nullptr, WH{10, 10});
  Box* button = MakeBox("button", panel, WH{1, 1});
  RecordingDrawable* spin = Make("spin", nullptr);
  panel->AddControlNode(spin);
  SearchResult own;
  EXPECT_EQ(panel->SearchScope("spin", panel, own, 0), panel);
  EXPECT_EQ(own.FirstFound(), spin);
  SearchResult inner;
  EXPECT_EQ(button->SearchScope("spin", button, inner, 0), nullptr);
  SearchResult outward;
  EXPECT_EQ(button->SearchScope("spin", button, outward, 1), panel);
  SearchResult self;
  EXPECT_EQ(button->SearchScope("button", button, self, 1), button);
  SearchResult none;
  EXPECT_EQ(button->SearchScope("missing", button, none, 1), nullptr);
}

}  // namespace
