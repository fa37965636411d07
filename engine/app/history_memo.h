// String histories (script class "StringHistory"): bounded lists of strings
// that serve as most-recently-used lists (newest first) and as back/forward
// histories (newest last). They are shared resources: code asks for one by
// name, many owners may hold it, and a persistent one is saved to a small
// text file, one string literal a line, when an owner lets it go.
#pragma once

#include <list>
#include <string>

#include "engine/app/resource_manager.h"

class VHistoryMemo : public VResource {
 public:
  VHistoryMemo(const char* name, NamedObject* parent);

  const char* GetResourceType() override { return "StringHistory"; }
  void Clearance() override;

  // Recent use: puts `item` first; true when it was new (an existing item
  // only moves). At the bound the last item goes.
  virtual bool AddItem(const char* item);
  virtual bool DeleteItem(const char* item);
  virtual void DeleteAllItems();

  // History: appends `item` after the current entry, dropping what lay
  // after it; true when added. At the bound the first item goes.
  bool PushItem(const char* item);
  const char* BackItem();
  const char* ForthItem();
  // The current entry while there are later ones; null at the newest.
  const char* CurrentItem();
  bool HasItemBefore();
  bool HasItemAfter();

  // The walk: null when empty, or when Next (Prev) wraps to the first (last).
  const char* FirstItem();
  const char* NextItem();
  const char* LastItem();
  const char* PrevItem();

  int NumberOfItems() const { return int(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // A negative bound is ignored; 0 is none.
  void SetMaxItems(int count);

  // The file, when the history has one.
  void SaveMemo();
  void LoadMemo();

  std::string filePath;        // empty: not persistent
  int32_t maxItems = 16;       // script field "size"
  uint16_t caseSensitive = 1;  // script field "case_sensitive" (a Bool)

 private:
  using Items = std::list<std::string>;
  Items::iterator Find(const char* item);
  Items::iterator Erase(Items::iterator at);
  const char* TextAt(Items::iterator at) { return at == items_.end() ? nullptr : at->c_str(); }
  bool IsFirst(Items::iterator at) { return at == items_.begin(); }
  bool IsLast(Items::iterator at) { return at != items_.end() && std::next(at) == items_.end(); }

  Items items_;
  Items::iterator cursor_ = items_.end();
  Items::iterator position_ = items_.end();
};

// The shared history `name` for `owner`: the one the resource manager holds
// (its bound set to `max`), else a new one read from `file` when given.
VHistoryMemo* RequestHistoryMemo(const char* name, int max, const char* file, NamedObject* owner);
// A persistent history of the application: named "group_name" (every '/'
// of the name becoming '_'), saved in "<memo root>/persistent/<group>/".
// Null without a name or for a name that would leave that folder.
VHistoryMemo* RequestPersistMemo(const char* group, const char* name, NamedObject* owner, int max);
// Saves the history, then lets `owner` go of it.
void ReleaseHistoryMemo(VHistoryMemo* memo, NamedObject* owner);

// Registers the script class "StringHistory".
void InitializeHistoryClasses();
