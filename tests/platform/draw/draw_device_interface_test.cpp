/*
 * Checks the path of a point through a drawing device: logical units, the matrix on top of the
 * stack, the space modifiers, pixel rounding, then the colour modifiers. Pushes and pops are
 * mirrored on the attached device, so many tests look at both ends of the chain. The last two
 * tests run a list of changes against one device and compare drawn pixels with the answers of
 * PipelinePixel, TransformPoint and ModifyColor. Their steps build on each other and must stay in
 * order.
 */
#include "engine/platform/draw/draw_device_interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

// The two factors differ so that a test can tell which axis was measured or applied.
constexpr Matrix3 kScale3x2y = {{3, 0, 0}, {0, 2, 0}, {0, 0, 1}};
// The offsets stand in the last column, so points are multiplied as columns on the matrix's right.
constexpr Matrix3 kShift = {{1, 0, 5}, {0, 1, 7}, {0, 0, 1}};

TEST(PixelRoundingTest, HalvesGoUpForPositiveAndTowardsZeroForNegative) {
  Gc96 gc;
  // Half a unit is 48 pixels, so there are 96 to the unit. All the rounded answers here agree with
  // floor(v + 0.5): -1.5 gives -1, while -1.6 gives -2.
  EXPECT_EQ(gc.gc.PixelX(0.5f), 48);
  EXPECT_EQ(gc.gc.PixelX(-0.015625f), -1);  // -1.5 pixels
  EXPECT_EQ(RoundPixel(1.5f), 2);
  EXPECT_EQ(RoundPixel(-1.6f), -2);
  EXPECT_EQ(RoundPixel(-1.4f), -1);
  gc.gc.displayScaleX = 2;
  EXPECT_EQ(gc.gc.PixelX(0.5f), 96);
  // AbsPixelX leaves the display scale out, so it still gives 48 where PixelX now gives 96.
  EXPECT_EQ(gc.gc.AbsPixelX(0.5f), 48);
}

TEST(TransformStackTest, ScaleFactorMeasuresTheUnitYVector) {
  WinDrawDevice device;
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 1.0f);
  device.PushTransformMatrix(&kScale3x2y);
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 2.0f);
  device.DisableTransformMatrix();
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 1.0f);
  device.EnableTransformMatrix();
  // A null matrix is a real entry meaning identity: it hides the scale beneath it and needs a pop
  // of its own, after which the factor is 2 again.
  device.PushTransformMatrix(nullptr);
  EXPECT_EQ(device.GetTransformMatrix(), nullptr);
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 1.0f);
  device.PopTransformMatrix();
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 2.0f);
}

TEST(TransformStackTest, PushMultiplyAndPopAreMirroredOnTheAttachedDevice) {
  WinDrawDevice device;
  // The device takes ownership of the attached one, so the test keeps just a reference to it.
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  DrawDeviceInterface& attached = *device.GetAttachDevice();

  device.PushTransformMatrix(&kShift);
  // The new matrix goes on the right of the current one. (1, 1) is scaled to (3, 2) and shifted to
  // (8, 9); the other order would give (18, 16).
  device.MultiTransformMatrix(&kScale3x2y);
  for (DrawDeviceInterface* d : {static_cast<DrawDeviceInterface*>(&device), &attached}) {
    ASSERT_NE(d->GetTransformMatrix(), nullptr);
    // shift × scale: scale first, then shift.
    EXPECT_EQ(d->TransformPoint(XY{1, 1}), (XY{8, 9}));
  }
  device.MultiTransformMatrix(nullptr);  // a copy of the current one
  EXPECT_EQ(attached.TransformPoint(XY{1, 1}), (XY{8, 9}));
  device.DisableTransformMatrix();  // this device only
  EXPECT_EQ(device.TransformPoint(XY{1, 1}), (XY{1, 1}));
  EXPECT_EQ(attached.TransformPoint(XY{1, 1}), (XY{8, 9}));
  device.EnableTransformMatrix();

  // Three entries are on the stack: the shift, the product and its copy. The extra two pops must
  // do nothing on either device.
  for (int i = 0; i < 5; ++i) device.PopTransformMatrix();  // more pops than pushes
  EXPECT_EQ(device.GetTransformMatrix(), nullptr);
  EXPECT_EQ(attached.GetTransformMatrix(), nullptr);
}

