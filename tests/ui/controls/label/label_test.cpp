// Labels: font sizes and their markers, the text shown with its shortcut
// letter, sizes that become font sizes, turns, colours, drawing and the
// character reveal of frame animations.
#include "engine/ui/controls/label/label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/glyph_outline.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/app/app_fixture.h"
#include "tests/platform/key_point_stand_ins.h"
#include "tests/ui/class_surface.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Registered once per suite by both fixtures below, before any test looks up the Label class.
constexpr EngineModule kLabelTestModules[] = {kDrawingModule, kUiModule};

// Each test gets its own AppContext with the application's fonts loaded and the stock font as the
// default. The sizes expected below, such as 16 for an unset font size, depend on that setup.
class LabelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLabelTestModules); }
  LabelTest() {
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
  }
  // The body runs before the members are destroyed, so the labels are freed while the context and
  // its fonts still exist.
  ~LabelTest() override {
    for (Label* label : made_) TreeNode::Free(label);
  }
  // A null text leaves the text unset, so that the name can stand in for it; a null name makes the
  // label anonymous. The label has no parent and is freed by the fixture, so a test must not free
  // it itself.
  Label* Make(const char* text, const char* name = "label") {
    auto* label = dynamic_cast<Label*>(context_.GetObjectClass("Label")->NewObject(name, nullptr));
    made_.push_back(label);
    if (text) label->SetText(text, 0);
    return label;
  }
  // Sets the font size as a script does.
  static void SetFontSize(Label* label, int32_t value) {
    Value v = ZeroValue();
    v.i = value;
    TaggedValue tagged(KernelType(kKernelFontSize), v);
    ASSERT_TRUE(label->SetAttributeValue("font_size", tagged));
  }
  // The label drawn at (4, 4) pixels on a white bitmap.
  std::unique_ptr<PaintSurface> Drawn(Label* label) {
    auto surface = std::make_unique<PaintSurface>(120, 40);
    XY at{Px(4), Px(4)};
    WH size = label->SizeBeforeTransform();
    label->DrawSelf(at, size);
    return surface;
  }

  AppContext context_;
  std::vector<Label*> made_;
};

// Counts exact matches only. Pixels blended with the background at the edge of a letter are left
// out, so the tests compare against low thresholds instead of exact numbers.
int CountColour(const os::Surface& s, os::Color32 c) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += s.GetPixel(x, y) == c;
  return n;
}

using LabelFontSize = LabelTest;

TEST_F(LabelFontSize, MarkersResolveAgainstTheBaseSize) {
  struct Case {
    int32_t size;
    int32_t drawn;
    int32_t base;
  };
  // Each row gives the size set, the size drawn and the base. Zero takes 16 for both; -65535 and
  // values below it draw 7 on a base of 12; 65535 and values above it draw 33 on a base of 24; an
  // ordinary size such as 20 is its own base.
  const Case cases[] = {{0, 16, 16}, {-65535, 7, 12}, {-70000, 7, 12}, {65535, 33, 24}, {65600, 33, 24}, {20, 20, 20}};
  for (const Case& c : cases) {
    Label* label = Make("Hello");
    label->text.font_size = c.size;
    // Asking for the font resolves the size and writes the result back over the marker, which is
    // why text.font_size can be compared afterwards.
    EXPECT_NE(label->GetLabelFont(), nullptr);
    EXPECT_EQ(label->text.font_size, c.drawn) << c.size;
    EXPECT_EQ(label->base_font_size, c.base) << c.size;
  }
}

TEST_F(LabelFontSize, ALargerSizeSetByScriptTakesTheKnownBase) {
  Label* label = Make("Hello");
  // This first call makes the base known as 16. The larger marker then works from it and gives 22,
  // with the base following, where a label with no known base would get 33 on 24.
  EXPECT_EQ(label->ResolvedFontSize(), 16);
  SetFontSize(label, 65535);
  EXPECT_EQ(label->text.font_size, 22);
  EXPECT_EQ(label->base_font_size, 22);
}

