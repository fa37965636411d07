// Selecting hypertext: the highlight and the copied text do not depend on
// the direction of the drag, Ctrl+A leaves generated elements out, and a
// copy puts a hypertext object and its plain text on the clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

constexpr EngineModule kSelectionTestModules[] = {kDrawingModule, kUiModule, kTextModule};

class HyperTextSelection : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSelectionTestModules); }
  HyperTextSelection() {
    setenv("WYM_HEADLESS", "1", 1);
    context_.LoadAppFonts();
    model_ = new AppModel("App");
    context_.appModel = model_;
    model_->OpenDisplay();
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Frame")->NewObject("host", nullptr));
    host_->SetSize(PixelLength(1) * 120, 100);
    text_ = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
    text_->ReadMarkup("<ht>alpha beta gamma delta epsilon zeta eta theta<p>iota kappa lambda</ht>", true);
    XY origin{0, 0};
    WH size{PixelLength(1) * 120, 100};
    text_->RenderSelf(origin, size, nullptr);
  }
  ~HyperTextSelection() override {
    TreeNode::Free(host_);
    context_.appModel = nullptr;
    TreeNode::Free(model_);
  }
  // A point inside line `index`, `fraction` of the way along it.
  XY OnLine(size_t index, float fraction) {
    const HTLineInfo& line = *text_->Lines().at(index);
    return XY{line.startX + line.width * fraction, line.y + line.height * 0.5f};
  }
  std::string SelectedText() { return ConvertToPlainText(text_->SelectedDocument(), 0).value_or(""); }
  std::vector<XYWH> Highlight() {
    std::vector<XYWH> boxes;
    VEditMark* mark = text_->Mark();
    for (const XYWH& r : mark->Ranges()) boxes.push_back(XYWH{r.x + mark->x, r.y + mark->y, r.w, r.h});
    return boxes;
  }

  AppContext context_;
  AppModel* model_ = nullptr;
  NamedDrawingObject* host_ = nullptr;
  HyperText* text_ = nullptr;
};

TEST_F(HyperTextSelection, DraggingUpwardsSelectsWhatDraggingDownwardsSelects) {
  ASSERT_GE(text_->Lines().size(), 3u);
  const XY upper = OnLine(0, 0.4f);
  const XY lower = OnLine(2, 0.6f);
  text_->SelectionPress(upper);
  text_->SelectionDrag(lower);
  const std::string down = SelectedText();
  const std::vector<XYWH> downBoxes = Highlight();
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(downBoxes.size(), 3u) << "the start line, the line between, the end line";

  text_->SelectionPress(lower);
  text_->SelectionDrag(upper);
  EXPECT_EQ(SelectedText(), down);
  EXPECT_EQ(Highlight(), downBoxes);
  EXPECT_TRUE(text_->Mark()->IsMarkExist());

  text_->SelectionDrag(lower);
  EXPECT_FALSE(text_->Mark()->IsMarkExist()) << "back on the start: no selection";
}

TEST_F(HyperTextSelection, ExtendingADragRepaintsOnlyWhatTheHighlightGained) {
  text_->SelectionPress(OnLine(0, 0.05f));
  const os::Region first = text_->SelectionDrag(OnLine(0, 0.4f));
  ASSERT_FALSE(first.IsEmpty());
  const os::IRect before = first.Box();
  const os::Region gained = text_->SelectionDrag(OnLine(0, 0.9f));
  ASSERT_FALSE(gained.IsEmpty());
  EXPECT_GE(gained.Box().left, before.right - 1) << "the part already highlighted is not painted again";
  EXPECT_TRUE(text_->ResetMark(true).IsEmpty()) << "an unchanged selection paints nothing";
  // Back onto the start: the whole highlight goes.
  const os::Region gone = text_->SelectionDrag(OnLine(0, 0.05f));
  EXPECT_EQ(gone.Box().left, before.left);
  EXPECT_FALSE(text_->Mark()->IsMarkExist());
}

TEST_F(HyperTextSelection, ADoubleClickSelectsTheWordOrTheElementUnderIt) {
  const HTLineInfo& line = *text_->Lines().at(0);
  text_->SelectionDoubleClick(XY{line.startX + PixelLength(2), line.y + line.height * 0.5f});
  EXPECT_EQ(text_->Unit(), HyperText::kSelectWord);
  EXPECT_EQ(SelectedText(), "alpha");
  EXPECT_EQ(Highlight().size(), 1u);

  text_->ClearDocument();
  text_->ReadMarkup("<ht>one<blank width=0.5;>two</ht>", true);
  XY origin{0, 0};
  WH size{PixelLength(1) * 300, 100};
  text_->RenderSelf(origin, size, nullptr);
  HTElement* blank = nullptr;
  for (HTElement* e = GetFirstElement(text_, false); e; e = GetNextElement(text_, e, false))
    if (e->Kind() == ElementKind::kBlank) blank = e;
  ASSERT_NE(blank, nullptr);
  XYWH box;
  ASSERT_TRUE(text_->ElementBox(blank, box));
  text_->SelectionDoubleClick(XY{box.x + box.w * 0.5f, box.y + box.h * 0.5f});
  EXPECT_EQ(text_->Unit(), HyperText::kSelectElement);
  const HyperDocument copy = text_->SelectedDocument();
  ASSERT_EQ(copy.paragraphs.size(), 1u);
  ASSERT_EQ(copy.paragraphs[0].elements.size(), 1u);
  EXPECT_EQ(copy.paragraphs[0].elements[0].kind, ElementKind::kBlank);
  ASSERT_EQ(Highlight().size(), 1u);
  EXPECT_GE(Highlight()[0].w, box.w);

  // A deleted element is a stale selection: nothing to copy.
  text_->ClearDocument();
  EXPECT_TRUE(text_->SelectedDocument().paragraphs.empty());
  EXPECT_FALSE(text_->MarkCopy());
}

