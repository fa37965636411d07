/*
 * Paints a shape by drawing another object into it, under a clip taken from the shape's outline.
 * Fill turns the shape's bounds into drawing coordinates and hands them to one of three ways of
 * placing the object: stretched, tiled or scattered. The texture object is shared and counted, not
 * owned, so resizing, turning or tinting it here affects its other users too. The reference is
 * given back in BeforeChildClearance, and the two RefObject methods keep the pointer valid when
 * the object is deleted or replaced.
 */
#include "engine/vector/fills/v_fill_texture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr float kRandomDivisor = 32670;

// Keeps a random size factor above zero and at most 10, so that a wide spread yields neither a
// mirrored nor an enormous copy: -0.3 becomes 0.0001 and 14 becomes 10.
float Bounded(float factor) { return factor <= 0 ? 0.0001f : std::min(factor, 10.0f); }

// Looks at direct children only; those that can't be drawn are left out.
std::vector<NamedDrawingObject*> DrawableChildren(NamedDrawingObject& object) {
  std::vector<NamedDrawingObject*> out;
  for (TreeNode* node : ChildrenOf(&object))
    if (auto* child = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(node))) out.push_back(child);
  return out;
}

}  // namespace

VFillTexture::VFillTexture(const char* name, NamedObject* parent)
    : VFillTexture(ClassIdByName("VFillTexture"), name, parent) {}

VFillTexture::VFillTexture(unsigned long classId, const char* name, NamedObject* parent)
    : VFill(classId, name, parent) {}

void VFillTexture::BeforeChildClearance() {
  if (texture) texture->SubRefObject(this);
  texture = nullptr;
  VFill::BeforeChildClearance();
}

void* VFillTexture::RefObjectDeleted(NamedObject* gone) {
  // The field is cleared without SubRefObject, as the object itself is going away, and its address
  // is returned to tell the caller which reference was hit.
  if (gone && gone == texture) {
    texture = nullptr;
    return &texture;
  }
  return VFill::RefObjectDeleted(gone);
}

void VFillTexture::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a drawable leaves the texture null, and Fill then draws no copies.
  if (old && old == texture) texture = dynamic_cast<NamedDrawingObject*>(now);
  VFill::RefObjectChanged(old, now);
}

std::vector<XY> VFillTexture::TilePlaces(const XYWH& box, float w, float h) {
  std::vector<XY> places;
  // Written as a negated comparison so that a NaN size is turned away as well as zero and negative
  // ones.
  if (!(w > 0) || !(h > 0)) return places;
  // The count is taken in double before any place is stored, so a tiny tile can't start a huge
  // loop. A 1 × 1 box with tiles of 0.3 × 0.5 gives 4 columns and 2 rows, 8 places; the last
  // column reaches past the box and the clip cuts it off.
  const double columns = std::ceil(double(box.w) / w), rows = std::ceil(double(box.h) / h);
  if (!(columns > 0) || !(rows > 0) || columns * rows > double(kMostCopies)) return places;
  for (float y = box.y; y < box.y + box.h; y += h)
    for (float x = box.x; x < box.x + box.w; x += w) places.push_back(XY{x, y});
  return places;
}

void VFillTexture::DrawAt(NamedDrawingObject& object, XY at, WH size) {
  object.SetGeometric(size.w, size.h);
  object.Draw(at, size, nullptr);
}

void VFillTexture::DrawScattered(const XYWH& box) {
  std::vector<NamedDrawingObject*> objects;
  if (style & kVTextureHeter) objects = DrawableChildren(*texture);
  // The fallback also guarantees a non-empty list, which the modulo in the loop relies on.
  if (objects.empty()) objects.push_back(texture);
  // The sizes are read before the loop because SetGeometric changes the objects; the last loop
  // needs them to undo that.
  std::vector<WH> rawSizes;
  for (NamedDrawingObject* object : objects) rawSizes.push_back(object->RawSize());
  // Copies of the children too are sized from the whole texture's raw size, not from their own.
  const WH raw = texture->RawSize();
  const int copies = int(std::clamp<int64_t>(number, 0, kMostCopies));
  for (int i = 0; i < copies; ++i) {
    // The objects take turns: with 3 of them, copy 4 uses index 1.
    NamedDrawingObject& object = *objects[size_t(i) % objects.size()];
    const float d = Bounded(NormalDistribution(sizeShift, 1));
    const float w = NormalDistribution(scaleShift.x, d * raw.w * scale.x);
    const float h = NormalDistribution(scaleShift.y, d * raw.h * scale.y);
    // The range is widened by one copy's width so that copies may straddle the edges. For a box
    // from 0 to 100 and a width of 20, ratios of 0, 0.5 and 1 give -10, 50 and 110.
    const float x = float(EngineRand()) / kRandomDivisor * (w + box.w) + box.x - w / 2;
    const float y = float(EngineRand()) / kRandomDivisor * (h + box.h) + box.y - h / 2;
    const double turn = NormalDistribution(angleShift, float(angle));
    float tint[4] = {NormalDistribution(redShift, red), NormalDistribution(greenShift, green),
                     NormalDistribution(blueShift, blue), NormalDistribution(alphaShift, alpha)};
    // The size is set before the centre is asked for, so that the rotation turns about the middle
    // of the resized copy.
    object.SetGeometric(w, h);
    XYZ centre;
    object.GetCenterPosition(centre);
    object.SetRotation(centre, turn);
    object.SetRGBAIntensity(tint);
    XY at{x, y};
    WH size{w, h};
    object.Draw(at, size, nullptr);
  }
  // The copies leave the objects at their own sizes, unturned, so that the
  // next drawing measures them the same.
  for (size_t k = 0; k < objects.size(); ++k) {
    objects[k]->SetGeometric(rawSizes[k].w, rawSizes[k].h);
    XYZ centre;
    objects[k]->GetCenterPosition(centre);
    objects[k]->SetRotation(centre, 0);
  }
}