TEST_F(LabelFontSize, ASizeOutOfRangeTakesTheBaseWithOneLoggedError) {
  for (int32_t bad : {-5, 5000}) {
    Label* label = Make("Hello");
    // Resolved before the capture starts, so the base of 16 is known and the captured output
    // belongs to the bad size alone.
    label->ResolvedFontSize();
    testing::internal::CaptureStderr();
    SetFontSize(label, bad);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(label->text.font_size, 16) << bad;
    EXPECT_NE(said.find("font size " + std::to_string(bad) + " is out of range"), std::string::npos) << said;
    // The first line break is also the last character, so exactly one line was logged.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  }
}

using LabelText = LabelTest;

TEST_F(LabelText, AMissingShortcutLetterIsShownInParentheses) {
  Label* open = Make("Open");
  open->shortcut = 'x';
  Label* plain = Make("Open(x)");
  char shown[1024];
  FontNode* font = nullptr;
  // The limit passed is four less than the buffer's size, so the buffer has room beyond the limit.
  // The text itself stays "Open"; the parentheses are added only in what is shown and measured.
  EXPECT_TRUE(open->GetFontText(font, shown, 1020));
  EXPECT_STREQ(shown, "Open(x)");
  EXPECT_FLOAT_EQ(open->MySize().w, plain->MySize().w);
  const auto withShortcut = Drawn(open);
  const auto written = Drawn(plain);
  // Two blank bitmaps would also be equal, so this makes sure that something was drawn before they
  // are compared.
  EXPECT_GT(CountNotWhite(written->Bitmap()), 30);
  EXPECT_TRUE(SamePixels(withShortcut->Bitmap(), written->Bitmap()));
}

TEST_F(LabelText, TheNameStandsInForAMissingTextAndAnAnonymousLabelShowsNothing) {
  Label* named = Make(nullptr, "Caption");
  char shown[64];
  FontNode* font = nullptr;
  EXPECT_TRUE(named->GetFontText(font, shown, 60));
  EXPECT_STREQ(shown, "Caption");
  EXPECT_STREQ(named->IndexName(), "Caption");
  Label* anonymous = Make(nullptr, nullptr);
  EXPECT_FALSE(anonymous->GetFontText(font, shown, 60));
  EXPECT_EQ(CountNotWhite(Drawn(anonymous)->Bitmap()), 0);
  // For a text that is a key, the index name is the key without its @, and it no longer depends on
  // the label having a name.
  anonymous->SetText("@Key", 0);
  EXPECT_STREQ(anonymous->IndexName(), "Key");
}

TEST_F(LabelText, AKeyIsTranslatedUnlessTheStyleSaysNoTranslation) {
  Label* label = Make("@Okay");
  char shown[64];
  FontNode* font = nullptr;
  EXPECT_TRUE(label->GetFontText(font, shown, 60));
  EXPECT_STREQ(shown, "Okay");
  // The style is read each time the text is fetched, so the change takes effect without setting
  // the text again. GetText returns the text as written under either style.
  label->style = kLabelNoTranslation;
  EXPECT_TRUE(label->GetFontText(font, shown, 60));
  EXPECT_STREQ(shown, "@Okay");
  EXPECT_STREQ(label->GetText(), "@Okay");
}

TEST_F(LabelText, TheInfoTextIsTheLabelsOwnWhenItHasOne) {
  Label* label = Make("Hint");
  label->info = NewString("Opens a file");
  EXPECT_STREQ(label->GetInfoText(), "Opens a file");
}

TEST_F(LabelText, TheSizeIsTheTextsSizeAndOnePixel) {
  Label* label = Make("Hello");
  FontNode* font = label->GetLabelFont();
  ASSERT_NE(font, nullptr);
  const WH text = font->StringSize("Hello");
  // The extra pixel is added to the width only; the height is exactly that of the text.
  EXPECT_FLOAT_EQ(label->MySize().w, text.w + PixelLength(1));
  EXPECT_FLOAT_EQ(label->MySize().h, text.h);
}

using LabelSize = LabelTest;

TEST_F(LabelSize, ARequestedSizeBecomesTheFontSizeThatFitsIt) {
  Label* label = Make("Resize me");
  label->text.font_size = 20;
  label->ResolvedFontSize();
  const WH s = label->SizeBeforeTransform();
  // The size of one font step, taken from the label at size 20. The requests below are multiples
  // of it, so the fitting font size can be read from the factors.
  const float stepW = s.w / 20;
  const float stepH = s.h / 20;
  // The smaller factor decides: 21 steps wide but 20 high fits size 20, which is already set, so
  // nothing changes and the result is false.
  EXPECT_FALSE(label->SizeConfigure(21 * stepW, 20 * stepH, 1));
  EXPECT_EQ(label->text.font_size, 20);
  // With 0 as the last argument the request is turned down and the size stays 20; the same request
  // with 1 is carried out and gives min(30, 25) = 25.
  EXPECT_FALSE(label->SizeConfigure(30 * stepW, 25 * stepH, 0));
  EXPECT_TRUE(label->SizeConfigure(30 * stepW, 25 * stepH, 1));
  EXPECT_EQ(label->text.font_size, 25);
  EXPECT_EQ(label->base_font_size, 25);
  // Too small for one step, or absurdly large: held at 1 and at the cap.
  EXPECT_TRUE(label->SizeConfigure(0, 0, 1));
  EXPECT_EQ(label->text.font_size, 1);
  // 1e30 does not fit into a 32-bit integer, so the cap has to be applied before the value is
  // converted to a font size.
  EXPECT_TRUE(label->SizeConfigure(1e30f, 1e30f, 1));
  EXPECT_EQ(label->text.font_size, kLabelMaxFontSize);
}

TEST_F(LabelSize, ScalingAndStretchingChangeTheFontSize) {
  Label* label = Make("Scaled");
  label->text.font_size = 20;
  label->SetScale(XY{1, 1});
  EXPECT_EQ(label->text.font_size, 20);
  // The smaller factor wins here too: 20 * min(2, 1.5) = 30. The stretch below then works from the
  // new size: 30 * 0.5 = 15.
  label->SetScale(XY{2, 1.5f});
  EXPECT_EQ(label->text.font_size, 30);
  EXPECT_EQ(label->base_font_size, 30);
  label->Strech(5, 0.5f);
  EXPECT_EQ(label->text.font_size, 15);
  // A negative factor would give a negative size, so the result is held at 1.
  label->SetScale(XY{-3, 1});
  EXPECT_EQ(label->text.font_size, 1);
}

TEST_F(LabelSize, AnAnonymousLabelWithoutTextKeepsItsSize) {
  Label* label = Make(nullptr, nullptr);
  // With neither text nor name there is nothing to measure, so no font size can be worked out from
  // the request.
  EXPECT_FALSE(label->SizeConfigure(1, 1, 1));
}

using LabelTurn = LabelTest;

TEST_F(LabelTurn, AnglesAreFoldedOnceAndTheMatrixFollowsTheAngle) {
  Label* label = Make("Turned");
  label->SetAngle(7.0);
  EXPECT_NEAR(label->GetAngle(), 0.7168148, 1e-6);
  label->SetAngle(-7.0);
  EXPECT_NEAR(label->GetAngle(), -0.7168148, 1e-6);
  // Only one full turn is taken off: 20 becomes about 13.717, which is still more than a turn.
  // Callers cannot rely on the angle lying within a single turn.
  label->SetAngle(20.0);
  EXPECT_NEAR(label->GetAngle(), 20.0 - 6.2831852, 1e-6);
  // With the position at 0 and no angle there is nothing to transform, and a null matrix says so.
  label->x = 0;
  label->y = 0;
  label->SetAngle(0);
  EXPECT_EQ(label->GetSelfTransformMatrix(), nullptr);
  label->SetAngle(1.0);
  Matrix3* m = label->GetSelfTransformMatrix();
  ASSERT_NE(m, nullptr);
  // The matrix is kept between calls while nothing changes, so the same pointer comes back.
  EXPECT_EQ(label->GetSelfTransformMatrix(), m);
  label->SetText("Turned again", 0);
  label->SetTextDeco(0);
  EXPECT_NE(label->GetSelfTransformMatrix(), nullptr);
  EXPECT_TRUE(label->EnvironmentChanged(1));
  EXPECT_NE(label->GetSelfTransformMatrix(), nullptr) << "built again at the next use";
}

using LabelOutline = LabelTest;

// All coordinates are in units of the smaller side, here 20 pixels, so a position of 10 pixels
// becomes 0.5. The holder is the parent of each outline made and is freed once, at the end.
TEST_F(LabelOutline, TheFirstGlyphInTheUnitOfTheSmallerSideTurnedAboutTheCentre) {
  Label* label = Make("Hi");
  auto* holder = new OutlineGroup(nullptr, nullptr);
  XY at{Px(10), Px(0)};
  WH size{Px(20), Px(40)};
  Outline* upright = label->GetOutline(holder, at, size);
  ASSERT_NE(upright, nullptr);
  EXPECT_EQ(upright->parent, holder);
  const XYWH box = upright->BoundRect(0);
  WH cell{0, 0};
  // A separate group receives the plain H, which is needed only for the size of its cell, and is
  // freed before the comparison.
  auto* scratch = new OutlineGroup(nullptr, nullptr);
  ASSERT_GT(GetTextoutline('H', label->GetLabelFont(), scratch, 0, cell), 0);
  TreeNode::Free(scratch);
  const float k = 1 / Px(20);
  EXPECT_GE(box.x, 0.5f) << "at the position, in units of the smaller side";
  EXPECT_LE(box.x + box.w, 0.5f + k * cell.w + 0.01f) << "only the first character";
  EXPECT_GT(box.h, 0.5f * k * cell.h) << "the glyph of a capital";

  // Half a turn about the middle of the glyph's cell mirrors it there.
  label->center = XY{0.5f, 0.5f};
  label->SetAngle(std::acos(-1.0));
  Outline* turned = label->GetOutline(holder, at, size);
  ASSERT_NE(turned, nullptr);
  const XYWH back = turned->BoundRect(0);
  const XY middle{0.5f + k * cell.w / 2, k * cell.h / 2};
  // Half a turn sends x to 2 * middle.x - x, so the left edge of the upright glyph becomes the
  // right edge of the turned one. With a left edge at 0.6 and a middle of 0.8, the turned right
  // edge lies at 1.0.
  EXPECT_NEAR(back.x + back.w, 2 * middle.x - box.x, 0.02f);
  EXPECT_NEAR(back.y + back.h, 2 * middle.y - box.y, 0.02f);

  WH flat{Px(20), 0.000001f};
  EXPECT_EQ(label->GetOutline(holder, at, flat), nullptr) << "no unit for a flat size";
  Label* empty = Make(nullptr, nullptr);
  EXPECT_EQ(empty->GetOutline(holder, at, size), nullptr) << "no glyph without text";
  TreeNode::Free(holder);
}

TEST_F(LabelTest, TheScriptClassHasItsSixteenFieldsAndTheStyleSet) {
  using namespace testing_support;
  EXPECT_EQ(BaseName("Label"), "Drawable");
  // The comparison covers order as well as names and types, so adding or moving a script field
  // means changing this list.
  const FieldList expected{{"style", "LabelStyle"},  {"shortcut", "Char"},       {"info", "String"},
                           {"text", "String"},       {"font_name", "String"},    {"font_style", "FontStyle"},
                           {"font_weight", "FontWeight"}, {"font_size", "FontSize"}, {"char_set", "CharSet"},
                           {"language", "Language"}, {"spacing", "GeoScalar"},   {"color", "Color"},
                           {"deco_color", "Color"},  {"deco", "TextDeco"},       {"angle", "Angle360"},
                           {"center", "XYScale"}};
  EXPECT_EQ(OwnFields("Label"), expected);
  EXPECT_EQ(SetMembers("LabelStyle"), (MemberList{{"NoTranslation", 0}}));
  // The numbers are bit positions, not masks: Underline at 1 is set as 1u << 1 in the decoration
  // test below.
  EXPECT_EQ(SetMembers("TextDeco"),
            (MemberList{{"AsIs", 0}, {"Underline", 1}, {"Overline", 2}, {"LineThrough", 3}, {"Box", 4}, {"Wave", 5}}));
}

using LabelColour = LabelTest;

TEST_F(LabelColour, IntensityDimsTheColourAndIsReadBack) {
  Label* label = Make("Dim");
  label->SetTextColor(RGBA{200, 100, 50, 255});
  // Each channel is multiplied by its factor, and factors above 1 count as 1: 200 * 0.5 = 100, 100
  // stays, and 50 stays despite the 2. Read back, 0.5 * 255 = 127.5 is cut to 127.
  float half[3] = {0.5f, 1.0f, 2.0f};
  label->SetRGBAIntensity(half);
  EXPECT_EQ(label->GetRGBA(), (RGBA{100, 100, 50, 255}));
  EXPECT_EQ(label->GetRGBAIntensity(), (RGBA{127, 255, 255, 255}));
  // A fill with alpha 0 stores 0 as the whole colour, dropping the 1, 2, 3, and puts the intensity
  // back to full.
  label->SetFillColor(RGBA{1, 2, 3, 0}, true);
  EXPECT_EQ(label->color, 0u);
  EXPECT_EQ(label->GetRGBAIntensity(), (RGBA{255, 255, 255, 255}));
}

using LabelDrawing = LabelTest;

TEST_F(LabelDrawing, ADisabledLabelDrawsGreyButItsShortcutKeepsTheColour) {
  Label* label = Make("Open");
  label->SetTextColor(RGBA{200, 0, 0, 255});
  label->shortcut = 'p';
  label->Disable(0);
  const auto drawn = Drawn(label);
  EXPECT_GT(CountColour(drawn->Bitmap(), Grey(168)), 5);
  EXPECT_GT(CountColour(drawn->Bitmap(), os::Color32::FromRGB(200, 0, 0)), 3);
  // Without a shortcut letter no part of a disabled label keeps its own colour.
  label->shortcut = 0;
  EXPECT_EQ(CountColour(Drawn(label)->Bitmap(), os::Color32::FromRGB(200, 0, 0)), 0);
}

TEST_F(LabelDrawing, AHighlightedLabelDrawsWhiteOnABlackBox) {
  Label* label = Make("Lit");
  // The highlight is passed in with the decorations, although it is not one of the members that
  // scripts see in TextDeco.
  label->SetTextDeco(kLabelHighlighted);
  const auto drawn = Drawn(label);
  EXPECT_GT(CountColour(drawn->Bitmap(), kPaintBlack), 50);
  EXPECT_GT(CountColour(drawn->Bitmap(), kPaintWhite), 5);
  // The box is inset: the label's own top-left pixel stays white.
  EXPECT_EQ(drawn->At(4, 4), kPaintWhite);
}

TEST_F(LabelDrawing, DecorationsTakeTheDecorationColour) {
  Label* label = Make("Under");
  label->text.font_size = 24;
  label->SetTextDeco(1u << 1);
  label->SetDecoColor(RGBA{0, 0, 255, 255});
  EXPECT_GT(CountColour(Drawn(label)->Bitmap(), os::Color32::FromRGB(0, 0, 255)), 10);
}

// The bounds of what is not white.
os::IRect InkBox(const os::Surface& s) {
  os::IRect r{s.Width(), s.Height(), -1, -1};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (!(s.GetPixel(x, y) == kPaintWhite))
        r = os::IRect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
  return r;
}

TEST_F(LabelDrawing, ATurnedLabelRunsDownInATurnedFont) {
  // Ten narrow letters make a run much longer than it is high, so a quarter turn shows up plainly
  // in the proportions of the ink.
  Label* label = Make("IIIIIIIIII");
  label->text.font_size = 20;
  label->x = Px(60);
  label->y = Px(10);
  label->SetAngle(1.5707963);
  PaintSurface surface(120, 120);
  XY at = label->PositionBeforeTransform();
  WH size = label->SizeBeforeTransform();
  // Draw applies the turn itself, so it is given the position and size from before the transform.
  label->Draw(at, size, nullptr);
  const os::IRect ink = InkBox(surface.Bitmap());
  ASSERT_GE(ink.right, ink.left) << "nothing drawn";
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left))
      << ink.left << "," << ink.top << " to " << ink.right << "," << ink.bottom;
}