TEST_F(HyperTextSelection, ADoubleClickOnAWordReachesTheTextThroughItsElement) {
  const HTLineInfo& line = *text_->Lines().at(0);
  const XY origin = text_->ActualDrawPosition();
  const XY onAlpha{origin.x + line.startX + PixelLength(2), origin.y + line.y + line.height * 0.5f};
  // A window delivers the second press as a press to an element that does
  // not take double clicks, and as a double click to one that does.
  for (const int delivered : {kEventButtonPress, kEventDoubleClick}) {
    text_->SelectionPress(XY{0, 0});
    testing_support::StubEvent second(kEventDoubleClick, onAlpha);
    auto* word = dynamic_cast<HTElement*>(GetFirstElement(text_, true));
    ASSERT_NE(word, nullptr);
    word->WhenEvent(nullptr, delivered, &second);
    EXPECT_EQ(text_->Unit(), HyperText::kSelectWord) << delivered;
    EXPECT_EQ(SelectedText(), "alpha") << delivered;
  }
}

TEST_F(HyperTextSelection, SelectAllNeedsControlAndSkipsGeneratedElements) {
  GetFirstElement(text_, false)->generated = true;  // "alpha ..." as a paragraph opening
  context_.keyboardState = 0;
  EXPECT_FALSE(text_->WhenAcceleratorKey('A', "A"));
  EXPECT_FALSE(text_->Mark()->IsMarkExist());
  context_.keyboardState = 2;
  EXPECT_TRUE(text_->WhenAcceleratorKey('A', "A"));
  EXPECT_TRUE(text_->Mark()->IsMarkExist());
  EXPECT_EQ(SelectedText(), "iota kappa lambda");
  context_.keyboardState = 0;
}

TEST_F(HyperTextSelection, SelectAllTakesElementsAtTheEdgesWhole) {
  text_->ClearDocument();
  text_->ReadMarkup("<ht><blank width=0.2;>one two<p>three<blank width=0.3;></ht>", true);
  XY origin{0, 0};
  WH size{PixelLength(1) * 120, 100};
  text_->RenderSelf(origin, size, nullptr);
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "a"));
  context_.keyboardState = 0;
  const HyperDocument copy = text_->SelectedDocument();
  ASSERT_EQ(copy.paragraphs.size(), 2u);
  ASSERT_EQ(copy.paragraphs[0].elements.size(), 2u);
  EXPECT_EQ(copy.paragraphs[0].elements[0].kind, ElementKind::kBlank);
  EXPECT_EQ(copy.paragraphs[0].elements[1].text, "one two");
  ASSERT_EQ(copy.paragraphs[1].elements.size(), 2u);
  EXPECT_EQ(copy.paragraphs[1].elements[0].text, "three");
  EXPECT_EQ(copy.paragraphs[1].elements[1].kind, ElementKind::kBlank);
  EXPECT_EQ(Highlight().size(), 2u) << "one rectangle for each line";
}

TEST_F(HyperTextSelection, ACopyPutsTheHypertextAndItsPlainTextOnTheClipboard) {
  text_->UnRender();  // a layout thrown away is made again for the highlight
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "a"));
  ASSERT_TRUE(text_->WhenAcceleratorKey('C', "c"));
  context_.keyboardState = 0;
  ObjectClipboard* clipboard = model_->Clipboard();
  ASSERT_NE(clipboard, nullptr);
  const std::string plain = "alpha beta gamma delta epsilon zeta eta theta\niota kappa lambda";
  EXPECT_EQ(clipboard->GetTextFromClipboard(os::kClipboardText).value_or(""), plain);
  EXPECT_EQ(RetrieveTextFromClipboard(), plain);

  // Without text the hypertext objects put there by this process are read.
  List<NamedObject*> objects;
  HyperText* other = CreateHypertextFromText("one", host_);
  objects.Append(text_);
  objects.Append(other);
  ASSERT_TRUE(clipboard->PutObjectToClipboard(objects, true));
  EXPECT_EQ(RetrieveTextFromClipboard(), plain + "one");
}

TEST_F(HyperTextSelection, AStaleSelectionCopiesNothing) {
  text_->SelectionPress(OnLine(0, 0.1f));
  text_->SelectionDrag(OnLine(1, 0.5f));
  ASSERT_FALSE(SelectedText().empty());
  text_->ClearDocument();
  EXPECT_TRUE(SelectedText().empty());
  EXPECT_FALSE(text_->MarkCopy());
}

TEST_F(HyperTextSelection, TheTextIsDrawnAndItsHighlightInvertsOverIt) {
  PaintSurface surface(200, 100);
  XY at{0, 0};
  WH size = text_->Size();
  text_->Draw(at, size, nullptr);
  const int inked = CountNotWhite(surface.Bitmap());
  EXPECT_GT(inked, 0) << "the runs are drawn";
  context_.keyboardState = 2;
  ASSERT_TRUE(text_->WhenAcceleratorKey('A', "A"));
  context_.keyboardState = 0;
  text_->DrawSelfAfterChild(at, size);
  EXPECT_GT(CountNotWhite(surface.Bitmap()), inked) << "the selection is inverted";
  text_->DrawSelfAfterChild(at, size);
  EXPECT_EQ(CountNotWhite(surface.Bitmap()), inked);
}

}  // namespace
