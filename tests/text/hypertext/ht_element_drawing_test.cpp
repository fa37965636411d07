// Hypertext elements draw themselves: linked text in the hypertext's link
// colour and underline, other text in its colour or the hypertext's text
// colour; variables, times and dates at their laid-out places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_element_drawing.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/text/text_module.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Draws small hypertexts and judges them by counting the pixels that match one exact colour. The
// fixture sets up an app model with a headless display and a frame as host; Text reads markup and
// lays it out under that host, and Count then draws the laid-out text on a fresh surface. Because
// every count starts from a clean surface, a test can change a colour, decoration or draw style
// between two counts and compare them. The last test counts no pixels: it checks the width that
// layout leaves beside a scroll scale.
constexpr EngineModule kDrawingTestModules[] = {kDrawingModule, kUiModule, kTextModule};

class HyperTextElementDrawing : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDrawingTestModules); }
  HyperTextElementDrawing() {
    // Set before OpenDisplay is called; the last argument replaces a value the environment may
    // already hold.
    setenv("WYM_HEADLESS", "1", 1);
    context_.LoadAppFonts();
    model_ = new AppModel("App");
    context_.appModel = model_;
    model_->OpenDisplay();
    host_ = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Frame")->NewObject("host", nullptr));
  }
  ~HyperTextElementDrawing() override {
    // The host goes while the model is still in place, and the context lets go of the model before
    // it is freed, so it does not keep a pointer to a dead object.
    TreeNode::Free(host_);
    context_.appModel = nullptr;
    TreeNode::Free(model_);
  }

  // The result is a child of host_, which the destructor frees, so the tests do not free it
  // themselves.
  HyperText* Text(const std::string& markup) {
    auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
    text->ReadMarkup(markup, true);
    XY origin{0, 0};
    WH size{PixelLength(1) * 200, 1};
    text->RenderSelf(origin, size, nullptr);
    return text;
  }
  // The pixels of the colour drawn by the whole hypertext (with its
  // children) on a white surface; the lowest row holding one, by `lowest`.
  static int Count(HyperText* text, os::Color32 colour, int* lowest = nullptr) {
    // The surface is 20 pixels wider than the 200 pixels Text lays out in.
    PaintSurface surface(220, 60);
    XY at{0, 0};
    WH size = text->Size();
    text->Draw(at, size, nullptr);
    int n = 0;
    for (int y = 0; y < surface.Bitmap().Height(); ++y)
      for (int x = 0; x < surface.Bitmap().Width(); ++x)
        if (surface.Bitmap().GetPixel(x, y) == colour) {
          ++n;
          // Rows are scanned from the top, so the last write is the lowest row. Without a match
          // the caller's value stays as it was.
          if (lowest) *lowest = y;
        }
    return n;
  }

  AppContext context_;
  AppModel* model_ = nullptr;
  NamedDrawingObject* host_ = nullptr;
};

const os::Color32 kBlue = os::Color32::FromRGB(0, 0, 255);
const os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);

TEST_F(HyperTextElementDrawing, LinkedTextTakesTheLinkColourAndItsUnderlineRunsBelowTheText) {
  HyperText* text = Text("<ht><a href=\"next.yht\">linked words</a></ht>");
  int underlined = 0;
  const int withLine = Count(text, kBlue, &underlined);
  ASSERT_GT(withLine, 0) << "the link colour";
  // AsIs: the run's own decoration, none here.
  text->link_deco = kDecoPlain;
  auto* run = dynamic_cast<HTString*>(GetFirstElement(text, false));
  ASSERT_TRUE(run && run->style);
  const uint32_t own = run->style->text_deco;
  // With both the hypertext's and the run's decoration plain, neither can give an underline, and
  // only the letters are counted.
  run->style->text_deco = kDecoPlain;
  int plainLowest = 0;
  const int withoutLine = Count(text, kBlue, &plainLowest);
  EXPECT_GT(withLine, withoutLine);
  EXPECT_GT(underlined, plainLowest) << "the line lies below the letters";
  run->style->text_deco = kDecoUnderline;
  EXPECT_EQ(Count(text, kBlue), withLine) << "AsIs takes the run's underline";
  run->style->text_deco = own;
  text->link_color = AllocColor(255, 0, 0);
  EXPECT_GT(Count(text, kRed), 0);
  EXPECT_EQ(Count(text, kBlue), 0);
}

