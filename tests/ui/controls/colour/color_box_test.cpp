// Colour boxes and palette displays: the registry texts (a palette counts
// only numbers followed by a comma), selection among sibling swatches, a
// named swatch dropped on a palette that already holds the name, the
// eyedropper on the headless screen, the swatch painted while dragged,
// and palette files saved and opened, directly or through the file
// dialogue, with the "recent" memos changed only when a file chosen in the
// dialogue was really written or was a palette, their scripts never run.
#include "engine/ui/controls/colour/color_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/os/display.h"
#include "engine/core/memory.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/stock_cursor.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

// PaletteFileDialogues registers this list again when it is done, so that its answering file
// dialogue is not left behind for the suites that run after it.
constexpr EngineModule kColourTestModules[] = {kDrawingModule, kUiModule};

// Writes down the code of each notification the palette gets and then lets the real palette act on
// it, so a test can check both the notices and their effect. The log is held by reference and
// belongs to the fixture, which must keep it alive longer than the palette.
class LoggedPalette : public PaletteDisplay {
 public:
  LoggedPalette(unsigned long classId, std::vector<std::string>& log)
      : PaletteDisplay(classId, "palette", nullptr), log_(log) {}
  // The entry is made before the base class acts, so a notice that sets off another one stands
  // before it in the log. The sender is not recorded: two swatches sending the same code give two
  // equal entries.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    log_.push_back("action " + std::to_string(code));
    return PaletteDisplay::ActionNotify(sender, code, data);
  }

 private:
  std::vector<std::string>& log_;
};

// Gtest makes a new fixture for each test, so every test starts with its own folder, an empty log
// and a palette without swatches.
class ColourSwatches : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourTestModules); }
  // The modules must be registered by now, because the palette's class is looked up by its name.
  // The working path is set before the palette is made and initialised.
  void SetUp() override {
    context_.workingPath = folder_.Path();
    palette_ = new LoggedPalette(context_.GetObjectClass("PaletteDisplay")->ClassID(), log_);
    palette_->Initialize();
  }
  // Runs before the fixture's members are destroyed, so the palette goes while the context and the
  // log it refers to still exist. Swatches made by AddBox are left to the palette; a test frees by
  // hand only the boxes it made with a null parent.
  void TearDown() override { TreeNode::Free(palette_); }

  // Gives the swatches in child order, passing over children of other types. The list is a
  // snapshot of raw pointers: fetch it again after any call that adds or replaces swatches.
  std::vector<ColorBox*> Boxes() {
    std::vector<ColorBox*> boxes;
    for (TreeNode* node : ChildrenOf(palette_))
      if (auto* box = dynamic_cast<ColorBox*>(node)) boxes.push_back(box);
    return boxes;
  }
  // The text handed out belongs to the caller, so it is copied and then released with MemFree. A
  // null text and an empty one both come back as "".
  std::string RegistryText(NamedDrawingObject* object) {
    char* text = object->GetRegiterString();
    std::string copy = text ? text : "";
    MemFree(text);
    return copy;
  }
  // Copies the items while the memo is held and releases it afterwards, so the result stays valid
  // on its own. A memo that could not be had gives the same empty list as one without items, so a
  // test for empty() covers both.
  std::vector<std::string> Memo(const char* name) {
    std::vector<std::string> items;
    VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, name, palette_, 16);
    for (const char* item = memo ? memo->FirstItem() : nullptr; item; item = memo->NextItem()) items.push_back(item);
    ReleaseHistoryMemo(memo, palette_);
    return items;
  }

  // Members are destroyed in reverse order, so the folder is removed only after the context that
  // uses it as its working path is gone.
  TempFolder folder_;
  AppContext context_;
  std::vector<std::string> log_;
  LoggedPalette* palette_ = nullptr;
};

