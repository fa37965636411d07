// 3D stand-ins for particle templates: a textured billboard that shows a 2D
// picture (20 units per pixel), a textured line for a trail, a bent copy of
// a 3D template, the explosion's flash and the shape that shows a 2D object
// before it explodes. Every stand-in is a hidden, built-in child of its
// system; the drawing clears the hidden mark while it draws one.
#include <algorithm>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/animation/deformers/bend.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"

namespace {

constexpr float kSubstituteUnitsPerPixel = 20.0f;
constexpr RGBA kSubstituteWhite{255, 255, 255, 255};
constexpr uint32_t kMaterialAdditiveBlend = 0x2000;
constexpr float kByteToUnit = 0.003921569f;
constexpr float kSubstitutePercent = 100.0f;

// A part made for the substitute and referenced by its holder.
template <class Part>
void HoldPart(Part* part, NamedObject* holder, NamedObject*& field) {
  part->flags |= kObjSharedReference;
  field = part;
  part->AddRefObject(holder);
}

// Built-in and left out of the system's own drawing.
void KeepAsSubstitute(NamedDrawingObject* substitute) {
  substitute->flags |= kObjInternal;
  substitute->draw_style |= kDrawStyleHidden;
}

// A material as transparent as the image, additive with the system's
// Additive style, showing the image as its texture.
Material* ImageMaterial(ParticleSystem* system, NamedDrawingObject* image, RGBA colour, NamedObject* holder,
                        NamedObject*& field) {
  ObjType* textureClass = RegisteredType("TextureObject");
  auto* paint = new Material("material", holder);
  paint->diffuse = colour;
  paint->emission = colour;
  paint->transparency = 1 - float(image->GetRGBAIntensity().alpha) * kByteToUnit;
  if (system->style & kParticleAdditive) paint->style |= kMaterialAdditiveBlend;
  HoldPart(paint, holder, field);
  if (textureClass) {
    auto* texture = new TextureObject(textureClass->ClassID(), nullptr, paint);
    HoldPart(texture, paint, paint->diffuse_map);
    texture->obj = image;
    image->AddRefObject(texture);
    texture->Initialize();
  }
  paint->Initialize();
  return paint;
}

RGBA OpaqueColour(uint32_t word) {
  return RGBA{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF), 255};
}

}  // namespace

Object3D* BillboardFor(ParticleSystem* system, NamedDrawingObject* image, XY scale) {
  ObjType* planeClass = RegisteredType("Plane");
  if (!system || !image || !planeClass) return nullptr;
  auto* group = new Group3D(nullptr, system);
  KeepAsSubstitute(group);
  group->orientation = (system->style & kParticleSimpleTranslate) ? XYZ{0, 0, 1} : XYZ{0, 1, 0};
  // Unturned: the drawing turns the picture about the view axis itself.
  group->currentOrientation = group->orientation;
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
  ImageMaterial(system, image, kSubstituteWhite, group, group->material);
  shape->Initialize();
  group->Initialize();
  return group;
}

Outline3D* TrailLineFor(ParticleSystem* system, NamedDrawingObject* image) {
  if (!system || !image || !RegisteredType("Outline3D")) return nullptr;
  auto* line = new Outline3D(nullptr, system);
  KeepAsSubstitute(line);
  line->thick = image->SizeBeforeTransform().w * system->par_scale.x * kSubstituteUnitsPerPixel;
  if (system->trail_start_size != 1 || system->trail_end_size != 1) {
    const float widths[] = {0, system->trail_start_size * kSubstitutePercent, 1, system->trail_end_size * kSubstitutePercent};
    line->thick_evolve.base.ClearPoints();
    MemFree(line->thick_evolve.base.curvePoints);
    line->thick_evolve.base.curvePoints = NewFloatsBlock(widths);
    line->thick_evolve.base.SetEvolvePoints();
  }
  const RGBA colour = system->trail_color ? OpaqueColour(system->trail_color) : kSubstituteWhite;
  if (system->trail_color) {
    RGBA fading[2] = {colour, colour};
    fading[0].alpha = uint8_t(std::clamp(system->trail_start_alpha, 0.0f, 1.0f) * 255);
    fading[1].alpha = uint8_t(std::clamp(system->trail_end_alpha, 0.0f, 1.0f) * 255);
    line->color_evolve.SetValue(fading, {});
  }
  auto* curve = new OutlineCurveLine(nullptr, line);
  curve->flags |= kObjSharedReference | kObjInternal;
  curve->style |= kOutline3D;
  curve->step = 1;
  line->outline = curve;
  curve->AddRefObject(line);
  curve->Initialize();
  ImageMaterial(system, image, colour, line, line->material);
  line->Initialize();
  return line;
}

ObjectModified* BentCopyFor(NamedObject* owner, Object3D* source) {
  ObjType* bendClass = RegisteredType("Bend");
  if (!owner || !source || !bendClass || !RegisteredType("ObjectModified")) return nullptr;
  auto* copy = new ObjectModified(nullptr, owner);
  KeepAsSubstitute(copy);
  auto* bend = new Bend(bendClass->ClassID(), nullptr, copy);
  bend->flags |= kObjSharedReference | kObjInternal;
  auto* curve = new OutlineCurveLine(nullptr, bend);
  curve->flags |= kObjInternal;
  curve->style |= kOutline3D;
  curve->step = 1;
  curve->Initialize();
  bend->SetCurve(curve);
  bend->Initialize();
  copy->modifier = bend;
  bend->AddRefObject(copy);
  copy->source = source;
  source->AddRefObject(copy);
  copy->Initialize();
  return copy;
}

