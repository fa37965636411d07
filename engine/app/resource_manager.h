// Resources: objects shared by name between users that come and go on
// their own (the string histories and persistent memos above all). A
// resource lives in the dictionary of one resource manager, which the
// application context owns, and keeps one user record per request.
#pragma once

#include "engine/script/objects/dictionary.h"

class ObjType;

// Script class "VResource".
class VResource : public NamedObject {
 public:
  // With a parent the resource is one of its control nodes.
  VResource(unsigned long classId, const char* name, NamedNode* parent);
  VResource(const char* name, NamedNode* parent);

  // The kind of the resource; its own name unless a subclass tells.
  virtual const char* GetResourceType() { return Name(); }
};

// Script class "ResourceManager".
class VResourceManager : public NamedObject {
 public:
  VResourceManager(const char* name, NamedObject* parent);

  void Initialize() override;

  // The resource of exactly that name with `user` added to its users; null
  // when there is none.
  VResource* RequestResource(const char* name, NamedObject* user);
  // Whether `resource` is the dictionary's child of its own name.
  bool IfContainResource(VResource* resource);
  // Moves a resource that is not yet in the dictionary there, `user` added
  // to its users; 0 for null, else 1.
  int AddNewResource(VResource* resource, NamedObject* user);
  // Takes one record of `user` off the resource's users: 1, 0 without a
  // user, -1 without such a resource. The resource stays.
  int ReleaseResource(const char* name, NamedObject* user);
  int ReleaseResource(VResource* resource, NamedObject* user);
  // Frees the dictionary's child of that name: 1, else 0.
  int DelResource(VResource* resource);
  int DelResource(const char* name);

  // The resources (script field "resource_dic"); a child of the manager.
  Dictionary* resourceDic = nullptr;
};

// The folder files of a script type are kept in: "hypertext", "image",
// "movie", "sound", "data" for matrices and indexed geometry; null for
// any other type. Names are compared exactly.
const char* GetResourceDir(ObjType* type);

// The script classes "VResource" and "ResourceManager".
void InitializeResourceClasses();
