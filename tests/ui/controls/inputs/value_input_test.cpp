// Value inputs: the buttons a SetValueInput makes for an enumeration or a
// flag set, how their marks and SetValue meet the value, the registry text;
// and a ValueDisplay's size and table drawn on a bitmap device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/inputs/set_value_input.h"
#include "engine/ui/controls/inputs/set_value_input_name.h"
#include "engine/ui/controls/inputs/value_display.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Builds SetValueInputs from hand-made entry blocks and checks that the value, the buttons that
// are on and the registry text stay in step, then sizes and paints ValueDisplays. Make hands type,
// entries and an optional kept value to the input before Initialize, which creates one button per
// entry. Clicks travel from a button through ActionNotify to the input's value, while SetValue
// goes the other way and sets the buttons. The display tests reuse the same fixture for its window
// and fonts.
constexpr EngineModule kValueInputTestModules[] = {kDrawingModule, kUiModule};

// For a set, val is a bit mask, so member 5 is written 1 << 5; for an enumeration it is the code
// itself. alt_name replaces the button's caption but not its name, and null keeps the member's own
// name.
struct Entry {
  int32_t val;
  const char* alt_name;
  bool on;
};

// A stream block of entries laid out as the script's tuples are.
void* EntryBlock(const std::vector<Entry>& entries) {
  auto* block = static_cast<char*>(MemAlloc(kStreamHeaderSize + entries.size() * kEntryBytes));
  // The fields below do not have to cover every byte of an entry, so the whole block is zeroed
  // first.
  std::memset(block, 0, kStreamHeaderSize + entries.size() * kEntryBytes);
  // The header begins with the number of entries, which tells a reader where the block ends; an
  // empty list is just a header with 0.
  StoreU32(block, uint32_t(entries.size()));
  char* at = block + kStreamHeaderSize;
  for (const Entry& e : entries) {
    // The mark is stored as a 16 bit number, not as a bool, so it is widened before its bytes are
    // copied.
    const uint16_t on = e.on ? 1 : 0;
    StoreU32(at + kEntryValOffset, uint32_t(e.val));
    std::memcpy(at + kEntryOnOffset, &on, sizeof on);
    StorePointer(at + kEntryAltNameOffset, e.alt_name ? NewString(e.alt_name) : nullptr);
    at += kEntryBytes;
  }
  return block;
}

// An object connected to an input, logging the codes the input tells it
// about itself (the frame's selection reports carry the chosen child).
class CodeLog : public NamedObject {
 public:
  // The log has no parent, so no tree frees it: the test must disconnect and free it itself. It
  // keeps a reference to the vector, which has to live longer.
  explicit CodeLog(std::vector<int>& log)
      : NamedObject(KernelType(kKernelObject)->ClassID(), "log", static_cast<NamedObject*>(nullptr)), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void* data) override {
    if (!data) log_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& log_;
};

class ValueInputTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kValueInputTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    // The stock "Check" and "Blank" of the buttons.
    AppSetting* settings = context_.GetEnvironment(nullptr);
    // The dictionary must be filled before any input is made, because the buttons look for their
    // icons there.
    settings->iconDictionary = new Dictionary("$IconDic", settings);
    context_.LoadAppIcons(settings->iconDictionary);
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    colours_ = new TypeEnum("ValueInputTestColours");
    unsigned short code = 0;
    for (const char* name : {"Red", "Green", "Blue"}) colours_->AddName(name, code++);
    styles_ = new TypeSet("ValueInputTestStyles");
    // AddName takes a bit number here, so these members have the masks 1, 2 and 32, which the
    // entries and expected values use.
    styles_->AddName("Bold", 0);
    styles_->AddName("Italic", 1);
    styles_->AddName("Under", 5);
  }
  void TearDown() override { TreeNode::Free(window_); }

  // A kept value stands for one loaded from the registry and needs both the value and the flag
  // before Initialize. Negative means none, so -1 itself cannot be passed as a kept value.
  SetValueInput* Make(ObjType* type, const std::vector<Entry>& entries, int32_t kept = -1) {
    auto* input = new SetValueInput(ClassIdByName("SetValueInput"), "choice", window_);
    input->set_type = type;
    input->input = EntryBlock(entries);
    if (kept >= 0) {
      input->value = kept;
      input->flags |= kObjRegistryValueLoaded;
    }
    input->Initialize();
    return input;
  }

  static ButtonText* Button(SetValueInput* input, const char* name) {
    // The result is null both when no child has the name and when the child is no ButtonText.
    return dynamic_cast<ButtonText*>(input->MyChild(name));
  }

  // The names of the buttons that are on, in order.
  static std::string OnButtons(SetValueInput* input) {
    std::string on;
    for (TreeNode* node : ChildrenOf(input))
      if (auto* button = dynamic_cast<ButtonText*>(node); button && button->IsOn())
        on += std::string(button->Name()) + " ";
    return on;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
  TypeEnum* colours_ = nullptr;
  TypeSet* styles_ = nullptr;
};

