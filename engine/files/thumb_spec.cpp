#include "engine/files/thumb_spec.h"

#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"

namespace {

class ThumbSpecClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new ThumbSpec(ClassID(), name, parent);
  }
};

template <class Field>
unsigned ThumbSpecFieldOffset(ThumbSpec* sample, const Field* field) {
  return unsigned(reinterpret_cast<const char*>(field) -
                  reinterpret_cast<const char*>(static_cast<NamedObject*>(sample)));
}

}  // namespace

ThumbSpec::ThumbSpec(unsigned long classId, const char* name, NamedObject* parent)
    : BitmapSpec(classId, name, parent) {}

void ThumbSpec::BeforeChildClearance() {
  if (description) description->SubRefObject(this);
  description = nullptr;
  BitmapSpec::BeforeChildClearance();
}

void ThumbSpec::Clearance() {
  MemFree(filename);
  filename = nullptr;
  BitmapSpec::Clearance();
}

void* ThumbSpec::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == description) {
    description = nullptr;
    return &description;
  }
  return BitmapSpec::RefObjectDeleted(gone);
}

void ThumbSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == description) description = dynamic_cast<MapDictionary*>(now);
  BitmapSpec::RefObjectChanged(old, now);
}

void InitializeThumbSpecClass() {
  if (!g_scriptContext || g_scriptContext->GetObjectClass("ThumbSpec") != KernelType(kKernelVoid)) return;
  ObjType* bitmapSpec = g_scriptContext->GetObjectClass("BitmapSpec");
  ObjType* map = g_scriptContext->GetObjectClass("MapDictionary");
  if (bitmapSpec == KernelType(kKernelVoid) || map == KernelType(kKernelVoid)) return;
  auto* cls = new ThumbSpecClass("ThumbSpec", bitmapSpec);
  auto* sample = new ThumbSpec(cls->ClassID(), nullptr, nullptr);
  cls->AddField("filename", KernelType(kKernelString), ThumbSpecFieldOffset(sample, &sample->filename), ZeroValue(),
                1);
  cls->AddField("description", map, ThumbSpecFieldOffset(sample, &sample->description), ZeroValue(), 1);
  TreeNode::Free(sample);
}
