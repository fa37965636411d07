// Headers: heads laid out edge to edge with divider gaps, the hit test of
// heads and gaps, a divider dragged by the pointer (with and without
// "Enclose") and the embossed gap lines. Rulers: the printed numbers, the
// major marks every 40 pixels or more, the sub marks with their middle
// mark, and rulers that must draw nothing. Sliding lists: which child is
// shown where.
#include "engine/ui/controls/inputs/header.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/inputs/ruler.h"
#include "engine/ui/controls/inputs/sliding_list.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

// Lays out headers, rulers and sliding lists without a real screen and compares positions, return
// values and painted pixels with numbers worked out by hand. Each fixture builds its own small
// object tree in an AppContext, and the tests change public fields before layout or drawing.
// Header tests feed stub pointer events straight to WhenEvent, then read the heads' places, the
// drag state and the global g_platformContext. Ruler tests draw onto a PaintSurface and probe
// single pixels. Expected values are in pixels, so lengths go in through UnitCode or U() and are
// divided by U() on the way out.
constexpr EngineModule kHeaderTestModules[] = {kDrawingModule, kUiModule};

// Coordinates and sizes that have been computed are plain floats in this unit: multiply by it to
// place a pointer, divide by it to compare with pixels.
float U() { return frame_scalars::Unit(); }
// Width, height and span fields take a coded length instead: n pixels are written as an offset
// from kGeoPixelZero. Mixing this up with n * U() would give the field another meaning.
float UnitCode(float n) { return kGeoPixelZero + n; }

// A frame that keeps the action codes its children send it.
class ListeningFrame : public Frame {
 public:
  using Frame::Frame;
  // The code is recorded before the base class handles it, and the base's result is returned, so
  // listening does not change how the frame reacts.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    heard.push_back(code);
    return Frame::ActionNotify(sender, code, data);
  }
  // It grows from the first layout on; a test interested in one step clears it just before that
  // step.
  std::vector<unsigned short> heard;
};

// Heads of 50, 80 and 30 pixels with a gap of 4 stand at 0 to 50, 54 to 134 and 138 to 168. Most
// expected numbers in the header tests follow from these.
class HeaderTest : public testing::Test {
 protected:
  // gtest runs this once per suite name, and the aliases HeaderHeads and HeaderDivider are
  // separate suites, so the same modules are registered repeatedly in one process.
  static void SetUpTestSuite() { RegisterModules(kHeaderTestModules); }
  void SetUp() override {
    window_ = context_.GetObjectClass("Composite")->NewObject("window", nullptr);
    root_ = new ListeningFrame(context_.GetObjectClass("Frame")->ClassID(), "root", window_);
    root_->width = UnitCode(400);
    root_->height = UnitCode(100);
    header_ = dynamic_cast<Header*>(context_.GetObjectClass("Header")->NewObject("header", root_));
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may use header_
    // without checking it.
    ASSERT_NE(header_, nullptr);
    header_->layout = kLayHorizontal;
    header_->width = UnitCode(300);
    header_->height = UnitCode(20);
    // NewHead names a head by the current size of heads_, so each must be pushed before the next
    // is made: head0, head1, head2.
    for (float w : {50.0f, 80.0f, 30.0f}) heads_.push_back(NewHead(w));
  }
  // The window is the top of the tree that holds root, header and heads, so it is the one object
  // freed here. This happens while context_ is still alive, since fixture members are destroyed
  // after TearDown.
  void TearDown() override { TreeNode::Free(window_); }

