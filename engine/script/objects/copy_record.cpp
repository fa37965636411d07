#include "engine/script/objects/copy_record.h"

#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object.h"

namespace {
constexpr const char* kControlDictionary = "$control_dictionary";
}  // namespace

void RecordCopy(Dictionary* map, const void* source, Object* copy) {
  if (!map) return;
  auto* control = dynamic_cast<Dictionary*>(map->Lookup(kControlDictionary));
  if (!control) control = new Dictionary(kControlDictionary, map);
  char name[kPointerNameSize];
  ConvertNameFromPointer(source, name);
  new CopyPair(name, control, copy);
}

Object* RecordedCopy(Dictionary* map, const void* source) {
  NamedObject* control = map ? map->Lookup(kControlDictionary) : nullptr;
  if (!control) return nullptr;
  char name[kPointerNameSize];
  ConvertNameFromPointer(source, name);
  NamedNode* record = control->MyChild(name);
  return record && record->Category() == kCopyPairCategory ? static_cast<CopyPair*>(record)->copy : nullptr;
}

void RecordPendingReference(Dictionary* map, const void* target, ObjFrozenName* field, NamedObject* holder) {
  if (!map) return;
  char name[kPointerNameSize];
  ConvertNameFromPointer(target, name);
  new PendingReference(name, map, field, holder);
}
