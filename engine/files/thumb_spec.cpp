/*
 * Implements the record of one file in a thumbnail index and registers its class with the script
 * engine. A record owns its three strings but shares its description and image text with other
 * records by reference, so each pointer taken is registered and later given back. CopyThumbSpec
 * follows that split, and GetThumbSpecExif reads the EXIF data only when first asked. The hooks at
 * the end offer these functions to code that knows records only as NamedObject.
 */
#include "engine/files/thumb_spec.h"

#include <algorithm>
#include <iterator>

#include "engine/core/date_time.h"
#include "engine/core/memory.h"
#include "engine/platform/image/objects/exif_object.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"

ThumbSpec::ThumbSpec(unsigned long classId, const char* name, NamedObject* parent)
    : BitmapSpec(classId, name, parent), date(ThumbSpecNoDate()) {}

// The constructor and the class's default for "date" both take this value, so a record whose date
// was never set equals its default.
int32_t ThumbSpecNoDate() {
  int32_t date = 0;
  SetDate(date, 9999, 0, 0);
  return date;
}

// Other records may hold the same objects, so they are released rather than freed. Setting the
// pointers to null keeps a repeated call from releasing them twice.
void ThumbSpec::BeforeChildClearance() {
  if (description) description->SubRefObject(this);
  description = nullptr;
  if (imagetext) imagetext->SubRefObject(this);
  imagetext = nullptr;
  BitmapSpec::BeforeChildClearance();
}

void ThumbSpec::Clearance() {
  // These strings are the record's own copies, so freeing them cannot affect a record it was
  // copied from.
  for (char** text : {&filename, &fullPath, &ttype}) {
    MemFree(*text);
    *text = nullptr;
  }
  BitmapSpec::Clearance();
}

// Drops the pointer to an object that is going away and returns the address of the field that held
// it; an object not held here is passed on to the base class.
void* ThumbSpec::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == description) {
    description = nullptr;
    return &description;
  }
  if (gone && gone == imagetext) {
    imagetext = nullptr;
    return &imagetext;
  }
  if (gone && gone == exif) {
    exif = nullptr;
    return &exif;
  }
  return BitmapSpec::RefObjectDeleted(gone);
}

void ThumbSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a MapDictionary leaves the description null, whereas the image text
  // accepts an object of any class.
  if (old && old == description) description = dynamic_cast<MapDictionary*>(now);
  if (old && old == imagetext) imagetext = now;
  BitmapSpec::RefObjectChanged(old, now);
}

Exif* GetThumbSpecExif(ThumbSpec* spec) {
  if (!spec) return nullptr;
  if (!spec->exifRead && spec->filename && spec->filename[0]) {
    // Set before the attempt, so a file that yields no EXIF object is read once and later calls
    // return null at once. A record still without a file name does not get this far and can be
    // read after it is given one.
    spec->exifRead = true;
    spec->exif = CreateExifObjectFromFile(spec->filename, spec);
    if (spec->exif) spec->exif->AddRefObject(spec);
  }
  return spec->exif;
}

ThumbSpec* CopyThumbSpec(ThumbSpec& source, NamedObject* parent, const char* path) {
  auto* copy = new ThumbSpec(source.ClassID(), nullptr, parent);
  // A non-empty path replaces only the file name; the full path still comes from the source. The
  // EXIF object is not copied, so the copy reads its own when asked.
  const char* file = path && path[0] ? path : source.filename;
  copy->filename = file ? NewString(file) : nullptr;
  copy->fullPath = source.fullPath ? NewString(source.fullPath) : nullptr;
  copy->ttype = source.ttype ? NewString(source.ttype) : nullptr;
  copy->size = source.size;
  copy->depth = source.depth;
  copy->cell = source.cell;
  // Cell and rectangle are taken over unchanged; AddSpecToFolderIndex resets the rectangle
  // afterwards.
  std::copy(std::begin(source.rect), std::end(source.rect), std::begin(copy->rect));
  copy->image = source.image;
  copy->color = source.color;
  copy->drawMode = source.drawMode;
  copy->date = source.date;
  copy->time = source.time;
  copy->dpi = source.dpi;
  copy->description = source.description;
  // Balances the release in BeforeChildClearance; without it the copy would give back a reference
  // it never took.
  if (copy->description) copy->description->AddRefObject(copy);
  copy->imagetext = source.imagetext;
  if (copy->imagetext) copy->imagetext->AddRefObject(copy);
  return copy;
}

namespace {

bool ThumbSpecFacts(NamedObject* object, FileSpecFacts& facts) {
  auto* spec = dynamic_cast<ThumbSpec*>(object);
  if (!spec) return false;
  facts.path = spec->filename ? spec->filename : "";
  // Width and height are the last two values of the rectangle, so a record just filed by
  // AddSpecToFolderIndex reports -1 for both.
  facts.width = spec->rect[2];
  facts.height = spec->rect[3];
  // The pointer is lent without a reference, so it must not be kept beyond the life of the
  // record's description.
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
  // Running this again does nothing once the class exists. If a class it builds on is not
  // registered yet, it returns without a trace and a later call can still succeed.
  if (!g_scriptContext || g_scriptContext->GetObjectClass("ThumbSpec") != KernelType(kKernelVoid)) return;
  ObjType* bitmapSpec = g_scriptContext->GetObjectClass("BitmapSpec");
  ObjType* map = g_scriptContext->GetObjectClass("MapDictionary");
  if (bitmapSpec == KernelType(kKernelVoid) || map == KernelType(kKernelVoid)) return;
  auto* cls = new MakingClass<ThumbSpec>("ThumbSpec", bitmapSpec);
  RedeclareAsMade(RegisteredType("ThumbSpec"), {"rect"});
  // The sample serves only to locate the fields for FieldAt and is freed once they are declared.
  auto* sample = new ThumbSpec(cls->ClassID(), nullptr, nullptr);
  cls->AddField("filename", KernelType(kKernelString), FieldAt(sample, &sample->filename), ZeroValue(), 1);
  Value noDate = ZeroValue();
  noDate.i = ThumbSpecNoDate();
  Value fullDepth = ZeroValue();
  fullDepth.i = 24;
  Value screenDpi = ZeroValue();
  screenDpi.i = 72;
  cls->AddField("date", KernelType(kKernelDate), FieldAt(sample, &sample->date), noDate, 1);
  cls->AddField("time", KernelType(kKernelTime), FieldAt(sample, &sample->time), ZeroValue(), 1);
  cls->AddField("size", KernelType(kKernelWH), FieldAt(sample, &sample->size), FloatPairValue(-1, -1), 1);
  cls->AddField("depth", KernelType(kKernelInt), FieldAt(sample, &sample->depth), fullDepth, 1);
  cls->AddField("dpi", KernelType(kKernelInt), FieldAt(sample, &sample->dpi), screenDpi, 1);
  cls->AddField("ttype", KernelType(kKernelString), FieldAt(sample, &sample->ttype), ZeroValue(), 1);
  cls->AddField("description", map, FieldAt(sample, &sample->description), ZeroValue(), 1);
  // The image text is declared only when its class is registered; the other fields do not depend
  // on it.
  if (ObjType* hypertext = g_scriptContext->GetObjectClass("HyperText"); hypertext != KernelType(kKernelVoid))
    cls->AddField("imagetext", hypertext, FieldAt(sample, &sample->imagetext), ZeroValue(), 1);
  TreeNode::Free(sample);
}