TEST_F(ColourSwatches, APaletteRegistryTextCountsOnlyNumbersFollowedByAComma) {
  // 255 is followed by a comma and becomes a swatch; 16711680 ends the text without one and is
  // dropped. The lowest byte is red and the highest alpha, so 255 (0x000000FF) is red 255 with
  // alpha 0.
  palette_->SetRegiterString("255,16711680", 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0]->color, (RGBA{255, 0, 0, 0}));
  // A second text adds to the swatches already there. 4278190335 is 0xFF0000FF: alpha 255, blue 0,
  // green 0, red 255.
  palette_->SetRegiterString("x,4278190335,", 0);
  ASSERT_EQ(Boxes().size(), 2u) << "a number that is no number is skipped";
  EXPECT_EQ(Boxes()[1]->color, (RGBA{255, 0, 0, 255}));
  // The text written back puts a comma after the last number too; without it that colour would be
  // lost when the text is read again.
  EXPECT_EQ(RegistryText(palette_), "255,4278190335,");
}

TEST_F(ColourSwatches, ABoxRegistryTextIsItsRGBAText) {
  ColorBox* box = palette_->AddBox("a", RGBA{1, 2, 3, 4});
  EXPECT_EQ(RegistryText(box), "(1, 2, 3, 4)");
  // Each text breaks one rule: a number is missing, 256 does not fit a byte, the brackets are
  // missing, the closing bracket is missing. A text that cannot be read leaves the colour as it
  // was.
  for (const char* junk : {"(1, 2, 3)", "(1, 2, 3, 256)", "1, 2, 3, 4", "(1, 2, 3, 4"}) {
    box->SetRegiterString(junk, 0);
    EXPECT_EQ(box->color, (RGBA{1, 2, 3, 4})) << junk;
  }
  // Blanks around the brackets, the numbers and the commas do not matter.
  box->SetRegiterString(" (10, 20 ,30, 40) ", 0);
  EXPECT_EQ(box->color, (RGBA{10, 20, 30, 40}));
  // A null text is not treated like junk: it clears the colour to four zeros instead of keeping
  // the old one.
  box->SetRegiterString(nullptr, 0);
  EXPECT_EQ(box->color, (RGBA{0, 0, 0, 0}));
}

TEST_F(ColourSwatches, AReleaseSelectsOneSwatchAmongItsSiblings) {
  ColorBox* first = palette_->AddBox(nullptr, RGBA{1, 1, 1, 255});
  ColorBox* second = palette_->AddBox(nullptr, RGBA{2, 2, 2, 255});
  StubEvent release(kEventButtonRelease);
  // The same stub event serves both boxes. Each release selects its box and tells the palette with
  // code 11, and the second selection takes the focus bit from the first box.
  first->WhenEvent(nullptr, kEventButtonRelease, &release);
  second->WhenEvent(nullptr, kEventButtonRelease, &release);
  EXPECT_FALSE(first->state & kDrawStateFocus);
  EXPECT_TRUE(second->state & kDrawStateFocus);
  EXPECT_EQ(log_, (std::vector<std::string>{"action 11", "action 11"}));
  EXPECT_EQ(second->DragStyle(), kDragInDesktop);
  // The modifier state is global rather than part of the event, so it has to be put back to 0
  // before anything else depends on it.
  g_platformContext->modifierState = kKeyStatusCtrl;
  EXPECT_EQ(second->DragStyle(), 0u) << "no drag while a modifier is held";
  g_platformContext->modifierState = 0;
  // The first call clears the selection and answers 1; the second finds nothing selected and
  // answers 0.
  EXPECT_EQ(second->Deselected(0), 1);
  EXPECT_EQ(second->Deselected(0), 0) << "only a change answers true";
}

