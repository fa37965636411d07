// `FileEnumerator`: walks through the files of a folder (with its
// sub-folders on request), forwards and backwards, looping, ping-ponging or
// shuffled, for slide shows and content sequences. A folder is read on the
// first step that needs it, not when its node is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/objects/named_object.h"

class ThumbSpec;

// Bits of the set FileLoadStyle.
enum FileLoadStyleBit : uint32_t {
  kLoadLoop = 1u << 0,
  kLoadPingPong = 1u << 1,
  kLoadAutoStart = 1u << 2,
  kLoadSubFolders = 1u << 3,
  kLoadNoUpdate = 1u << 4,
  kLoadUseThumbInfo = 1u << 5,
  kLoadRandomShow = 1u << 6,
};

// Step directions.
enum FileStep : int { kStepNext = 0, kStepPrevious = 1, kStepFirst = 2, kStepLast = 3 };

// One folder or file found by an enumerator. A folder's walk visits its own
// files, then its sub-folders in order; backwards exactly the reverse.
struct FileNode {
  FileNode(std::string nodePath, bool folder, bool withSubFolders, FileNode* up);
  ~FileNode();
  FileNode(const FileNode&) = delete;
  FileNode& operator=(const FileNode&) = delete;

  std::string path;
  bool isFolder;
  bool subFolders;
  bool listed = false;
  FileNode* parent;
  std::vector<std::unique_ptr<FileNode>> folders;
  std::vector<std::unique_ptr<FileNode>> files;
  // This folder's files and those of its sub-folders read so far.
  int fileCount = 0;
  // A file's place among its folder's files, from 0.
  int index = 0;
  // A folder's thumbnail index (a child of the enumerator) and a file's
  // record in it.
  NamedObject* thumbIndex = nullptr;
  ThumbSpec* thumb = nullptr;

  // Where the walk of this folder stands.
  enum class Phase { kNone, kFiles, kFolders } phase = Phase::kNone;
  int cursor = -1;
};

class FileEnumerator : public NamedObject {
 public:
  FileEnumerator(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void Clearance() override;
  void WhenAttributeChanged(void* field) override;

  // A file node, or null.
  virtual FileNode* Step(int direction);
  // Mode 0: the first file, then `count` steps forward; mode 1: `count`
  // steps from the current file (the current file itself, the first when
  // none, for 0); mode 2: the last file, then |count| steps back.
  virtual FileNode* Move(int count, int mode);
  virtual void BuildRoot();

  // The current file (after a first step when the root is not built).
  FileNode* CurrentFile();
  // The node of a file or folder path below `path`; null when none.
  FileNode* FindNode(const char* filePath);
  // The root's file count; builds the root but reads nothing.
  int FileNumber();
  FileNode* Root() const { return root_.get(); }
  // Clears the cursors of the walk: the next step forward starts at the
  // first file.
  void ClearWalk();
  // The object that hears the events the enumerator itself has no handler
  // for; none here.
  virtual NamedObject* EventTarget() { return nullptr; }

  uint32_t style = 0;
  char* path = nullptr;    // owned
  char* filter = nullptr;  // owned
  bool backward = false;

 protected:
  void RaiseEvent(const char* name);
  // The folder the path is resolved against.
  std::string BaseFolder();

 private:
  // Reads a folder's entries on its first use.
  FileNode& Read(FileNode& node);
  // The walk of one folder; null at its end, its cursors then cleared.
  FileNode* FirstOf(FileNode& node);
  FileNode* LastOf(FileNode& node);
  FileNode* NextOf(FileNode& node);
  FileNode* PrevOf(FileNode& node);
  void ClearCursors(FileNode& node);
  // Clears every cursor; with RandomShow every folder read is shuffled anew.
  void ResetWalk(FileNode& node);
  void Shuffle(FileNode& node);
  FileNode* StepForward();
  FileNode* StepBackward();
  FileNode* CurrentOfRoot();
  // Raises the event; null when a handler dropped the tree meanwhile.
  FileNode* AfterEvent(FileNode* file, const char* event);
  // Drops the tree; its thumbnail indexes are deleted as children are.
  void DropRoot();
  void DeleteThumbIndexes(FileNode& node);

  std::unique_ptr<FileNode> root_;
  std::string thumbIndexName_;
  uint64_t rootGeneration_ = 0;
};

// The path a script sees: '/' separators.
std::string ScriptPathOf(const FileNode* node);