using LabelAnimation = LabelTest;

TEST_F(LabelAnimation, FramesRevealCharactersAndFrameZeroHidesOnTheNextReset) {
  Label* label = Make("ab");
  // Shows what the first character looks like alone, to compare with "ab" when one character is
  // revealed.
  Label* first = Make("a");
  testing_support::StandInSection section;
  testing_support::StandInInterpolator frames(kInterpolateFrame);
  frames.number = 1;
  label->StepKPAnimation(&section, &frames);
  EXPECT_EQ(label->visible_chars, 1);
  EXPECT_TRUE(SamePixels(Drawn(label)->Bitmap(), Drawn(first)->Bitmap()));
  // A reset hides the label only if the last frame was 0; with one character visible it stays
  // shown.
  label->KPAnimationReset();
  EXPECT_FALSE(label->draw_style & kDrawStyleHidden);
  frames.number = 0;
  label->StepKPAnimation(&section, &frames);
  // At frame 0 nothing is drawn although the hidden flag is not yet set; the flag follows at the
  // reset below.
  EXPECT_EQ(CountNotWhite(Drawn(label)->Bitmap()), 0);
  label->KPAnimationReset();
  EXPECT_TRUE(label->draw_style & kDrawStyleHidden);
  frames.number = 2;
  // A later frame clears the hidden flag during the step, without waiting for another reset.
  label->StepKPAnimation(&section, &frames);
  EXPECT_FALSE(label->draw_style & kDrawStyleHidden);
  EXPECT_GT(CountNotWhite(Drawn(label)->Bitmap()), CountNotWhite(Drawn(first)->Bitmap()));
}

