/*
 * Ties a fill to the shape that owns it and paints colour gradients through that shape's outline.
 * Scripts change the start and end positions, while drawing reads working copies that Initialize,
 * WhenAttributeChanged and Fill bring up to date. Fill clips the device to the outline, has
 * RainbowQuads build the gradient in a unit square, stretches that over the shape's bound box and
 * puts the old clip back. The colour list stays in the evolvement's block and is reached through
 * ColoursOf.
 */
#include "engine/vector/v_fill.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/evolvement_blending.h"
#include "engine/vector/fills/rainbow_drawing.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr int kScatterPoints = 2000;
constexpr int kScatterDivisor = 32670;
long fillsDrawn = 0;

// The span looks straight into the block, so writing through it changes the fill's own list, and
// it must not outlive the block. No block gives an empty span.
std::span<RGBA> ColoursOf(void* block) {
  ObjType* type = KernelType(kKernelColorStream);
  if (!block || !type) return {};
  const StreamView view = ViewStream(type, block);
  return {reinterpret_cast<RGBA*>(view.data), view.count};
}

// Channels are scaled and held to 0 to 255; a transparency of 0.25 turns an alpha of 200 into 150.
RGBA Shaded(RGBA c, const VFillRainbow& fill) {
  auto scale = [](uint8_t v, float by) { return uint8_t(std::clamp(v * by, 0.0f, 255.0f)); };
  return RGBA{scale(c.red, fill.redIntense), scale(c.green, fill.greenIntense), scale(c.blue, fill.blueIntense),
              scale(c.alpha, 1 - fill.transparency)};
}

}  // namespace

// ---- VFill ------------------------------------------------------------------------------------

VFill::VFill(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

void VFill::Initialize() {
  // Without a drawable parent owner_ stays null, and GetGraph then returns null.
  if (NamedObject* parentObject = ParentObject(); parentObject && (parentObject->ObjTag() & kTagDrawable)) {
    owner_ = parentObject;
    owner_->AddControlNode(this);
  }
  flags |= 0x10;
  NamedObject::Initialize();
}

NamedDrawingObject* VFill::GetGraph() {
  auto* shape = dynamic_cast<VShape*>(owner_);
  return shape ? shape->EnclosedGraph() : nullptr;
}

// ---- VFillRainbow -----------------------------------------------------------------------------

long VFillRainbow::FillsDrawn() { return fillsDrawn; }

VFillRainbow::VFillRainbow(const char* name, NamedObject* parent)
    : VFillRainbow(ClassIdByName("VFillRainbow"), name, parent) {}

VFillRainbow::VFillRainbow(unsigned long classId, const char* name, NamedObject* parent)
    : VFill(classId, name, parent) {}

void VFillRainbow::Initialize() {
  VFill::Initialize();
  drawStart_ = startPos;
  drawEnd_ = endPos;
}

void VFillRainbow::WhenAttributeChanged(void* field) {
  // A change can be reported with the address of the whole point or of one coordinate, so each is
  // checked.
  if (field == &startPos || field == &startPos.x || field == &startPos.y) drawStart_ = startPos;
  if (field == &endPos || field == &endPos.x || field == &endPos.y) drawEnd_ = endPos;
  VFill::WhenAttributeChanged(field);
}

int VFillRainbow::ColourCount() const { return int(ColoursOf(colours.colors).size()); }

// Recolours every entry in place, which leaves a gradient of one colour; unless whole is set, each
// entry keeps its alpha and the fade survives.
void VFillRainbow::SetFillColor(RGBA colour, bool whole) {
  for (RGBA& c : ColoursOf(colours.colors)) {
    const uint8_t alpha = c.alpha;
    c = colour;
    if (!whole) c.alpha = alpha;
  }
}

void VFillRainbow::Transform(const Matrix3& m, VShape*) {
  // The difference between the images of two points cancels any shift, which leaves only the
  // direction the x axis turns to. For a quarter turn, a start at (0, 0.5) moves to (0.5, 0).
  XY origin{0, 0}, unit{1, 0};
  ::Transform(m, origin);
  ::Transform(m, unit);
  const double turn = std::atan2(unit.y - origin.y, unit.x - origin.x);
  const double c = std::cos(turn), s = std::sin(turn);
  auto turned = [&](XY p) {
    const double dx = p.x - 0.5, dy = p.y - 0.5;
    return XY{float(0.5 + dx * c - dy * s), float(0.5 + dx * s + dy * c)};
  };
  startPos = turned(startPos);
  endPos = turned(endPos);
}

// The first colour stands for the whole gradient; an empty list gives opaque white.
RGBA VFillRainbow::GetFillRGBA() {
  const std::span<RGBA> list = ColoursOf(colours.colors);
  return list.empty() ? RGBA{255, 255, 255, 255} : list.front();
}

RGBA IntensityRGBA(float red, float green, float blue, float transparency) {
  // Clamped first and then cut down to a whole number, so 0.5 gives 127.
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255); };
  return RGBA{byte(red), byte(green), byte(blue), byte(1 - transparency)};
}

// The fourth value is opacity and is stored as its complement: {-1, 0.5, -1, 0.25} sets green to
// 0.5 and transparency to 0.75, and leaves red and blue alone. Colour values above 1 are taken as
// they are.
void TakeIntensities(const float* rgba, float& red, float& green, float& blue, float& transparency) {
  if (rgba[3] >= 0 && rgba[3] <= 1) transparency = 1 - rgba[3];
  if (rgba[0] >= 0) red = rgba[0];
  if (rgba[1] >= 0) green = rgba[1];
  if (rgba[2] >= 0) blue = rgba[2];
}