  Frame* NewHead(float w) {
    std::string name = "head" + std::to_string(heads_.size());
    auto* head = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name.c_str(), header_));
    head->width = UnitCode(w);
    head->height = UnitCode(20);
    return head;
  }
  // Parents come before children in both passes: root_ must have configured the header before the
  // header can place its heads. Tests that change style, layout or divider do so before this call.
  void LayOut() {
    root_->Initialize();
    header_->Initialize();
    for (Frame* head : heads_) head->Initialize();
    root_->ConfigureChildren(nullptr);
    header_->ConfigureChildren(nullptr);
  }
  // This is the place within the header, before any transform, so it does not depend on where the
  // header is drawn.
  float HeadX(int i) { return heads_[i]->PositionBeforeTransform().x / U(); }
  float HeadW(int i) { return heads_[i]->Size().w / U(); }
  // The pointer at x pixels along the header, halfway down.
  int Send(int code, float x) {
    // Events carry drawn positions, so the header's own drawn origin is added to x; a negative x
    // lies before its start.
    const XY drawn = header_->ActualDrawPosition();
    StubEvent event(code, XY{drawn.x + x * U(), drawn.y + 10 * U()});
    return header_->WhenEvent(nullptr, code, &event);
  }
  // The order is that of a real pointer: the move lets the header notice the gap (kHeaderOverGap),
  // the press then begins the drag (kHeaderDragging), and the release ends it.
  void DragDivider(float from, float to) {
    Send(kEventPointerMove, from);
    Send(kEventButtonPress, from);
    Send(kEventDrag, to);
    Send(kEventButtonRelease, to);
  }

  AppContext context_;
  NamedObject* window_ = nullptr;
  ListeningFrame* root_ = nullptr;
  Header* header_ = nullptr;
  std::vector<Frame*> heads_;
};

using HeaderHeads = HeaderTest;

TEST_F(HeaderHeads, HeadsFollowEachOtherWithTheDividerGapBetween) {
  LayOut();
  EXPECT_NEAR(header_->GetHSpacing() / U(), 4, 1e-3);
  EXPECT_NEAR(HeadX(0), 0, 1e-3);
  EXPECT_NEAR(HeadX(1), 54, 1e-3);
  // 50 + 4 + 80 + 4 = 138. The content length below is 138 + 30 = 168, so the gap after the last
  // head is not counted.
  EXPECT_NEAR(HeadX(2), 138, 1e-3);
  EXPECT_NEAR(header_->ContentLength() / U(), 168, 1e-3);
  EXPECT_NEAR(heads_[1]->PositionBeforeTransform().y, 0, 1e-6);
}

// A gap belongs to the head before it, which is the one a drag there resizes. The end of a head
// still counts as head (50, 134, 168), and the last head has a gap too, up to 172. Past that, or
// outside the header, nothing is hit.
TEST_F(HeaderHeads, TheHitTestTellsHeadsFromGaps) {
  LayOut();
  const struct {
    float x;
    int head;  // -1: none
    unsigned long flags;
  } cases[] = {{0, 0, kHeaderHitHead},   {50, 0, kHeaderHitHead},  {51, 0, kHeaderHitGap}, {55, 1, kHeaderHitHead},
               {53.5f, 0, kHeaderHitGap}, {134, 1, kHeaderHitHead}, {136, 1, kHeaderHitGap}, {168, 2, kHeaderHitHead},
               {172, 2, kHeaderHitGap},   {180, -1, 0},              {-1, -1, 0},             {301, -1, 0}};
  for (const auto& c : cases) {
    XY point{c.x * U(), 10 * U()};
    // Starting from 99 shows that the flags are written on a miss as well, where 0 is expected.
    unsigned long flags = 99;
    NamedDrawingObject* hit = header_->HeaderHitTest(point, flags);
    EXPECT_EQ(hit, c.head < 0 ? nullptr : heads_[c.head]) << c.x;
    EXPECT_EQ(flags, c.flags) << c.x;
  }
}