void VFillTexture::Fill(VShape* shape, XY& origin, WH& size) {
  if (!shape || !shape->outline) return;
  // The plain colour goes down first, beneath the texture, and is painted even when there is no
  // texture.
  if (style & kVTextureUseFillColor) shape->UniformFill(origin, size, 0);
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!texture || !device) return;
  const XYWH bounds = shape->BoundRect(1);
  // The bounds are fractions of the size: with origin.x 50 and size.w 200, bounds.x 0.1 and
  // bounds.w 0.5 give a box from 70 that is 100 wide.
  const XYWH box{origin.x + bounds.x * size.w, origin.y + bounds.y * size.h, bounds.w * size.w, bounds.h * size.h};
  std::optional<os::Region> saved = device->GetClipRegion();
  if (shape->outline->SetClip(origin.x, origin.y, size, kFillClipAnd)) {
    // The styles are bits, and the first match wins: Fit before Tile before Random.
    if (style & kVTextureFit) {
      DrawAt(*texture, XY{box.x, box.y}, WH{box.w, box.h});
    } else if (style & kVTextureTile) {
      const WH raw = texture->RawSize();
      for (XY place : TilePlaces(box, raw.w, raw.h)) DrawAt(*texture, place, raw);
    } else if (style & kVTextureRandom) {
      DrawScattered(box);
    }
  }
  device->SelectClipRegion(saved ? &*saved : nullptr);
}

VFill* VFillTexture::MakeInBetween(VShape* other, float t, VObject* newShape) {
  if (!other || !newShape || !texture) return nullptr;
  auto* made = new VFillTexture(nullptr, newShape);
  made->texture = texture;
  // The new fill needs its own count, because it will give one back when it is cleared.
  texture->AddRefObject(made);
  auto between = [t](float a, float b) { return a + (b - a) * t; };
  const auto* far = dynamic_cast<VFillTexture*>(other->fill);
  // Against another kind of fill `b` is this fill itself, so the blends below leave the values as
  // they are.
  const VFillTexture& b = far ? *far : *this;
  made->style = t < 0.5f || !far ? style : far->style;
  made->scale = XY{between(scale.x, b.scale.x), between(scale.y, b.scale.y)};
  made->scaleShift = XY{between(scaleShift.x, b.scaleShift.x), between(scaleShift.y, b.scaleShift.y)};
  // The cast cuts off the fraction: halfway between 10 and 13 copies is 11.5, which gives 11.
  made->number = int(between(float(number), float(b.number)));
  made->angle = between(float(angle), float(b.angle));
  made->red = between(red, b.red);
  made->green = between(green, b.green);
  made->blue = between(blue, b.blue);
  made->alpha = between(alpha, b.alpha);
  made->sizeShift = between(sizeShift, b.sizeShift);
  made->angleShift = between(angleShift, b.angleShift);
  made->alphaShift = between(alphaShift, b.alphaShift);
  made->redShift = between(redShift, b.redShift);
  made->greenShift = between(greenShift, b.greenShift);
  made->blueShift = between(blueShift, b.blueShift);
  newShape->TakeFill(made);
  return made;
}

bool VFillTexture::Need3DDrawDevice() { return texture && texture->Need3DDrawDevice(); }

// Recolours the texture object itself, so other fills sharing it, such as those from
// MakeInBetween, change as well.
void VFillTexture::SetFillColor(RGBA colour, bool whole) {
  if (auto* graph = dynamic_cast<VGraph*>(texture))
    graph->SetFillColor(colour, whole);
  else if (auto* object = dynamic_cast<VObject*>(texture))
    object->SetFillColor(colour, whole);
}

RGBA VFillTexture::GetFillRGBA() { return texture ? texture->GetRGBA() : RGBA{255, 255, 255, 255}; }

RGBA VFillTexture::GetFillRGBAIntensity() {
  return texture ? texture->GetRGBAIntensity() : RGBA{255, 255, 255, 255};
}

void VFillTexture::SetFillRGBAIntensity(const float* rgba) {
  if (!texture) return;
  // The caller's values are const, so the texture is handed an array of its own.
  float copy[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
  texture->SetRGBAIntensity(copy);
}