RGBA VFillRainbow::GetFillRGBAIntensity() {
  return IntensityRGBA(redIntense, greenIntense, blueIntense, transparency);
}

void VFillRainbow::SetFillRGBAIntensity(const float* rgba) {
  TakeIntensities(rgba, redIntense, greenIntense, blueIntense, transparency);
}

VFill* VFillRainbow::MakeInBetween(VShape* other, float t, VObject* newShape) {
  if (!other || !newShape) return nullptr;
  auto* made = new VFillRainbow(nullptr, newShape);
  auto between = [t](float a, float b) { return a + (b - a) * t; };
  if (auto* far = dynamic_cast<VFillRainbow*>(other->fill)) {
    made->startPos = XY{between(drawStart_.x, far->drawStart_.x), between(drawStart_.y, far->drawStart_.y)};
    made->endPos = XY{between(drawEnd_.x, far->drawEnd_.x), between(drawEnd_.y, far->drawEnd_.y)};
    made->transparency = between(transparency, far->transparency);
    made->redIntense = between(redIntense, far->redIntense);
    made->greenIntense = between(greenIntense, far->greenIntense);
    made->blueIntense = between(blueIntense, far->blueIntense);
    // Edges are cut to a whole number: halfway from 3 to 6 gives 4. A style has no middle, so it
    // switches at t = 0.5.
    made->edges = int(between(float(edges), float(far->edges)));
    made->style = t < 0.5f ? style : far->style;
    BlendColorEvolvement(made->colours, colours, far->colours, t);
  } else {
    made->startPos = startPos;
    made->endPos = endPos;
    made->transparency = transparency;
    made->redIntense = redIntense;
    made->greenIntense = greenIntense;
    made->blueIntense = blueIntense;
    made->edges = edges;
    made->style = style;
    // The other shape has no rainbow to blend with, so the colours move towards its single colour
    // while the geometry stays this fill's.
    TintColorEvolvement(made->colours, colours, other->GetRGBA(), t);
  }
  newShape->TakeFill(made);
  return made;
}

void VFillRainbow::Fill(VShape* shape, XY& origin, WH& size) {
  ++fillsDrawn;
  drawStart_ = startPos;
  drawEnd_ = endPos;
  const std::span<RGBA> list = ColoursOf(colours.colors);
  // Uniform and none have no gradient to paint, so they stop here, before the device's clip is
  // touched.
  if (!shape || !shape->outline || list.empty() || style == kVFillUniform || style == kVFillNone) return;
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return;
  // The clip is saved before SetClip narrows it and restored at the end on either outcome;
  // otherwise later drawing would stay cut to this shape. No saved clip is restored as null.
  std::optional<os::Region> saved = device->GetClipRegion();
  if (shape->outline->SetClip(origin.x, origin.y, size, kFillClipAnd)) {
    if (style == kVFillScatter) {
      ScatterPoints(*shape, origin, size, *device);
    } else {
      // Shading works on a copy, as the list itself is a view into the fill's stored colours.
      std::vector<RGBA> shaded(list.begin(), list.end());
      const bool dimmed = redIntense < 1 || greenIntense < 1 || blueIntense < 1 || transparency > 0;
      if (dimmed)
        for (RGBA& c : shaded) c = Shaded(c, *this);
      std::vector<ShadedQuad> quads = RainbowQuads({style, drawStart_, drawEnd_, edges}, shaded, colours);
      // The unit square of the gradient is the shape's bound box.
      const XYWH box = shape->BoundRect(1);
      for (ShadedQuad& quad : quads)
        for (XY& p : quad.corners)
          p = XY{origin.x + (box.x + p.x * box.w) * size.w, origin.y + (box.y + p.y * box.h) * size.h};
      device->FillShadedQuads(quads);
    }
  }
  device->SelectClipRegion(saved ? &*saved : nullptr);
}

void VFillRainbow::ScatterPoints(VShape& shape, XY origin, WH size, DrawDeviceInterface& device) {
  const DrawGC& gc = CurrentDrawGC();
  // The size of one device pixel in drawing units, so that points look alike at any zoom: pitch
  // times scale of 2 gives 0.5. A product that is not above 0 falls back to 1.
  const float pixel = gc.logicalPitchX * gc.displayScaleX > 0 ? 1.0f / (gc.logicalPitchX * gc.displayScaleX) : 1.0f;
  const XYWH box = shape.BoundRect(1);
  auto unit = [] { return float(EngineRand()) / float(kScatterDivisor); };
  for (int i = 0; i < kScatterPoints; ++i) {
    const float side = float(EngineRand()) * 4 / float(kScatterDivisor) * pixel;
    // Positions are spread over the bound box and not the shape itself; the clip set by Fill hides
    // those outside the outline.
    const float x = unit(), y = unit();
    const RGBA colour{uint8_t(unit()), uint8_t(unit()), uint8_t(unit()), 255};
    device.FillRect(origin.x + (box.x + x * box.w) * size.w, origin.y + (box.y + y * box.h) * size.h, side, side,
                    uint32_t(colour.red) | uint32_t(colour.green) << 8 | uint32_t(colour.blue) << 16);
  }
}