TEST(TransformStackTest, AChainBackToItselfIsRefused) {
  auto owner = std::make_unique<WinDrawDevice>();
  // Kept because `owner` is moved from below; the test needs the device afterwards and deletes it
  // through this pointer.
  WinDrawDevice* first = owner.get();
  first->AttachDevice(std::make_unique<WinDrawDevice>());
  auto* second = static_cast<WinDrawDevice*>(first->GetAttachDevice());
  // Attaching the first device to its own attached device would make a ring.
  second->AttachDevice(std::move(owner));
  EXPECT_EQ(second->GetAttachDevice(), nullptr);
  // In a ring this push would be passed on without end. Here it reaches the second device and
  // stops there.
  first->PushTransformMatrix(&kShift);  // still walks the chain and ends
  EXPECT_NE(second->GetTransformMatrix(), nullptr);
  delete first;  // back from the refused attach: the caller keeps it
}

// Moves points along x and keeps the point it was handed, so a test can see which coordinates the
// device passes in. The using-declaration keeps the other Modify overloads visible, which the
// override would otherwise hide.
struct Shift : ModifierBase {
  explicit Shift(float dx) : dx(dx) {}
  using ModifierBase::Modify;
  void Modify(XY& p) override {
    // Stored before the shift, so it is the device's input and not this modifier's result.
    received = p;
    p.x += dx;
  }
  bool DrawableRect(XY& position, WH& size) override {
    position = rect.first;
    size = rect.second;
    return true;
  }
  float dx;
  XY received{0, 0};
  // The zero size is no valid reference rectangle, so unless a test sets another one, points
  // arrive as they are.
  std::pair<XY, WH> rect{{0, 0}, {0, 0}};
};

TEST(ModifierStackTest, PopsDownToThePreviousEntryOnEveryDevice) {
  WinDrawDevice device;
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  Shift a(1), b(2), c(3);
  EXPECT_EQ(device.LastModifier(), nullptr);
  device.PushSpaceModifier(&a);
  // A caller's mark: remember the last modifier, push more, then pop back to the mark. The marked
  // entry itself stays, and a null mark, taken on an empty stack, empties it.
  ModifierBase* before = device.LastModifier();
  device.PushSpaceModifier(&b);
  device.PushSpaceModifier(&c);
  EXPECT_EQ(device.GetAttachDevice()->LastModifier(), &c);
  device.PopSpaceModifier(before);
  EXPECT_EQ(device.LastModifier(), &a);
  EXPECT_EQ(device.GetAttachDevice()->LastModifier(), &a);
  device.PopSpaceModifier(nullptr);
  EXPECT_EQ(device.LastModifier(), nullptr);
  device.PopSpaceModifier(nullptr);  // harmless on an empty stack
  device.PushSpaceModifier(&a);
  device.PopSpaceModifier(&c);  // not on the stack: empties it
  EXPECT_EQ(device.LastModifier(), nullptr);
}

TEST(ModifierStackTest, PointsAreNormalisedToAValidReferenceRectangleOnly) {
  WinDrawDevice device;
  Shift raw(1);
  raw.rect = {{10, 10}, {0, 5}};  // zero width: no reference
  device.PushSpaceModifier(&raw);
  EXPECT_EQ(device.TransformPoint(XY{2, 3}), (XY{3, 3}));
  EXPECT_EQ(raw.received, (XY{2, 3}));
  device.PopSpaceModifier(nullptr);

  Shift boxed(0.5f);
  boxed.rect = {{10, 20}, {4, 8}};
  device.PushSpaceModifier(&boxed);
  // (12, 24) lies halfway into the rectangle, so the modifier is given (0.5, 0.5). It returns (1,
  // 0.5), which maps back to 10 + 1 × 4 = 14 and 20 + 0.5 × 8 = 24.
  EXPECT_EQ(device.TransformPoint(XY{12, 24}), (XY{14, 24}));
  EXPECT_EQ(boxed.received, (XY{0.5f, 0.5f}));
}

// Changes colours only; it moves no point, yet a device holding it no longer counts as straight.
struct HalfAlpha : ModifierBase {
  using ModifierBase::Modify;
  void Modify(XY&, RGBA& colour) override { colour.alpha = 128; }
};

TEST(ColorModifierTest, AlphaBlendsWithThePixelUnderneath) {
  WinDrawDevice device;
  HalfAlpha half;
  device.PushColorModifier(&half);
  const os::Color32 black = os::Color32::FromRGB(0, 0, 0);
  // White at alpha 128 over black leaves 128 in each channel; the result is an ordinary colour
  // word without the alpha.
  EXPECT_EQ(device.ModifyColor(AllocColor(255, 255, 255), XY{0, 0}, black), AllocColor(128, 128, 128));
}

