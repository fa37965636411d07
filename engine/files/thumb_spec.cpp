#include "engine/files/thumb_spec.h"

#include <algorithm>
#include <iterator>

#include "engine/core/memory.h"
#include "engine/platform/image/objects/exif_object.h"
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
  if (gone && gone == exif) {
    exif = nullptr;
    return &exif;
  }
  return BitmapSpec::RefObjectDeleted(gone);
}

void ThumbSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == description) description = dynamic_cast<MapDictionary*>(now);
  BitmapSpec::RefObjectChanged(old, now);
}

Exif* GetThumbSpecExif(ThumbSpec* spec) {
  if (!spec) return nullptr;
  if (!spec->exifRead && spec->filename && spec->filename[0]) {
    spec->exifRead = true;
    spec->exif = CreateExifObjectFromFile(spec->filename, spec);
    if (spec->exif) spec->exif->AddRefObject(spec);
  }
  return spec->exif;
}

ThumbSpec* CopyThumbSpec(ThumbSpec& spec, NamedObject* parent, const char* path) {
  auto* copy = new ThumbSpec(spec.ClassID(), nullptr, parent);
  const char* file = path && path[0] ? path : spec.filename;
  copy->filename = file ? NewString(file) : nullptr;
  std::copy(std::begin(spec.rect), std::end(spec.rect), std::begin(copy->rect));
  copy->image = spec.image;
  copy->color = spec.color;
  copy->drawMode = spec.drawMode;
  copy->date = spec.date;
  copy->time = spec.time;
  copy->dpi = spec.dpi;
  copy->description = spec.description;
  if (copy->description) copy->description->AddRefObject(copy);
  return copy;
}

namespace {

bool ThumbSpecFacts(NamedObject* object, FileSpecFacts& facts) {
  auto* spec = dynamic_cast<ThumbSpec*>(object);
  if (!spec) return false;
  facts.path = spec->filename ? spec->filename : "";
  facts.width = spec->rect[2];
  facts.height = spec->rect[3];
  facts.description = spec->description;
  facts.date = spec->date;
  facts.time = spec->time;
  facts.resolution = spec->dpi;
  return true;
}

NamedObject* CopyThumbSpecHook(NamedObject* object, NamedObject* parent, const char* path) {
  auto* spec = dynamic_cast<ThumbSpec*>(object);
  return spec ? CopyThumbSpec(*spec, parent, path) : nullptr;
}

NamedObject* ThumbSpecExifHook(NamedObject* object) { return GetThumbSpecExif(dynamic_cast<ThumbSpec*>(object)); }

}  // namespace

FileFactHooks ThumbSpecFactHooks() {
  FileFactHooks hooks;
  hooks.specFacts = ThumbSpecFacts;
  hooks.copySpec = CopyThumbSpecHook;
  hooks.specExif = ThumbSpecExifHook;
  return hooks;
}

void InitializeThumbSpecClass() {
  if (!g_scriptContext || g_scriptContext->GetObjectClass("ThumbSpec") != KernelType(kKernelVoid)) return;
  ObjType* bitmapSpec = g_scriptContext->GetObjectClass("BitmapSpec");
  ObjType* map = g_scriptContext->GetObjectClass("MapDictionary");
  if (bitmapSpec == KernelType(kKernelVoid) || map == KernelType(kKernelVoid)) return;
  auto* cls = new MakingClass<ThumbSpec>("ThumbSpec", bitmapSpec);
  auto* sample = new ThumbSpec(cls->ClassID(), nullptr, nullptr);
  cls->AddField("filename", KernelType(kKernelString), FieldAt(sample, &sample->filename), ZeroValue(), 1);
  Value screenDpi = ZeroValue();
  screenDpi.i = 72;
  cls->AddField("date", KernelType(kKernelDate), FieldAt(sample, &sample->date), ZeroValue(), 1);
  cls->AddField("time", KernelType(kKernelTime), FieldAt(sample, &sample->time), ZeroValue(), 1);
  cls->AddField("dpi", KernelType(kKernelInt), FieldAt(sample, &sample->dpi), screenDpi, 1);
  cls->AddField("description", map, FieldAt(sample, &sample->description), ZeroValue(), 1);
  TreeNode::Free(sample);
}