TEST_F(ValueInputTest, ASetOffersCheckMarksNamedAfterItsMembers) {
  SetValueInput* input = Make(styles_, {{1, nullptr, true}, {2, "Slanted", false}, {1 << 5, nullptr, true}});
  ButtonText* bold = Button(input, "Bold");
  ButtonText* italic = Button(input, "Italic");
  ASSERT_NE(bold, nullptr) << "the name inside the set's parentheses";
  ASSERT_NE(italic, nullptr);
  ASSERT_NE(Button(input, "Under"), nullptr);
  EXPECT_STREQ(bold->GetText(), "Bold");
  EXPECT_STREQ(italic->GetText(), "Slanted");
  EXPECT_EQ(bold->style, kButtonToggle | kButtonTextRight | kButtonShapeAsIcon);
  EXPECT_EQ(bold->shape, kButtonShapeRound);
  EXPECT_NE(bold->active_icon, nullptr);
  EXPECT_TRUE(input->show_style & kShowMultiSel);
  // A set joins all marked entries: 1 | 32 = 33.
  EXPECT_EQ(input->value, 1 | (1 << 5));
  EXPECT_EQ(OnButtons(input), "Bold Under ");

  // A toggle reaches the input through the button's connection, and the
  // input tells its own connections that its value changed.
  std::vector<int> heard;
  auto* log = new CodeLog(heard);
  input->AddConnect(log, 1);
  // A click is played in three steps: the pressed phase, the press and the release. Italic adds
  // its 2 to 33, then the click on Bold removes 1 and leaves 34.
  italic->phase = kPhasePressed;
  italic->ButtonPress();
  italic->ReleaseStep(nullptr);
  EXPECT_EQ(input->value, 1 | 2 | (1 << 5));
  bold->phase = kPhasePressed;
  bold->ButtonPress();
  bold->ReleaseStep(nullptr);
  EXPECT_EQ(input->value, 2 | (1 << 5));
  EXPECT_EQ(heard, (std::vector<int>{10, 10}));

  EXPECT_TRUE(input->SetValue(1));
  EXPECT_EQ(OnButtons(input), "Bold ");
  EXPECT_FALSE(input->SetValue(1)) << "the value it has";
  EXPECT_EQ(heard.size(), 2u) << "SetValue tells nobody";
  // The input must forget the log before it is freed, or its connection would point at a deleted
  // object.
  input->Disconnect(log);
  TreeNode::Free(log);
}

// Green and Blue are both marked, but an enumeration holds one value, so the first marked entry
// wins and the second is ignored.
TEST_F(ValueInputTest, AnEnumerationTurnsOnOnlyItsFirstMarkedEntry) {
  SetValueInput* input = Make(colours_, {{0, nullptr, false}, {1, nullptr, true}, {2, nullptr, true}});
  EXPECT_FALSE(input->show_style & kShowMultiSel);
  EXPECT_EQ(input->value, 1);
  EXPECT_EQ(OnButtons(input), "Green ");
  EXPECT_TRUE(input->SetValue(2));
  EXPECT_EQ(OnButtons(input), "Blue ") << "the group's selection turns the others off";
  ButtonText* red = Button(input, "Red");
  ASSERT_NE(red, nullptr);
  red->phase = kPhasePressed;
  red->ButtonPress();
  red->ReleaseStep(nullptr);
  // 0 is a proper value here, the code of Red, and not a sign that nothing is chosen.
  EXPECT_EQ(input->value, 0);
  EXPECT_EQ(OnButtons(input), "Red ");
}

