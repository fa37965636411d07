/*
 * Keeps thumbnail indexes loaded in a dictionary under the script environment, where each index is
 * named by its own path with forward slashes. AddSpecToFolderIndex fetches an index through
 * GetThumbIndex and files a record in memory; the index file is written only by SaveThumbIndex,
 * which ClearThumbSpecPool(true) calls for the named entries before it frees the pool. A virtual
 * path, one that starts with '|', is turned into a real one only for file access, so the name in
 * the pool stays virtual.
 */
#include "engine/files/thumb_index_pool.h"

#include <strings.h>

#include <filesystem>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/files/file_times.h"
#include "engine/files/image_thumb.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_index_file.h"
#include "engine/files/thumb_spec.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPoolName = "_ThumbIndexPool";

// The pool is looked up by name on each call and no pointer to it is kept, so after
// ClearThumbSpecPool the next call finds none and can make a new one.
Dictionary* Pool(bool make) {
  NamedObject* environment = g_appContext ? static_cast<NamedObject*>(g_appContext->GetEnvironment(nullptr)) : nullptr;
  if (!environment) return nullptr;
  if (auto* pool = dynamic_cast<Dictionary*>(environment->MyChild(kPoolName))) return pool;
  if (!make) return nullptr;
  auto* pool = new Dictionary(kPoolName, environment);
  pool->flags |= kObjInternal;
  return pool;
}

// The real path of an index: a virtual folder's lies under the
// application-data folder.
std::string RealIndexPath(const std::string& indexPath) {
  std::string path = indexPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || path[0] != '|') return path;
  // The last slash splits the path: for "|Category/Trees/a.yspc" the folder "|Category/Trees" is
  // looked up and "/a.yspc" is put behind the result. A virtual path without a slash, or a folder
  // that is not recognised, gives an empty string, which the callers take as "no file".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  const std::optional<std::string> folder = CheckSpecialFolder(path.substr(0, slash).c_str());
  return folder ? *folder + path.substr(slash) : std::string();
}

// Compares without regard to letter case; a record without a file name matches nothing.
bool SameFile(const char* a, const std::string& b) { return a && strcasecmp(a, b.c_str()) == 0; }

}  // namespace

IconImage* GetThumbIndex(const std::string& indexPath, bool create) {
  std::string name = indexPath;
  for (char& c : name)
    if (c == '\\') c = '/';
  Dictionary* pool = Pool(true);
  if (!pool || name.empty()) return nullptr;
  if (auto* known = dynamic_cast<IconImage*>(pool->MyChild(name.c_str()))) return known;
  const std::string real = RealIndexPath(name);
  IconImage* index = nullptr;
  // The index is made as a child of the pool, which therefore frees it along with itself.
  if (!real.empty()) index = LoadThumbIndex(real, fs::path(real).parent_path().string(), pool).index;
  if (!index && create && g_appContext) {
    ObjType* type = g_appContext->GetObjectClass("IconImage");
    index = type == KernelType(kKernelVoid) ? nullptr : dynamic_cast<IconImage*>(type->NewObject(nullptr, pool));
  }
  // The new name is what the next lookup searches for, and ClearThumbSpecPool reads it back as the
  // path to save to. It must be the slash-normalised form, or "a\b" and "a/b" would become two
  // indexes.
  if (index) index->Rename(name.c_str());
  return index;
}

void SaveThumbIndex(const std::string& indexPath, IconImage* index) {
  const std::string real = RealIndexPath(indexPath);
  if (real.empty() || !index) return;
  const std::vector<ThumbSpec*> records = ThumbIndexRecords(index);
  std::error_code error;
  if (records.empty()) {
    // The error code overload keeps a file that was never written from raising an exception here.
    fs::remove(real, error);
    return;
  }
  // A virtual folder's place is made when its first index is written.
  if (indexPath[0] == '|') fs::create_directories(fs::path(real).parent_path(), error);
  const char* grid = index->pixmap ? index->pixmap->Name() : nullptr;
  WriteThumbIndex(real, grid ? grid : "", records);
}

void ClearThumbSpecPool(bool save) {
  Dictionary* pool = Pool(false);
  if (!pool) return;
  if (save)
    for (TreeNode* node : ChildrenOf(pool))
      if (auto* index = dynamic_cast<IconImage*>(NamedObjectOf(node)); index && !index->IsAnonymous())
        SaveThumbIndex(index->Name(), index);
  pool->RemoveForDelete();
  TreeNode::Free(pool);
}

bool AddSpecToFolderIndex(const std::string& folder, const std::string& file, ThumbSpec* source, ThumbFrame* frame,
                          ImageThumb* cell) {
  // Must be read before GetThumbIndex, which makes the pool. It is false only for the first file
  // after the pool was cleared, and AddToCategory is told so.
  const bool poolExisted = Pool(false) != nullptr;
  const std::string indexName = frame && !frame->indexName.empty() ? frame->indexName : kThumbIndexName;
  IconImage* index = GetThumbIndex(folder + "/" + indexName, true);
  if (!index || !g_appContext) return false;
  // A virtual folder names its files by their full paths.
  const bool isVirtual = !folder.empty() && folder[0] == '|';
  // The dropped cell takes the category first, so that the record filed
  // here shares it even when the cell had no values before.
  const bool added = cell && cell->AddToCategory(folder.c_str(), !poolExisted);
  const char* name = source && source->filename && !isVirtual ? source->filename : file.c_str();
  bool known = false;
  for (ThumbSpec* record : ThumbIndexRecords(index)) known = known || SameFile(record->filename, name);
  // A record already there is left untouched, but the result still reports whether the category
  // was added.
  if (!known) {
    ThumbSpec* record = source ? CopyThumbSpec(*source, index, isVirtual ? file.c_str() : nullptr) : nullptr;
    if (!record) {
      ObjType* type = g_appContext->GetObjectClass("ThumbSpec");
      record = type == KernelType(kKernelVoid) ? nullptr : dynamic_cast<ThumbSpec*>(type->NewObject(nullptr, index));
      if (!record) return false;
      record->filename = NewString(file.c_str());
      record->fullPath = NewString(file.c_str());
      GetFileModifiedTime(file.c_str(), record->date, record->time);
      // A cell of -1 marks a record without a cell, which the ordering step below leaves at the
      // end.
      record->cell = -1;
      if (ThumbSpec* own = cell ? cell->Record() : nullptr; own && own->description) {
        record->description = own->description;
        record->description->AddRefObject(record);
      }
    }
    // One with a cell goes next to the first record, one without at the end.
    TreeNode* first = index->firstChild;
    // Two moves put the record second: with A, B and the new R, the first gives R, A, B and the
    // second A, R, B. In the other order R would end up in front of A.
    if (record->cell != -1 && first && first != record) {
      index->SetToFirst(record);
      index->SetToFirst(first);
    }
    // A copy brings the rectangle of its source along; it is reset here, so copied and new records
    // alike start with -1 in each element.
    std::fill(std::begin(record->rect), std::end(record->rect), -1);
  }
  return added;
}