// Whether points go unbent is decided as the stacks change: after every
// change, on both devices of a chain, the answer equals the one read off
// the stacks, and a single point lands on the pixel the pipeline gives it.
TEST(StraightPipelineTest, FollowsEveryChangeOfTheStacks) {
  constexpr Matrix3 kNudge = {{1, 0, Px(2)}, {0, 1, Px(1)}, {0, 0, 1}};
  constexpr Matrix3 kGrow = {{1.2f, 0, 0}, {0, 1.2f, 0}, {0, 0, 1}};
  Gc96 gc;
  WinDrawDevice device;
  device.CreateDeviceBitmap(96, 32);
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  Shift shift(Px(1));
  HalfAlpha half;
  struct Step {
    const char* name;
    std::function<void(WinDrawDevice&)> apply;
  };
  // The steps share one device and nothing is reset between them. The matrix, the identity and the
  // product make three entries, which "popped twice" and "popped to nothing" take off again.
  const Step steps[] = {
      {"nothing", [](WinDrawDevice&) {}},
      {"matrix", [&](WinDrawDevice& d) { d.PushTransformMatrix(&kNudge); }},
      {"matrix disabled", [](WinDrawDevice& d) { d.DisableTransformMatrix(); }},
      {"matrix enabled", [](WinDrawDevice& d) { d.EnableTransformMatrix(); }},
      {"identity pushed", [](WinDrawDevice& d) { d.PushTransformMatrix(nullptr); }},
      {"identity times a scale", [&](WinDrawDevice& d) { d.MultiTransformMatrix(&kGrow); }},
      {"popped twice", [](WinDrawDevice& d) {
         d.PopTransformMatrix();
         d.PopTransformMatrix();
       }},
      {"popped to nothing", [](WinDrawDevice& d) { d.PopTransformMatrix(); }},
      {"space modifier", [&](WinDrawDevice& d) { d.PushSpaceModifier(&shift); }},
      {"space modifier popped", [](WinDrawDevice& d) { d.PopSpaceModifier(nullptr); }},
      {"colour modifier", [&](WinDrawDevice& d) { d.PushColorModifier(&half); }},
      {"colour modifier popped", [](WinDrawDevice& d) { d.PopColorModifier(nullptr); }},
      {"everything", [&](WinDrawDevice& d) {
         d.PushTransformMatrix(&kNudge);
         d.PushSpaceModifier(&shift);
         d.PushColorModifier(&half);
       }},
      {"cleared", [](WinDrawDevice& d) { d.ClearTransformMatrix(); }},
  };
  int column = 0;
  for (const Step& step : steps) {
    step.apply(device);
    for (DrawDeviceInterface* d : {static_cast<DrawDeviceInterface*>(&device), device.GetAttachDevice()}) {
      // Worked out afresh from the stacks. A disabled matrix or a null one on top bends nothing,
      // even with other matrices beneath it.
      const bool bent = (d->GetTransformMatrix() && d->TransformEnabled()) || d->HasSpaceModifiers() ||
                        d->HasColorModifiers();
      EXPECT_EQ(d->Straight(), !bent) << step.name;
    }
    // A point in a column of its own, drawn where the pipeline puts it.
    const XY at{Px(float(1 + column++ * 3)), Px(4)};
    const os::IPoint pixel = device.PipelinePixel(at);
    // Must be read before drawing: the colour modifier mixes with the pixel underneath, and
    // afterwards that would already be the result.
    const os::Color32 under = device.DeviceBitmap()->GetPixel(pixel.x, pixel.y);
    const uint32_t colour = device.ModifyColor(AllocColor(200, 10, 10), device.TransformPoint(at), under);
    device.DrawPoint(at.x, at.y, AllocColor(200, 10, 10));
    EXPECT_EQ(device.DeviceBitmap()->GetPixel(pixel.x, pixel.y), ToColor32(colour)) << step.name;
  }
}

// Row by row from the top, so the pixel (x, y) is at y * width + x; the test below relies on this
// index.
std::vector<os::Color32> PixelsOf(const os::Surface& s) {
  std::vector<os::Color32> v;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) v.push_back(s.GetPixel(x, y));
  return v;
}