TEST_F(ValueInputTest, AKeptValueOverridesTheEntriesMarks) {
  SetValueInput* set = Make(styles_, {{1, nullptr, true}, {2, nullptr, false}}, 2);
  EXPECT_EQ(set->value, 2);
  EXPECT_EQ(OnButtons(set), "Italic ");
  // The kept 2 is Blue's code, so Red's mark is dropped; in the set above the same 2 is the mask
  // of Italic.
  SetValueInput* choice = Make(colours_, {{0, nullptr, true}, {2, nullptr, false}}, 2);
  EXPECT_EQ(OnButtons(choice), "Blue ");
}

// The entry is marked as on, yet without a type it has no name to make a button from, so the value
// stays 0 and SetValue refuses.
TEST_F(ValueInputTest, WithoutATypeThereAreNoButtonsAndNoChanges) {
  SetValueInput* input = Make(nullptr, {{1, nullptr, true}});
  EXPECT_EQ(input->firstChild, nullptr);
  EXPECT_FALSE(input->SetValue(3));
  EXPECT_EQ(input->value, 0);
}

TEST_F(ValueInputTest, ADisabledInputAndAStrayButtonChangeNothing) {
  SetValueInput* input = Make(styles_, {{1, nullptr, false}});
  auto* stray = new ButtonText(ClassIdByName("ButtonText"), "Stray", input);
  stray->style = kButtonToggle;
  // The level is set by hand to make the button count as on, and the notification is sent
  // directly, so only the input's own checks are tested.
  stray->level = 1;
  input->ActionNotify(stray, kNotifyToggleActivated, nullptr);
  EXPECT_EQ(input->value, 0) << "no member of the set is named so";
  ButtonText* bold = Button(input, "Bold");
  ASSERT_NE(bold, nullptr);
  input->Disable(0);
  bold->level = 1;
  input->ActionNotify(bold, kNotifyToggleActivated, nullptr);
  EXPECT_EQ(input->value, 0) << "disabled";
  input->Enable(0);
  // The same call that was ignored while disabled now takes effect: Bold is still at level 1, so
  // its bit is added.
  input->ActionNotify(bold, kNotifyToggleActivated, nullptr);
  EXPECT_EQ(input->value, 1);
}

TEST_F(ValueInputTest, TheRegistryTextIsTheUnsignedValue) {
  SetValueInput* input = Make(styles_, {{1, nullptr, false}, {2, nullptr, false}});
  // The rows run in order on one input, so each starts from what the last one left. With update 0
  // only the value changes: "3" stores 3, but the buttons still show Italic from the row before.
  // Text that is no number, or null, gives 0.
  const struct {
    const char* text;
    unsigned char update;
    int32_t value;
    const char* shown;
  } cases[] = {
      {"2", 1, 2, "Italic "}, {"3", 0, 3, "Italic "}, {"abc", 1, 0, ""}, {nullptr, 1, 0, ""}, {"4294967295", 0, -1, ""},
  };
  for (const auto& c : cases) {
    input->SetRegiterString(c.text, c.update);
    // Streaming a null char pointer is undefined, so the null row is labelled "none".
    EXPECT_EQ(input->value, c.value) << (c.text ? c.text : "none");
    EXPECT_EQ(OnButtons(input), c.shown) << (c.text ? c.text : "none");
  }
  char* text = input->GetRegiterString();
  // The value is -1 as a signed 32 bit number and is written as unsigned, which gives back the
  // text it was read from.
  EXPECT_STREQ(text, "4294967295");
  MemFree(text);
}

class ValueDisplayTest : public ValueInputTest {
 protected:
  // The values vector dies when this returns, so the display cannot rely on the passed memory;
  // reading "345" back later depends on its own copy.
  ValueDisplay* Display(const char* names, std::vector<int32_t> values) {
    auto* display = new ValueDisplay(ClassIdByName("ValueDisplay"), "numbers", window_);
    display->border_style = kBorderSimple;
    display->SetNames(names);
    display->SetValues(KernelType(kKernelInt), uint32_t(values.size()), values.data());
    return display;
  }
};

