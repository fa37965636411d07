/*
 * Drives drawables through focus, keyboard grab, blinking, cursor choice and window dragging, and
 * checks the effects in two places: the bits on the object and the strings that the shared context
 * records. BlinkingDrawable runs the engine's blink code, so the timer list shows what each step
 * queues. WindowDragTest starts a drag in its constructor, and its tests then continue from that
 * common starting point. ElementsAre compares whole lists in order, so an extra or misplaced call
 * fails a test too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "tests/platform/composite_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A drawable that blinks for real and records the actions it is told.
class BlinkingDrawable : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // The qualified call bypasses the override in RecordingDrawable, so the timer, the state bit and
  // the hidden bit change through the engine's own code.
  void StartBlink() override { NamedDrawingObject::StartBlink(); }
  int ActionNotify(NamedObject* from, unsigned short code, void*) override {
    actions.push_back(Label(from) + " " + std::to_string(code));
    return 1;
  }
  std::vector<std::string> actions;
};

class DrawableFocusTest : public CompositeTest {
 protected:
  // With nullptr as parent the test frees the object itself; with a parent it frees the parent
  // alone.
  BlinkingDrawable* MakeBlinking(const char* name, NamedObject* parentObject) {
    return new BlinkingDrawable(drawableClass->ClassID(), name, parentObject);
  }
};

TEST_F(DrawableFocusTest, FocusAndGrabSetTheirBitsAndCallTheHandlers) {
  RecordingDrawable* item = Make("item", nullptr);
  item->handlers = {{"OnFocus", 0}, {"OnLoseFocus", 0}, {"OnGrab", 0}, {"OnLoseGrab", 0}};
  item->draw_style |= kDrawStylePopHint;
  item->GetFocus();
  EXPECT_TRUE(item->state & kDrawStateFocus);
  item->GrabKeyboard();
  EXPECT_TRUE(item->modeFlags & kModeKeyboardGrab);
  item->LoseKeyboard();
  item->LoseFocus();
  EXPECT_FALSE(item->state & kDrawStateFocus);
  EXPECT_FALSE(item->modeFlags & kModeKeyboardGrab);
  EXPECT_THAT(item->CalledHandlers(), ElementsAre("OnFocus", "OnGrab", "OnLoseGrab", "OnLoseFocus"));
  // One entry for the whole sequence: the four steps together hide the hint once and record
  // nothing else.
  EXPECT_THAT(context.calls, ElementsAre("hide hint item"));
  TreeNode::Free(item);
}

TEST_F(DrawableFocusTest, StartBlinkTwiceQueuesOneTimerAndEachStepTogglesHidden) {
  BlinkingDrawable* holder = MakeBlinking("holder", nullptr);
  BlinkingDrawable* item = MakeBlinking("item", holder);
  item->draw_style |= kDrawStyleNotifyChange;
  context.blinkInterval = 300;
  item->StartBlink();
  item->StartBlink();
  // A single entry shows that the second StartBlink queued nothing. Both 300s match the interval
  // set above.
  EXPECT_THAT(context.timers, ElementsAre("add item 0 2 300 300"));
  EXPECT_TRUE(item->state & kDrawStateBlinking);

  context.timers.clear();
  item->WhenTimerEvent(kTimerBlink, nullptr);
  EXPECT_TRUE(item->draw_style & kDrawStyleHidden);
  item->WhenTimerEvent(kTimerBlink, nullptr);
  EXPECT_FALSE(item->draw_style & kDrawStyleHidden);
  item->WhenTimerEvent(7, nullptr);  // not a blink step
  EXPECT_FALSE(item->draw_style & kDrawStyleHidden);
  // Each blink step queues the timer again, now with 0 where the first start had 300. Event 7 adds
  // no entry.
  EXPECT_THAT(context.timers, ElementsAre("add item 0 2 0 300", "add item 0 2 0 300"));
  EXPECT_THAT(holder->actions, ElementsAre("item 39", "item 39"));
  TreeNode::Free(holder);
}

TEST_F(DrawableFocusTest, StopBlinkLeavesTheObjectShownOrHiddenAsAsked) {
  BlinkingDrawable* item = MakeBlinking("item", nullptr);
  item->StopBlink(1);  // not blinking: nothing
  EXPECT_TRUE(context.timers.empty());

  item->StartBlink();
  item->WhenTimerEvent(kTimerBlink, nullptr);  // now hidden by the blink
  item->StopBlink(1);
  EXPECT_FALSE(item->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(item->state & kDrawStateBlinking);
  EXPECT_EQ(context.timers.back(), "delete item -1");

  // No timer step runs between start and stop, so the hidden bit checked next comes from the
  // argument 0 and not from a blink.
  item->StartBlink();
  item->StopBlink(0);
  EXPECT_TRUE(item->draw_style & kDrawStyleHidden);

  // An object being destroyed does not start blinking.
  item->draw_style = 0;
  item->MarkDestroy();
  // Cleared after MarkDestroy, so that entries from the earlier starts and stops cannot hide what
  // StartBlink does here.
  context.timers.clear();
  item->StartBlink();
  EXPECT_TRUE(context.timers.empty());
  TreeNode::Free(item);
}

// The claims are added from weakest to strongest: stock pointer, hand for a link, move cursor for
// a sash, own cursor. Weaker ones stay set, so each check also proves which one wins.
TEST_F(DrawableFocusTest, CursorFollowsOwnCursorSashLinkAndFrameHand) {
  auto* pointer = new SoundStub("pointer", nullptr);
  auto* move = new SoundStub("move", nullptr);
  auto* handPoint = new SoundStub("handPoint", nullptr);
  auto* own = new SoundStub("own", nullptr);
  context.stockCursors = {{kStockPointer, pointer}, {kStockMove4Way, move}, {kStockHandPoint, handPoint}};
  RecordingComposite* window = Composite("window");
  RecordingDrawable* item = Make("item", window);
  EXPECT_EQ(item->GetCursor(), pointer);
  item->link = NewString("next.yobj");
  EXPECT_EQ(item->GetCursor(), handPoint);
  item->draw_style |= kDrawStyleWinMoveSash;
  EXPECT_EQ(item->GetCursor(), move);
  // In a maximised window the sash shows the link's cursor.
  window->status |= kCompositeMaximized;
  EXPECT_EQ(item->GetCursor(), handPoint);
  item->user_cursor = own;
  EXPECT_EQ(item->GetCursor(), own);
  // The item is still alive here, so its pointer is cleared before the stub it refers to is freed.
  item->user_cursor = nullptr;
  for (NamedObject* o : {pointer, move, handPoint, own}) TreeNode::Free(o);
}

TEST_F(DrawableFocusTest, SetInCursorMarksTheDrawableDescendants) {
  RecordingDrawable* picture = Make("picture", nullptr);
  // The group in between makes part a grandchild, so the mark must reach deeper than the direct
  // children.
  RecordingDrawable* part = Make("part", Make("group", picture));
  picture->SetInCursor();
  EXPECT_TRUE(part->state & kDrawStateInCursor);
  EXPECT_TRUE(picture->state & kDrawStateInCursor);
  TreeNode::Free(picture);
}

// Every test begins with the window at (1, 1) and a drag started at (2, 2), so the pointer stays
// (1, 1) away from the window's corner.
class WindowDragTest : public DrawableFocusTest {
 protected:
  WindowDragTest() {
    composite->window = new WinObject(winObjectClass->ClassID(), "win");
    composite->window->PositionConfigure(1, 1, 1);
    composite->focusChild = sash;
    context.pickState = 0x1;
    sash->StartDragWindow(At(2, 2));
  }
  // Moves and returns the one shared event, so a later call changes what an earlier result points
  // to.
  WinEventStruct* At(float px, float py) {
    event.SetPosition(XY{px, py}, false);
    return &event;
  }
  XY WindowAt() { return XY{composite->window->x, composite->window->y}; }

  static WinMessage PointerMove() {
    WinMessage m;
    m.message = kWmMouseMove;
    return m;
  }
  // These initialisers run in declaration order before the constructor body: composite must stand
  // before sash, which takes it as parent.
  MessageEvent event{PointerMove()};
  RecordingComposite* composite = Composite("composite");
  RecordingDrawable* sash = Make("sash", composite);
};

TEST_F(WindowDragTest, TheWindowFollowsThePointerOrTheHandlersAnswer) {
  EXPECT_EQ(context.interactionMode, kInteractionDragWindow);
  EXPECT_EQ(context.dragStartPoint, (XY{2, 2}));
  sash->DragWindow(At(2.5f, 3));
  // The pointer went from (2, 2) to (2.5, 3), a shift of (0.5, 1) that is added to the window's
  // (1, 1).
  EXPECT_EQ(WindowAt(), (XY{1.5f, 2}));
  // The handler's point wins over the computed one.
  sash->pairAnswers["OnMoveWindow"] = {"WH", XY{7, 8}};
  // Without the handler's answer this pointer position would give (2, 2).
  sash->DragWindow(At(3, 3));
  EXPECT_EQ(WindowAt(), (XY{7, 8}));
  sash->EndDragWindow(At(3, 3));
  EXPECT_EQ(context.interactionMode, 0);
  EXPECT_EQ(context.dragStartPoint, (XY{0, 0}));
}

TEST_F(WindowDragTest, NothingMovesWithoutAChangeOrForTheMaximisedApplication) {
  sash->handlers["OnMoveWindow"] = 0;
  sash->DragWindow(At(2, 2));  // where the drag started
  EXPECT_TRUE(sash->calls.empty());
  context.appModel = composite;
  composite->status |= kCompositeMaximized;
  sash->DragWindow(At(4, 4));
  EXPECT_EQ(WindowAt(), (XY{1, 1}));
  // Another window still moves.
  context.appModel = nullptr;
  // Same point as the refused drag: that call must not have stored (4, 4), or this one would see
  // no change. The composite is still maximised, so that bit alone does not stop a move.
  sash->DragWindow(At(4, 4));
  EXPECT_EQ(WindowAt(), (XY{3, 3}));
  // Three drags but one handler call: the unchanged and the refused drag return before they ask
  // the handler.
  EXPECT_EQ(sash->calls.size(), 1u);
}

}  // namespace
