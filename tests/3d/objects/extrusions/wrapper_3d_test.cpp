// 3D wrappers and labels: the shown part of the picture, pictures drawn
// off screen facing the viewer, a label typed by a frame animation; and an
// extrusion drawn off screen.
#include "engine/3d/objects/extrusions/wrapper_3d.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/objects/extrusions/label_3d.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_curves.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/scene/world_frame_support.h"
#include "tests/platform/key_point_stand_ins.h"

namespace {

using world_frame_test::kFrameSide;
using world_frame_test::OffscreenWorldFrame;

// Start and size are fractions of a 100 by 50 picture. In the second case a start of 0.8 skips 80
// columns, and of the 50 columns asked for only 20 remain. In the fourth, the start row of 2 is
// held to 1, which leaves no rows.
TEST(ShownPartOfPicture, DrawStartAndSizeChooseTheColumnsAndRows) {
  struct Case {
    XY start, size;
    int skip, columns, rows;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, 0, 100, 50},
      // Only the last 20 % of the columns: the size is cut at the edge.
      {{0.8f, 0}, {0.5f, 1}, 80, 20, 50},
      {{0.25f, 0.5f}, {0.5f, 0.5f}, 25, 50, 25},
      // Starts held to the picture, negative sizes show nothing.
      {{-1, 2}, {1, 1}, 0, 100, 0},
      {{0, 0}, {-0.5f, 1}, 0, 0, 50},
  };
  for (const Case& c : cases) {
    const WrappedPart part = ShownPartOfPicture(100, 50, c.start, c.size);
    EXPECT_EQ(part.skipColumns, c.skip) << c.start.x << "," << c.size.x;
    EXPECT_EQ(part.columns, c.columns) << c.start.x << "," << c.size.x;
    EXPECT_EQ(part.rows, c.rows) << c.start.y << "," << c.size.y;
  }
}

// A wrapper whose picture is given rather than drawn from an object.
class FixedPicture : public Wrapper3D {
 public:
  FixedPicture(unsigned long classId, NamedObject* parent, int width, int height)
      : Wrapper3D(classId, "picture", parent), width_(width), height_(height) {}
  // The picture is filled only when none is kept, so a test can drop it and get it again. The
  // pointer leads into the kept buffer and must not be used after the picture is dropped.
  const uint8_t* GetWrappedPixels() override {
    if (!HasPicture()) {
      // Four bytes a pixel, so 40 by 20 takes 3200 bytes. The sides are widened before multiplying
      // so that the product is not formed in int.
      std::vector<uint8_t> red(size_t(width_) * size_t(height_) * 4, 0);
      // Bytes 0 and 3 of each pixel are red and alpha; green and blue stay 0, which gives the kRed
      // that the drawing test expects.
      for (size_t k = 0; k < red.size(); k += 4) red[k] = red[k + 3] = 255;
      KeepPicture(std::move(red), width_, height_);
    }
    return picture.data();
  }

 private:
  int width_, height_;
};

// A label whose picture is given: the typing effect measures against it.
class GivenLabelPicture : public Label3D {
 public:
  GivenLabelPicture(unsigned long classId, NamedObject* parent) : Label3D(classId, "typed", parent) {}
  const uint8_t* GetWrappedPixels() override {
    // The width of 200 matters: the animation test divides the text's width by it, and the picture
    // test expects it back from PictureWidth.
    if (!HasPicture()) KeepPicture(std::vector<uint8_t>(200 * 10 * 4, 255), 200, 10);
    return picture.data();
  }
};

class ExtrusionDrawTest : public OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, kUiModule, kFilesModule, k3DModule};
    RegisterModules(modules);
  }
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    // The typing test measures its text with a font, so fonts are loaded before each test.
    context_.LoadAppFonts();
  }

  template <class T>
  T* New(const char* className, const char* name) {
    ObjType* cls = context_.GetObjectClass(className);
    // An unknown class and an object of another type both give null, so callers assert the result
    // before using it.
    return cls ? dynamic_cast<T*>(cls->NewObject(name, world_)) : nullptr;
  }

  // A wrapper showing an opaque red picture of the size, at the origin.
  FixedPicture* NewPicture(int width, int height) {
    // The test class borrows the class id of Wrapper3D, having no registered class of its own.
    auto* wrapper = new FixedPicture(context_.GetObjectClass("Wrapper3D")->ClassID(), world_, width, height);
    wrapper->Initialize();
    return wrapper;
  }
  int InkedRows(int column) {
    int n = 0;
    // Each comparison adds 0 or 1, so a pixel that differs from white even slightly counts as
    // inked.
    for (int y = 0; y < kFrameSide; ++y) n += At(column, y) != kWhite;
    return n;
  }
  static constexpr os::Color32 kRed = os::Color32::FromRGB(255, 0, 0);

  // The columns of the picture's middle row that are not white.
  std::vector<int> InkedColumns(int row) {
    std::vector<int> columns;
    for (int x = 0; x < kFrameSide; ++x)
      if (At(x, row) != kWhite) columns.push_back(x);
    return columns;
  }
};

