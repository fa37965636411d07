/*
 * Builds two kinds of script record and registers their classes with the script context. Each
 * registration makes one temporary record without a parent, uses it and its members' addresses to
 * place the fields, then frees it. Records constructed by name alone take their class ID from the
 * registered type, so registration has to come first.
 */
#include "engine/platform/composite_records.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Answers 0 when there is no script context or no class of that name.
unsigned long ClassIdNamed(const char* name) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type ? type->ClassID() : 0;
}

template <typename Record>
using RecordClass = MakingClass<Record, MakeForm::kByName>;

bool Registered(const char* name) { return RegisteredType(name) != nullptr; }

}  // namespace

CompositeSettings::CompositeSettings(const char* name, NamedObject* parent)
    : CompositeSettings(ClassIdNamed("CompositeSettings"), name, parent) {}

// Takes the ID directly, so registration can pass the one of the type it has just made instead of
// looking it up by name.
CompositeSettings::CompositeSettings(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

ObjectMapSpec::ObjectMapSpec(const char* name, NamedObject* parent)
    : NamedObject(ClassIdNamed("ObjectMapSpec"), name, static_cast<NamedNode*>(parent)) {
  // A drawable keeps it among its control nodes; any other parent keeps it
  // as a flagged child.
  if (parent)
    parent->AddControlNode(this);
  else
    flags |= kObjControlNode;
}

// The pointer is nulled after the free so that a second call does not free the same text again.
void ObjectMapSpec::Clearance() {
  MemFree(pre);
  pre = nullptr;
  NamedObject::Clearance();
}

void InitializeCompositeSettingsClass() {
  // A repeated call returns here, so the class is not entered twice.
  if (!g_scriptContext || Registered("CompositeSettings")) return;
  auto* type = new RecordClass<CompositeSettings>("CompositeSettings", KernelType(kKernelObject));
  auto* sample = new CompositeSettings(type->ClassID(), nullptr, nullptr);
  type->AddField("xywh", KernelType(kKernelXYWH), FieldAt(sample, &sample->xywh), ZeroValue(), 1);
  TreeNode::Free(sample);
}

void InitializeObjectMapSpecClass() {
  if (!g_scriptContext || Registered("ObjectMapSpec")) return;
  auto* type = new RecordClass<ObjectMapSpec>("ObjectMapSpec", KernelType(kKernelObject));
  // Without a parent the sample only gets the control node flag and is not added to another
  // object's control nodes.
  auto* sample = new ObjectMapSpec(nullptr, nullptr);
  type->AddField("pre", KernelType(kKernelString), FieldAt(sample, &sample->pre), ZeroValue(), 1);
  type->AddField("rows", KernelType(kKernelInt), FieldAt(sample, &sample->rows), ZeroValue(), 1);
  type->AddField("cols", KernelType(kKernelInt), FieldAt(sample, &sample->cols), ZeroValue(), 1);
  type->AddField("block_width", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->block_width), ZeroValue(),
                 1);
  type->AddField("block_height", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->block_height), ZeroValue(),
                 1);
  TreeNode::Free(sample);
}
