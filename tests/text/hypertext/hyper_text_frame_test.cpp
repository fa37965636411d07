// The hypertext frame: a reveal shows exactly the first n units of its text
// (characters across runs, an object one unit), a step back leaves later
// runs as they were, frame zero hides everything and the reset hides the
// text; the caret blinks with the keyboard and is forgotten when deleted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/key_point_animation.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/hypertext/hyper_text_frame.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/key_point_stand_ins.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

constexpr EngineModule kFrameTestModules[] = {kDrawingModule, kUiModule, kTextModule};

// Builds a frame with a page of text, an object and more text, already laid out, because a reveal
// works on the runs that the layout creates. The model is opened before the objects are made.
class HyperTextFrameShow : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFrameTestModules); }
  HyperTextFrameShow() {
    // Has to be set before the display is opened below.
    setenv("WYM_HEADLESS", "1", 1);
    context_.LoadAppFonts();
    model_ = new AppModel("App");
    context_.appModel = model_;
    model_->OpenDisplay();
    frame_ = dynamic_cast<HyperTextFrame*>(context_.GetObjectClass("HyperTextFrame")->NewObject("box", nullptr));
    text_ = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", frame_));
    // Narrow enough that "abc def" takes two lines, so two runs.
    text_->ReadMarkup("<ht>abc def<object : Image{}>gh</ht>", true);
    frame_->SetHyperText(text_);
    XY origin{0, 0};
    WH size{PixelLength(1) * 30, 100};
    text_->RenderSelf(origin, size, nullptr);
  }
  // The page is a child of the frame and goes with it. The context's pointer to the model is
  // cleared before the model is freed, so it never points at a freed one. A test that has freed
  // the frame itself leaves frame_ null.
  ~HyperTextFrameShow() override {
    TreeNode::Free(frame_);
    context_.appModel = nullptr;
    TreeNode::Free(model_);
  }
  // What the text shows: the visible characters of the shown runs, and "#"
  // for each other shown element.
  std::string Shown() {
    std::string seen;
    for (HTPara* p = GetFirstPara(text_); p; p = GetNextPara(text_, p))
      for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false)) {
        if (!e->shown) continue;
        auto* run = dynamic_cast<HTString*>(e);
        if (!run) {
          seen += '#';
          continue;
        }
        // A run's text is cut into pieces by the line breaks. Each piece starts at its offset and
        // shows only its visible characters.
        for (const HTRun& piece : run->runs) seen.append(run->text + piece.offset, size_t(piece.VisibleCount()));
      }
    return seen;
  }
  // Draws the page on a fresh surface and counts the pixels that are not white, as a measure of
  // how much text really reaches the screen. This catches a reveal that changes the runs but not
  // the drawing.
  int Inked() {
    PaintSurface surface(120, 100);
    XY at{0, 0};
    WH size = text_->Size();
    text_->Draw(at, size, nullptr);
    return CountNotWhite(surface.Bitmap());
  }

  AppContext context_;
  AppModel* model_ = nullptr;
  HyperTextFrame* frame_ = nullptr;
  HyperText* text_ = nullptr;
};

TEST_F(HyperTextFrameShow, ARevealShowsExactlyTheFirstUnits) {
  // The runs hold the characters the layout placed.
  const std::string all = Shown();
  ASSERT_NE(all.find("abc"), std::string::npos);
  ASSERT_EQ(all.substr(all.size() - 3), "#gh");
  // Starts from zero in each round, because a smaller reveal does not hide what a larger one
  // showed in later runs. The object counts as one unit, just as Shown() writes one "#" for it.
  for (int units = 1; units <= int(all.size()); ++units) {
    frame_->Reveal(0);
    EXPECT_EQ(Shown(), "");
    frame_->Reveal(units);
    EXPECT_EQ(Shown(), all.substr(0, size_t(units))) << units << " units";
  }
}

TEST_F(HyperTextFrameShow, AStepBackLeavesLaterRunsAsTheyWere) {
  const size_t all = Shown().size();
  frame_->Reveal(0);
  // Everything but the final "h", so the shown text now ends in "#g".
  frame_->Reveal(int(all) - 1);
  frame_->Reveal(2);
  // The first run shows two characters; what lay beyond stays shown.
  const std::string seen = Shown();
  EXPECT_EQ(seen.substr(0, 2), "ab");
  EXPECT_EQ(seen.substr(seen.size() - 2), "#g");
}