TEST_F(ColourSwatches, TheEyedropperTakesTheScreenColourUnderThePointerUntilTheNextClick) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  os::Display* const before = g_platformContext->display;
  // The display is a global pointer to an object this test owns, so the former one must be back
  // before the unique_ptr goes. The checks in this test are all EXPECTs, which carry on after a
  // failure, so the last line is reached.
  g_platformContext->display = display.get();
  auto teal = os::Surface::Create(4, 4);
  teal->Fill(os::Color32::FromRGB(0, 128, 128));
  // The patch covers the pixels 100 to 103 both ways, so the pointer at (101, 101) lies inside it.
  display->PutOnScreen(os::IPoint{100, 100}, *teal, nullptr);
  display->WarpPointer(os::IPoint{101, 101});

  ColorBox* box = palette_->AddBox(nullptr, RGBA{9, 9, 9, 128});
  StubEvent press(kEventButtonPress);
  // Shift held during the press is what starts the eyedropper; in the selection test a release
  // without such a press selects the box.
  press.keyState = kKeyStatusShift;
  StubEvent release(kEventButtonRelease);
  StubEvent move(kEventPointerMove);
  box->WhenEvent(nullptr, kEventButtonPress, &press);
  box->WhenEvent(nullptr, kEventButtonRelease, &release);
  EXPECT_TRUE(log_.empty()) << "the release of the starting click neither selects nor ends";
  box->WhenEvent(nullptr, kEventPointerMove, &move);
  // The picked colour is opaque: the box's own alpha of 128 is replaced as well as its red, green
  // and blue.
  EXPECT_EQ(box->color, (RGBA{0, 128, 128, 255}));
  box->WhenEvent(nullptr, kEventButtonPress, &press);
  box->WhenEvent(nullptr, kEventButtonRelease, &release);
  // The log was still empty after the first release, so both notices come from the move and the
  // second click. There is no code 11 among them: the click that ends the picking does not select
  // the swatch.
  EXPECT_EQ(log_, (std::vector<std::string>{"action 24", "action 3"}));
  // The new place lies outside the teal patch, so a pick that was still running would not read
  // teal from it.
  display->WarpPointer(os::IPoint{300, 300});
  box->WhenEvent(nullptr, kEventPointerMove, &move);
  EXPECT_EQ(box->color, (RGBA{0, 128, 128, 255})) << "picking ended with the second click";
  g_platformContext->display = before;
}

TEST_F(ColourSwatches, ASwatchDroppedOnThePaletteJoinsItUnderAFreeName) {
  palette_->AddBox("Sky", RGBA{1, 2, 3, 255});
  // This box has no parent and stays the test's own: dropping it makes a new swatch in the
  // palette, so it can be dropped twice and must be freed at the end.
  auto* elsewhere = new ColorBox(context_.GetObjectClass("ColorBox")->ClassID(), "Sky", nullptr);
  elsewhere->color = RGBA{9, 8, 7, 255};
  palette_->ActionNotify(elsewhere, kColorDropped, nullptr);
  // The same box is dropped again under a name the palette does not hold, and this time the new
  // swatch keeps the name.
  elsewhere->Rename("Sea");
  palette_->ActionNotify(elsewhere, kColorDropped, nullptr);
  const std::vector<ColorBox*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[1]->IsAnonymous()) << "the palette already holds \"Sky\"";
  EXPECT_EQ(boxes[1]->color, (RGBA{9, 8, 7, 255}));
  EXPECT_STREQ(boxes[2]->Name(), "Sea");
  // Each drop selects the swatch it made, so only the later of the two still has the focus bit.
  EXPECT_TRUE(boxes[2]->state & kDrawStateFocus);
  EXPECT_FALSE(boxes[1]->state & kDrawStateFocus);
  TreeNode::Free(elsewhere);
}

TEST_F(ColourSwatches, ASwatchDroppedOnAnotherGivesItsColour) {
  ColorBox* dropped = palette_->AddBox("red", RGBA{255, 0, 0, 255});
  // With no palette above it, this box can take a colour, whereas a swatch inside a palette
  // refuses one.
  auto* target = new ColorBox(context_.GetObjectClass("ColorBox")->ClassID(), "target", nullptr);
  target->Initialize();
  // AcceptAtNormal only answers whether a drop is welcome, and it says yes only when the drag's
  // reason is a drop; passing over the box with kDragMove is refused.
  g_platformContext->drag.reason = kDragDrop;
  EXPECT_TRUE(target->AcceptAtNormal(dropped));
  EXPECT_FALSE(target->AcceptAtNormal(target)) << "not onto itself";
  EXPECT_FALSE(dropped->AcceptAtNormal(target)) << "a palette's swatch takes no colour";
  g_platformContext->drag.reason = kDragMove;
  EXPECT_FALSE(target->AcceptAtNormal(dropped));
  // The colour is copied by this notice, not by AcceptAtNormal. The reason is still kDragMove
  // here, so the copying does not depend on it.
  target->ActionNotify(dropped, kColorDropped, nullptr);
  EXPECT_EQ(target->color, (RGBA{255, 0, 0, 255}));
  TreeNode::Free(target);
}