TEST_F(ValueDisplayTest, ItIsAsHighAsItsRowsOfValues) {
  PaintSurface surface(4, 4);
  ValueDisplay* empty = Display("R,G,B", {});
  // Without values there are no rows to measure, and the size falls back to 56 by 56 pixels.
  EXPECT_FLOAT_EQ(empty->RawSize().w, PixelLength(1) * 56);
  EXPECT_FLOAT_EQ(empty->RawSize().h, PixelLength(1) * 56);
  ValueDisplay* two = Display("R,G,B", {12, 345});
  // The height counts values, not names: two rows of 20 pixels plus the frame on both sides,
  // although there are three names.
  EXPECT_FLOAT_EQ(two->RawSize().h, 2 * two->FrameWidth() + PixelLength(1) * 40);
  EXPECT_EQ(two->ValueText(1), "345");
  const double doubles[] = {0.5, 1.5, 2.5};
  two->SetValues(KernelType(kKernelDouble), 3, doubles);
  EXPECT_EQ(two->ValueCount(), 3u);
  EXPECT_EQ(two->ValueText(2), "2.5");
  // Texts would be owned twice; they are not taken.
  const char* texts[] = {"a", "b", "c"};
  // The refused call leaves the earlier three doubles in place, so the third still reads "2.5".
  two->SetValues(KernelType(kKernelString), 3, texts);
  EXPECT_EQ(two->ValueText(2), "2.5");
  two->SetValues(nullptr, 0, nullptr);
  EXPECT_EQ(two->value_list, nullptr);
}

// Rows are 20 pixels from one pixel below the client top; the test device
// has 96 pixels an inch, so a unit is a pixel.
TEST_F(ValueDisplayTest, ThreeNamesAndTwoValuesDrawTwoRowsOfValues) {
  PaintSurface surface(120, 80);
  surface.Fill(kPaintWhite);
  ValueDisplay* display = Display("R,G,B", {12, 345});
  XY at{0, 0};
  WH size = display->RawSize();
  // The width is set on the display and in the size handed to DrawSelf, so both agree on 100
  // pixels; the surface is wider to reveal ink beyond the edge.
  display->width = size.w = Pixels(100);
  display->DrawSelf(at, size);
  const os::Surface& bitmap = surface.Bitmap();
  // Counts black pixels, with x1 and y1 excluded, so neighbouring areas do not share a row or
  // column.
  auto inkIn = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += bitmap.GetPixel(x, y) == kPaintBlack;
    return n;
  };
  // Drawing started at 0,0, so the margins alone give the client area in surface pixels: its top,
  // and its right edge measured back from 100.
  const int top = int(display->TopMargin() / Pixels(1));
  const int right = 100 - int(display->RightMargin() / Pixels(1));
  for (int row = 0; row < 3; ++row)
    EXPECT_GT(inkIn(2, 30, top + 1 + 20 * row, top + 20 * (row + 1)), 0) << "the name of row " << row;
  // Values are sought in the last 30 pixels before the right edge. The first row covers top + 1 to
  // top + 19, the second starts at top + 21.
  for (int row = 0; row < 2; ++row)
    EXPECT_GT(inkIn(right - 30, right - 2, top + 1 + 20 * row, top + 20 * (row + 1)), 0) << "the value of row " << row;
  EXPECT_EQ(inkIn(30, 120, top + 41, 80), 0) << "the third row has no value";
  // One row line between the two values, 2 pixels above the second row.
  std::vector<int> rowLines;
  for (int y = top; y < top + 38; ++y)
    if (bitmap.GetPixel(right - 4, y) == kPaintDimGrey) rowLines.push_back(y - top);
  // The second row begins at 21, and 21 - 2 = 19. Only one line is expected, since lines stand
  // between values and there are two.
  EXPECT_EQ(rowLines, std::vector<int>{19});
  // The column line runs the client's height, right of the widest name.
  std::vector<int> columns;
  // The scan runs through the second row and stops before the values' area; the first grey pixel
  // is the border, the second the column line.
  for (int x = 0; x < right - 30; ++x)
    if (bitmap.GetPixel(x, top + 30) == kPaintDimGrey) columns.push_back(x);
  ASSERT_EQ(columns.size(), 2u) << "the border and the column line";
  EXPECT_GT(columns[1], 8);
  EXPECT_EQ(bitmap.GetPixel(columns[1], top), kPaintDimGrey);
  // Two rows of 20 pixels make a client height of 40, so offset 39 is its last pixel row.
  EXPECT_EQ(bitmap.GetPixel(columns[1], top + 39), kPaintDimGrey);
}

}  // namespace
