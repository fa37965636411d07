// The modified image: capturing its source, running its modifiers over
// the pixels, following the offsets of modifiers that grow the picture,
// and the script class "ImageModified".
#include "engine/platform/image/objects/image_modified.h"

#include <gtest/gtest.h>

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/image_modifier_group.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

// Reports that it moves the picture's contents by (10, 5); counts passes.
class ShiftingModifier : public ImageModifier {
 public:
  ShiftingModifier() : ImageModifier(0, nullptr, nullptr) {}
  // Counts the call and leaves the pixels to the base class, so a test can tell whether the
  // modifier ran at all and how often.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& w, int& h) override {
    ++passes;
    return ImageModifier::ModifyObjectImage(out, in, w, h);
  }
  // Width and height are left alone and only the shift is reported, so the tests see the effect of
  // the offsets without a change of size.
  void ModifySize(int&, int&, int& dx, int& dy) override {
    dx = 10;
    dy = 5;
  }
  int passes = 0;
};

// Builds a frame around the host it is given.
class FramingModifier : public ImageModifier {
 public:
  FramingModifier() : ImageModifier(0, nullptr, nullptr) {}
  // Keeps the object it is handed, so the test can check that the caller's host arrives here.
  bool CreateFilterFrame(NamedDrawingObject* h) override {
    framed = h;
    return true;
  }
  NamedDrawingObject* framed = nullptr;
};

// Refuses every pass, as a filter does whose values are out of range.
class RefusingModifier : public ImageModifier {
 public:
  RefusingModifier() : ImageModifier(0, nullptr, nullptr) {}
  // Returns false without touching the output block or the size.
  bool ModifyObjectImage(PixelBlock&, const RGBA*, int&, int&) override { return false; }
};

// A 4 x 3 one-coloured source and a modified image are placed under a 100 x 100 box. Tests set a
// modifier and call Modify: with true as first argument it captures the source anew, with false it
// runs the modifier over the pixels captured before. The tree owns all the objects, so the
// pointers kept here are valid only as long as the objects stay in it.
class ImageModifiedTest : public ::testing::Test {
 protected:
  ImageModifiedTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
    InitializeImageModifierBaseClass();
    InitializeImageModifierClasses();
    gc.logicalPitchX = gc.logicalPitchY = 1;
    // The current context is a pointer to this member, so the destructor has to withdraw it before
    // the fixture goes, or it would point at a dead object.
    SetCurrentDrawGC(&gc);
    host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }");
    box = host.Drawable("box");
    source = CreateEmptyImageObject("src", box, 4, 3, RGBA{200, 100, 50, 255}, true);
    modified = new ImageModified("shown", box);
    // The source must be set before Initialize, which makes it a hidden child of the modified
    // image.
    modified->source = source;
    modified->Initialize();
  }
  ~ImageModifiedTest() override {
    // The objects are freed while the drawing context is still current.
    host.Root()->FreeChildren();
    SetCurrentDrawGC(nullptr);
  }

  RGBA FirstPixel() {
    ImageStruct* picture = modified->GetPixmapImageStruct();
    // Without a picture the result is transparent black, which differs from the source's colour
    // and from each colour the tests expect.
    return picture && picture->RGBABuffer() ? picture->RGBABuffer()[0] : RGBA{0, 0, 0, 0};
  }

  DrawableScriptHost host;
  TestServices services;
  DrawGC gc;
  NamedDrawingObject* box = nullptr;
  ImageObject* source = nullptr;
  ImageModified* modified = nullptr;
};

TEST_F(ImageModifiedTest, ModifiersRewriteTheCapturedPixels) {
  auto* bc = new ImageBCModifier(nullptr, nullptr);
  bc->bright = 20;
  // The modified image takes ownership: setting another modifier, or none, frees this one, so `bc`
  // must not be used after that.
  modified->SetModifier(bc);
  modified->Modify(true, false);
  // Brightness 20 is added to each colour channel: 200, 100, 50 become 220, 120, 70. Alpha stays
  // 255.
  EXPECT_EQ(FirstPixel(), (RGBA{220, 120, 70, 255}));
  EXPECT_EQ(modified->sourceWidth, 4);
  EXPECT_EQ(modified->sourceHeight, 3);
  // A changed setting shows after the next run, without a new capture.
  bc->bright = -20;
  // The run starts from the captured pixels, not from the last result: 200 - 20 gives 180, whereas
  // the brightened 220 would give 200.
  modified->Modify(false, false);
  EXPECT_EQ(FirstPixel(), (RGBA{180, 80, 30, 255}));
  // Replacing the modifier frees the old one.
  modified->SetModifier(nullptr);
  modified->Modify(false, false);
  // With no modifier the captured pixels are shown unchanged.
  EXPECT_EQ(FirstPixel(), (RGBA{200, 100, 50, 255}));
}

