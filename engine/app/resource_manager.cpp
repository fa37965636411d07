/*
 * Keeps named resources as children of one dictionary and counts their use through reference
 * records on the resource itself. AddNewResource puts a resource in with its first user,
 * RequestResource adds a record for each further request, and ReleaseResource takes one off.
 * Releasing does not free anything; that is left to DelResource. The file also maps script types
 * to folders and registers the two script classes.
 */
#include "engine/app/resource_manager.h"

#include <cstring>

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

bool IsNamed(ObjType* type, const char* name) {
  return type && !type->IsAnonymous() && !std::strcmp(type->Name(), name);
}

}  // namespace

// A resource without an owning object still gets the control node flag, though no owner lists it.
VResource::VResource(unsigned long classId, const char* name, NamedNode* parent) : NamedObject(classId, name, parent) {
  if (auto* owner = NamedObjectOf(parent))
    owner->AddControlNode(this);
  else
    flags |= kObjControlNode;
}

VResource::VResource(const char* name, NamedNode* parent) : VResource(ClassIdByName("VResource"), name, parent) {}

VResourceManager::VResourceManager(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("ResourceManager"), name, static_cast<NamedNode*>(parent)),
      resourceDic(new Dictionary(nullptr, this)) {}

void VResourceManager::Initialize() {
  if (auto* owner = NamedObjectOf(parent)) owner->AddControlNode(this);
  NamedObject::Initialize();
}

VResource* VResourceManager::RequestResource(const char* name, NamedObject* user) {
  if (!name || !*name) return nullptr;
  // A child of that name that is not a VResource gives null here and gets no user record.
  auto* resource = dynamic_cast<VResource*>(NamedObjectOf(resourceDic->MyChild(name)));
  if (resource) resource->AddRefObject(user);
  return resource;
}

bool VResourceManager::IfContainResource(VResource* resource) {
  // Compares the object, not just the name: a different resource under the same name gives false.
  return resource && !resource->IsAnonymous() && NamedObjectOf(resourceDic->MyChild(resource->Name())) == resource;
}

int VResourceManager::AddNewResource(VResource* resource, NamedObject* user) {
  if (!resource) return 0;
  // For a resource already in the dictionary nothing happens, not even a record for `user`, yet
  // the result is 1. A further user is recorded through RequestResource.
  if (resource->parent != resourceDic) {
    resource->Reparent(resourceDic);
    resource->AddRefObject(user);
  }
  return 1;
}

int VResourceManager::ReleaseResource(const char* name, NamedObject* user) {
  if (!name || !*name) return -1;
  NamedObject* resource = NamedObjectOf(resourceDic->MyChild(name));
  if (!resource) return -1;
  // Without a user nothing is taken off.
  if (!user) return 0;
  // Also 0 when SubRefObject reports false, so 0 does not always mean that no user was given.
  return resource->SubRefObject(user) ? 1 : 0;
}

int VResourceManager::ReleaseResource(VResource* resource, NamedObject* user) {
  if (!resource || resource->IsAnonymous()) return -1;
  return ReleaseResource(resource->Name(), user);
}

int VResourceManager::DelResource(VResource* resource) {
  return resource && !resource->IsAnonymous() ? DelResource(resource->Name()) : 0;
}

int VResourceManager::DelResource(const char* name) {
  if (!name || !*name) return 0;
  // User records are not consulted, so the caller must be sure that nobody still uses the
  // resource.
  NamedObject* resource = NamedObjectOf(resourceDic->MyChild(name));
  if (!resource) return 0;
  resource->Detach();
  TreeNode::Free(resource);
  return 1;
}

const char* GetResourceDir(ObjType* type) {
  if (!type) return nullptr;
  static constexpr struct {
    const char* type;
    const char* folder;
  } kFolders[] = {{"HyperText", "hypertext"}, {"ImageStruct", "image"}, {"Movie", "movie"},
                  {"Sound", "sound"},         {"XYMatrix", "data"},     {"XYZMatrix", "data"}};
  for (const auto& entry : kFolders)
    if (IsNamed(type, entry.type)) return entry.folder;
  // Only indexed geometry is looked for along the superclasses. The table above matches the type's
  // own name, so a class derived from "Sound" does not get "sound" through its parent.
  for (ObjType* super = type; super; super = super->SuperClass())
    if (IsNamed(super, "IndexedGeometry")) return "data";
  return nullptr;
}

void InitializeResourceClasses() {
  // Finding "VResource" in the library means both classes were registered before, which makes a
  // repeated call harmless.
  if (!g_scriptContext || g_scriptContext->GetClassLibrary()->MyChild("VResource")) return;
  ObjType* object = KernelType(kKernelObject) ? KernelType(kKernelObject) : KernelType(kKernelAnyObject);
  new MakingClass<VResource, MakeForm::kByName>("VResource", object);
  auto* manager = new MakingClass<VResourceManager, MakeForm::kByName>("ResourceManager", object);
  // A throwaway object from which the position of `resourceDic` within a manager is taken; it has
  // to live until AddField has been called.
  auto* sample = new VResourceManager(nullptr, nullptr);
  // The dictionary itself: an address has no use to a script on this
  // machine.
  manager->AddField("resource_dic", "Dictionary", FieldAt(sample, &sample->resourceDic), ZeroValue(), 1);
  TreeNode::Free(sample);
}
