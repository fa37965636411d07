// A frame's pointer events, cursor, keys and child reports: presses on the
// border start sizing by the edge or corner the sash positions allow, a
// drag sizes the frame or moves its content, the cursor names the sizing
// direction, keys move the selection among the children and Enter
// activates the selected icons, and the codes children send are handled or
// passed on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"

namespace frame_events_test {

using testing_support::StubEvent;

// Sends pointer events, keys and child reports straight to frames inside a real window object and
// checks the drag state in the context, the frames' sizes, the selection and what a connected
// listener hears. Every test starts with the window and a holder frame; helpers put the frame
// under test in the holder and lay it out before points are computed from its drawn position. The
// drag reason and the modifier keys live in the context, shared by all frames, while the sizing
// flag belongs to one frame. Freeing the window in TearDown ends the whole tree.
constexpr EngineModule kEventTestModules[] = {kDrawingModule, kUiModule};

float U() { return frame_scalars::Unit(); }
// The stored form of a length in pixels, for the fields x, y, width and height; U gives the unit
// for lengths already laid out, such as event points.
float Pixels(float n) { return kGeoPixelZero + n; }

// A drag event whose movement is given.
class MoveEvent : public StubEvent {
 public:
  MoveEvent(XY at, XY moved) : StubEvent(kEventDrag, at), moved_(moved) {}
  // The frame takes the movement from here, so a test can state it apart from the event's
  // position.
  XY MotionDelta() override { return moved_; }

 private:
  XY moved_;
};

// Hears the codes a frame reports to its connected objects.
class Listener : public NamedDrawingObject {
 public:
  explicit Listener(unsigned long classId) : NamedDrawingObject(classId, "listener") {}
  int ActionNotify(NamedObject*, unsigned short code, void* data) override {
    heard.push_back(code);
    // Kept in step with the codes: entry i of both lists belongs to the same report.
    data_.push_back(data);
    return 0;
  }
  std::vector<unsigned short> heard;
  std::vector<void*> data_;
};

// An item of the class "Icon" that counts its activations.
class CountingIcon : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  // Only switching on is counted, so a call with false leaves the number alone.
  void ActivateIcon(bool on) override { activations += on ? 1 : 0; }
  WH MySize() override { return WH{20 * U(), 20 * U()}; }
  int activations = 0;
};

class FrameInteraction : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kEventTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<WinObject*>(context_.GetObjectClass("WinObject")->NewObject("port", nullptr));
    ASSERT_NE(window_, nullptr);
    // The cursor tests compare cursors by name, so the application's cursors are loaded before any
    // frame is asked for one.
    context_.LoadAppCursors();
    holder_ = NewFrame("holder", window_, 0, 0, 400, 300);
  }
  void TearDown() override { TreeNode::Free(window_); }

  Frame* NewFrame(const char* name, NamedObject* parent, float x, float y, float w, float h) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->x = Pixels(x);
    frame->y = Pixels(y);
    frame->width = Pixels(w);
    frame->height = Pixels(h);
    return frame;
  }
  // The frame under test: 200 by 100 pixels at (50, 50) in the holder,
  // with a thick border whose corners reach 4 pixels along the edges.
  Frame* Sized(unsigned long sashPos) {
    Frame* frame = NewFrame("sized", holder_, 50, 50, 200, 100);
    frame->sash_pos = sashPos;
    frame->border_style = kBorderThick;
    // Sash positions and border are set before the frame is initialized, and the holder is laid
    // out last. Only then does DrawPosition give the corner from which At measures.
    frame->Initialize();
    holder_->Initialize();
    holder_->ConfigureChildren(nullptr);
    return frame;
  }
  // A window point at (px, py) pixels from the frame's corner.
  static XY At(Frame* frame, float px, float py) {
    const XY origin = frame->DrawPosition();
    return XY{origin.x + px * U(), origin.y + py * U()};
  }
  void Hover(Frame* frame, XY at) {
    StubEvent event(kEventPointerMove, at);
    frame->WhenEvent(window_, kEventPointerMove, &event);
  }
  void Press(Frame* frame, XY at) {
    // The pointer first moves to the spot, so the frame has seen it there before the button goes
    // down.
    Hover(frame, at);
    StubEvent event(kEventButtonPress, at);
    frame->WhenEvent(window_, kEventButtonPress, &event);
  }
  std::string CursorName(Frame* frame, XY at) {
    // GetCursor takes no point; the frame knows the pointer's place only from this move.
    Hover(frame, at);
    NamedObject* cursor = frame->GetCursor();
    // A missing cursor and one without a name both become an empty string, which fails the
    // comparison instead of crashing.
    return cursor && cursor->Name() ? cursor->Name() : "";
  }

  AppContext context_;
  WinObject* window_ = nullptr;
  Frame* holder_ = nullptr;
};

