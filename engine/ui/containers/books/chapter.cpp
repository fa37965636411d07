/*
 * Implements a chapter's life in the object tree: it joins its parent as a control node and keeps
 * its page_list reference in step with deletion and replacement.
 */
#include "engine/ui/containers/books/chapter.h"

#include "engine/core/memory.h"
#include "engine/script/objects/map_dictionary.h"

Chapter::Chapter(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

void Chapter::Clearance() {
  MemFree(description);
  description = nullptr;
  NamedObject::Clearance();
}

void Chapter::BeforeChildClearance() {
  // The reference is given back before the children are cleared, while page_list is still valid.
  if (page_list) page_list->SubRefObject(this);
  page_list = nullptr;
  NamedObject::BeforeChildClearance();
}

void Chapter::Initialize() {
  flags |= kObjSingleton;
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  NamedObject::Initialize();
}

void* Chapter::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == page_list) {
    page_list = nullptr;
    return &page_list;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void Chapter::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement that is not a MapDictionary leaves page_list null, and the chapter is then
  // treated as having no list.
  if (old && old == page_list) page_list = dynamic_cast<MapDictionary*>(now);
  NamedObject::RefObjectChanged(old, now);
}