TEST_F(HeaderHeads, AnEmptyHeaderHitsNothingAndHasNoLength) {
  auto* empty = dynamic_cast<Header*>(context_.GetObjectClass("Header")->NewObject("empty", root_));
  empty->layout = kLayHorizontal;
  empty->width = UnitCode(100);
  empty->height = UnitCode(20);
  empty->Initialize();
  // With no children there is nothing to place, which is reported as false and not as an error.
  EXPECT_FALSE(empty->ConfigureChildren(nullptr));
  XY point{5 * U(), 5 * U()};
  unsigned long flags = 0;
  EXPECT_EQ(empty->HeaderHitTest(point, flags), nullptr);
  EXPECT_EQ(empty->ContentLength(), 0);
  // No current head: a drag moves nothing and fails nothing.
  StubEvent drag(kEventDrag, XY{10 * U(), 5 * U()});
  EXPECT_EQ(empty->WhenEvent(nullptr, kEventDrag, &drag), 1);
}

TEST_F(HeaderHeads, AMovableHeadDroppedFurtherOnTakesItsPlaceThere) {
  // Both flags are set before layout; afterwards the header is expected to have taken kDragDrop as
  // its drag reason.
  header_->style = kHeadMovable | kFirstHeadFixed;
  LayOut();
  EXPECT_EQ(header_->drag_reason, kDragDrop);
  // The dragged object is named twice, in the global context and as the argument, as it would be
  // during a real drag.
  g_platformContext->draggedObject = heads_[0];
  EXPECT_FALSE(header_->AcceptAtNormal(heads_[0]));  // the first head stays first
  g_platformContext->draggedObject = heads_[2];
  EXPECT_TRUE(header_->AcceptAtNormal(heads_[2]));
  // The context is shared state: left set, it would still point at a head when TearDown frees the
  // tree.
  g_platformContext->draggedObject = nullptr;
  // The last head dropped at the very start lands after the fixed first.
  const XY drawn = header_->DrawPosition();
  g_platformContext->drag.pos = XY{drawn.x, drawn.y};
  header_->ActionNotify(heads_[2], kActionDropped, nullptr);
  EXPECT_EQ(header_->firstChild, heads_[0]);
  EXPECT_EQ(heads_[0]->Next(), heads_[2]);
  // The order is now head 0, head 2, head 1: head 2 starts at 50 + 4 = 54 and ends at 84, so head
  // 1 starts at 88.
  EXPECT_NEAR(HeadX(2), 54, 1e-3);
  EXPECT_NEAR(HeadX(1), 88, 1e-3);
}

using HeaderDivider = HeaderTest;

TEST_F(HeaderDivider, DraggingTheGapResizesTheHeadAndShiftsTheOthers) {
  LayOut();
  Send(kEventPointerMove, 52);
  EXPECT_TRUE(header_->dragState & kHeaderOverGap);
  EXPECT_EQ(g_platformContext->hoverHitFlags, kHeaderHitGap);
  Send(kEventButtonPress, 52);
  EXPECT_TRUE(header_->dragState & kHeaderDragging);
  // Layout, move and press may have sent codes already; clearing them lets the comparison below
  // prove that one drag step reports exactly one kActionLaidOut.
  root_->heard.clear();
  Send(kEventDrag, 72);
  // The divider's middle follows the pointer, so the head ends half a gap before it: 72 - 2 = 70.
  // Head 1 keeps its 80 pixels and pushes head 2 to 74 + 80 + 4 = 158.
  EXPECT_NEAR(HeadW(0), 70, 1e-3);
  // The gap keeps its width: the next head starts half a gap past the pointer.
  EXPECT_NEAR(HeadX(1), 74, 1e-3);
  EXPECT_NEAR(HeadW(1), 80, 1e-3);
  EXPECT_NEAR(HeadX(2), 158, 1e-3);
  EXPECT_EQ(root_->heard, std::vector<unsigned short>{kActionLaidOut});
  Send(kEventButtonRelease, 72);
  EXPECT_FALSE(header_->dragState & kHeaderDragging);
  EXPECT_EQ(header_->currentHead, nullptr);
}

