// 3D stand-ins for 2D particle templates: a textured billboard that shows
// the picture, sized 20 units per pixel.
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr float kSubstituteUnitsPerPixel = 20.0f;
constexpr RGBA kSubstituteWhite{255, 255, 255, 255};
constexpr uint32_t kMaterialAdditiveBlend = 0x2000;
constexpr float kByteToUnit = 0.003921569f;

// A part made for the substitute and referenced by its holder.
template <class Part>
void HoldPart(Part* part, NamedObject* holder, NamedObject*& field) {
  part->flags |= kObjSharedReference;
  field = part;
  part->AddRefObject(holder);
}

}  // namespace

Object3D* BillboardFor(ParticleSystem* system, NamedDrawingObject* image, XY scale) {
  ObjType* planeClass = RegisteredType("Plane");
  ObjType* textureClass = RegisteredType("TextureObject");
  if (!system || !image || !planeClass || !textureClass) return nullptr;
  auto* group = new Group3D(nullptr, system);
  group->flags |= kObjInternal;
  group->orientation = (system->style & kParticleSimpleTranslate) ? XYZ{0, 0, 1} : XYZ{0, 1, 0};
  auto* shape = new Shape3D(nullptr, group);
  shape->flags |= kObjInternal;
  shape->axis = XYZ{0, 0, 1};
  shape->angle = image->GetAngle();
  if (auto* plane = dynamic_cast<Plane*>(planeClass->NewObject(nullptr, shape))) {
    const WH size = image->SizeBeforeTransform();
    plane->x_size = size.w * scale.x * kSubstituteUnitsPerPixel;
    plane->y_size = size.h * scale.y * kSubstituteUnitsPerPixel;
    plane->i_num = plane->j_num = 2;
    plane->flags |= kObjSharedReference;
    shape->surface = plane;
    plane->AddRefObject(shape);
    plane->Initialize();
  }
  auto* paint = new Material("material", group);
  paint->diffuse = kSubstituteWhite;
  paint->emission = kSubstituteWhite;
  paint->transparency = 1 - float(image->GetRGBAIntensity().alpha) * kByteToUnit;
  if (system->style & kParticleAdditive) paint->style |= kMaterialAdditiveBlend;
  HoldPart(paint, group, group->material);
  auto* texture = new TextureObject(textureClass->ClassID(), nullptr, paint);
  HoldPart(texture, paint, paint->diffuse_map);
  texture->obj = image;
  image->AddRefObject(texture);
  texture->Initialize();
  paint->Initialize();
  shape->Initialize();
  group->Initialize();
  return group;
}
