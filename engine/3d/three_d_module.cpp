#include "engine/3d/three_d_module.h"

#include "engine/3d/objects/extrusions/extrusion_classes.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/objects/transitions/transition_3d_classes.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/scene/actor_hooks_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/3d/scene/texture_classes.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/animation/deformers/deformer.h"
#include "engine/files/thumb_spec.h"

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
}