// The over-gap state must follow each move. If it outlived the move to 20, a press on the head
// itself could begin a resize.
TEST_F(HeaderDivider, AMoveThatLeavesTheGapGivesUpTheDividerCursor) {
  LayOut();
  Send(kEventPointerMove, 52);
  Send(kEventPointerMove, 20);
  EXPECT_FALSE(header_->dragState & (kHeaderOverGap | kHeaderHasFocus));
  EXPECT_EQ(g_platformContext->hoverHitFlags, kHeaderHitHead);
  // A press on a head starts no drag.
  Send(kEventButtonPress, 20);
  EXPECT_FALSE(header_->dragState & kHeaderDragging);
}

TEST_F(HeaderDivider, AHeadDraggedPastItsStartKeepsOnePixel) {
  LayOut();
  DragDivider(52, -40);
  // The pointer at -40 would ask for a negative width; the head stops at 1 pixel, so its gap can
  // still be reached and the next head starts at 1 + 4 = 5.
  EXPECT_NEAR(HeadW(0), 1, 1e-3);
  EXPECT_NEAR(HeadX(1), 5, 1e-3);
}

// With kShowEnclose the next head gives up the room that the dragged one gains, so the heads after
// it stay put.
TEST_F(HeaderDivider, EncloseStopsTheDragBeforeTheNextHeadsFarEdge) {
  header_->show_style |= kShowEnclose;
  LayOut();
  DragDivider(52, 250);
  // The next head ends at 134: the pointer stops one and a half gaps before.
  EXPECT_NEAR(HeadW(0), 126, 1e-3);
  EXPECT_NEAR(HeadX(1), 130, 1e-3);
  EXPECT_NEAR(HeadX(1) + HeadW(1), 134, 1e-3);
  EXPECT_NEAR(HeadX(2), 138, 1e-3);
}

TEST_F(HeaderDivider, AVerticalEncloseDragStopsHalfAGapBefore) {
  header_->layout = kLayVertical;
  header_->show_style |= kShowEnclose;
  header_->width = UnitCode(20);
  header_->height = UnitCode(300);
  for (Frame* head : heads_) {
    // The fixture made the heads for a row; swapping gives heights of 50, 80 and 30, so the same
    // positions apply along y.
    std::swap(head->width, head->height);
  }
  LayOut();
  const XY drawn = header_->ActualDrawPosition();
  // The fixture's Send runs along x, so the vertical case needs its own sender with x fixed at the
  // middle of the 20 pixel width.
  auto send = [&](int code, float y) {
    StubEvent event(code, XY{drawn.x + 10 * U(), drawn.y + y * U()});
    header_->WhenEvent(nullptr, code, &event);
  };
  send(kEventPointerMove, 52);
  EXPECT_EQ(g_platformContext->hoverHitFlags, kHeaderHitGap);
  send(kEventButtonPress, 52);
  send(kEventDrag, 250);
  // Here the limit is 134 - 2 = 132, giving a height of 132 - 2 = 130. The next head then starts
  // at its own far edge, 134, and is left with no height, unlike the 4 pixels kept in a row.
  EXPECT_NEAR(heads_[0]->Size().h / U(), 130, 1e-3);
  EXPECT_NEAR(heads_[1]->PositionBeforeTransform().y / U(), 134, 1e-3);
  EXPECT_NEAR(heads_[1]->Size().h / U(), 0, 1e-3);
}

TEST_F(HeaderDivider, EmbossedLinesStandInTheMiddleOfEachGap) {
  LayOut();
  // DrawSelf is not handed a target, so the surface has to exist before the call.
  PaintSurface surface(320, 30);
  XY at{0, 0};
  WH size = header_->Size();
  header_->DrawSelf(at, size);
  // The gaps' middles are 50 + 2, 134 + 2 and 168 + 2; the last shows that a line also follows the
  // final head.
  for (int x : {52, 136, 170}) EXPECT_FALSE(surface.At(x, 10) == kPaintWhite) << x;
  for (int x : {25, 100, 150}) EXPECT_TRUE(surface.At(x, 10) == kPaintWhite) << x;
}