TEST_F(ColourSwatches, AHalfClearBoxShowsAWhiteCrossedShareOverHalfItsLongerSide) {
  PaintSurface surface(40, 20);
  ColorBox* box = palette_->AddBox(nullptr, RGBA{255, 0, 0, 128});
  // Without a border the colour fills the box from pixel 0, which the sampled positions below
  // count on.
  box->border_style = 0;
  XY at{0, 0};
  WH size{Px(40), Px(20)};
  box->DrawSelf(at, size);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_EQ(surface.At(30, 10), red) << "the opaque rest";
  EXPECT_EQ(surface.At(21, 10), red);
  // The share is (1 - 128/255) x 40, about 19.9 pixels along the longer side, so x = 15 is still
  // inside it and x = 21 already belongs to the opaque part.
  EXPECT_EQ(surface.At(6, 10), kPaintWhite) << "the share: 1 - 128/255 of 40 pixels";
  EXPECT_EQ(surface.At(15, 10), kPaintWhite);
  EXPECT_EQ(surface.At(2, 10), red) << "framed in the box's colour two pixels inside";
  // The two black samples lie on the diagonals of the white square, one where x equals y and one
  // where x + y is 18. The white samples were chosen off both lines.
  EXPECT_EQ(surface.At(5, 5), kPaintBlack) << "crossed by two black lines";
  EXPECT_EQ(surface.At(5, 13), kPaintBlack);
}

TEST_F(ColourSwatches, ADraggedSwatchIsPaintedAtThePointerFramedToStandOut) {
  PaintSurface surface(60, 40);
  ColorBox* box = palette_->AddBox(nullptr, RGBA{255, 255, 0, 255});
  box->border_style = 0;
  XY start{0, 0};
  // Starting the drag only sets the size and the grip in the drag record; the first DrawWhenDrag
  // is what paints.
  box->DrawWhenStartDrag(start, 0);
  DragRecord& drag = g_platformContext->drag;
  EXPECT_EQ(drag.size, (WH{Px(16), Px(16)}));
  EXPECT_EQ(drag.hotOffset, (XY{Px(8), Px(8)})) << "held by its middle";
  EXPECT_EQ(surface.At(8, 8), kPaintWhite) << "nothing before the first move";
  // The position is the upper left corner of the copy. From (20, 10) its 16 pixels cover x 20 to
  // 35 and y 10 to 25, so (28, 18) is its middle and (20, 18) lies on the left side of its frame.
  XY at{Px(20), Px(10)};
  box->DrawWhenDrag(at, 0);
  const os::Color32 yellow = os::Color32::FromRGB(255, 255, 0);
  EXPECT_EQ(surface.At(28, 18), yellow);
  EXPECT_EQ(surface.At(20, 18), kPaintBlack) << "a light colour is framed in black";
  EXPECT_EQ(drag.outlinePos, at) << "the place is remembered";
  // The colour is changed in the middle of the drag to see the other frame. Taking away the old
  // copy does not depend on it, since the pixels underneath are put back.
  box->color = RGBA{0, 0, 128, 255};
  // From x = 40 the new copy covers 40 to 55 and does not touch the old one, so the old place must
  // show the bare surface again.
  XY next{Px(40), Px(10)};
  box->DrawWhenDrag(next, 0);
  EXPECT_EQ(surface.At(40, 18), kPaintWhite) << "a dark colour is framed in white";
  EXPECT_EQ(surface.At(48, 18), os::Color32::FromRGB(0, 0, 128));
  EXPECT_EQ(surface.At(28, 18), kPaintWhite) << "the last place shows what was under it";
  EXPECT_EQ(surface.At(20, 18), kPaintWhite);
  // Emptied so that the one entry expected below can only come from the end of the drag.
  log_.clear();
  box->DrawWhenEndDrag(next, 0);
  EXPECT_EQ(surface.At(48, 18), kPaintWhite) << "nothing of the copy is left";
  EXPECT_EQ(drag.outlinePos.x, kDragNoPosition);
  EXPECT_TRUE(box->state & kDrawStateFocus) << "the dropped swatch is selected";
  EXPECT_EQ(log_, std::vector<std::string>{"action 11"});

  g_platformContext->modifierState = kKeyStatusCtrl;
  EXPECT_EQ(box->GetCursor(), g_platformContext->GetCursor("Delete")) << "Control over a palette colour deletes";
  g_platformContext->modifierState = 0;
  EXPECT_EQ(box->GetCursor(), StockCursorByName("Pointer"));
}