// ---- Pressing the border -------------------------------------------------------------------

struct PressCase {
  const char* what;
  unsigned long sashPos;
  float px, py;  // pixels from the frame's corner; negative: from the far side
  unsigned short reason;
  bool sizing;
};

TEST_F(FrameInteraction, APressOnTheBorderSizesByTheEdgeOrCornerTheSashPositionsAllow) {
  const PressCase cases[] = {
      {"bottom-right corner", kEdgeBottomRight, -1, -1, kFrameSizeBottomRight, true},
      {"top-left corner", kEdgeTopLeft, 1, 1, kFrameSizeTopLeft, true},
      {"left edge", kEdgeLeft | kEdgeRight, 1, 50, kFrameSizeLeft, true},
      {"right edge", kEdgeRight, -1, 50, kFrameSizeRight, true},
      {"top edge", kEdgeTop, 100, 1, kFrameSizeTop, true},
      {"bottom edge", kEdgeBottom, 100, -1, kFrameSizeBottom, true},
      {"an edge without a sash there", kEdgeBottom, 1, 50, kFrameDragNone, true},
      {"the border of a frame without sashes", 0, -1, -1, kFrameDragNone, false},
      {"inside, away from the border", kEdgeBottomRight, 100, 50, kFrameDragNone, false},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    Frame* frame = Sized(c.sashPos);
    // Negative offsets count from the far side: -1 becomes 199 across and 99 down.
    const XY at = At(frame, c.px < 0 ? 200 + c.px : c.px, c.py < 0 ? 100 + c.py : c.py);
    Press(frame, at);
    // The handle is not reset between cases, so an expected kFrameDragNone also shows that a press
    // overwrites the reason left by the one before.
    EXPECT_EQ(context_.dragHandle, c.reason);
    // The flag and the reason are separate: a press on an edge that has no sash sets the flag but
    // gives no direction, while a frame without any sash does not even set the flag.
    EXPECT_EQ((frame->state & kDrawStateUserSizing) != 0, c.sizing);
    // The next case puts its frame at the same spot, so this one has to go first.
    holder_->DeleteChild(frame, 0, 1);
  }
}

TEST_F(FrameInteraction, TheBottomRightCornerGrabsAtTheMarginsAndSizeDisableRefusesIt) {
  Frame* frame = Sized(kEdgeBottomRight);
  frame->border_width = Pixels(4);
  Press(frame, At(frame, 199, 99));
  EXPECT_EQ(context_.dragHandle, kFrameSizeBottomRight);
  EXPECT_FLOAT_EQ(context_.dragGrip.x, frame->RightFrameMargin());
  EXPECT_FLOAT_EQ(context_.dragGrip.y, frame->BottomFrameMargin());
  // Margins of zero would satisfy the two comparisons above without any grip being recorded.
  EXPECT_GT(context_.dragGrip.x, 0.0f);

  // No release was sent, so the flag of the first press is still up and has to be cleared by hand
  // for the last check to mean anything.
  frame->state &= ~kDrawStateUserSizing;
  frame->draw_style |= kDrawStyleSizeDisable;
  Press(frame, At(frame, 199, 99));
  EXPECT_EQ(context_.dragHandle, kFrameDragNone);
  EXPECT_EQ(frame->state & kDrawStateUserSizing, 0u);
}