TEST_F(HeaderDivider, ADividerPictureStandsAtTheEndOfEachHead) {
  auto* picture = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("bar", header_));
  // Only the height is given: the width is left to the header, which is expected to set it to the
  // gap's 4 pixels.
  picture->height = UnitCode(20);
  picture->bkg_color = AllocColor(200, 0, 0);
  // The divider field is set directly, so the header is also entered by hand as an object that
  // refers to the picture.
  picture->AddRefObject(header_);
  header_->divider = picture;
  LayOut();
  // The picture is no head and takes the gap's width.
  EXPECT_NEAR(HeadX(1), 54, 1e-3);
  EXPECT_NEAR(picture->Size().w / U(), 4, 1e-3);
  PaintSurface surface(320, 30);
  surface.Fill(kPaintWhite);
  XY at{0, 0};
  WH size = header_->Size();
  header_->DrawSelf(at, size);
  const os::Color32 red = os::Color32::FromRGB(200, 0, 0);
  // The picture is painted once per gap, over 50 to 54, 134 to 138 and 168 to 172, though it is a
  // single object.
  for (int x : {51, 136, 170}) EXPECT_TRUE(surface.At(x, 10) == red) << x;
  EXPECT_TRUE(surface.At(100, 10) == kPaintWhite);
  // A picture that goes takes the header's reference with it.
  EXPECT_EQ(header_->RefObjectDeleted(picture), &header_->divider);
  EXPECT_EQ(header_->divider, nullptr);
}

// ---- Rulers -----------------------------------------------------------------------------------

class RulerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kHeaderTestModules); }
  // Set-up is done in the constructor and undone in the destructor. context_ is declared first and
  // destroyed last, so it outlives the ruler on both ends.
  RulerTest() {
    context_.LoadAppFonts();
    ruler_ = dynamic_cast<Ruler*>(context_.GetObjectClass("Ruler")->NewObject("ruler", nullptr));
    ruler_->width = UnitCode(200);
    ruler_->height = UnitCode(24);
    ruler_->span = UnitCode(12);
    ruler_->length = UnitCode(2000);
    ruler_->mark_color = GreyWord(0);
    ruler_->Initialize();
  }
  ~RulerTest() override { TreeNode::Free(ruler_); }
  // Each call draws the ruler's present state on a new surface, so a test can change fields and
  // draw again without old ink.
  std::unique_ptr<PaintSurface> Drawn() {
    auto surface = std::make_unique<PaintSurface>(220, 30);
    XY at{0, 0};
    WH size = ruler_->Size();
    ruler_->DrawSelf(at, size);
    return surface;
  }

  AppContext context_;
  Ruler* ruler_ = nullptr;
};

// A mark picture that keeps the numbers it was given.
class NumberedMark : public Frame {
 public:
  using Frame::Frame;
  // The text is recorded and not passed to the base class; a new entry appears for each time the
  // ruler places this one picture.
  bool SetText(const char* text, unsigned char) override {
    numbers.emplace_back(text);
    return true;
  }
  std::vector<std::string> numbers;
};

using RulerNumbers = RulerTest;

// Zeros are cut only after a decimal point: "10.000000" becomes "10", not "1", and "7" has no
// point and stays whole.
TEST_F(RulerNumbers, TrailingZerosAndABarePointAreNotPrinted) {
  const struct {
    const char* formatted;
    const char* printed;
  } cases[] = {{"2.500000", "2.5"}, {"3.000000", "3"},   {"10.000000", "10"},
               {"0.000000", "0"},   {"-1.250000", "-1.25"}, {"7", "7"}};
  for (const auto& c : cases) EXPECT_EQ(Ruler::PrintedNumber(c.formatted), c.printed) << c.formatted;
}