// The direct path of single points is set up once and kept until something
// it depends on changes: after each change in the table, three points (the
// first sets the path up, the next two take it, with a colour change
// between them) each change exactly the pixel the pipeline gives them, on
// the surface the device draws on and on an attached device's.
TEST(StraightPipelineTest, TheDirectPointPathFollowsEveryChangeItDependsOn) {
  constexpr Matrix3 kNudge = {{1, 0, Px(2)}, {0, 1, Px(1)}, {0, 0, 1}};
  Gc96 gc;
  WinDrawGC other;
  // Unlike the first context's, and unequal to each other, so a path kept from the old context
  // puts its point on the wrong pixel.
  other.logicalPitchX = 72;
  other.logicalPitchY = 60;
  WinDrawDevice device;
  device.CreateDeviceBitmap(128, 128);
  std::unique_ptr<os::Surface> borrowed = os::Surface::Create(128, 128);
  borrowed->Fill(os::Color32::FromRGB(255, 255, 255));
  os::Canvas borrowedCanvas(*borrowed);
  // Has a bitmap of its own, since points must show up on the attached device too. Its step moves
  // it into the device, so that step can run only once.
  auto next = std::make_unique<WinDrawDevice>();
  next->CreateDeviceBitmap(128, 128);
  Shift shift(Px(1));
  HalfAlpha half;
  struct Step {
    const char* name;
    std::function<void()> apply;
  };
  // Most changes are followed by a step that undoes them, because the kept path must be given up
  // both times. The scale steps act on the second context while it is the current one.
  const Step steps[] = {
      {"nothing", [] {}},
      {"matrix", [&] { device.PushTransformMatrix(&kNudge); }},
      {"matrix popped", [&] { device.PopTransformMatrix(); }},
      {"space modifier", [&] { device.PushSpaceModifier(&shift); }},
      {"space modifier popped", [&] { device.PopSpaceModifier(nullptr); }},
      {"colour modifier", [&] { device.PushColorModifier(&half); }},
      {"colour modifier popped", [&] { device.PopColorModifier(nullptr); }},
      {"another graphics context", [&] { SetCurrentDrawGC(&other); }},
      {"display scale", [&] { other.SetScale(2, 1.5f); }},
      {"display scale restored", [&] { other.RestoreScale(); }},
      {"the first graphics context again", [&] { SetCurrentDrawGC(&gc.gc); }},
      {"a borrowed canvas", [&] { device.BorrowCanvas(&borrowedCanvas); }},
      {"a bitmap of its own", [&] { device.CreateDeviceBitmap(128, 128); }},
      {"an attached device", [&] { device.AttachDevice(std::move(next)); }},
      {"the attached device gone", [&] { device.AttachDevice(nullptr); }},
  };
  int row = 0;
  for (const Step& step : steps) {
    step.apply();
    ++row;
    // Colours of the step's own, so that a point landing where an earlier
    // one did still changes the pixel; the third is the first again.
    const uint8_t shade = uint8_t(10 * row);
    const uint32_t colours[] = {AllocColor(200, shade, 10), AllocColor(10, shade, 200), AllocColor(200, shade, 10)};
    for (int i = 0; i < 3; ++i) {
      const XY at{Px(float(2 + i * 4)), Px(float(row * 5))};
      // Built again for every point, as steps attach and detach a device. With none attached the
      // cast gives null and the chain is the device alone.
      std::vector<WinDrawDevice*> chain{&device};
      if (auto* attached = dynamic_cast<WinDrawDevice*>(device.GetAttachDevice())) chain.push_back(attached);
      std::vector<std::vector<os::Color32>> before;
      // Copies, not references: the targets are the live surfaces that the next line draws on.
      for (WinDrawDevice* d : chain) before.push_back(PixelsOf(d->GetDrawDevice()->Target()));
      device.DrawPoint(at.x, at.y, colours[i]);
      for (size_t k = 0; k < chain.size(); ++k) {
        const os::Surface& now = chain[k]->GetDrawDevice()->Target();
        const os::IPoint pixel = chain[k]->PipelinePixel(at);
        const os::Color32 under = before[k][size_t(pixel.y * now.Width() + pixel.x)];
        // Each device is held to its own pipeline and to the pixel its own surface had there, as
        // the two surfaces may differ.
        const uint32_t expected = chain[k]->ModifyColor(colours[i], chain[k]->TransformPoint(at), under);
        EXPECT_EQ(now.GetPixel(pixel.x, pixel.y), ToColor32(expected)) << step.name << ", point " << i;
        const std::vector<os::Color32> after = PixelsOf(now);
        int changed = 0;
        for (size_t p = 0; p < after.size(); ++p) changed += !(after[p] == before[k][p]);
        // Exactly one changed pixel also rules out a second point drawn at the place an outdated
        // path would give.
        EXPECT_EQ(changed, 1) << step.name << ", point " << i << ", device " << k;
      }
    }
  }
}

}  // namespace
