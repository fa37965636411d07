/*
 * Walks the files of a folder tree one by one, reading a folder from disk only when something
 * first needs it. Step and Move build the root on demand and descend through NextOf and PrevOf.
 * The position lies in the phase and cursor of each node on the way, and CurrentOfRoot follows
 * these down to the current file. A changed path or filter drops the tree, and rootGeneration_
 * lets a step notice that an event handler caused this. The tree owns the nodes it hands out, so
 * they die with it.
 */
#include "engine/files/file_enumerator.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/files/content_locations.h"
#include "engine/files/folder_listing.h"
#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_spec.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"

namespace {

constexpr const char* kObjectThumbIndex = "obj_ythumb.yspc";

std::string LowerName(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Brings a path to the form the nodes use: "maps\old\" becomes "maps/old". A lone "/" keeps its
// slash.
std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The first extension a filter names: a leading blank or period skipped,
// up to the first comma.
std::string FirstFilterExtension(const char* filter) {
  std::string text = filter ? filter : "";
  const size_t start = text.find_first_not_of(" .");
  if (start == std::string::npos) return {};
  // For ".png,.jpg" this leaves "png,.jpg", and the cut at the comma gives "png". A filter of
  // blanks and periods only has already given an empty text.
  text.erase(0, start);
  return text.substr(0, text.find(','));
}

bool IsObjectFileExtension(const std::string& extension) {
  uint16_t category = 0;
  const uint16_t type = GetFileTypeFromExtension(extension.c_str(), category);
  return type == kFileTypeObject || type == kFileTypeCompiledObject;
}

// A folder's thumbnail index, read as data: its records order the files.
NamedObject* ReadEnumeratorThumbIndex(const std::string& file, NamedObject* owner) {
  // Without the record class, or without the file, there is no index; the folder is then listed in
  // its plain order.
  ObjType* iconImage = g_scriptContext ? g_scriptContext->GetObjectClass("IconImage") : nullptr;
  if (!iconImage || iconImage == KernelType(kKernelVoid) || !FilePathAvailable(file.c_str(), false)) return nullptr;
  NamedObject* index = LoadObjAsData(file.c_str(), owner, iconImage);
  if (index) index->flags |= kObjInternal;
  return index;
}

// Each child in turn takes the first free slot at or after a random one.
void ShuffleNodes(std::vector<std::unique_ptr<FileNode>>& nodes) {
  const size_t n = nodes.size();
  if (n < 2) return;
  std::vector<std::unique_ptr<FileNode>> slots(n);
  for (std::unique_ptr<FileNode>& node : nodes) {
    // Scales the random number to a slot: with 4 nodes a draw of 20000 gives 80000 / 32670 = 2.
    // The final modulo is needed because a draw of 32670 or more would give 4, one past the end.
    // The 64-bit product cannot overflow for such sizes. The probing below ends because there are
    // as many slots as nodes.
    size_t slot = size_t(int64_t(EngineRand()) * int64_t(n) / 32670) % n;
    while (slots[slot]) slot = (slot + 1) % n;
    slots[slot] = std::move(node);
  }
  nodes = std::move(slots);
}

}  // namespace

FileNode::FileNode(std::string nodePath, bool folder, bool withSubFolders, FileNode* up)
    : path(std::move(nodePath)), isFolder(folder), subFolders(withSubFolders), parent(up) {}

FileNode::~FileNode() = default;

std::string ScriptPathOf(const FileNode* node) { return node ? WithSlashes(node->path) : std::string(); }

FileEnumerator::FileEnumerator(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {
  SetSingleton();
}

// The thumbnail indexes of the tree are children, freed with the others.
void FileEnumerator::BeforeChildClearance() {
  // The nodes go first, since they hold plain pointers to the indexes and their records.
  root_.reset();
  NamedObject::BeforeChildClearance();
}

void FileEnumerator::Clearance() {
  MemFree(path);
  path = nullptr;
  MemFree(filter);
  filter = nullptr;
  NamedObject::Clearance();
}

// The attribute is recognised by its address. A new path or filter makes the tree stale, and the
// next step builds another. A change of style alone does not drop it: the subfolder choice and the
// index name stay as BuildRoot found them.
void FileEnumerator::WhenAttributeChanged(void* field) {
  if (field == &path || field == &filter) DropRoot();
  NamedObject::WhenAttributeChanged(field);
}

// The indexes belong to the enumerator, not to the nodes, so freeing the nodes alone would leave
// them behind. File nodes still point at the records afterwards, which is why DropRoot discards
// the tree right away.
void FileEnumerator::DeleteThumbIndexes(FileNode& node) {
  if (node.thumbIndex) DeleteChild(node.thumbIndex, 0, 0);
  node.thumbIndex = nullptr;
  for (auto& folder : node.folders) DeleteThumbIndexes(*folder);
}

void FileEnumerator::DropRoot() {
  if (root_) DeleteThumbIndexes(*root_);
  root_.reset();
  // Counts even when there was no tree, so that AfterEvent sees every drop, including the one at
  // the start of BuildRoot.
  ++rootGeneration_;
}

// The folder a relative path starts from: the working path of the event target or, without one, of
// the enclosing graphic object. Empty when there is no script context or no such path.
std::string FileEnumerator::BaseFolder() {
  NamedObject* target = EventTarget();
  NamedObject* anchor = target ? target : GetGraphicEncloser();
  const char* folder = g_scriptContext ? g_scriptContext->WorkingPath(anchor) : nullptr;
  return folder ? folder : "";
}

// On failure root_ stays null, so callers have to test it again after the call.
void FileEnumerator::BuildRoot() {
  DropRoot();
  const std::string base = BaseFolder();
  std::string resolved;
  if (!ResolveContentPath(this, resolved, path, base.c_str()) || resolved.empty()) return;
  root_ = std::make_unique<FileNode>(WithSlashes(resolved), true, (style & kLoadSubFolders) != 0, nullptr);
  thumbIndexName_.clear();
  // The filter's first extension decides which of the two index files the folders are searched
  // for; an empty name switches the indexes off.
  if (style & kLoadUseThumbInfo)
    thumbIndexName_ = IsObjectFileExtension(FirstFilterExtension(filter)) ? kObjectThumbIndex : kThumbIndexName;
}

// ---- Reading a folder ---------------------------------------------------------------------

FileNode& FileEnumerator::Read(FileNode& node) {
  if (node.listed || !node.isFolder) return node;
  // Set before the disk is touched, so a folder that cannot be read is logged once and then counts
  // as empty.
  node.listed = true;
  const std::string folder = ResolveFilePath(node.path.c_str());
  const std::optional<FolderListing> listing =
      folder.empty() ? std::nullopt : ListFolder(folder, FolderFilter(filter));
  if (!listing) {
    if (g_scriptContext) g_scriptContext->LogFault("Folder \"" + node.path + "\" cannot be read");
    return node;
  }
  if (node.subFolders)
    for (const std::string& name : listing->folders)
      node.folders.push_back(std::make_unique<FileNode>(node.path + "/" + name, true, true, &node));
  // The index is opened by the resolved path, while the nodes keep the unresolved one for scripts.
  if (!thumbIndexName_.empty()) node.thumbIndex = ReadEnumeratorThumbIndex(folder + "/" + thumbIndexName_, this);

  std::vector<std::string> names;
  // Leaves out index files such as "obj_ythumb.yspc", which would otherwise be listed as content.
  for (const std::string& name : listing->files)
    if (name.find("_ythumb.") == std::string::npos) names.push_back(name);
  std::vector<bool> taken(names.size(), false);
  auto addFile = [&](size_t at, ThumbSpec* record) {
    taken[at] = true;
    auto file = std::make_unique<FileNode>(node.path + "/" + names[at], false, false, &node);
    // The index is the place in reading order; a later shuffle moves the node but leaves this
    // number alone.
    file->index = int(node.files.size());
    file->thumb = record;
    node.files.push_back(std::move(file));
  };
  if (node.thumbIndex) {
    // Records are matched without regard to case. Where two names differ only in case, emplace
    // keeps the first.
    std::unordered_map<std::string, size_t> byName;
    for (size_t i = 0; i < names.size(); ++i) byName.emplace(LowerName(names[i]), i);
    size_t records = 0;
    for (TreeNode* child : ChildrenOf(node.thumbIndex)) {
      auto* record = dynamic_cast<ThumbSpec*>(NamedObjectOf(child));
      // Records without a file name are passed over and not counted against the cap. Files named
      // only by records beyond the cap still appear, in listing order.
      if (!record || !record->filename || ++records > size_t(kThumbIndexRecordCap)) continue;
      const auto found = byName.find(LowerName(LastComponent(record->filename)));
      if (found != byName.end() && !taken[found->second]) addFile(found->second, record);
    }
  }
  // Files without a record follow after the ordered ones: files a, b, c with records for c and a
  // come out as c, a, b.
  for (size_t i = 0; i < names.size(); ++i)
    if (!taken[i]) addFile(i, nullptr);

  node.fileCount += int(node.files.size());
  // Each ancestor's count grows too, so the root holds the total of all folders read so far.
  for (FileNode* up = node.parent; up; up = up->parent) up->fileCount += int(node.files.size());
  if (style & kLoadRandomShow) Shuffle(node);
  return node;
}

void FileEnumerator::Shuffle(FileNode& node) {
  if (node.folders.size() < 2 && node.files.size() < 2) return;
  ShuffleNodes(node.folders);
  ShuffleNodes(node.files);
}

// ---- The walk -----------------------------------------------------------------------------

void FileEnumerator::ClearCursors(FileNode& node) {
  node.phase = FileNode::Phase::kNone;
  node.cursor = -1;
  for (auto& folder : node.folders) ClearCursors(*folder);
}

void FileEnumerator::ClearWalk() {
  if (root_) ClearCursors(*root_);
}

// The restart for a loop: as ClearCursors, but under random show the folders already read get a
// new order. Unread ones are shuffled when they are read.
void FileEnumerator::ResetWalk(FileNode& node) {
  node.phase = FileNode::Phase::kNone;
  node.cursor = -1;
  if ((style & kLoadRandomShow) && node.listed) Shuffle(node);
  for (auto& folder : node.folders) ResetWalk(*folder);
}

// Gives a folder's files first, then goes into its subfolders in order. With files a, b and a
// subfolder holding c, the calls give a, b, c and then null.
FileNode* FileEnumerator::NextOf(FileNode& node) {
  Read(node);
  const int files = int(node.files.size());
  const int folders = int(node.folders.size());
  if (node.phase == FileNode::Phase::kNone) {
    node.phase = FileNode::Phase::kFiles;
    node.cursor = -1;
  }
  if (node.phase == FileNode::Phase::kFiles) {
    if (node.cursor + 1 < files) return node.files[size_t(++node.cursor)].get();
    node.phase = FileNode::Phase::kFolders;
    // The cursor now counts subfolders instead of files. It stays on a subfolder until that one is
    // used up, so the next call goes on inside it.
    node.cursor = 0;
  }
  for (; node.cursor < folders; ++node.cursor)
    if (FileNode* file = NextOf(*node.folders[size_t(node.cursor)])) return file;
  // After the null the folder is as if never entered, so a further call starts again from its
  // first file.
  ClearCursors(node);
  return nullptr;
}

// The mirror of NextOf: subfolders from last to first, then the files backwards. It uses the same
// phase and cursor, so the direction may change at any point of a walk.
FileNode* FileEnumerator::PrevOf(FileNode& node) {
  Read(node);
  const int files = int(node.files.size());
  if (node.phase == FileNode::Phase::kNone) {
    node.phase = FileNode::Phase::kFolders;
    node.cursor = int(node.folders.size()) - 1;
  }
  if (node.phase == FileNode::Phase::kFolders) {
    for (; node.cursor >= 0; --node.cursor)
      if (FileNode* file = PrevOf(*node.folders[size_t(node.cursor)])) return file;
    node.phase = FileNode::Phase::kFiles;
    // One past the last file, because the step below lowers the cursor before using it.
    node.cursor = files;
  }
  if (node.cursor - 1 >= 0) return node.files[size_t(--node.cursor)].get();
  ClearCursors(node);
  return nullptr;
}

FileNode* FileEnumerator::FirstOf(FileNode& node) {
  ClearCursors(node);
  return NextOf(node);
}

FileNode* FileEnumerator::LastOf(FileNode& node) {
  ClearCursors(node);
  return PrevOf(node);
}

// Follows the folder cursors down without reading or moving anything. Null when no walk is under
// way or the last one ran out.
FileNode* FileEnumerator::CurrentOfRoot() {
  FileNode* node = root_.get();
  while (node && node->phase == FileNode::Phase::kFolders && node->cursor >= 0 &&
         node->cursor < int(node->folders.size()))
    node = node->folders[size_t(node->cursor)].get();
  if (!node || node->phase != FileNode::Phase::kFiles || node->cursor < 0 || node->cursor >= int(node->files.size()))
    return nullptr;
  return node->files[size_t(node->cursor)].get();
}

// ---- Steps --------------------------------------------------------------------------------

void FileEnumerator::RaiseEvent(const char* name) {
  TaggedValue result;
  // The enumerator's own handler goes first; the event target is asked only when that call fails.
  if (!CallScript(name, nullptr, result))
    if (NamedObject* target = EventTarget()) target->CallScript(name, nullptr, result);
  result.Clearance();
}

FileNode* FileEnumerator::AfterEvent(FileNode* file, const char* event) {
  // Taken before the handler runs: comparing the number avoids touching a file pointer that may
  // already be freed.
  const uint64_t generation = rootGeneration_;
  RaiseEvent(event);
  // A handler that changed the path or the filter dropped the tree.
  return generation == rootGeneration_ ? file : nullptr;
}

FileNode* FileEnumerator::StepForward() {
  if (FileNode* file = NextOf(*root_)) {
    // The parent is tested first, which ensures that the root has a file before back() is used.
    const bool last = file->parent == root_.get() && file == root_->files.back().get();
    return last ? AfterEvent(file, "OnLastFile") : file;
  }
  FileNode* file = nullptr;
  // Looping wins when both styles are set. With neither, the event is still raised and the step
  // gives null.
  if (style & kLoadLoop) {
    ResetWalk(*root_);
    file = FirstOf(*root_);
  } else if (style & kLoadPingPong) {
    backward = true;
    file = LastOf(*root_);
  }
  return AfterEvent(file, "OnAllFilesListed");
}

// As StepForward in the other direction, but a loop goes straight to the last file without a new
// shuffle.
FileNode* FileEnumerator::StepBackward() {
  if (FileNode* file = PrevOf(*root_)) {
    const bool first = file->parent == root_.get() && file == root_->files.front().get();
    return first ? AfterEvent(file, "OnLastFile") : file;
  }
  FileNode* file = nullptr;
  if (style & kLoadLoop) {
    file = LastOf(*root_);
  } else if (style & kLoadPingPong) {
    backward = false;
    file = FirstOf(*root_);
  }
  return AfterEvent(file, "OnAllFilesListed");
}

FileNode* FileEnumerator::Step(int direction) {
  if (!root_) BuildRoot();
  if (!root_) return nullptr;
  switch (direction) {
    case kStepNext:
      return StepForward();
    case kStepPrevious:
      return StepBackward();
    case kStepFirst:
      return FirstOf(*root_);
    case kStepLast:
      return LastOf(*root_);
    default:
      return nullptr;
  }
}

// Mode 0 counts from the first file, 1 from the current one, 2 back from the last. The sign of
// count matters only in mode 1.
FileNode* FileEnumerator::Move(int count, int mode) {
  if (!root_) BuildRoot();
  if (!root_) return nullptr;
  FileNode* file = nullptr;
  // Widened before negating, because the lowest int has no positive counterpart.
  const int64_t steps = count < 0 ? -int64_t(count) : int64_t(count);
  switch (mode) {
    case 0:
      file = FileEnumerator::Step(kStepFirst);
      // root_ is tested each time, since an event handler may drop the tree. A null does not stop
      // the loop: with files a and b and no loop style, three steps give b, null and then a again.
      for (int64_t i = 0; i < steps && root_; ++i) file = FileEnumerator::Step(kStepNext);
      return file;
    case 1:
      if (count == 0) return CurrentOfRoot() ? CurrentOfRoot() : FileEnumerator::Step(kStepFirst);
      for (int64_t i = 0; i < steps && root_; ++i)
        file = FileEnumerator::Step(count > 0 ? kStepNext : kStepPrevious);
      return file;
    case 2:
      file = FileEnumerator::Step(kStepLast);
      for (int64_t i = 0; i < steps && root_; ++i) file = FileEnumerator::Step(kStepPrevious);
      return file;
    default:
      return nullptr;
  }
}

// Without a tree this starts the walk at the first file; with one it only reports the position,
// which may be null.
FileNode* FileEnumerator::CurrentFile() {
  if (!root_) return Step(kStepFirst);
  return CurrentOfRoot();
}

// Counts the folders read so far, so the number can grow as the walk enters subfolders.
int FileEnumerator::FileNumber() {
  if (!root_) BuildRoot();
  return root_ ? root_->fileCount : 0;
}

// Looks a file or folder up by path, below the root or relative to it. It reads the folders on the
// way but leaves the walk's cursors alone.
FileNode* FileEnumerator::FindNode(const char* filePath) {
  if (!filePath || !*filePath) return nullptr;
  if (!root_) BuildRoot();
  if (!root_) return nullptr;
  std::string rest = WithSlashes(filePath);
  const std::string& top = root_->path;
  // The slash test keeps the match to whole names: under the root "/a/pics", "/a/pics/s/x.png"
  // becomes "s/x.png", but "/a/pics2/x.png" is not shortened.
  if (rest.size() > top.size() && strncasecmp(rest.c_str(), top.c_str(), top.size()) == 0 && rest[top.size()] == '/')
    rest.erase(0, top.size() + 1);
  FileNode* node = root_.get();
  size_t start = 0;
  while (node) {
    const size_t slash = rest.find('/', start);
    const std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Read(*node);
    FileNode* found = nullptr;
    for (auto* list : {&node->folders, &node->files})
      for (auto& child : *list)
        if (!found && LastComponent(child->path) == part) found = child.get();
    // The last part may name a file or a folder. An earlier part has to be a folder, or the search
    // ends with null.
    if (slash == std::string::npos || !found || !found->isFolder) return slash == std::string::npos ? found : nullptr;
    node = found;
    start = slash + 1;
  }
  return nullptr;
}
