// Raster images of drawables on the headless display: RGBA captures drawn on
// black and on white, the cached picture, upright and transformed captures,
// and the object left as it was whatever happens.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/geometry/matrix.h"
#include "engine/platform/image/image_create.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/buffer_blend.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_os_object.h"
#include "tests/platform/drawable_walk_fixture.h"

namespace {

using namespace testing_support;

// The box's fill colour in the packed form that FillRect takes; the captures must give it back as
// the bytes 255, 0, 0.
constexpr uint32_t kRedWord = AllocColor(255, 0, 0);

// A filled box that turns about its centre like the transformable classes
// and fills only the left `filled` part of its width.
class TurningBox : public FilledBox {
 public:
  using FilledBox::FilledBox;
  double GetAngle() override { return angle; }
  // A new angle makes the stored transform stale, so it is cleared. Scale and shear do not enter
  // this class's matrix, and their setters just store.
  void SetAngle(double turn) override {
    angle = turn;
    ClearTransformMatrix();
  }
  XY GetScale() override { return scale; }
  void SetScale(XY factors) override { scale = factors; }
  XY GetShear() override { return shear; }
  void SetShear(const XY& factors) override { shear = factors; }
  // Null stands for "no transform", which is the case at angle 0. The matrix is a member, so the
  // returned pointer lasts until the next call rewrites it.
  Matrix3* GetSelfTransformMatrix() override {
    if (angle == 0) return nullptr;
    // While it is captured, or without a drawable parent, the box turns in its own coordinates;
    // otherwise its position on the drawing surface is used. The wrong choice would turn it about
    // a point away from its centre.
    const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
    const XY p = own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr);
    const WH s = SizeBeforeTransform();
    // The pivot is the middle of the box: at position (30, 20) with size 20 x 10 that is (40, 25).
    rotation_2d(float(angle), XY{p.x + s.w / 2, p.y + s.h / 2}, matrix);
    return &matrix;
  }
  // Records first and draws second, so a call is counted even when there is no device. The three
  // lists grow together, one entry per draw.
  void DrawSelf(XY& pos, WH& size) override {
    drawnAt.push_back(pos);
    statesSeen.push_back(state);
    // True when the capture has taken off angle, scale and shear before drawing.
    neutralSeen.push_back(angle == 0 && scale == unitPoint && shear == zeroPoint);
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x, pos.y, size.w * filled, size.h, colour);
  }
  using NamedDrawingObject::DrawSelf;

  double angle = 0;
  XY scale = unitPoint;
  XY shear = zeroPoint;
  float filled = 1;
  Matrix3 matrix{};
  std::vector<unsigned long> statesSeen;
  std::vector<bool> neutralSeen;
};

// A box that stands for a 3D world view (or, with worldView false, any
// other drawable) answering a blur level for its captures.
class BlurringBox : public TurningBox {
 public:
  using TurningBox::TurningBox;
  // The kind tag is what decides whether the blur level below is used, so one object can play both
  // roles by flipping worldView.
  unsigned long ObjTag2() override { return worldView ? static_cast<unsigned long>(kKindWorldView) : 0; }
  int CaptureBlurLevel() override { return blur; }
  bool worldView = true;
  int blur = 3;
};

// Sets up a window on a headless display with one composite filling it and one red box inside.
// Tests capture the box and compare pixels, and use Snapshot to show that the capture put the
// object back as it was.
class RasterTest : public DrawableTest {
 protected:
  // The draw context is made current and the display set before the window is built. The composite
  // becomes the window's owner before RealizeWindow. The box then stands at (30, 20) with 20 x 10
  // pixels, the numbers the tests count from.
  RasterTest() {
    gc.logicalPitchX = 96;
    gc.logicalPitchY = 96;
    SetCurrentDrawGC(&gc);
    context.display = &display;
    window = new WinOSObject("main");
    window->PositionConfigure(Px(50), Px(40), 1);
    window->width = Px(200);
    window->height = Px(150);
    composite = new TestComposite(compositeClass->ClassID(), window);
    composite->At(0, 0, 200, 150);
    window->owner = composite;
    window->RealizeWindow();
    box = new TurningBox(drawableClass->ClassID(), "box", composite);
    box->colour = kRedWord;
    box->At(30, 20, 20, 10);
  }
  // Takes things down from the inside out: the composite while its window still exists, then the
  // window, then the back buffer. The context stops being current last, since gc is a member about
  // to be destroyed.
  ~RasterTest() override {
    TreeNode::Free(composite);
    TreeNode::Free(window);
    gc.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }

