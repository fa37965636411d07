// A world takes over the content of a world file: the loaded "World3D" is
// a child of this world while it loads; what the world shows moves over
// and the loaded world is freed.
#include <array>
#include <utility>
#include <vector>

#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/model_3d_shadows.h"
#include "engine/core/core_context.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Marks of what moves over: adopted from the file; adopted and initialised
// with the world; an attribute object the world owns.
constexpr unsigned long kAdopted = kObjContent;
constexpr unsigned long kAdoptedWithWorld = kObjContent | kObjDynamic;
constexpr unsigned long kOwnedAttribute = kObjSharedReference;

// The named child of the class, or null.
template <class T>
T* NamedChild(NamedObject* holder, const char* name) {
  return dynamic_cast<T*>(NamedObjectOf(holder->MyChild(name)));
}

void FreeTree(NamedObject* object) {
  object->RemoveForDelete();
  TreeNode::Free(object);
}

void Adopt(NamedObject* object, NamedObject* world, unsigned long marks) {
  object->Reparent(world);
  object->flags |= marks;
}

// The object moves from the loaded world's field to the world's, whose
// registration it then holds.
void TakeField(NamedObject*& from, NamedObject* loaded, NamedObject*& to, Model3D& world, unsigned long marks) {
  NamedObject* object = std::exchange(from, nullptr);
  object->SubRefObject(loaded);
  Adopt(object, &world, marks);
  object->AddRefObject(&world);
  to = object;
}

void TakeBackground(Model3D& world, Model3D& loaded) {
  if (world.background || !DrawableOf(loaded.background)) return;
  TakeField(loaded.background, &loaded, world.background, world, kOwnedAttribute | kAdopted);
  world.WhenAttributeChanged(&world.background);
}

void TakeFaces(Model3D& world, Model3D& loaded) {
  const std::array<NamedObject* Model3D::*, 6> faces = {&Model3D::xPosFace, &Model3D::xNegFace, &Model3D::yPosFace,
                                                        &Model3D::yNegFace, &Model3D::zPosFace, &Model3D::zNegFace};
  for (NamedObject* Model3D::*face : faces) {
    if (NamedObject* old = std::exchange(world.*face, nullptr)) {
      if (SceneTexture* texture = AsSceneTexture(old)) texture->ClearDeviceHandle();
      old->SubRefObject(&world);
    }
    if (loaded.*face) TakeField(loaded.*face, &loaded, world.*face, world, kOwnedAttribute | kAdopted);
  }
  V3dClearTexture(world.envTexture);
}

// The content node: the loaded "content", its only 3D child, or a new
// group "$Model3DControler" holding its 3D children in order; null when
// it has none.
NamedObject* TakeContent(Model3D& world, Model3D& loaded) {
  if (auto* content = NamedChild<Geometry3D>(&loaded, "content")) {
    Adopt(content, &world, kAdopted);
    return content;
  }
  std::vector<Object3D*> nodes;
  for (TreeNode* node : ChildrenOf(&loaded))
    if (Object3D* child = AsObject3D(node); child && (child->ObjTag3D() & kTag3DGeometry)) nodes.push_back(child);
  if (nodes.empty()) return nullptr;
  if (nodes.size() == 1) {
    Adopt(nodes.front(), &world, kAdopted);
    return nodes.front();
  }
  auto* group = new Group3D("$Model3DControler", &world);
  group->flags |= kAdoptedWithWorld;
  for (Object3D* node : nodes) node->Reparent(group);
  group->Initialize();
  return group;
}

void CopySettings(Model3D& world, const Model3D& loaded) {
  world.bkgColor = loaded.bkgColor;
  world.fogColor = loaded.fogColor;
  world.fogDensity = loaded.fogDensity;
  world.eye = loaded.eye;
  world.savedEye = loaded.savedEye;
  world.orientation = loaded.orientation;
  world.centre = loaded.centre;
  world.viewAngle = loaded.viewAngle;
  world.viewNear = loaded.viewNear;
  world.viewFar = loaded.viewFar;
  world.savedCentre = loaded.savedCentre;
  world.up = loaded.up;
  world.savedUp = loaded.savedUp;
  const unsigned long kept = world.style & kView3DDisableTransition;
  world.style = loaded.style | kept;
  world.SetViewer(nullptr, 1, 0);
}

// The world's light takes the loaded light's state and colour, and where
// both are of one kind the values of that kind.
void MergeLight(Light3D& into, Light3D& from) {
  into.on = from.on;
  into.color = from.color;
  into.intensity = from.intensity;
  const uint32_t both = into.ObjTag3D() & from.ObjTag3D();
  if (both & kTag3DDirectionalLight) {
    auto& a = static_cast<DirectionalLight&>(into);
    a.direction = static_cast<DirectionalLight&>(from).direction;
  }
  if (both & kTag3DPointLight) {
    auto& a = static_cast<PointLight&>(into);
    auto& b = static_cast<PointLight&>(from);
    a.location = b.location;
    a.radius = b.radius;
    std::swap(a.attenuation, b.attenuation);
  }
  if (both & kTag3DSpotLight) {
    auto& a = static_cast<SpotLight&>(into);
    auto& b = static_cast<SpotLight&>(from);
    a.direction = b.direction;
    a.beam_angle = b.beam_angle;
    a.cut_off = b.cut_off;
  }
  into.WhenAttributeChanged(&into.on);
}