TEST_F(ColourSwatches, APaletteFileWithScriptsGivesItsColoursAndRunsNothing) {
  const std::string marker = folder_ / "ran.txt";
  const std::string palette = folder_ / "scripted.ypl";
  // The stream is a temporary, closed at the end of this statement, so the whole text is in the
  // file before it is opened. Both scripts of the dictionary would write the marker file, which
  // makes a run visible afterwards.
  std::ofstream(palette) << "object Mixed : Dictionary\n{\n"
                            "  enter { SaveToClass(\"x\", \"" << marker << "\"); Quit(); }\n"
                            "  func OnCreate() { SaveToClass(\"x\", \"" << marker << "\"); }\n"
                            "  object Rose : ColorCell { rgba = (200, 20, 60, 255); enter { Quit(); } };\n"
                            "  object : ColorCell { rgba = (1, 2, 3, 4); };\n"
                            "};\n";
  ASSERT_TRUE(palette_->OpenPaletteFile(palette));
  const std::vector<ColorBox*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_STREQ(boxes[0]->Name(), "Rose");
  EXPECT_EQ(boxes[0]->color, (RGBA{200, 20, 60, 255}));
  EXPECT_EQ(boxes[1]->color, (RGBA{1, 2, 3, 4}));
  // The name of the outer dictionary becomes the palette's title.
  EXPECT_STREQ(palette_->title, "Mixed");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no script of the file ran";
  // Empties the palette, so the two swatches counted afterwards must come from the second reading.
  // That one finds its path in the memo which OpenPaletteFile filled.
  palette_->ReplacePalette(nullptr);
  EXPECT_EQ(palette_->LoadRecentPalette(), palette) << "the recent palette reads the same way";
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ColourSwatches, SavingAndOpeningChangeTheMemosOnlyWhenTheyWork) {
  palette_->AddBox("Sky", RGBA{135, 206, 235, 255});
  palette_->AddBox(nullptr, RGBA{1, 2, 3, 128});
  palette_->SetTitle("Mine");
  const std::string saved = (folder_ / "mine.ypl");
  // The folder "missing" is never made, so the file cannot be created and the save answers false.
  EXPECT_FALSE(palette_->SavePalette((folder_ / "missing/x.ypl")));
  EXPECT_TRUE(Memo(kPaletteMemo).empty()) << "a failed save leaves the memos alone";
  EXPECT_TRUE(Memo(kPaletteFolderMemo).empty());
  ASSERT_TRUE(palette_->SavePalette(saved));
  EXPECT_TRUE(Memo(kPaletteMemo).empty()) << "a save to a given path only writes the file";
  EXPECT_TRUE(Memo(kPaletteFolderMemo).empty());

  // An rgba with two numbers instead of four makes the whole file unreadable. The swatches on show
  // are replaced only after a file has been read, so both stay.
  std::ofstream(folder_ / "broken.ypl") << "object : Dictionary { object : ColorCell { rgba = (1, 2); } }";
  EXPECT_FALSE(palette_->OpenPaletteFile((folder_ / "broken.ypl")));
  EXPECT_EQ(Boxes().size(), 2u) << "a broken file changes nothing";
  EXPECT_TRUE(Memo(kPaletteMemo).empty());

  // Emptied first, so that the swatches checked below are known to come from the file.
  palette_->ReplacePalette(nullptr);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_TRUE(palette_->OpenPaletteFile(saved));
  // Opening a given path, unlike saving to one, enters the file in one memo and its folder in the
  // other.
  EXPECT_EQ(Memo(kPaletteMemo), std::vector<std::string>{saved});
  EXPECT_EQ(Memo(kPaletteFolderMemo), std::vector<std::string>{folder_.Path()});
  const std::vector<ColorBox*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_STREQ(boxes[0]->Name(), "Sky");
  // A swatch without a name is still without one after saving and reading, and its alpha of 128 is
  // kept.
  EXPECT_TRUE(boxes[1]->IsAnonymous());
  EXPECT_EQ(boxes[1]->color, (RGBA{1, 2, 3, 128}));
  EXPECT_STREQ(palette_->title, "Mine");

  palette_->ReplacePalette(nullptr);
  EXPECT_EQ(palette_->LoadRecentPalette(), saved);
  EXPECT_EQ(Boxes().size(), 2u);
}

