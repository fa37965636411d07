#include "engine/3d/three_d_module.h"

#include <optional>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/extrusions/extrusion_classes.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/objects/transitions/transition_3d_classes.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/scene/actor_hooks_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/3d/scene/texture_classes.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/animation/deformers/deformer.h"
#include "engine/animation/deformers/sensor_modifier.h"
#include "engine/app/pick_struct.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/matrix.h"
#include "engine/script/types/kernel_types.h"

namespace {

void InitializeTextureAndBrushClasses() {
  InitializeTextureClasses();
  InitializeTextureBrushClass();
}

// A file's picture record handed to the texture picture reached from the
// target (the thumbnail cells' and the file loaders' "CopySpec").
void SpecToTexture(NamedObject* given, NamedObject* target) {
  if (auto* record = dynamic_cast<ThumbSpec*>(given)) SetTextureImageFromObject(record, target);
}

// The nearest modified 3D object above a deformer rebuilds its copy.
void RefreshModifiedObject(NamedObject* deformer) {
  for (NamedObject* above = deformer->ParentObject(); above; above = above->ParentObject())
    if (auto* shown = dynamic_cast<ObjectModified*>(above)) {
      shown->ClearModified();
      return;
    }
}

// The box of what the nearest modified 3D object above a deformer shows,
// past nested modified objects (a chain of sources that loops shows
// nothing).
std::optional<XYZWHD> ModifiedSourceBox(NamedObject* deformer) {
  constexpr int kDeepestChain = 64;
  for (NamedObject* above = deformer->ParentObject(); above; above = above->ParentObject()) {
    auto* shown = dynamic_cast<ObjectModified*>(above);
    if (!shown) continue;
    Object3D* source = shown->source;
    for (int depth = 0; source && dynamic_cast<ObjectModified*>(source); ++depth) {
      if (depth == kDeepestChain) return std::nullopt;
      source = dynamic_cast<ObjectModified*>(source)->source;
    }
    if (!source) return std::nullopt;
    XYZWHD box{0, 0, 0, 0, 0, 0};
    source->BoundBoxBeforeTransform(box, 0);
    return box;
  }
  return std::nullopt;
}

// A "SurfaceBetween" under the in-between holding copies of both surfaces;
// the one the previous call made goes first, so a changing delta does not
// pile them up.
NamedObject* SurfaceBetweenOf(NamedObject* between, NamedObject* a, NamedObject* b, float delta) {
  ObjType* kind = RegisteredType("SurfaceBetween");
  if (!AsSurface(a) || !AsSurface(b) || !kind) return nullptr;
  for (TreeNode* node : ChildrenOf(between))
    if (auto* earlier = dynamic_cast<SurfaceBetween*>(NamedObjectOf(node)); earlier && (earlier->flags & kObjInternal)) {
      earlier->RemoveForDelete();
      TreeNode::Free(earlier);
      break;
    }
  auto* made = new SurfaceBetween(kind->ClassID(), nullptr, between);
  made->flags |= kObjInternal;
  // The copies are the blend's keys, which a built-in mark would hide.
  for (NamedObject* key : {a, b})
    if (auto* copied = dynamic_cast<NamedObject*>(key->Copy(made, nullptr, 0, 1))) copied->flags &= ~kObjInternal;
  made->delta = delta;
  made->Initialize();
  return made->Between();
}

// A node's own ray pick at a window point, in the view of its world, the
// hit in the node's own coordinates as the world's pick gives it.
bool NodeRayPick(NamedDrawingObject* drawing, XY point, PickStruct& record) {
  Object3D* node = AsObject3D(drawing);
  Model3D* world = node ? node->GetOutmostModel() : nullptr;
  if (!world) return false;
  Matrix4 m;
  world->GetModel3DMatrix(m);
  constexpr bool kOwnCoordinates = true;
  float depth = kNoPick;
  XYZ hit{};
  XYZ normal{};
  XY texCoord{kNoPick, kNoPick};
  if (!node->Pick(world->RectanglePoint(point), &m, 0, depth, hit, normal, texCoord, kOwnCoordinates)) return false;
  record.point = hit;
  record.normal = normal;
  record.u = texCoord.x;
  record.v = texCoord.y;
  return true;
}

// An outline changed under `holder`: a surface drops its points (and the
// caches of the shape that shows it); a geometry the holder belongs to is
// made again from its outline.
void FollowOutlineHolder(NamedObject* holder) {
  if (Surface* surface = AsSurface(holder)) {
    if (surface->flags & kObjInitialized) surface->ClearPoints();
    return;
  }
  Geometry3D* geometry = AsGeometry3D(holder->ParentObject());
  if (geometry && (geometry->flags & kObjInitialized)) geometry->OutlineChanged();
}

// A changed outline that `referrer` holds a counted reference to.
void FollowOutlineReferrer(NamedObject* referrer) {
  if (Surface* surface = AsSurface(referrer))
    surface->ClearPoints();
  else if (Geometry3D* geometry = AsGeometry3D(referrer))
    geometry->OutlineChanged();
}

// A 3D outline's attribute changed: the line that encloses it is made
// again.
void FollowOutlineEncloser(NamedObject* encloser) {
  if (Outline3D* line = AsOutline3D(encloser)) line->ClearComponent();
}

}  // namespace

void Register3DModule(ModuleRegistrar& registrar) {
  // The scene's classes, a unit of the 2D classes.
  registrar.ClassUnit("Initialize3DClasses", Initialize3DClasses);
  // The walk-through world's classes, a unit of its own.
  registrar.ClassUnit("InitializeScene3DClasses", InitializeScene3DClasses);
  // Extrusions, extruded text, 3D wrappers and labels, a unit of its own.
  registrar.ClassUnit("InitializeExtrusionClasses", InitializeExtrusionClasses);
  // The 3D transitions and their worlds, after the transitions and the scene.
  registrar.ClassUnit("InitializeTransition3DClasses", InitializeTransition3DClasses);
  // The procedural plants' classes.
  registrar.ClassUnit("InitializeBranchSystemClasses", InitializeBranchSystemClasses);
  // Particle systems, emitters and explosions, a unit of its own.
  registrar.ClassUnit("InitializeParticleClasses", InitializeParticleClasses);
  registrar.Classes(ClassLevel::kComposites, InitializeTextureAndBrushClasses);
  registrar.SpecToTexture(SpecToTexture);
  // The animations place 3D actors through the scene.
  InstallSceneActorHooks();
  InstallModified3DRefresh(RefreshModifiedObject);
  InstallModified3DSourceBox(ModifiedSourceBox);
  InstallSurfaceInBetween(SurfaceBetweenOf);
  InstallSensorRayPick(NodeRayPick);
  registrar.OutlineChanges(OutlineChangeHooks{FollowOutlineHolder, FollowOutlineReferrer, FollowOutlineEncloser});
}