void RotateGL(float angle, XYZ axis) {
  if (angle == 0) return;
  Matrix4 turn;
  rotation_arbitrary(angle, axis, turn);
  V3dMultMatrix(turn);
}

// ---- The emitter's substitutes

NamedObject*& ParticleEmitter::SubstituteSlot(const ParticleNode* p) {
  if (p->level >= 1 && split_particle) return split_copy;
  if (!proto_list.empty() && proto_copies.size() == proto_list.size()) {
    const size_t i = p->proto_index >= 0 && p->proto_index < proto_count ? size_t(p->proto_index) : 0;
    return proto_copies[i];
  }
  return proto_copy;
}

Object3D* ParticleEmitter::ShownObject(ParticleNode* p) {
  if (p->obj) return dynamic_cast<Object3D*>(p->obj);
  NamedObject* source = TemplateOf(p);
  if (auto* solid = dynamic_cast<Object3D*>(source)) return solid;
  auto* image = dynamic_cast<NamedDrawingObject*>(source);
  if (!image) return nullptr;
  NamedObject*& kept = SubstituteSlot(p);
  if (!kept) kept = BillboardFor(this, image, XY{par_scale.x, par_scale.y});
  return dynamic_cast<Object3D*>(kept);
}

// ---- The explosion's flash and unbroken picture

void ParticleExplosion::DrawExplodeImage(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  auto* image = dynamic_cast<NamedDrawingObject*>(explode_image);
  // A translucent explosion is drawn again for the back and front sides of
  // its translucent pixels: those passes show the frame of the first.
  const bool firstPass = !world || world->drawSide == 0;
  if (firstPass) flash_shown = image && image_step <= image_frame;
  if (!image || !flash_shown) return;
  const int shown = firstPass ? image_step++ : image_step - 1;
  image->SetFrame(shown, false);
  Object3D* board = BillboardFor(this, image, XY{par_scale.x, par_scale.y});
  if (!board) return;
  // Only the place of the origin is kept: the flash faces the viewer.
  Matrix4 view, facing;
  V3dGetModelViewMatrix(view);
  XYZ origin{0, 0, 0};
  Transform(view, origin);
  translation_3d(origin.x, origin.y, origin.z, facing);
  Matrix4 same;
  InitialMatrix(same);
  V3dPushMatrix(same);
  V3dLoadMatrix(facing);
  // Unturned, the picture lies in the screen's plane.
  if (auto* group = dynamic_cast<Group3D*>(board)) group->orientation = group->currentOrientation;
  const float grown = float(image_size.base.GetEvolveValue(shown, image_frame)) / kSubstitutePercent;
  board->scale = XYZ{grown, grown, grown};
  board->PlacementChanged();
  board->draw_style &= ~kDrawStyleHidden;
  board->Draw(0, world, drawStyle, stack, 0);
  V3dPopMatrix();
  board->RemoveForDelete();
  TreeNode::Free(board);
}

void ParticleExplosion::BuildFragmentShape() {
  if (fragment_copy) return;
  int side = 0;
  const std::vector<XYZ> cracks = CrackGrid(side);
  XYZMatrix* grid = NewXYZMatrix(side, side, 0, 0);
  if (!grid) return;
  std::copy(cracks.begin(), cracks.end(), grid->Points());
  Shape3D* shape = MakeGridShape(this, grid);
  KeepAsSubstitute(shape);
  auto* paint = new Material("material", shape);
  if (style & kParticleAdditive) paint->style |= kMaterialAdditiveBlend;
  HoldPart(paint, shape, shape->material);
  auto* picture = dynamic_cast<ImageObject*>(particle);
  ObjType* textureClass = RegisteredType("TextureImage");
  if (picture && picture->ObjTag2() == kKindImageObject && picture->pixmap && textureClass) {
    auto* texture = new TextureImage(textureClass->ClassID(), nullptr, paint);
    HoldPart(texture, paint, paint->diffuse_map);
    texture->pixmap = picture->pixmap;
    texture->pixmap->Register(texture);
    texture->Initialize();
    texture->WhenAttributeChanged(&texture->pixmap);
  }
  paint->Initialize();
  shape->Initialize();
  fragment_copy = shape;
}

Object3D* ParticleExplosion::UnbrokenShape() {
  if (!particle) return nullptr;
  if (auto* solid = dynamic_cast<Object3D*>(particle)) return solid;
  BuildFragmentShape();
  return dynamic_cast<Object3D*>(fragment_copy);
}

void DeleteSubstitute(NamedObject*& copy) {
  if (!copy) return;
  NamedObject* gone = copy;
  copy = nullptr;
  gone->RemoveForDelete();
  // The copy may be one of the referrers of an object being deleted right
  // now, which are still to be told: it is freed later.
  if (g_scriptContext)
    g_scriptContext->DeleteObject(gone);
  else
    TreeNode::Free(gone);
}
