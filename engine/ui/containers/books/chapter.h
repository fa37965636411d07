// Chapter (script class "Chapter"): a run of consecutive pages of a book,
// with the text of its tab, its first page, its page count and the page
// entries of its own. Chapters live in a book's index file.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

class MapDictionary;

class Chapter : public NamedObject {
 public:
  Chapter(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void BeforeChildClearance() override;
  void Initialize() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // Whether the book page lies among the chapter's pages.
  bool Holds(int page) const { return pages > 0 && start_page <= page && page <= start_page + pages - 1; }

  char* description = nullptr;
  int32_t start_page = 0;
  int32_t pages = 0;
  MapDictionary* page_list = nullptr;  // referenced
};