TEST_F(RulerNumbers, StartIncreaseAndRoundMakeTheNumbers) {
  ruler_->start = 1;
  ruler_->increase = 0.5f;
  // The number is start + n * increase: 1 + 3 * 0.5 = 2.5. It keeps six decimals here;
  // PrintedNumber shortens it.
  EXPECT_EQ(ruler_->MarkNumber(3), "2.500000");
  EXPECT_EQ(ruler_->MarkNumber(4), "3.000000");
  ruler_->start = 0;
  ruler_->increase = 1;
  // Numbers wrap at round, so 12 becomes 0 and 13 becomes 1. Mark -1 gives 11, not -1, so the wrap
  // must also bring negative numbers into range.
  ruler_->round = 12;
  std::vector<std::string> run;
  for (int n = 10; n <= 13; ++n) run.push_back(Ruler::PrintedNumber(ruler_->MarkNumber(n)));
  EXPECT_EQ(run, (std::vector<std::string>{"10", "11", "0", "1"}));
  EXPECT_EQ(Ruler::PrintedNumber(ruler_->MarkNumber(-1)), "11");
}

// Three spans of 12 make 36 pixels, under the minimum of 40, so a major mark comes every four
// spans, 48 pixels. The numbers count spans, hence steps of 4.
TEST_F(RulerNumbers, MajorMarksComeEveryFourSpansOfTwelvePixels) {
  auto* mark = new NumberedMark(context_.GetObjectClass("Frame")->ClassID(), "mark", ruler_);
  mark->width = UnitCode(10);
  mark->height = UnitCode(10);
  ruler_->mark = mark;
  Drawn();
  // 0, 48, 96, 144 and 192 pixels, numbered by four spans.
  EXPECT_EQ(mark->numbers,
            (std::vector<std::string>{"0.000000", "4.000000", "8.000000", "12.000000", "16.000000"}));
  // The mark is also the ruler's child and goes with it; the field is cleared so the ruler is not
  // torn down while still pointing to it.
  ruler_->mark = nullptr;
}

using RulerMarks = RulerTest;

TEST_F(RulerMarks, MajorLinesStandEveryFortyEightPixels) {
  auto surface = Drawn();
  for (int x : {0, 48, 96, 144, 192}) EXPECT_TRUE(surface->At(x, 20) == kPaintBlack) << x;
  // 12, 24 and 36 are span ends without a major mark, and with no subdivision set they stay blank.
  for (int x : {12, 24, 36, 60}) EXPECT_TRUE(surface->At(x, 20) == kPaintWhite) << x;
  // The numbers stand beside their lines.
  int inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 50; x < 60; ++x) inked += !(surface->At(x, y) == kPaintWhite);
  EXPECT_GT(inked, 0);
}

TEST_F(RulerMarks, ATallRulerMarksDownwards) {
  ruler_->width = UnitCode(24);
  ruler_->height = UnitCode(200);
  // The ruler was initialised as 200 by 24, so the stored size is reset to make Size() work from
  // the new width and height.
  ruler_->stored_size = WH{-1, -1};
  EXPECT_TRUE(ruler_->IsTopDown());
  auto surface = std::make_unique<PaintSurface>(30, 220);
  XY at{0, 0};
  WH size = ruler_->Size();
  ruler_->DrawSelf(at, size);
  for (int y : {48, 96, 144, 192}) EXPECT_TRUE(surface->At(12, y) == kPaintBlack) << y;
  for (int y : {60, 120}) EXPECT_TRUE(surface->At(12, y) == kPaintWhite) << y;
}