  // The pixel at screen (x, y) of a w x h RGBA capture (bottom row first).
  static const uint8_t* At(const uint8_t* pixels, int w, int h, int x, int y) {
    // Rows are stored from the bottom, so screen row 0 is the last one: in a 20 x 10 capture,
    // pixel (0, 0) starts at byte (9 * 20 + 0) * 4 = 720.
    return pixels + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
  }
  static std::vector<uint8_t> Bytes(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }

  // What a capture must give back.
  struct Snapshot {
    float x, y;
    unsigned long state;
    double angle;
    XY scale, shear;
    // Compares every field exactly, without tolerance: a restored value must be the saved one, not
    // one computed back.
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() { return Snapshot{box->x, box->y, box->state, box->angle, box->scale, box->shear}; }

  os::HeadlessDisplay display;
  WinDrawGC gc;
  // A default member initialiser runs before the constructor body, so the class already exists
  // when the body creates the window.
  ObjClass* osClass = new ObjClass("WinOSObject", winObjectClass);
  WinOSObject* window = nullptr;
  TestComposite* composite = nullptr;
  TurningBox* box = nullptr;
};

TEST_F(RasterTest, OpaquePixelsHaveFullAlphaAndClearOnesTheGivenColour) {
  // Half of 20 pixels: columns from 10 on are not painted.
  box->filled = 0.5f;
  struct Case {
    uint32_t colour;
    std::vector<uint8_t> clear;
  } cases[] = {{AllocColor(0x11, 0x22, 0x33), {0x11, 0x22, 0x33, 0}}, {0, {255, 255, 255, 0}}};
  // The given colour goes into the red, green and blue of unpainted pixels while their alpha stays
  // 0. The colour 0 gives white instead of black.
  for (const Case& c : cases) {
    AntialiasData ad;
    ad.colour = c.colour;
    int w = 0;
    int h = 0;
    const std::vector<uint8_t> pixels = box->GetObjectRGBAPixels(w, h, ad, false, false);
    ASSERT_EQ(w, 20);
    ASSERT_EQ(h, 10);
    ASSERT_EQ(pixels.size(), size_t(20 * 10 * 4));
    // A filled rectangle leaves out its right and bottom edges.
    for (int y = 0; y < h - 1; ++y) {
      EXPECT_EQ(Bytes(At(pixels.data(), w, h, 0, y)), (std::vector<uint8_t>{255, 0, 0, 255}));
      EXPECT_EQ(Bytes(At(pixels.data(), w, h, 8, y)), (std::vector<uint8_t>{255, 0, 0, 255}));
      // Column 10 is the first one right of the fill. Column 9 is not checked, because the fill
      // leaves out its right edge.
      EXPECT_EQ(Bytes(At(pixels.data(), w, h, 10, y)), c.clear);
      EXPECT_EQ(Bytes(At(pixels.data(), w, h, 19, y)), c.clear);
    }
  }
}

TEST_F(RasterTest, AntialiasedCapturesSmoothTheirEdgesAndOnlyAWorldViewBlursThem) {
  auto* blurring = new BlurringBox(drawableClass->ClassID(), "blurring", composite);
  blurring->colour = kRedWord;
  blurring->filled = 0.5f;
  blurring->At(30, 20, 20, 10);
  AntialiasData ad;
  int w = 0;
  int h = 0;
  // The plain picture is taken as an ordinary drawable without antialiasing, as the base for both
  // expected pictures.
  blurring->worldView = false;
  const std::vector<uint8_t> plain = blurring->GetObjectRGBAPixels(w, h, ad, false, false);
  ASSERT_EQ(plain.size(), size_t(w) * size_t(h) * 4);
  // What the edge smoothing makes of the plain picture, without and with
  // the world's blur.
  std::vector<uint8_t> smoothed = plain;
  // Must yield the same bytes as a capture with a default AntialiasData, so a change to those
  // defaults has to be repeated here. The last argument is the blur level: 0 here, and 3 below to
  // match BlurringBox::blur.
  AntialiasingBlend(smoothed.data(), w, h, 32, RGB{1, 2, 3}, 0);
  std::vector<uint8_t> blurred = plain;
  AntialiasingBlend(blurred.data(), w, h, 32, RGB{1, 2, 3}, 3);
  // Guards the table below: if the three pictures were equal, its cases could not tell smoothing
  // or blur apart.
  ASSERT_NE(smoothed, plain) << "the half-filled box has edges to smooth";
  ASSERT_NE(blurred, smoothed);

  struct Case {
    bool worldView;
    bool antialias;
    // Refers to the vectors above, which outlive the table.
    const std::vector<uint8_t>& expected;
  } cases[] = {{false, false, plain}, {false, true, smoothed}, {true, false, plain}, {true, true, blurred}};
  // The blur needs both conditions: a world view without antialiasing still gives the plain
  // picture, and another drawable with antialiasing is smoothed only.
  for (const Case& c : cases) {
    blurring->worldView = c.worldView;
    EXPECT_EQ(blurring->GetObjectRGBAPixels(w, h, ad, false, c.antialias), c.expected)
        << "world view " << c.worldView << ", antialias " << c.antialias;
  }
}

TEST_F(RasterTest, TheOriginalPictureIsCachedUntilTheObjectMoves) {
  int w = 0;
  int h = 0;
  // The pixels stay in the box's own cache, so the test does not free them.
  const uint8_t* first = box->GetOriginalRGBAPixels(w, h, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(box->drawnAt.size(), 2u) << "drawn on black and on white";
  EXPECT_EQ(Bytes(At(first, w, h, 5, 5)), (std::vector<uint8_t>{255, 0, 0, 255}));
  int w2 = 0;
  int h2 = 0;
  // The same pointer and an unchanged draw count show that the cache was used; the size must be
  // filled in on this path too.
  EXPECT_EQ(box->GetOriginalRGBAPixels(w2, h2, false), first);
  EXPECT_EQ(box->drawnAt.size(), 2u);
  EXPECT_EQ(w2, 20);
  EXPECT_EQ(h2, 10);

  // The move drops the cache at once. The next request draws on black and on white again, which
  // takes the count from 2 to 4.
  box->PositionConfigure(Px(40), Px(20), 1);
  EXPECT_EQ(box->pixelCache, nullptr);
  ASSERT_NE(box->GetOriginalRGBAPixels(w, h, false), nullptr);
  EXPECT_EQ(box->drawnAt.size(), 4u);
}

TEST_F(RasterTest, EveryTemporaryChangeIsUndoneAlsoWithoutADevice) {
  // Every value differs from its neutral one, so a capture that resets without restoring changes
  // the snapshot. The focus bit does the same for the rest of the state word.
  box->angle = 0.5;
  box->scale = XY{2, 1};
  box->shear = XY{0.25f, 0};
  box->state |= kDrawStateFocus;
  const Snapshot before = Take();
  AntialiasData ad;
  int w = 0;
  int h = 0;
  // false asks for the upright picture, true for the one that keeps its transform. Both must end
  // with the same snapshot.
  for (bool keep : {false, true}) {
    EXPECT_FALSE(box->GetObjectRGBAPixels(w, h, ad, keep, false).empty());
    EXPECT_EQ(Take(), before) << "keep " << keep;
    // While it drew, the object stood at the device origin in its own
    // rendering state.
    ASSERT_FALSE(box->statesSeen.empty());
    EXPECT_TRUE(box->statesSeen.back() & kDrawStateCapturing);
    EXPECT_TRUE(box->statesSeen.back() & kDrawStateTempDevice);
    EXPECT_EQ(box->neutralSeen.back(), !keep) << "the upright picture is drawn untransformed";
  }

  // A size in the wrong unit: no device of gigabytes, and the object as it
  // was.
  box->At(30, 20, 100000, 10);
  // The angle makes the failing path pass through the same temporary changes, so the early exit
  // has to undo them as well.
  box->angle = 0.5;
  box->state |= kDrawStateFocus;
  const Snapshot huge = Take();
  const size_t draws = box->drawnAt.size();
  EXPECT_TRUE(box->GetObjectRGBAPixels(w, h, ad, false, false).empty());
  // w and h still held the size of the last good capture, so a failure must set them to 0 itself.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(box->drawnAt.size(), draws);
  EXPECT_EQ(Take(), huge);
  EXPECT_EQ(box->GetOriginalRGBAPixels(w, h, false), nullptr);
  EXPECT_EQ(gc.ConnectionDepth(), 0u) << "the window's connection ended";

  // Without a window to draw in.
  auto* loose = new TurningBox(drawableClass->ClassID(), "loose", nullptr);
  loose->At(0, 0, 10, 10);
  EXPECT_TRUE(loose->GetObjectRGBAPixels(w, h, ad, false, false).empty());
  EXPECT_TRUE(loose->drawnAt.empty());
  TreeNode::Free(loose);
}

TEST_F(RasterTest, RasterPixelsKeepTheDeviceSizeUnlessAdjusted) {
  int w = 0;
  int h = 0;
  bool opaque = false;
  std::vector<uint8_t> pixels = box->GetRGBAPixels(w, h, 0, false, opaque, nullptr, false);
  // The box starts with this flag false in the caller, so true is the capture's own answer for an
  // opaque object.
  EXPECT_TRUE(opaque);
  ASSERT_EQ(w, 20);
  ASSERT_EQ(h, 10);
  ASSERT_EQ(pixels.size(), size_t(20 * 10 * 4));
  EXPECT_EQ(Bytes(At(pixels.data(), w, h, 3, 3)), (std::vector<uint8_t>{255, 0, 0, 255}));

  // Each side takes the power of two below it unless it is at least one and
  // a half times that power.
  pixels = box->GetRGBAPixels(w, h, 0, true, opaque, nullptr, false);
  // For 20 the power below is 16 and one and a half times that is 24, so it drops to 16. For 10
  // the power is 8 and the limit 12, so it drops to 8.
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(pixels.size(), size_t(16 * 8 * 4));

  pixels = box->GetRGBAPixels(w, h, std::numbers::pi / 2, true, opaque, nullptr, false);
  // 12 reaches the limit of 8 * 1.5 = 12 exactly and goes up to 16; 22 stays under 24 and goes
  // down to 16.
  EXPECT_EQ(w, 16) << "turned to 10 x 20 with a margin of two, 12 x 22, then fitted";
  EXPECT_EQ(h, 16);
}

TEST_F(RasterTest, ARotatedObjectGivesItsUprightPictureAndKeepsItsAngle) {
  box->angle = std::numbers::pi / 2;
  AntialiasData ad;
  int w = 0;
  int h = 0;
  std::vector<uint8_t> pixels = box->GetObjectRGBAPixels(w, h, ad, false, false);
  // Still 20 x 10: with keep false the quarter turn is taken off for the drawing and is back on
  // the object afterwards.
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(Bytes(At(pixels.data(), w, h, 1, 1)), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_DOUBLE_EQ(box->angle, std::numbers::pi / 2);

  // Kept transformed, the picture is the turned box, wholly covered.
  pixels = box->GetObjectRGBAPixels(w, h, ad, true, false);
  // The quarter turn swaps the sides of the 20 x 10 box.
  ASSERT_EQ(w, 10);
  ASSERT_EQ(h, 20);
  // Points near all four corners, set one pixel in from the outermost rows and columns because a
  // fill can leave those unpainted.
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {1, 18}, {8, 18}})
    EXPECT_EQ(Bytes(At(pixels.data(), w, h, x, y)), (std::vector<uint8_t>{255, 0, 0, 255})) << x << "," << y;
  EXPECT_DOUBLE_EQ(box->angle, std::numbers::pi / 2);
}

TEST_F(RasterTest, ATransparentObjectWithoutBackgroundShowsWhatLiesUnderIt) {
  auto* under = new FilledBox(drawableClass->ClassID(), "under", composite);
  under->colour = AllocColor(0, 0, 255);
  // Spans x 20 to 80 and y 10 to 50, so it lies under the whole box, which spans 30 to 50 and 20
  // to 30.
  under->At(20, 10, 60, 40);
  under->PlaceInFrontOf(box, 0);  // behind the box
  box->filled = 0.5f;
  box->opaque = false;
  // Paints the scene into the window before the captures; the drawing is flushed before EndDraw
  // closes it.
  window->StartDraw();
  composite->RequestRedisplay(window, 0);
  window->FlushWindow(nullptr);
  window->EndDraw();

  int w = 0;
  int h = 0;
  bool opaque = false;
  const std::vector<uint8_t> pixels = box->GetRGBAPixels(w, h, 0, false, opaque, nullptr, true);
  ASSERT_EQ(w, 20);
  ASSERT_EQ(h, 10);
  EXPECT_EQ(Bytes(At(pixels.data(), w, h, 2, 2)), (std::vector<uint8_t>{255, 0, 0, 255}));
  // Column 15 lies right of the ten painted columns, so the blue object shows there, with full
  // alpha because something was drawn below.
  EXPECT_EQ(Bytes(At(pixels.data(), w, h, 15, 2)), (std::vector<uint8_t>{0, 0, 255, 255}));

  // The children of the top-level window, drawn where they stand.
  XY pos = zeroPoint;
  WH size{Px(100), Px(60)};
  std::unique_ptr<DrawDeviceContext> children = composite->GetChildrenRasterImage(pos, size, nullptr);
  ASSERT_NE(children, nullptr);
  ASSERT_NE(children->GetDrawDevice(), nullptr);
  const os::Surface* picture = children->GetDrawDevice()->DeviceBitmap();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 100);
  // Here y counts from the top. (32, 22) is pixel (2, 2) of the box, in its red half; (70, 40) is
  // outside the box but still on the blue object.
  EXPECT_EQ(picture->GetPixel(32, 22), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(picture->GetPixel(70, 40), os::Color32::FromRGB(0, 0, 255));
  // The capture bits must be gone from the composite, and the next check shows that the connection
  // it opened was closed.
  EXPECT_EQ(composite->state & (kDrawStateCapturing | kDrawStateCapturingChildren | kDrawStateTempDevice), 0ul);
  EXPECT_EQ(gc.ConnectionDepth(), 0u);
}

// The pixel (y from the top) of a captured picture as bytes red, green,
// blue, alpha.
std::vector<uint8_t> ImagePixel(ImageStruct& image, int x, int y) {
  float c[4] = {};
  // A pixel that cannot be read gives an empty vector, which equals no four-byte colour and so
  // fails the comparison.
  if (!image.GetPixelColor(x, y, c, false)) return {};
  std::vector<uint8_t> out;
  // Channels come as 0 to 1; adding a half before the cast rounds to the nearest byte instead of
  // cutting off.
  for (float v : c) out.push_back(uint8_t(v * 255 + 0.5f));
  return out;
}

const std::vector<uint8_t> kRedOpaque{255, 0, 0, 255};

TEST_F(RasterTest, AnObjectImageShowsTheObjectOverItsBackground) {
  box->filled = 0.5f;
  const Snapshot before = Take();
  XY pos;
  WH size;
  // pos and size are filled in by the call, and the test owns the image through ImagePtr.
  ImagePtr image(box->GetObjectImage(pos, size, AllocColor(0, 0, 255), false));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(pos, box->ActualDrawPosition());
  EXPECT_FLOAT_EQ(size.w, Px(20));
  EXPECT_FLOAT_EQ(size.h, Px(10));
  ASSERT_EQ(image->Width(), 20);
  ASSERT_EQ(image->Height(), 10);
  EXPECT_EQ(ImagePixel(*image, 2, 2), kRedOpaque);
  // Without makeTransparent no key colour is set, even though a background colour was given.
  EXPECT_EQ(image->TransparentColor(), 0u);
  EXPECT_EQ(Take(), before);
  EXPECT_EQ(gc.ConnectionDepth(), 0u);

  // With makeTransparent the key colour becomes clear; a blue key must not
  // clear the red object (the key keeps its own channel order).
  box->opaque = false;
  image.reset(box->GetObjectThumbImage(pos, size, AllocColor(0, 0, 255), true));
  ASSERT_NE(image, nullptr);
  // The key word keeps blue in its high byte. Read in the opposite channel order, 0xFF0000 would
  // be red and would clear the box instead of its background.
  EXPECT_EQ(image->TransparentColor() & kColorMarkerMask, 0xFF0000u);
  EXPECT_EQ(ImagePixel(*image, 2, 2), kRedOpaque);
  // Column 15 is beyond the painted half, so it held the blue background and is now clear.
  EXPECT_EQ(ImagePixel(*image, 15, 2)[3], 0);
  EXPECT_EQ(Take(), before);
}

TEST_F(RasterTest, ARotatedObjectImageCoversTheBoundsOfItsCorners) {
  box->angle = std::numbers::pi / 2;
  const Snapshot before = Take();
  XY pos;
  WH size;
  ImagePtr image(box->GetObjectImage(pos, size, AllocColor(0, 0, 255), true));
  ASSERT_NE(image, nullptr);
  // The image takes the bounds of the turned corners: 20 x 10 becomes 10 x 20, and the turned box
  // fills it, so no key colour shows at the four points.
  ASSERT_EQ(image->Width(), 10);
  ASSERT_EQ(image->Height(), 20);
  for (auto [x, y] : {std::pair{1, 1}, {8, 1}, {1, 18}, {8, 18}})
    EXPECT_EQ(ImagePixel(*image, x, y), kRedOpaque) << x << "," << y;
  EXPECT_EQ(Take(), before);
}

TEST_F(RasterTest, ATransparentObjectWithoutBackgroundShowsTheCheckerboard) {
  box->filled = 0.5f;
  box->opaque = false;
  XY pos;
  WH size;
  // The background colour is 0 and the box is not opaque, which selects the checkerboard.
  ImagePtr image(box->GetObjectImage(pos, size, 0, false));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(ImagePixel(*image, 2, 2), kRedOpaque);
  // Row 0 of the grid: squares at x 0-8 and 16-24, pale cells between.
  EXPECT_EQ(ImagePixel(*image, 12, 2), (std::vector<uint8_t>{210, 210, 210, 255}));
  EXPECT_EQ(ImagePixel(*image, 17, 2), (std::vector<uint8_t>{192, 192, 192, 255}));
  // Row 1 starts with a pale cell.
  EXPECT_EQ(ImagePixel(*image, 17, 9), (std::vector<uint8_t>{210, 210, 210, 255}));

  // The grey under the top-left corner is the key colour.
  image.reset(box->GetObjectImage(pos, size, 0, true));
  ASSERT_NE(image, nullptr);
  // 0xC0 is 192, the darker grey of the grid.
  EXPECT_EQ(image->TransparentColor() & kColorMarkerMask, 0xC0C0C0u);
  EXPECT_EQ(ImagePixel(*image, 2, 2), kRedOpaque);
  // Keying clears the one grey only: the 192 cells become clear, while the 210 cells stay with
  // full alpha.
  EXPECT_EQ(ImagePixel(*image, 17, 2)[3], 0);
  EXPECT_EQ(ImagePixel(*image, 12, 2)[3], 255);
}

TEST_F(RasterTest, ChildrenImagesClearTheBackgroundOfTransparentObjects) {
  auto* holder = new FilledBox(drawableClass->ClassID(), "holder", composite);
  holder->At(10, 10, 60, 40);
  holder->opaque = false;
  auto* inner = new FilledBox(drawableClass->ClassID(), "inner", holder);
  inner->colour = kRedWord;
  // Relative to the holder, the child covers 5 to 15 in both directions: (7, 7) is inside it and
  // (1, 1) outside.
  inner->At(5, 5, 10, 10);
  XY pos;
  WH size;
  const uint32_t green = AllocColor(0, 255, 0);
  ImagePtr image(holder->GetChildrenImage(pos, size, green, false));
  ASSERT_NE(image, nullptr);
  // Position and size describe the area of the children, not the holder's own frame, and the image
  // width is that size in pixels.
  EXPECT_EQ(pos, holder->ChildStartXY());
  EXPECT_EQ(size, holder->ChildrenSize(false));
  EXPECT_EQ(image->Width(), int(gc.PixelX(size.w)));
  EXPECT_EQ(ImagePixel(*image, 7, 7), kRedOpaque) << "the child where it stands";
  // Transparent although makeTransparent is false, because the holder is not opaque. The cleared
  // pixel is white, so no green is left in it.
  EXPECT_EQ(ImagePixel(*image, 1, 1), (std::vector<uint8_t>{255, 255, 255, 0})) << "the background, keyed out";
  EXPECT_EQ(holder->state & (kDrawStateCapturing | kDrawStateCapturingChildren | kDrawStateTempDevice), 0ul);

  // An opaque object keeps its background unless asked.
  holder->opaque = true;
  image.reset(holder->GetChildrenImage(pos, size, green, false));
  ASSERT_NE(image, nullptr);
  // No key colour now: the same call as before, with only `opaque` changed.
  EXPECT_EQ(image->TransparentColor(), 0u);
  EXPECT_EQ(ImagePixel(*image, 7, 7), kRedOpaque);
  image.reset(holder->GetChildrenImage(pos, size, green, true));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->TransparentColor() & kColorMarkerMask, 0x00FF00u);
  EXPECT_EQ(gc.ConnectionDepth(), 0u);
}

TEST_F(RasterTest, NoImageWithoutAWindow) {
  auto* loose = new TurningBox(drawableClass->ClassID(), "loose", nullptr);
  loose->At(0, 0, 10, 10);
  XY pos;
  WH size;
  // Asking for transparency changes nothing here: without a window both calls answer null, and the
  // empty draw list shows that they stop before drawing.
  EXPECT_EQ(loose->GetObjectImage(pos, size, 0, true), nullptr);
  EXPECT_EQ(loose->GetChildrenImage(pos, size, 0, true), nullptr);
  EXPECT_TRUE(loose->drawnAt.empty());
  TreeNode::Free(loose);
}

}  // namespace