TEST_F(ImageModifiedTest, ChangedModifierSettingsRebuildAConfiguredPicture) {
  auto* bc = new ImageBCModifier(nullptr, nullptr);
  modified->SetModifier(bc);
  modified->Modify(true, false);
  bc->bright = 40;
  bc->WhenAttributeChanged(&bc->bright);
  EXPECT_EQ(FirstPixel(), (RGBA{200, 100, 50, 255})) << "not configured yet";
  // A change in the modifier rebuilds the picture only once the image's own statement has run. The
  // test sets the flag by hand, and the same notification that did nothing before now gives 200 +
  // 40 = 240.
  modified->flags |= kObjStatementRun;
  bc->WhenAttributeChanged(&bc->bright);
  EXPECT_EQ(FirstPixel(), (RGBA{240, 140, 90, 255}));
  modified->disabled = 1;
  // A brightness of 0 would bring back 200, 100, 50, so the unchanged 240 shows that nothing was
  // rebuilt.
  bc->bright = 0;
  bc->WhenAttributeChanged(&bc->bright);
  EXPECT_EQ(FirstPixel(), (RGBA{240, 140, 90, 255})) << "disabled keeps the old picture";
}

TEST_F(ImageModifiedTest, GrowingModifierMovesTheHiddenSourceAndSetsTheOffsets) {
  EXPECT_EQ(source->parent, modified) << "the source becomes a hidden child";
  auto* shift = new ShiftingModifier;
  modified->SetModifier(shift);
  modified->Modify(true, false);
  const float u = GetScreenMetrics().pixelSize;
  EXPECT_EQ(modified->offsetX, 10);
  EXPECT_EQ(modified->offsetY, 5);
  const XY at = source->PositionBeforeTransform();
  // The offsets count pixels while positions are in units of the pixel size, hence the factor. The
  // hidden source lies at minus the offset within the modified image.
  EXPECT_FLOAT_EQ(at.x, -10 * u);
  EXPECT_FLOAT_EQ(at.y, -5 * u);
  // The same offsets again move nothing further.
  modified->Modify(false, false);
  // The modifier reports the same (10, 5) on the second run, and the offset stays 10 instead of
  // adding up to 20. The count of 2 shows that the modifier did run again.
  EXPECT_EQ(modified->offsetX, 10);
  EXPECT_EQ(shift->passes, 2);
}

TEST_F(ImageModifiedTest, FramesComeFromTheModifierAndWithoutOneThePictureGoes) {
  modified->Modify(true, false);
  ASSERT_NE(modified->pixmap, nullptr);
  // False alone does not tell what happened to the picture: here, without a modifier, it is
  // dropped, while below a modifier that builds no frame also gives false but leaves the picture
  // in place.
  EXPECT_FALSE(modified->CreateModifiedFrame(box));
  EXPECT_EQ(modified->pixmap, nullptr) << "no modifier: the picture is dropped";

  modified->SetModifier(new ImageBCModifier(nullptr, nullptr));
  modified->Modify(true, false);
  EXPECT_FALSE(modified->CreateModifiedFrame(box)) << "the engine's filters build no frame";
  EXPECT_NE(modified->pixmap, nullptr);

  auto* framing = new FramingModifier;
  modified->SetModifier(framing);
  // No Modify comes first: the frame is built by the modifier directly from the object passed in.
  EXPECT_TRUE(modified->CreateModifiedFrame(box));
  EXPECT_EQ(framing->framed, box);
}

TEST_F(ImageModifiedTest, BeforeTheFirstPictureTheSourceGeometryStandsIn) {
  modified->SetModifier(new ShiftingModifier);
  const XY sourceAt = source->PositionBeforeTransform();
  const WH sourceSize = source->SizeBeforeTransform();
  const XY at = modified->PositionBeforeTransform();
  // Until Modify has made a pixmap, the position is the source's plus the modifier's shift of (10,
  // 5), and the size is the source's own.
  EXPECT_FLOAT_EQ(at.x, sourceAt.x + 10);
  EXPECT_FLOAT_EQ(at.y, sourceAt.y + 5);
  EXPECT_EQ(modified->SizeBeforeTransform(), sourceSize);
  modified->Modify(true, false);
  EXPECT_NE(modified->pixmap, nullptr);
  // Once there is a pixmap, the size comes from the base class instead of the source.
  EXPECT_EQ(modified->SizeBeforeTransform(), modified->ImageObject::SizeBeforeTransform());
}