// The span of 50 already passes 40, so each span has a major mark and is cut into ten parts of 5
// pixels. Row 13 of the 24 is reached by the long middle mark, row 20 by the short ones too.
TEST_F(RulerMarks, TheFifthOfTenSubMarksIsTheLongMiddleMark) {
  ruler_->span = UnitCode(50);
  ruler_->subdivision_num = 10;
  auto surface = Drawn();
  // Sub marks every 5 pixels; the middle one at 25 reaches up to half height.
  EXPECT_TRUE(surface->At(25, 13) == kPaintBlack);
  EXPECT_TRUE(surface->At(20, 13) == kPaintWhite);
  EXPECT_TRUE(surface->At(20, 20) == kPaintBlack);
  EXPECT_TRUE(surface->At(75, 13) == kPaintBlack);
  EXPECT_TRUE(surface->At(22, 20) == kPaintWhite);
}

TEST_F(RulerMarks, SubMarkPicturesTakeTheLinesPlaces) {
  // Same scale as with lines: small pictures at multiples of 5, the half mark at 25. A 6 pixel
  // picture on the bottom edge covers rows 18 to 23, so row 21 is coloured and row 15 blank.
  ruler_->span = UnitCode(50);
  ruler_->subdivision_num = 10;
  auto picture = [&](const char* name, uint8_t red, uint8_t blue) {
    auto* p = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, ruler_));
    p->width = UnitCode(2);
    p->height = UnitCode(6);
    p->bkg_color = AllocColor(red, 0, blue);
    return p;
  };
  ruler_->submark = picture("small", 200, 0);
  ruler_->halfmark = picture("half", 0, 200);
  auto surface = Drawn();
  // The pictures are children of the ruler as well; the fields are emptied once the drawing is
  // done, before the ruler is freed.
  ruler_->submark = ruler_->halfmark = nullptr;
  const os::Color32 red = os::Color32::FromRGB(200, 0, 0);
  const os::Color32 blue = os::Color32::FromRGB(0, 0, 200);
  // Centred on their places and standing on the ruler's bottom edge.
  EXPECT_TRUE(surface->At(20, 21) == red);
  EXPECT_TRUE(surface->At(25, 21) == blue);
  EXPECT_TRUE(surface->At(20, 15) == kPaintWhite);
  EXPECT_TRUE(surface->At(30, 21) == red);
}

TEST_F(RulerMarks, ScrollingMovesTheMarks) {
  ruler_->ResetStartXY(10 * U(), 0, false, true);
  EXPECT_NEAR(ruler_->StartPos() / U(), 10, 1e-3);
  auto surface = Drawn();
  // With the start at 10 the major mark of 48 is drawn at 38. Asking for the same start again
  // returns false because nothing moves.
  EXPECT_TRUE(surface->At(38, 20) == kPaintBlack);
  EXPECT_TRUE(surface->At(48, 20) == kPaintWhite);
  EXPECT_FALSE(ruler_->ResetStartXY(10 * U(), 0, false, true));
  // The scroll position is a fraction of the hidden length: 10 / (2000 - 200).
  EXPECT_NEAR(ruler_->GetScrollPos() * (2000 - 200), 10, 1e-2);
}

// Scrolling through the frame's own operation (Scroll(xy), a drag of the
// content) keeps to the ruler's scale too.
TEST_F(RulerMarks, AFramesScrollStaysWithinTheScale) {
  Frame& frame = *ruler_;
  EXPECT_TRUE(frame.ResetStartXY(5000 * U(), 0, false, true));
  // A start of 5000 is cut to 1800, the last place where the 200 pixels shown are still filled.
  EXPECT_NEAR(ruler_->StartPos() / U(), 2000 - 200, 1e-2);
}

TEST_F(RulerMarks, RulersThatCannotBeDrawnDrawNothing) {
  // A span of zero or less gives no step from mark to mark. At -1e30 a float cannot hold a step of
  // some pixels: adding it leaves the value unchanged, so a loop stepping from there would not
  // advance.
  const struct {
    float span;
    float origin;
    int subdivisions;
  } cases[] = {{0, 0, 0}, {-5, 0, 10}, {UnitCode(12), -1e30f, 10}, {UnitCode(12), -1e8f, 10}};
  for (const auto& c : cases) {
    ruler_->span = c.span;
    ruler_->origin = c.origin;
    ruler_->subdivision_num = c.subdivisions;
    EXPECT_EQ(CountNotWhite(Drawn()->Bitmap()), 0) << c.span << " " << c.origin;
  }
}