// The file dialogue as the palette display asks it: what it was asked and
// the path it answers (none: Cancel).
struct AskedFileDialogue {
  std::string title, folder, filters, dataKind;
  unsigned long type = 99;
};
// The dialogue hook is a plain function that cannot reach the fixture, so the request and the
// answer pass through these globals. They outlive a test, which is why SetUp resets both.
AskedFileDialogue g_askedDialogue;
std::optional<std::string> g_dialogueAnswer;

// Stands in for the user. It owns the filter stream it is given and must delete it; the stream it
// returns passes to the caller. A null return means Cancel, and a null text in the request is
// recorded as "".
StringStream* AnswerFileDialogue(const char* title, const char* path, StringStream* filters, const char* dataKind,
                                 const char*, char*, unsigned long type, DrawingComposite*) {
  // The whole record is assigned anew with empty filters, so nothing of an earlier request is left
  // when the filter texts are joined on below.
  g_askedDialogue = {title ? title : "", path ? path : "", "", dataKind ? dataKind : "", type};
  for (uint32_t i = 0; filters && i < filters->count; ++i) g_askedDialogue.filters += filters->Texts()[i];
  DeleteStringStream(filters);
  if (!g_dialogueAnswer) return nullptr;
  StringStream* paths = NewStringStream(1);
  // The path is copied into the stream, so the global answer stays usable for further requests.
  paths->Texts()[0] = NewString(g_dialogueAnswer->c_str());
  return paths;
}

void RegisterAnsweringFileDialogue(ModuleRegistrar& registrar) { registrar.FileDialogue(AnswerFileDialogue); }
constexpr EngineModule kPaletteDialogueTestModules[] = {
    kDrawingModule, kUiModule, EngineModule{"files", RegisterAnsweringFileDialogue}};

class PaletteFileDialogues : public ColourSwatches {
 protected:
  // Hides the base fixture's function of the same name, so gtest registers this list, with the
  // file dialogue in it, for the tests of this fixture.
  static void SetUpTestSuite() { RegisterModules(kPaletteDialogueTestModules); }
  static void TearDownTestSuite() { RegisterModules(kColourTestModules); }
  void SetUp() override {
    ColourSwatches::SetUp();
    // The system folder lies inside the temporary one and is never created. That is enough,
    // because the tests only look at which folder the dialogue was asked to start in.
    context_.systemPath = folder_ / "system";
    g_askedDialogue = {};
    g_dialogueAnswer.reset();
    palette_->AddBox("Sky", RGBA{135, 206, 235, 255});
    palette_->SetTitle("Mine");
  }
  // Compares the last request recorded. An earlier one is overwritten, so call this directly after
  // the step that asks.
  void ExpectAsked(const char* title, const std::string& folder, const char* dataKind, unsigned long type) {
    EXPECT_EQ(g_askedDialogue.title, title);
    EXPECT_EQ(g_askedDialogue.folder, folder) << title;
    EXPECT_EQ(g_askedDialogue.filters, "ULM Palette files(.ypl)");
    EXPECT_EQ(g_askedDialogue.dataKind, dataKind);
    EXPECT_EQ(g_askedDialogue.type, type);
  }
  // The file has one swatch, as many as SetUp puts in the palette, so a test must tell the two
  // apart by the name "Dim" or the title "Greys".
  void WriteGreys(const std::string& path) {
    std::ofstream(path) << "object Greys : Dictionary\n{\n  object Dim : ColorCell { rgba = (9, 9, 9, 255); };\n};\n";
  }
};