TEST_F(FrameInteraction, DraggingTheCornerSizesTheFrameAndTheReleaseEndsTheSizing) {
  Frame* frame = Sized(kEdgeBottomRight);
  Press(frame, At(frame, 199, 99));
  MoveEvent drag(At(frame, 239, 129), XY{40 * U(), 30 * U()});
  frame->WhenEvent(window_, kEventDrag, &drag);
  // The pointer stays where it grabbed the corner: the border's width
  // beyond it.
  EXPECT_NEAR(frame->SizeBeforeTransform().w, 240 * U() + frame->RightFrameMargin(), U() / 2);
  // The press at 99 plus the movement of 30 ends at 129, and the frame reaches one pixel further,
  // to 130, plus the margin. The width follows in the same way from 199 and 40. Half a unit of
  // rounding is allowed.
  EXPECT_NEAR(frame->SizeBeforeTransform().h, 130 * U() + frame->BottomFrameMargin(), U() / 2);
  StubEvent release(kEventButtonRelease, At(frame, 239, 129));
  frame->WhenEvent(window_, kEventButtonRelease, &release);
  EXPECT_EQ(frame->state & kDrawStateUserSizing, 0u);
  EXPECT_EQ(context_.dragHandle, kFrameDragNone) << "the reason ends with the release";
}

TEST_F(FrameInteraction, OnlyTheFrameThatTookThePressFollowsADrag) {
  Frame* pressed = Sized(kEdgeBottomRight);
  Frame* other = NewFrame("other", holder_, 300, 10, 50, 50);
  other->Initialize();
  holder_->ConfigureChildren(nullptr);
  Press(pressed, At(pressed, 199, 99));
  ASSERT_EQ(context_.dragHandle, kFrameSizeBottomRight);
  // The handle in the context says that a corner is being dragged, and this frame can read it too.
  // It must still ignore the drag, because the press was not its own.
  MoveEvent drag(At(other, 60, 60), XY{10 * U(), 10 * U()});
  other->WhenEvent(window_, kEventDrag, &drag);
  EXPECT_NEAR(other->SizeBeforeTransform().w, 50 * U(), 1e-4) << "another frame does not size itself";
}

TEST_F(FrameInteraction, ADraggableFrameMovesItsContentWithThePointer) {
  Frame* frame = NewFrame("view", holder_, 0, 0, 100, 100);
  frame->drag_style = kFrameDragDraggable;
  // The content is three times the size of the view, which leaves 200 units to move in each
  // direction.
  NewFrame("content", frame, 0, 0, 300, 300)->Initialize();
  frame->Initialize();
  holder_->Initialize();
  holder_->ConfigureChildren(nullptr);
  // Set by hand from the children as laid out, so it has to come after ConfigureChildren.
  frame->content_size = frame->ChildrenSize(false);
  EXPECT_EQ(CursorName(frame, At(frame, 50, 50)), "Hand");
  Press(frame, At(frame, 50, 50));
  ASSERT_EQ(context_.dragHandle, kFrameDragContent);
  MoveEvent drag(At(frame, 40, 45), XY{-10 * U(), -5 * U()});
  frame->WhenEvent(window_, kEventDrag, &drag);
  // The start moves against the pointer: 10 to the left raises it from 0 to 10, so the content
  // goes along with the hand.
  EXPECT_NEAR(frame->start_xy.x, 10 * U(), 1e-4);
  EXPECT_NEAR(frame->start_xy.y, 5 * U(), 1e-4);
}

