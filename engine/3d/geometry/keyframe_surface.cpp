/*
 * Turns the current step of a key-point section into a blended surface. Both the script native and
 * the C++ entry points go through GetInBetweenSurface, which collects the key surfaces, picks one
 * or two of them and stores the blend in current_. That blend stays owned by the interpolator, so
 * a pointer to it is good until the next request or Clearance, unless it is given up to a new
 * owner.
 */
#include "engine/3d/geometry/keyframe_surface.h"

#include <vector>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

std::vector<Surface*> KeySurfaces(NamedObject* holder) {
  std::vector<Surface*> keys;
  // Internal surfaces are no keys. The order of the children is the order of the keys, so moving a
  // child changes the animation.
  for (TreeNode* node : ChildrenOf(holder))
    if (auto* key = dynamic_cast<Surface*>(node); key && !(key->flags & kObjInternal)) keys.push_back(key);
  return keys;
}

unsigned long CurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* interpolator = dynamic_cast<KPSurface*>(self);
  Surface* made = nullptr;
  // When self is no KPSurface or has no parent section, made stays null and the script gets an
  // empty value.
  if (KPSection* section = interpolator ? interpolator->ParentSection() : nullptr)
    interpolator->GetInBetweenSurface(section, made);
  drawable_natives::SetTypedObject(result, made, "Surface");
  return 0;
}

}  // namespace

void KPSurface::SurfaceFree::operator()(Surface* surface) const { TreeNode::Free(surface); }

KPSurface::KPSurface(unsigned long classID, const char* name, NamedObject* parent)
    : Interpolator(classID, name, parent) {}

void KPSurface::Clearance() {
  current_.reset();
  Interpolator::Clearance();
}

ObjType* KPSurface::KPAttrType() { return RegisteredType("Surface"); }

void KPSurface::Current(KPSection* section, TaggedValue& out) {
  Surface* made = nullptr;
  GetInBetweenSurface(section, made);
  drawable_natives::SetTypedObject(out, made, "Surface");
}

NamedObject* KPSurface::MakeValueObject(KPSectionInterface* section) {
  Surface* inBetween = nullptr;
  if (!GetInBetweenSurface(dynamic_cast<KPSection*>(section), inBetween)) return nullptr;
  auto* shown = new Surface(nullptr, this);
  // The surface is created under the interpolator and taken out at once; left there it would count
  // as a further key.
  shown->Detach();
  shown->Initialize();
  // On failure the new surface is freed here, while the in-between remains in current_.
  if (!shown->ShareInternalPoints(*inBetween)) {
    TreeNode::Free(shown);
    return nullptr;
  }
  return shown;
}

bool KPSurface::TakeOver(NamedObject* existing, NamedObject* made) {
  auto* surface = dynamic_cast<Surface*>(existing);
  auto* inBetween = dynamic_cast<Surface*>(made);
  return surface && inBetween && surface->ShareInternalPoints(*inBetween);
}

bool KPSurface::GetInBetweenSurface(KPSection* section, Surface*& result) {
  result = nullptr;
  const std::vector<Surface*> keys = KeySurfaces(this);
  if (keys.empty()) return false;
  KeyPick pick;
  // Without frame numbers or a section the last key is shown.
  if (!PickKey(section, int(keys.size()), pick)) pick.from = int(keys.size()) - 1;
  Surface* first = keys[size_t(pick.from)];
  Surface* second = pick.to >= 0 ? keys[size_t(pick.to)] : nullptr;
  current_.reset();
  auto* made = new Surface(nullptr, this);
  made->Detach();
  // Two keys are blended by the fraction; a single key goes through the one-grid form. The grid
  // has to be in place before Initialize.
  made->drawPoints.Own(second ? MakeInBetween_3d(first->GetDrawPoints(), second->GetDrawPoints(), pick.fraction)
                              : MakeInBetween_3d(first->GetDrawPoints(), 1.0f));
  made->Initialize();
  if (pick.keyframed) made->flags |= kObjInternal;
  current_.reset(made);
  result = made;
  return true;
}

void RegisterKPSurfaceClass() {
  ObjType* base = RegisteredType("KPInterpolator");
  if (!base || RegisteredType("KPSurface")) return;
  auto* cls = new MakingClass<KPSurface>("KPSurface", base);
  AddNativeMethods(cls, {{"Current", "Surface", CurrentNative, {}}}, 1, RegisteredTypeOrObject);
}
