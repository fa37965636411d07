#include "engine/files/thumb_spec.h"

#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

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
  auto* cls = new MakingClass<ThumbSpec>("ThumbSpec", bitmapSpec);
  auto* sample = new ThumbSpec(cls->ClassID(), nullptr, nullptr);
  cls->AddField("filename", KernelType(kKernelString), FieldOffset(sample, &sample->filename), ZeroValue(), 1);
  cls->AddField("description", map, FieldOffset(sample, &sample->description), ZeroValue(), 1);
  TreeNode::Free(sample);
}