TEST_F(FrameInteraction, SashPositionsBeyondTheEdgesAndCornersAreRefusedWithALoggedError) {
  Frame* frame = Sized(kEdgeLeft);
  TaggedValue unknown(KernelType(kKernelEdgePosition), ZeroValue());
  unknown.value.i = 0x1001;
  // Capturing has to begin before the refused change, as the message is written during that call.
  testing::internal::CaptureStderr();
  // The address of the field tells the frame which attribute is meant; the value is only offered
  // for approval.
  EXPECT_FALSE(frame->AllowAttrChange(&frame->sash_pos, unknown));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Frame \"sized\": sash positions other than the edges and corners are not taken"),
            std::string::npos)
      << logged;
  EXPECT_EQ(frame->sash_pos, kEdgeLeft) << "the old positions stay";
  // An edge and a corner may be combined in one value.
  unknown.value.i = kEdgeRight | kEdgeBottomRight;
  EXPECT_TRUE(frame->AllowAttrChange(&frame->sash_pos, unknown));
}

// ---- The cursor ------------------------------------------------------------------------------

struct CursorCase {
  const char* what;
  unsigned long sashPos;
  unsigned long layout;
  float px, py;
  const char* cursor;
};

TEST_F(FrameInteraction, TheCursorNamesTheSizingDirectionOfTheEdgeUnderThePointer) {
  // The sash on the opposite edge counts as well: the same left edge shows one cursor with both
  // sashes and another with only its own. A width that follows the content cannot be dragged, so
  // it keeps the plain pointer. Where a corner and its edge both have a sash, the corner decides.
  const CursorCase cases[] = {
      {"left edge with both side sashes", kEdgeLeft | kEdgeRight, 0, 1, 50, "SizeNE"},
      {"left edge with the left sash only", kEdgeLeft, 0, 1, 50, "HDivide"},
      {"left edge of a frame as wide as needed", kEdgeLeft | kEdgeRight, kLayWidthAsNeeded, 1, 50, "Pointer"},
      {"top edge with top and bottom sashes", kEdgeTop | kEdgeBottom, 0, 100, 1, "SizeNS"},
      {"bottom edge with the bottom sash only", kEdgeBottom, 0, 100, -1, "VDivide"},
      {"bottom-right corner", kEdgeBottomRight | kEdgeBottom, 0, -1, -1, "SizeNWSE"},
      {"bottom-left corner", kEdgeBottomLeft | kEdgeBottom, 0, 1, -1, "SizeNESW"},
      {"inside", kEdgeLeft | kEdgeRight, 0, 100, 50, "Pointer"},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Frame* frame = Sized(c.sashPos);
    // Set after Sized has laid the frame out, so the frame keeps its 200 by 100 pixels and the
    // points still meet its edges, even in the case where the width follows the content.
    frame->layout = c.layout;
    EXPECT_EQ(CursorName(frame, At(frame, c.px < 0 ? 200 + c.px : c.px, c.py < 0 ? 100 + c.py : c.py)), c.cursor);
    holder_->DeleteChild(frame, 0, 1);
  }
}

// ---- Keys ------------------------------------------------------------------------------------

class FrameKeys : public FrameInteraction {
 protected:
  // Six children of 40 by 20 pixels in a frame of the layout.
  Frame* Grid(unsigned long layout, float width) {
    Frame* frame = NewFrame("grid", holder_, 0, 0, width, 200);
    frame->layout = layout;
    for (int i = 0; i < 6; ++i) {
      const std::string name = "c" + std::to_string(i);
      Frame* child = NewFrame(name.c_str(), frame, 0, 0, 40, 20);
      // NewFrame stored a position of zero; unset coordinates leave the placing to the frame's
      // layout.
      child->x = kGeoUnset;
      child->y = kGeoUnset;
      child->Initialize();
      // Children are appended and the list is not emptied here, so a test that builds several
      // grids has to clear it in between.
      children_.push_back(child);
    }
    frame->Initialize();
    holder_->Initialize();
    holder_->ConfigureChildren(nullptr);
    return frame;
  }
  static std::string Selected(Frame* frame) {
    NamedDrawingObject* first = frame->FirstSelected();
    // Empty when nothing is selected.
    return first ? first->Name() : "";
  }
  std::vector<Frame*> children_;
};