TEST_F(ImageModifiedTest, GivenWidthAndHeightKeepThePlaceAndSize) {
  auto* fixed = new ImageModified("fixed", box);
  // Place and size are given before Initialize. The shift is still recorded in offsetX, but it
  // does not move the image from (7, 8) or change its 200 x 100.
  fixed->width = 200;
  fixed->height = 100;
  fixed->x = 7;
  fixed->y = 8;
  fixed->source = source;
  fixed->Initialize();
  fixed->SetModifier(new ShiftingModifier);
  fixed->Modify(true, false);
  EXPECT_EQ(fixed->offsetX, 10);
  EXPECT_EQ(fixed->GetSize(), (WH{200, 100}));
  EXPECT_FLOAT_EQ(fixed->x, 7);
  EXPECT_FLOAT_EQ(fixed->y, 8);
}

TEST_F(ImageModifiedTest, EmptyGroupShowsOpaqueWhiteOfTheSourceSize) {
  // A group without members is not the same as no modifier: it gives white pixels in the source's
  // 4 x 3, where no modifier would show the source's colours.
  modified->SetModifier(new ImageModifierGroup(0, nullptr, nullptr));
  modified->Modify(true, false);
  ImageStruct* picture = modified->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 4);
  EXPECT_EQ(picture->Height(), 3);
  EXPECT_EQ(FirstPixel(), (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(modified->offsetX, 0);
  EXPECT_EQ(modified->offsetY, 0);
}

// A refused pass leaves the picture as it was, first or last in the chain.
TEST_F(ImageModifiedTest, RefusedModifierLeavesThePictureAsItWas) {
  modified->SetModifier(new RefusingModifier);
  modified->Modify(true, false);
  // The source's colour remains: a refusal neither empties the picture nor removes it.
  EXPECT_EQ(FirstPixel(), (RGBA{200, 100, 50, 255}));
}

TEST_F(ImageModifiedTest, SourceWithoutParentGivesNoPictureAndRunsNoModifier) {
  auto* shift = new ShiftingModifier;
  modified->SetModifier(shift);
  // Remove detaches the source without freeing it. Without a parent it can't be captured, so
  // Modify makes no pixmap and never calls the modifier.
  source->Remove();
  modified->Modify(true, false);
  EXPECT_EQ(modified->pixmap, nullptr);
  EXPECT_EQ(shift->passes, 0);
  // A detached object is no longer reached by the destructor's FreeChildren, so the test has to
  // free it itself. The modified image's pointer to it is cleared as it goes.
  TreeNode::Free(source);
  EXPECT_EQ(modified->source, nullptr) << "the source told that it went";
}

TEST_F(ImageModifiedTest, ScriptsMakeModifiedImagesOfTheirObjects) {
  // The fixture's object took its source: the script gets a source of its own.
  modified->RemoveForDelete();
  TreeNode::Free(modified);
  source = CreateEmptyImageObject("src", box, 4, 3, RGBA{200, 100, 50, 255}, true);
  ASSERT_EQ(host.Compile("object m: ImageModified { source = box.src; style = ShowSource; offsetx = 0; }"
                         " func run(): Int { m.Modify(False, False); return m.offsetx; }"),
            0);
  auto* shown = dynamic_cast<ImageModified*>(host.Drawable("m"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->source, source);
  EXPECT_EQ(shown->style, kModStyleShowSource);
  // This runs the script's function, which calls Modify, so the pixmap can be checked only
  // afterwards. The script passes False first, yet the first run still gives a picture.
  EXPECT_EQ(host.RunInt(), 0);
  ASSERT_NE(shown->pixmap, nullptr);
  // With ShowSource the source stays under the box, unlike the fixture's source, which became a
  // hidden child.
  EXPECT_EQ(source->parent, box) << "a shown source keeps its place";
}

// A script that names as source an object holding the modified image gets
// an error, and the tree stays a tree.
TEST_F(ImageModifiedTest, SourceHoldingTheModifiedImageIsRefused) {
  // The capture starts before compiling and ends after Modify, so the message is found whichever
  // of the two steps writes it.
  testing::internal::CaptureStderr();
  ASSERT_EQ(host.Compile("object outer: Blank { x = 0; y = 0; width = 10; height = 10;"
                         " object m: ImageModified { source = outer; }; }"),
            0);
  NamedDrawingObject* outer = host.Drawable("outer");
  ASSERT_NE(outer, nullptr);
  auto* shown = dynamic_cast<ImageModified*>(NamedObjectOf(outer->MyChild("m")));
  ASSERT_NE(shown, nullptr);
  shown->Modify(true, false);
  const std::string logged = testing::internal::GetCapturedStderr();
  // Taking the source as a hidden child would make outer a child of m while m is a child of outer,
  // a loop without a root. Both parents must therefore be the same as before, and no picture is
  // made.
  EXPECT_EQ(outer->parent, host.Root());
  EXPECT_EQ(shown->parent, outer);
  EXPECT_EQ(shown->pixmap, nullptr);
  EXPECT_NE(logged.find("its source holds the modified image itself"), std::string::npos) << logged;
}

}  // namespace
