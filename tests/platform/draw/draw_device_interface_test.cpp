#include "engine/platform/draw/draw_device_interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/modifier.h"
#include "tests/platform/draw/draw_test_support.h"

namespace {

constexpr Matrix3 kScale3x2y = {{3, 0, 0}, {0, 2, 0}, {0, 0, 1}};
constexpr Matrix3 kShift = {{1, 0, 5}, {0, 1, 7}, {0, 0, 1}};

TEST(PixelRoundingTest, HalvesGoUpForPositiveAndTowardsZeroForNegative) {
  Gc96 gc;
  EXPECT_EQ(gc.gc.PixelX(0.5f), 48);
  EXPECT_EQ(gc.gc.PixelX(-0.015625f), -1);  // -1.5 pixels
  EXPECT_EQ(RoundPixel(1.5f), 2);
  EXPECT_EQ(RoundPixel(-1.6f), -2);
  EXPECT_EQ(RoundPixel(-1.4f), -1);
  gc.gc.displayScaleX = 2;
  EXPECT_EQ(gc.gc.PixelX(0.5f), 96);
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
  device.PushTransformMatrix(nullptr);
  EXPECT_EQ(device.GetTransformMatrix(), nullptr);
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 1.0f);
  device.PopTransformMatrix();
  EXPECT_FLOAT_EQ(device.GetScaleFactor(), 2.0f);
}

TEST(TransformStackTest, PushMultiplyAndPopAreMirroredOnTheAttachedDevice) {
  WinDrawDevice device;
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  DrawDeviceInterface& attached = *device.GetAttachDevice();

  device.PushTransformMatrix(&kShift);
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

  for (int i = 0; i < 5; ++i) device.PopTransformMatrix();  // more pops than pushes
  EXPECT_EQ(device.GetTransformMatrix(), nullptr);
  EXPECT_EQ(attached.GetTransformMatrix(), nullptr);
}

TEST(TransformStackTest, AChainBackToItselfIsRefused) {
  auto owner = std::make_unique<WinDrawDevice>();
  WinDrawDevice* first = owner.get();
  first->AttachDevice(std::make_unique<WinDrawDevice>());
  auto* second = static_cast<WinDrawDevice*>(first->GetAttachDevice());
  // Attaching the first device to its own attached device would make a ring.
  second->AttachDevice(std::move(owner));
  EXPECT_EQ(second->GetAttachDevice(), nullptr);
  first->PushTransformMatrix(&kShift);  // still walks the chain and ends
  EXPECT_NE(second->GetTransformMatrix(), nullptr);
  delete first;  // back from the refused attach: the caller keeps it
}

struct Shift : ModifierBase {
  explicit Shift(float dx) : dx(dx) {}
  void Modify(XY& p) override {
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
  std::pair<XY, WH> rect{{0, 0}, {0, 0}};
};

TEST(ModifierStackTest, PopsDownToThePreviousEntryOnEveryDevice) {
  WinDrawDevice device;
  device.AttachDevice(std::make_unique<WinDrawDevice>());
  Shift a(1), b(2), c(3);
  EXPECT_EQ(device.LastModifier(), nullptr);
  device.PushSpaceModifier(&a);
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
  EXPECT_EQ(device.TransformPoint(XY{12, 24}), (XY{14, 24}));
  EXPECT_EQ(boxed.received, (XY{0.5f, 0.5f}));
}

struct HalfAlpha : ModifierBase {
  void Modify(XY&, RGBA& colour) override { colour.alpha = 128; }
};

TEST(ColorModifierTest, AlphaBlendsWithThePixelUnderneath) {
  WinDrawDevice device;
  HalfAlpha half;
  device.PushColorModifier(&half);
  const os::Color32 black = os::Color32::FromRGB(0, 0, 0);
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
      const bool bent = (d->GetTransformMatrix() && d->TransformEnabled()) || d->HasSpaceModifiers() ||
                        d->HasColorModifiers();
      EXPECT_EQ(d->Straight(), !bent) << step.name;
    }
    // A point in a column of its own, drawn where the pipeline puts it.
    const XY at{Px(float(1 + column++ * 3)), Px(4)};
    const os::IPoint pixel = device.PipelinePixel(at);
    const os::Color32 under = device.DeviceBitmap()->GetPixel(pixel.x, pixel.y);
    const uint32_t colour = device.ModifyColor(AllocColor(200, 10, 10), device.TransformPoint(at), under);
    device.DrawPoint(at.x, at.y, AllocColor(200, 10, 10));
    EXPECT_EQ(device.DeviceBitmap()->GetPixel(pixel.x, pixel.y), ToColor32(colour)) << step.name;
  }
}

}  // namespace