struct KeyCase {
  const char* what;
  unsigned long layout;
  int from;
  unsigned key;
  const char* to;
};

TEST_F(FrameKeys, ArrowsMoveTheSelectionByRowsInAGridAndAlongAColumn) {
  // In the wrapped layout the rows are c0 c1 c2 and c3 c4 c5, so down from c1 lands on c4. Left
  // from c3 crosses to the end of the row above, c2, while up from the top row stays where it is.
  const KeyCase cases[] = {
      {"down to the row below", kLayHorizontal | kLayWrap, 1, kKeyDown, "c4"},
      {"up to the row above", kLayHorizontal | kLayWrap, 5, kKeyUp, "c2"},
      {"up from the top row", kLayHorizontal | kLayWrap, 1, kKeyUp, "c1"},
      {"right to the next child", kLayHorizontal | kLayWrap, 1, kKeyRight, "c2"},
      {"left to the previous child", kLayHorizontal | kLayWrap, 3, kKeyLeft, "c2"},
      {"down a column", kLayVertical, 1, kKeyDown, "c2"},
      {"right in a column does nothing", kLayVertical, 1, kKeyRight, "c1"},
      {"left in a column does nothing", kLayVertical, 1, kKeyLeft, "c1"},
      {"home", kLayVertical, 3, kKeyHome, "c0"},
      {"end", kLayVertical, 3, kKeyEnd, "c5"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the index would pick a child of the previous case's grid, which was deleted
    // with its frame.
    children_.clear();
    // Three children of 40 take 120 of the 135 pixels; a fourth would need 160, so the rows hold
    // three each.
    Frame* frame = Grid(c.layout, 135);
    frame->Select(children_[c.from], kSelectAlone, 0, 0);
    // The key counts as handled even where it moves nothing, as with left or right in a column.
    EXPECT_TRUE(frame->WhenKey(c.key, ""));
    EXPECT_EQ(Selected(frame), c.to);
    holder_->DeleteChild(frame, 0, 1);
  }
}

TEST_F(FrameKeys, ALetterFocusesTheFirstChildWhoseTextBeginsWithItOrHasNoText) {
  Frame* frame = Grid(kLayVertical, 100);
  const char* titles[] = {"apple", "Banana", "berry", "cherry", "date", "elder"};
  for (int i = 0; i < 6; ++i) children_[i]->SetTitle(titles[i]);
  frame->WhenKey('b', "b");
  EXPECT_EQ(Selected(frame), "c1") << "upper case B counts";
  frame->WhenKey('D', "D");
  // An upper case key finds the lower case "date", so case is ignored both ways.
  EXPECT_EQ(Selected(frame), "c4");
  context_.modifierState = kKeyStatusCtrl;
  frame->WhenKey('a', "a");
  EXPECT_EQ(Selected(frame), "c4") << "Control held: letters do nothing";
  // The state stays in the context until it is put back, and the next letter would be ignored too.
  context_.modifierState = 0;
  children_[0]->SetTitle("");
  frame->WhenKey('e', "e");
  // Only "elder", the last child, begins with the letter, but the search runs from the front and
  // stops at the child without text.
  EXPECT_EQ(Selected(frame), "c0") << "an earlier child without text comes first";
}

TEST_F(FrameKeys, EnterActivatesTheSelectedIconsAndReportsEachSelectedChild) {
  // Registration outlives a single test, so the class is made only when the name is not taken yet.
  // The object is not kept here; it is found again by its name.
  if (!RegisteredType("Icon")) new MakingClass<CountingIcon>("Icon", KernelType(kKernelDrawable));
  Frame* frame = Grid(kLayVertical, 100);
  auto* icon = dynamic_cast<CountingIcon*>(context_.GetObjectClass("Icon")->NewObject("icon", frame));
  ASSERT_NE(icon, nullptr);
  auto* listener = new Listener(KernelType(kKernelDrawable)->ClassID());
  // The frame reports to the listener but does not take it over: the test disconnects it before
  // freeing it, so the frame is not left with a dangling connection.
  frame->AddConnect(listener, 1);
  frame->Select(icon, kSelectAdd, 0, 0);
  // Adding keeps the icon selected, so Enter finds two children.
  frame->Select(children_[2], kSelectAdd, 0, 0);
  frame->WhenKey(kKeyEnter, "");
  EXPECT_EQ(icon->activations, 1);
  // Activation does not replace the report: the icon is both activated and reported.
  ASSERT_EQ(listener->heard.size(), 2u);
  EXPECT_EQ(listener->heard[0], kActionEnterOnChild);
  // The icon was made after the six children but selected first, and it is reported first.
  EXPECT_EQ(listener->data_[0], icon);
  EXPECT_EQ(listener->data_[1], children_[2]);
  frame->WhenKey(kKeyEsc, "");
  EXPECT_EQ(listener->heard.back(), kActionEscape);
  frame->Disconnect(listener);
  TreeNode::Free(listener);
}

// ---- Picking ---------------------------------------------------------------------------------

TEST_F(FrameKeys, AListedColumnPicksOnlyTheChildrenThatReachIntoTheRegion) {
  Frame* frame = Grid(kLayVertical, 100);
  const XY origin = frame->DrawPosition();
  const int top = int(std::lround(origin.y / U()));
  const int left = int(std::lround(origin.x / U()));
  // The rows are 20 pixels high: c0 ends at 20, above the band, c1 and c2 cover 20 to 60, and c3
  // begins at 60, below it.
  const os::Region band(os::IRect{left, top + 25, left + 50, top + 50});
  auto picked = [&] {
    ObjectTreeList list;
    frame->PickChildren(list, band, nullptr, nullptr, nullptr);
    std::string names;
    for (ObjectTreeList* n = list.FirstChild(); n; n = n->NextSibling())
      names += std::string(names.empty() ? "" : " ") + n->object->Name();
    return names;
  };
  // Marks the children as standing in order from top to bottom, which holds for this column.
  frame->state |= kDrawStateOrderedByY;
  EXPECT_EQ(picked(), "c1 c2") << "rows from 20 and 40 pixels down reach into 25 to 50";
}

// ---- Reports of children ---------------------------------------------------------------------

TEST_F(FrameKeys, ChildReportsSelectRelayoutOrPassOn) {
  Frame* frame = Grid(0, 100);
  auto* listener = new Listener(KernelType(kKernelDrawable)->ClassID());
  frame->AddConnect(listener, 1);
  // With no layout there is nothing to arrange again, and the result is 0; the same code returns
  // 127 once the frame has a vertical layout.
  EXPECT_EQ(frame->ActionNotify(children_[0], kActionRelayout, nullptr), 0);
  EXPECT_TRUE(listener->heard.empty()) << "relayout of a free frame is not passed on";
  frame->layout = kLayVertical;
  EXPECT_EQ(frame->ActionNotify(children_[0], kActionRelayout, nullptr), 127);
  frame->ActionNotify(children_[0], kActionNotPassedOn, nullptr);
  EXPECT_TRUE(listener->heard.empty());
  frame->ActionNotify(children_[0], 99, nullptr);
  // Exactly one entry shows that the relayouts and the code not passed on left nothing behind, and
  // that 99, which the frame does not handle itself, went through.
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->data_[0], children_[0]) << "without data the sender goes on";
  frame->Disconnect(listener);
  TreeNode::Free(listener);
}
}  // namespace frame_events_test