void TakeDefaultLight(Model3D& world, Model3D& loaded) {
  auto* light = NamedChild<Light3D>(&loaded, "default_light");
  if (!light) return;
  auto* own = NamedChild<Light3D>(&world, "default_light");
  if (!own) {
    Adopt(light, &world, kAdoptedWithWorld);
    return;
  }
  MergeLight(*own, *light);
  // Merged, it goes: else it would move over beside the world's own as a
  // second light of the same name.
  FreeTree(light);
}

// 2D drawables and lights left in the loaded world move over.
void TakeShownChildren(Model3D& world, Model3D& loaded) {
  std::vector<NamedObject*> moving;
  for (TreeNode* node : ChildrenOf(&loaded)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child) continue;
    Object3D* node3D = AsObject3D(child);
    const bool flat = (child->ObjTag() & kTagDrawable2D) && !node3D;
    if (flat || (node3D && (node3D->ObjTag3D() & kTag3DLight))) moving.push_back(child);
  }
  for (NamedObject* child : moving) Adopt(child, &world, kAdoptedWithWorld);
}

// The composite that tracks the world as an active sensor: the parent when
// it is a composite, else the parent's view holder.
NamedDrawingObject* SensingComposite(Model3D& world) {
  NamedDrawingObject* parent = DrawableOf(world.ParentObject());
  if (!parent || dynamic_cast<DrawingComposite*>(parent)) return parent;
  return parent->GetViewHolder();
}

void TakeSensing(Model3D& world, unsigned long loadedStyle) {
  NamedDrawingObject* composite = SensingComposite(world);
  if (!composite) return;
  if (loadedStyle & kDrawStyleSenseActive) composite->AddActiveSensor(&world);
  if (loadedStyle & kDrawStyleInitialGrab) composite->ChildRequestGrab(&world, 0);
}

void StartTransition(Model3D& world, Geometry3D* transition) {
  PrepareTransitionTexture(world, transition);
  transition->draw_style &= ~kDrawStyleHidden;
  transition->ExecuteAnimation(kAnimatePlay);
  if (transition->material) transition->material->ExecuteAnimation(kAnimatePlay);
}

}  // namespace

void PrepareTransitionTexture(Model3D& world, Object3D* transition) {
  Material* paint = transition ? FindObjectMaterial(transition) : nullptr;
  if (!paint) return;
  if (!paint->diffuse_map) {
    ObjType* kind = RegisteredType("TextureImage");
    NamedObject* texture = kind ? kind->NewObject("difuse_map", paint) : nullptr;
    if (!texture) return;
    texture->AddRefObject(paint);
    texture->flags |= kOwnedAttribute;
    texture->Initialize();
    paint->diffuse_map = texture;
  }
  if (world.captureTexture == paint->diffuse_map) return;
  if (world.captureTexture) world.captureTexture->SubRefObject(&world);
  world.captureTexture = paint->diffuse_map;
  world.captureTexture->AddRefObject(&world);
}

NamedObject* Model3D::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                  ThreadPreload* worker) {
  // A preload worker only reads the file; the world is left alone until the
  // main thread takes the parked tree.
  if (worker) return NamedDrawingObject::LoadContent(path, type, key, folder, worker);
  loadedName.clear();
  const unsigned long wasHidden = draw_style & kDrawStyleHidden;
  draw_style |= kDrawStyleHidden;
  NamedObject* loaded = NamedDrawingObject::LoadContent(path, type, key, folder, nullptr);
  GlobalLock lock;
  NamedObject* result = loaded;
  Geometry3D* transition = nullptr;
  auto* world = dynamic_cast<Model3D*>(loaded);
  if (world) {
    loadedName = world->Name() ? world->Name() : "";
    const unsigned long loadedStyle = world->draw_style;
    transition = NamedChild<Geometry3D>(world, "start_transition");
    if (transition && (style & kView3DDisableTransition)) {
      FreeTree(transition);
      transition = nullptr;
    } else if (transition) {
      Adopt(transition, this, kAdopted);
      transition->draw_style |= kDrawStylePickDisable;
    }
    BeforeWorldTaken(*world);
    TakeBackground(*this, *world);
    TakeFaces(*this, *world);
    result = TakeContent(*this, *world);
    CopySettings(*this, *world);
    TakeDefaultLight(*this, *world);
    TakeShownChildren(*this, *world);
    FreeTree(world);
    TakeSensing(*this, loadedStyle);
  } else if (AsObject3D(loaded)) {
    transition = NamedChild<Geometry3D>(this, "start_transition");
  }
  if (transition) StartTransition(*this, transition);
  draw_style = (draw_style & ~kDrawStyleHidden) | wasHidden;
  return result;
}

NamedObject* Model3D::LoadChildren(const char* path, const char* key, unsigned char, const char* folder,
                                   ObjEnvironment*) {
  return LoadContent(path, nullptr, key, folder, nullptr);
}