TEST_F(ExtrusionDrawTest, AnExtrudedSquareCoversTheMiddleOfThePicture) {
  auto* ex = New<Extrusion>("Extrusion", "block");
  ASSERT_NE(ex, nullptr);
  auto* section = new OutlineCurveLine(nullptr, ex);
  section->step = 1;
  section->style |= kOutlineClosePath;
  // The first corner is repeated at the end, so the five points go once round a square of side 40
  // about the origin.
  const XYZ square[] = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}, {-20, -20, 0}};
  section->SetControlPoints(square);
  section->Initialize();
  section->flags |= kObjSharedReference;
  // The extrusion holds the section by pointer, and AddRefObject tells the section who holds it.
  ex->record.cross_section = section;
  section->AddRefObject(ex);
  MakeStraightSpine(ex, -5, 5, false);
  ex->top_color = RGBA{200, 0, 0, 255};
  ex->bottom_color = RGBA{200, 0, 0, 255};
  ex->Initialize();
  DrawFrame();
  EXPECT_FALSE(ex->GeneratedShapes().empty());
  EXPECT_NE(At(kFrameSide / 2, kFrameSide / 2), kWhite);
  // A corner pixel still white shows that the block did not simply fill the frame.
  EXPECT_EQ(At(2, 2), kWhite);
}

TEST_F(ExtrusionDrawTest, APictureIsDrawnFacingTheViewerCentredOnItsPoint) {
  auto* wrapper = NewPicture(40, 20);
  DrawFrame();
  const std::vector<int> middle = InkedColumns(kFrameSide / 2);
  ASSERT_EQ(middle.size(), 40u);
  // An even width has no middle column: 20 columns lie left of the centre, and the centre column
  // with 19 more makes up the rest.
  EXPECT_EQ(middle.front(), kFrameSide / 2 - 20);
  EXPECT_EQ(middle.back(), kFrameSide / 2 + 19);
  EXPECT_EQ(InkedRows(kFrameSide / 2), 20);
  EXPECT_EQ(At(kFrameSide / 2, kFrameSide / 2), kRed);
  // Seen from the side the picture still faces the viewer, full width.
  FillPicture(kWhite);
  world_->eye = XYZ{100, 0, 0};
  // Assigning to eye is a plain write, so the world is told of it through the member's address.
  // From the x axis, a picture fixed in the xy plane would be seen edge-on.
  world_->WhenAttributeChanged(&world_->eye);
  DrawFrame();
  EXPECT_EQ(InkedColumns(kFrameSide / 2).size(), 40u);
  EXPECT_EQ(wrapper->PictureWidth(), 40);
}

TEST_F(ExtrusionDrawTest, DrawStartShowsOnlyTheLastColumnsInTheirPlace) {
  auto* wrapper = NewPicture(40, 20);
  wrapper->draw_start = XY{0.8f, 0};
  wrapper->draw_size = XY{0.5f, 1};
  DrawFrame();
  const std::vector<int> middle = InkedColumns(kFrameSide / 2);
  // The last 8 of the 40 columns, where they stand in the whole picture.
  ASSERT_EQ(middle.size(), 8u);
  // 0.8 of 40 skips 32 columns. The whole picture would begin 20 left of the centre, so the first
  // one shown stands at -20 + 32 = 12.
  EXPECT_EQ(middle.front(), kFrameSide / 2 + 12);
  EXPECT_EQ(middle.back(), kFrameSide / 2 + 19);
}

TEST_F(ExtrusionDrawTest, APictureLeftOfTheViewportShowsOnlyItsColumnsInside) {
  auto* wrapper = NewPicture(40, 20);
  // The world point whose anchor lands 10 pixels from the left edge.
  Matrix4 view;
  world_->GetModel3DMatrix(view);
  // Two mapped points give the pixels per world unit along x. If they landed at 48 and 50, the
  // centre would be (10 - 48) / 2 = -19.
  const float at0 = Mapped(view, XYZ{0, 0, 0}).x * 96, at1 = Mapped(view, XYZ{1, 0, 0}).x * 96;
  wrapper->center = XYZ{(10 - at0) / (at1 - at0), 0, 0};
  wrapper->PlacementChanged();
  DrawFrame();
  const std::vector<int> middle = InkedColumns(kFrameSide / 2);
  // Raster x -10: the 10 columns left of the edge are skipped.
  ASSERT_FALSE(middle.empty());
  EXPECT_EQ(middle.front(), 0);
  // Columns -10 to 29 would be covered, of which 0 to 29 are inside. One column of tolerance
  // allows for rounding of the anchor.
  EXPECT_NEAR(double(middle.size()), 30, 1);
}