// A label in the window of a headless application.
constexpr const char* kLabelApplication = R"(//by ULM3.00
object Shown : Composite
{
  win_width = 160p;
  win_height = 60p;
  bkg_color = (255, 255, 255);
  object caption : Label { x = 10p; y = 10p; text = "Tex"; font_size = 24; };
  enter { OpenWindow("shown"); Quit(); }
};
)";

// Textures need a drawing device, so this fixture runs a whole application instead of making loose
// labels.
class LabelTexture : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLabelTestModules); }
};

TEST_F(LabelTexture, TheLabelIsATextureUntilItsTextChanges) {
  // The script opens its window and quits at once, so Run comes back, and the window and its label
  // can still be found in the tree.
  Run(kLabelApplication);
  NamedObject* window = NamedObjectOf(app->MyChild("Shown"));
  ASSERT_NE(window, nullptr);
  Label* label = LabelOf(window->MyChild("caption"));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(V3dCurrentDevice(), nullptr);
  V3DTexture* texture = label->CreateTextureHandle();
  ASSERT_NE(texture, nullptr);
  // Copied because the label updates the name inside the same texture object later on.
  const uint32_t name = texture->name;
  EXPECT_NE(name, 0u);
  EXPECT_EQ(label->CreateTextureHandle(), texture);
  EXPECT_EQ(texture->name, name);
  label->SetText("Other", 0);
  EXPECT_EQ(texture->name, 0u) << "a new text discards the texture";
  // The texture object stays the same over a change of text; only its name goes to 0 and is given
  // anew here. A held pointer therefore remains usable, but a held name does not.
  ASSERT_EQ(label->CreateTextureHandle(), texture);
  EXPECT_NE(texture->name, 0u);
}

}  // namespace