TEST_F(HyperTextElementDrawing, TextWithoutAColourTakesTheHypertextsTextColour) {
  HyperText* text = Text("<ht>plain words</ht>");
  // Shows that red is absent at first, so the red counted below can only come from text_color.
  EXPECT_EQ(Count(text, kRed), 0);
  text->text_color = AllocColor(255, 0, 0);
  EXPECT_GT(Count(text, kRed), 0);
  const HTElementLook look = LookOfElement(*GetFirstElement(text, false));
  EXPECT_EQ(look.decoColour, look.colour) << "no decoration colour: the text's";
}

TEST_F(HyperTextElementDrawing, VariablesAndDatesDrawTheirTextAtTheirPlaces) {
  HyperText* text = Text("<ht><var tag=Global key=\"nothing here\"><date format=\"%y\"></ht>");
  HTPara* paragraph = GetFirstPara(text);
  HTElement* variable = GetParaFirstElement(paragraph, false);
  HTElement* date = GetParaNextElement(paragraph, variable, false);
  ASSERT_TRUE(variable && date && variable->placed && date->placed);
  EXPECT_GT(variable->MySize().w, 0);
  EXPECT_GT(date->MySize().w, 0);
  EXPECT_GE(date->x, variable->x + variable->MySize().w - 0.001f);
  text->text_color = AllocColor(255, 0, 0);
  const int both = Count(text, kRed);
  EXPECT_GT(both, 0);
  date->draw_style |= kDrawStyleHidden;
  EXPECT_LT(Count(text, kRed), both) << "the date drew its own part";
  unsigned long code = 0;
  EXPECT_EQ(variable->LHitTest(0, 0, code, 0), variable) << "edges included";
  EXPECT_EQ(variable->LHitTest(variable->MySize().w + 0.01f, 0, code, 0), nullptr);
}

// The holder's part: a scrolling frame whose scale is not shown yet.
TEST_F(HyperTextElementDrawing, TextTallerThanAScrollingFrameIsLaidOutBesideTheScaleToCome) {
  auto* frame = dynamic_cast<Frame*>(host_);
  ASSERT_NE(frame, nullptr);
  const float pixel = PixelLength(1);
  frame->SetSize(200 * pixel, 30 * pixel);
  frame->show_style |= kShowVScroll;
  auto* scale = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("bar", nullptr));
  scale->SetSize(16 * pixel, 30 * pixel);
  // Disabled and hidden together mark a scale that is still to come. The 80 words cannot fit in 30
  // pixels of height, so the layout has to leave its 16 pixels free.
  scale->state |= kDrawStateDisabled;
  scale->draw_style |= kDrawStyleHidden;
  frame->vscroll = scale;
  auto* text = dynamic_cast<HyperText*>(context_.GetObjectClass("HyperText")->NewObject("page", host_));
  std::string words;
  for (int i = 0; i < 80; ++i) words += "word ";
  text->ReadMarkup("<ht>" + words + "</ht>", true);
  const float client = frame->ClientSize().w;
  text->ConfigureChildren(nullptr);
  EXPECT_NEAR(text->LayoutSize().w, client - 16 * pixel, 0.001f);

  // The scale stays hidden, so only the missing disabled state makes the difference. UnRender
  // drops the narrow layout so that the next call measures again.
  scale->state &= ~kDrawStateDisabled;
  text->UnRender();
  text->ConfigureChildren(nullptr);
  EXPECT_NEAR(text->LayoutSize().w, client, 0.001f) << "a scale that is not waiting changes nothing";
  // The scale has no parent and is freed here by hand, so the frame must let go of it first.
  frame->vscroll = nullptr;
  TreeNode::Free(scale);
}

}  // namespace