TEST_F(ExtrusionDrawTest, AFrameAnimationRevealsTheLabelCharacterByCharacter) {
  auto* label = new GivenLabelPicture(context_.GetObjectClass("Label3D")->ClassID(), world_);
  label->SetText("ABCDE", 0);
  label->text.font_size = 20;
  label->Initialize();
  testing_support::StandInSection section;
  testing_support::StandInInterpolator frames(kInterpolateFrame);
  std::vector<float> shown;
  // Five characters: frame 0 shows none, frame 3 a part and frame 5 the whole text.
  for (int32_t frame : {0, 3, 5}) {
    frames.number = frame;
    label->StepKPAnimation(&section, &frames);
    shown.push_back(label->draw_size.x);
  }
  EXPECT_EQ(shown[0], 0);
  EXPECT_GT(shown[1], 0);
  EXPECT_LT(shown[1], shown[2]);
  // The whole text's width over the picture's.
  FontNode* font = nullptr;
  std::string text;
  ASSERT_TRUE(label->text.GetTextString(label, font, text, nullptr, 100, 1.0, false));
  // The share shown is text width over picture width: a text 60 wide would give 0.3.
  EXPECT_NEAR(shown[2], font->StringSize(text.c_str()).w / 200.0f, 1e-4);
  EXPECT_TRUE(label->state & kDrawStateChanged);
}

TEST_F(ExtrusionDrawTest, TextAndLookChangesDropALabelsPicture) {
  auto* label = new GivenLabelPicture(context_.GetObjectClass("Label3D")->ClassID(), world_);
  label->Initialize();
  // The members differ in type, so their addresses are listed as void pointers, the form in which
  // WhenAttributeChanged identifies a member.
  for (void* member : std::initializer_list<void*>{&label->text.font_size, &label->color, &label->angle, &label->lstyle}) {
    // Each round needs a fresh picture, or the width of 0 left by the round before would pass the
    // check by itself.
    ASSERT_NE(label->GetWrappedPixels(), nullptr);
    label->WhenAttributeChanged(member);
    EXPECT_EQ(label->PictureWidth(), 0);
  }
  ASSERT_NE(label->GetWrappedPixels(), nullptr);
  label->WhenAttributeChanged(&label->draw_start);
  // The draw start only selects a part of the picture, so the picture is kept.
  EXPECT_EQ(label->PictureWidth(), 200);
  EXPECT_TRUE(label->SetText("new", 0));
  EXPECT_EQ(label->PictureWidth(), 0);
  EXPECT_STREQ(label->GetText(), "new");
}

TEST_F(ExtrusionDrawTest, AWrapperPassesTextToItsObjectAndPicksItsRectangle) {
  auto* wrapper = NewPicture(40, 20);
  auto* shown = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Label")->NewObject("shown", world_));
  ASSERT_NE(shown, nullptr);
  wrapper->obj = shown;
  shown->AddRefObject(wrapper);
  ASSERT_NE(wrapper->GetWrappedPixels(), nullptr);
  // The result is false although the text does reach the object, so it cannot be read as a failure
  // to pass it on.
  EXPECT_FALSE(wrapper->SetText("passed", 0));
  EXPECT_STREQ(shown->GetText(), "passed");
  EXPECT_EQ(wrapper->PictureWidth(), 0);
  // The new text dropped the picture, so it is made again before picking against its 40 by 20
  // size.
  ASSERT_NE(wrapper->GetWrappedPixels(), nullptr);
  float value = 0;
  XYZ hit{0, 0, 0}, normal{0, 0, 0};
  XY texcoord{0, 0};
  EXPECT_EQ(wrapper->PickSelf(XY{0, 0}, nullptr, 0, value, hit, normal, texcoord, false), wrapper);
  // The rectangle reaches 20 and 10 from the centre with its corner included; x = 21 is just
  // outside.
  EXPECT_EQ(wrapper->PickSelf(XY{20, 10}, nullptr, 0, value, hit, normal, texcoord, false), wrapper);
  EXPECT_EQ(wrapper->PickSelf(XY{21, 0}, nullptr, 0, value, hit, normal, texcoord, false), nullptr);
  // The object going away leaves the wrapper without it.
  EXPECT_EQ(wrapper->RefObjectDeleted(shown), &wrapper->obj);
  EXPECT_EQ(wrapper->obj, nullptr);
  EXPECT_EQ(wrapper->PictureWidth(), 0);
  // The object was not really deleted, so the reference added by hand above is taken back by hand.
  shown->SubRefObject(wrapper);
}

TEST_F(ExtrusionDrawTest, AWrapperWithoutAnObjectHasNoPictureNorBox) {
  auto* wrapper = New<Wrapper3D>("Wrapper3D", "empty");
  ASSERT_NE(wrapper, nullptr);
  wrapper->Initialize();
  EXPECT_EQ(wrapper->GetWrappedPixels(), nullptr);
  // The box starts with ones, so a width of 0 must have been written by the call.
  XYZWHD box{1, 1, 1, 1, 1, 1};
  wrapper->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box.w, 0);
  DrawFrame();
  EXPECT_TRUE(InkedColumns(kFrameSide / 2).empty());
}

}  // namespace
