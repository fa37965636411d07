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
#include "engine/script/system/object_clipboard.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/ui_module.h"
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

TEST_F(HyperTextSelection, ACopyPutsTheHypertextAndItsPlainTextOnTheClipboard) {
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
