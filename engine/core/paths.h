// Engine paths: operating-system paths and virtual paths of the engine's
// folder tree, their text operations, the special folders and the tests for
// existence and attributes. Paths accept '\\' and '/' as separators and the
// engine produces '/'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/list.h"

// Path types; also the first byte of a virtual path.
enum PathType : uint16_t {
  kPathDesktop = 1,
  kPathComputer = 2,
  kPathFileSystem = 3,
  kPathDocuments = 4,
  kPathCollection = 5,
  kPathNetwork = 12,
  kPathNetComputer = 13,
  kPathNetItem = 15,
  kPathEntireNetwork = 16,
  kPathProvider = 17,
  kPathDomain = 18,
  kPathServer = 19,
  kPathShare = 20,
  kPathShareFolder = 21,
};

// The engine attribute word.
enum : uint32_t {
  kAttrReadOnly = 0x1,
  kAttrHidden = 0x2,
  kAttrSystem = 0x4,
  kAttrFolder = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kAttrTemporary = 0x100,
  kAttrMissing = 0x10000,
  kAttrRemoteDrive = 0x100000,
  kAttrFloppyDrive = 0x200000,
  kAttrFixedDrive = 0x400000,
  kAttrCDROMDrive = 0x800000,
  kAttrRemovableDrive = 0x1000000,
  kAttrCollection = 0x10000000,
  kAttrCategory = 0x40000000,
  kAttrVirtual = 0x80000000,
};

// What only the running engine knows about folders: the context's folders,
// the user's special folders and the mount points. The layers above install
// theirs; without one the engine knows no folders at all.
class FolderSource {
 public:
  virtual ~FolderSource() = default;
  // The folder of a special folder code; empty when there is none.
  virtual std::string SpecialFolder(int code) = 0;
  // The mount points, "/" first.
  virtual std::vector<std::string> MountPoints() = 0;
  // The mount points of CDs and DVDs.
  virtual std::vector<std::string> OpticalMountPoints() { return {}; }
  // The running application's folder; empty when unset.
  virtual std::string WorkingFolder() { return {}; }
  // Moves a file or folder (a resolved path) to the desktop's trash; false
  // when the trash cannot take it, and the file then stays.
  virtual bool MoveToTrash(const std::string& /*path*/) { return false; }
};
void SetFolderSource(FolderSource* source);
FolderSource* GetFolderSource();

// ---- Virtual path codec
// A new string, or null for a type that has no virtual form.
char* MakeVirtualPath(int type, const char* text, int firstId, int secondId);
// The operating-system part: past the type byte and ids of a virtual path.
const char* GetOSDirPath(const char* path);
// True for a virtual path; the type, ids and text of the place in any case.
bool ParseVirtualPath(const char* path, int& type, int& firstId, int& secondId, const char*& text);
int GetPathType(const char* path);
bool IsVirtualFolderType(int type);

// ---- Path texts
// Everything before the last separator; "" when there is none.
std::string GetFilePath(const char* path);
void GetFilePathAndName(const char* path, std::string& folder, std::string& name, bool keepExtension);
std::string GetPureFileName(const char* path, bool keepExtension);
const char* GetFileNameExt(const char* name);
const char* GetNextFileNameExt(const char* name, const char* extension);
// 1 when both name the same file as written (case-insensitive), else 0.
int SameFileName(const char* a, const char* b);
// 0 equal, 1 when inner lies below outer, else -1.
int ComparePathContainment(const char* outer, const char* inner);
bool FileInFolder(const char* file, const char* folder);
std::string MakeResFileName(const char* base, const char* subFolder, const char* name);
// Every '\\' becomes '/' in place (the engine's separator).
void SetPathSeparator(char* path);
void ToForwardSlashes(char* path);
char* RemoveLastSeparatorChar(char* path, bool alsoSlash);
char* GetRootDir();
bool IsSystemDirectory(const char* name);
bool IsThumbnailSpecFile(const char* name);

// ---- Drives: mount points stand for them
// A new string of the first mount point ("/"), or null without a source.
char* GetFirstFixedDrive();
// Appends a new string for every CD or DVD mount point.
void ListCDROM(List<char*>& list);
// True when the path lies on a CD or DVD mount point.
bool IsCDROMPath(const char* path);

// ---- Special folders
char* GetSpecialFolder(int code);
char* GetProductPathInSpecialFolder(int code, const char* text);

// ---- The file system
// The operating-system path that an engine path names: '/' separators, the
// special folder names mapped, and each missing component matched without
// regard to case. Empty for null, a drive-letter path or a place that is
// not in the file system.
std::string ResolveFilePath(const char* path);
// A plain path that names its place from some folder: not virtual, not from
// the root and not under a special folder name.
bool IsRelativeFilePath(const char* path);
bool FilePathAvailable(const char* path, bool allowFetch);
int CheckVirtualPathDisk(const char* path, const char* displayPath);
uint32_t GetFileAttr(const char* path);
bool SetFileAttr(const char* path, uint32_t flags);
// Whether the path is an internet address: "http://" or "ftp://" (any
// case), a host that does not start with '/', and a '/' after it.
bool IsInternetPath(const char* path);
// The same, split: `site` receives the scheme and host ("http://host"),
// `rest` the path from the '/' after the host; backslashes count as '/'.
bool IsInternetPath(const char* path, std::string& site, std::string& rest);
// Whether a single name taken from outside may be used inside a folder: not
// empty, not "." or "..", no separator.
bool IsSafeComponent(const std::string& name);