TEST_F(RulerMarks, AHugeSpanWithCountlessSubMarksDrawsOnlyWhatIsShown) {
  // 3e4 / 2e9 makes a sub mark every 0.000015 units. Visiting each of them would keep the test
  // running for very long, so the work has to be bound to what is visible.
  ruler_->span = 3e4f;
  ruler_->subdivision_num = 2000000000;
  auto surface = Drawn();
  EXPECT_TRUE(surface->At(0, 20) == kPaintBlack);
}

// ---- Sliding lists ----------------------------------------------------------------------------

class SlidingListShown : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kHeaderTestModules); }
  // The list shows 150 pixels and each page has 100, so one and a half pages fit.
  SlidingListShown() {
    list_ = dynamic_cast<SlidingList*>(context_.GetObjectClass("SlidingList")->NewObject("list", nullptr));
    list_->layout = kLayHorizontal;
    list_->width = UnitCode(150);
    list_->height = UnitCode(20);
  }
  ~SlidingListShown() override { TreeNode::Free(list_); }
  Frame* AddPage(const char* name) {
    auto* page = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, list_));
    page->width = UnitCode(100);
    page->height = UnitCode(20);
    page->Initialize();
    return page;
  }

  AppContext context_;
  SlidingList* list_ = nullptr;
};

TEST_F(SlidingListShown, AnEmptyListShowsNothing) {
  list_->Initialize();
  list_->ConfigureChildren(nullptr);
  EXPECT_EQ(list_->FirstShownObject(), nullptr);
  EXPECT_EQ(list_->LocateObject(0), nullptr);
  EXPECT_EQ(list_->ContentLength(), 0);
  EXPECT_EQ(list_->GetScrollPos(), 0);
  // Nothing to place is answered with false, as for the empty header.
  EXPECT_FALSE(list_->RepositionChildren(nullptr));
}

TEST_F(SlidingListShown, ChildrenStandEdgeToEdgeAndAreFoundFromTheScrollStart) {
  list_->Initialize();
  Frame* pages[] = {AddPage("one"), AddPage("two"), AddPage("three")};
  EXPECT_TRUE(list_->RepositionChildren(nullptr));
  EXPECT_NEAR(pages[1]->PositionBeforeTransform().x / U(), 100, 1e-3);
  EXPECT_NEAR(pages[2]->PositionBeforeTransform().x / U(), 200, 1e-3);
  EXPECT_NEAR(list_->ContentLength() / U(), 300, 1e-3);
  // The shown part is now 120 to 270: page one has passed, page two is first and page three, at
  // 200, still shows. LocateObject counts from the scroll start, so 10 means 130, 80 means 200,
  // and 190 means 310, past the content's 300.
  list_->start_xy.x = 120 * U();
  EXPECT_EQ(list_->FirstShownObject(), pages[1]);
  EXPECT_EQ(list_->NextShownObject(pages[1]), pages[2]);
  EXPECT_EQ(list_->NextShownObject(pages[2]), nullptr);
  EXPECT_EQ(list_->LocateObject(10 * U()), pages[1]);
  EXPECT_EQ(list_->LocateObject(80 * U()), pages[2]);
  EXPECT_EQ(list_->LocateObject(190 * U()), nullptr);
  // The shown part is 0 to 150 again and page three starts at 200, so page two is the last one
  // shown.
  list_->start_xy.x = 0;
  // The third page starts where the shown part ends.
  EXPECT_EQ(list_->NextShownObject(pages[1]), nullptr);
}

}  // namespace
