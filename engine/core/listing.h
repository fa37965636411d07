// Directory listings of real and virtual folders, as names or as entries,
// filtered by media kind or extension and sorted on request; parent places
// and containment of engine paths.
#pragma once

#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/list.h"
#include "engine/core/node.h"

// Sort kinds: 0 none; names 1 ascending, 2 descending (case-insensitive);
// entries also 3 and 4 by size, 5 and 6 by last write.
enum : int {
  kSortNone = 0,
  kSortNameUp = 1,
  kSortNameDown = 2,
  kSortSizeUp = 3,
  kSortSizeDown = 4,
  kSortDateUp = 5,
  kSortDateDown = 6,
};

// The extensions of a filter: a media word ("images", "movies", "sounds",
// "yimages", "mimages", "multimedia") or a comma list.
std::vector<std::string> ExpandMediaFilter(const char* filter);
// Whether `name` matches `pattern`: '*' any run, '?' one character, without
// regard to case, as on the authoring system.
bool MatchWildcard(const char* pattern, const char* name);

// ---- Names (new strings)
bool ListAllFileName(const char* folder, List<char*>& list, const char* filter, int sort);
// Files matching a pattern ("<folder>/*.ext"; '*' and '?', case-insensitive).
bool GetAllFile(const char* pattern, List<char*>& list, int sort, bool includeIndexFiles);
bool ListAllSubDirName(const char* folder, List<char*>& list, const char* pattern, int sort);
void InsertStringSorted(char* text, List<char*>& list, int kind);

// ---- Entries (new entries)
bool ListAllFile(const char* path, List<FileDescription*>& list, const char* filter, bool withDates, int sort);
bool ListAllSubDir(const char* path, List<FileDescription*>& list, bool withDates, int sort);
void InsertFileDescriptionSorted(FileDescription* entry, List<FileDescription*>& list, int kind);

// ---- Places
void SetDirMediaType(const char* path, uint32_t& attributes);
// A new engine path of the parent place; null for the root.
char* GetUplevelPath(const char* path);
// 0 the same place, 1 inner lies below outer, -1 otherwise.
int IsSubDirPath(const char* outer, const char* inner);

// ---- Column views
// The ancestor folders of a path and the names below them, outermost first:
// for "/a/b" the ancestors are "/" and "/a" and the names "a" and "b".
void SplitPathLevels(const char* path, std::vector<std::string>& ancestors, std::vector<std::string>& names);
// Makes the node of one level of a column view: the node of the level
// before, the display name and engine path of this level, then the
// arguments ExpandColumnList was given and the place type.
using ColumnCallback = TreeNode* (*)(TreeNode* previous, const char* name, const char* path, TreeNode* owner,
                                     float* values, int argument, int placeType);
// One callback per level from the top of the folder tree down to the path;
// the last node made, or null when the callback stopped the walk.
TreeNode* ExpandColumnList(TreeNode* start, const char* path, ColumnCallback callback, TreeNode* owner, float* values,
                           int argument);

// Appends each node of `list`, in order, to `out` unless a node already in
// `out` is it or one of its ancestors. The whole of `out` is searched, so a
// node never enters twice.
template <typename T>
void RemoveChildInList(List<T*>& list, List<T*>& out) {
  for (auto* link = list.Head(); link; link = link->Next() == list.Head() ? nullptr : link->Next()) {
    T* node = link->item;
    bool covered = false;
    for (auto* kept = out.Head(); kept && !covered; kept = kept->Next() == out.Head() ? nullptr : kept->Next()) {
      covered = kept->item->IsAncestorOf(node, nullptr);
    }
    if (!covered) out.Append(node);
  }
}

// Appends to `out`, in list order, each node of `list` that has no ancestor
// in `list`: the outermost nodes, whatever their order in the list.
template <typename T>
void OutermostInList(List<T*>& list, List<T*>& out) {
  List<T*> kept;
  RemoveChildInList(list, kept);
  for (auto* link = kept.Head(); link; link = link->Next() == kept.Head() ? nullptr : link->Next()) {
    bool inside = false;
    for (auto* other = kept.Head(); other && !inside; other = other->Next() == kept.Head() ? nullptr : other->Next())
      inside = other->item != link->item && other->item->IsAncestorOf(link->item, nullptr);
    if (!inside) out.Append(link->item);
  }
}