TEST_F(PaletteFileDialogues, OpeningShowsTheChosenPaletteAndCancelChangesNothing) {
  const std::string given = folder_ / "given/old.ypl";
  // The result is the path now in use: the chosen file when it was shown, otherwise the path that
  // was passed in.
  EXPECT_EQ(palette_->OpenPalette(given), given) << "cancelled: the given path stays";
  // The dialogue starts in the folder part of the given path, even though that folder does not
  // exist.
  ExpectAsked("Open Palette", folder_ / "given", "paldir", kFileDialogueLoad);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_STREQ(palette_->title, "Mine");
  EXPECT_TRUE(Memo(kPaletteMemo).empty());
  EXPECT_TRUE(Memo(kPaletteFolderMemo).empty());

  // Without a given path the folder memo decides, and while that is empty the templates folder is
  // asked for.
  palette_->OpenPalette("");
  EXPECT_EQ(g_askedDialogue.folder, folder_ / "system/class/templates/palettes") << "no palette folder yet";

  std::ofstream(folder_ / "broken.ypl") << "object : Dictionary { object : ColorCell { rgba = (1, 2); } }";
  g_dialogueAnswer = folder_ / "broken.ypl";
  EXPECT_EQ(palette_->OpenPalette(given), given) << "a broken file is not shown";
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Memo(kPaletteMemo).empty());

  const std::string greys = folder_ / "greys.ypl";
  WriteGreys(greys);
  g_dialogueAnswer = greys;
  EXPECT_EQ(palette_->OpenPalette(given), greys);
  // Still one swatch, but now the file's: opening replaces the swatches and does not add to them.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_STREQ(Boxes()[0]->Name(), "Dim");
  EXPECT_STREQ(palette_->title, "Greys");
  EXPECT_EQ(Memo(kPaletteMemo), std::vector<std::string>{greys});
  EXPECT_EQ(Memo(kPaletteFolderMemo), std::vector<std::string>{folder_.Path()});

  g_dialogueAnswer.reset();
  palette_->OpenPalette("");
  EXPECT_EQ(g_askedDialogue.folder, folder_.Path()) << "the last palette folder";
}

TEST_F(PaletteFileDialogues, SavingWritesTheChosenFileAndOnlyThenChangesTheMemos) {
  // Without a path the dialogue is asked. Cancel and a failed write both answer false.
  EXPECT_FALSE(palette_->SavePalette()) << "cancelled";
  ExpectAsked("Save Palette", folder_ / "system/class/templates/palettes", "palette", kFileDialogueSave);
  EXPECT_TRUE(Memo(kPaletteMemo).empty());
  EXPECT_TRUE(Memo(kPaletteFolderMemo).empty());

  g_dialogueAnswer = folder_ / "missing/greys";
  EXPECT_FALSE(palette_->SavePalette()) << "a folder that does not exist";
  EXPECT_TRUE(Memo(kPaletteMemo).empty()) << "a failed save leaves the memos alone";
  EXPECT_TRUE(Memo(kPaletteFolderMemo).empty());

  g_dialogueAnswer = folder_ / "greys";
  ASSERT_TRUE(palette_->SavePalette());
  // The answer had no extension, so ".ypl" was added; the memo holds the name as written, not as
  // typed.
  const std::string written = folder_ / "greys.ypl";
  EXPECT_EQ(Memo(kPaletteMemo), std::vector<std::string>{written});
  EXPECT_EQ(Memo(kPaletteFolderMemo), std::vector<std::string>{folder_.Path()});
  palette_->ReplacePalette(nullptr);
  ASSERT_TRUE(palette_->OpenPaletteFile(written));
  // The palette was titled "Mine" when it was saved. The dictionary in the file got the name of
  // the chosen file instead, and reading it back makes that the title.
  EXPECT_STREQ(palette_->title, "greys") << "the file is named as chosen";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0]->color, (RGBA{135, 206, 235, 255}));

  g_dialogueAnswer.reset();
  palette_->SavePalette();
  EXPECT_EQ(g_askedDialogue.folder, folder_.Path()) << "the last palette folder";
  VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, kPaletteFolderMemo, palette_, 16);
  // A folder that does not exist becomes the latest entry. The next request then falls back to the
  // templates folder, not to the older entry that still exists, and the dead entry is taken out of
  // the memo.
  memo->AddItem((folder_ / "gone").c_str());
  ReleaseHistoryMemo(memo, palette_);
  palette_->SavePalette();
  EXPECT_EQ(g_askedDialogue.folder, folder_ / "system/class/templates/palettes");
  EXPECT_EQ(Memo(kPaletteFolderMemo), std::vector<std::string>{folder_.Path()}) << "a folder that is gone leaves";
}

}  // namespace