TEST_F(HyperTextFrameShow, FrameZeroHidesTheTextAndTheResetHidesItAgain) {
  const int whole = Inked();
  ASSERT_GT(whole, 0);
  testing_support::StandInSection section;
  testing_support::StandInInterpolator counts(kInterpolateFrame);
  frame_->KPAnimationReset();
  EXPECT_FALSE(text_->draw_style & kDrawStyleHidden) << "no reveal ran yet";
  // Hidden by hand, so that the step below has something to undo: a reveal at frame zero makes the
  // text object visible but shows none of its units.
  text_->draw_style |= kDrawStyleHidden;
  frame_->StepKPAnimation(&section, &counts);
  EXPECT_FALSE(text_->draw_style & kDrawStyleHidden) << "a reveal shows the text";
  EXPECT_EQ(Inked(), 0);
  counts.number = 3;
  frame_->StepKPAnimation(&section, &counts);
  const int three = Inked();
  EXPECT_GT(three, 0);
  EXPECT_LT(three, whole);
  // Now that a reveal has run, the same reset that did nothing above hides the text.
  frame_->KPAnimationReset();
  EXPECT_TRUE(text_->draw_style & kDrawStyleHidden);
  // Brings back the whole text, not just the three units of the last step.
  frame_->SetChildInShow(true);
  EXPECT_EQ(Inked(), whole);
}

TEST_F(HyperTextFrameShow, TheCaretBlinksWithTheKeyboardUntilItIsDeleted) {
  auto* beam = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("beam", frame_));
  ASSERT_NE(beam, nullptr);
  frame_->caret = beam;
  // Ties the caret to the frame, so that deleting the caret can clear the frame's pointer to it.
  beam->AddRefObject(frame_);
  frame_->GrabKeyboard();
  EXPECT_TRUE(beam->state & kDrawStateBlinking);
  frame_->LoseKeyboard();
  EXPECT_FALSE(beam->state & kDrawStateBlinking);
  EXPECT_TRUE(beam->draw_style & kDrawStyleHidden);
  beam->RemoveForDelete();
  TreeNode::Free(beam);
  EXPECT_EQ(frame_->caret, nullptr);
  // Grabbing and losing the keyboard must also work when there is no caret left.
  frame_->GrabKeyboard();
  frame_->LoseKeyboard();
}

TEST_F(HyperTextFrameShow, TextTallerThanTheFrameMakesRoomForTheBarToCome) {
  text_->ClearDocument();
  std::string words;
  // Sixty words wrap into far more lines than a frame 60 pixels high can hold.
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  text_->ReadMarkup(words, false);
  frame_->SetSize(PixelLength(1) * 150, PixelLength(1) * 60);
  text_->ConfigureChildren(nullptr);
  // The width with no scrollbar around, kept to compare with the narrower layout below.
  const float wide = text_->LaidOutSize().w;
  ASSERT_GT(text_->LaidOutSize().h, frame_->ClientSize().h) << "the text is taller than the frame";

  frame_->show_style |= kShowVScroll;
  frame_->CreateDefaultScrollbar();
  auto* bar = DrawableOf(frame_->vscroll);
  ASSERT_NE(bar, nullptr);
  // The scale waits, disabled and hidden, until the frame finds it needed.
  bar->state |= kDrawStateDisabled;
  bar->draw_style |= kDrawStyleHidden;
  // Drops the old layout, so that the next call lays the text out again with the bar present.
  // Although the bar is hidden and disabled, its width is already taken off the line, so the text
  // need not wrap anew when the bar appears.
  text_->UnRender();
  text_->ConfigureChildren(nullptr);
  EXPECT_LE(text_->LaidOutSize().w, frame_->ClientSize().w - bar->Size().w + 0.001f);
  EXPECT_LT(text_->LaidOutSize().w, wide);
}

// The frame sits inside the outer page, so taking that page as its content would make each the
// parent of the other. The call is refused, and both the frame's old page and its parent stay.
TEST_F(HyperTextFrameShow, AHypertextHoldingTheFrameIsNotMovedUnderIt) {
  auto* outer = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("outer", nullptr));
  frame_->Reparent(outer);
  frame_->SetHyperText(outer);
  EXPECT_EQ(frame_->hypertext, text_);
  EXPECT_EQ(frame_->parent, outer);
  TreeNode::Free(outer);  // with the frame
  // Keeps the fixture's destructor from freeing the frame a second time.
  frame_ = nullptr;
}

// Each call has to cope with a null hypertext, and none of them may leave the frame marked as
// revealing.
TEST_F(HyperTextFrameShow, WithoutAHypertextNothingIsRevealed) {
  frame_->SetHyperText(nullptr);
  EXPECT_EQ(frame_->hypertext, nullptr);
  frame_->Reveal(0);
  frame_->Reveal(3);
  frame_->SetChildInShow(false);
  frame_->KPAnimationReset();
  EXPECT_FALSE(frame_->revealing);
}

}  // namespace
