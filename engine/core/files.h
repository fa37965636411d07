// Files and folders through engine paths: streams, folders, copies, moves,
// deletion, numbered names, and the directory entry that every listing
// produces.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/list.h"
#include "engine/core/node.h"

class FileDescription : public Node {
 public:
  FileDescription() = default;
  explicit FileDescription(const char* entryName);
  ~FileDescription() override;

  void SetName(const char* text);
  void SetPath(const char* text);

  char* name = nullptr;  // engine memory
  char* path = nullptr;  // engine memory: a plain or virtual engine path
  uint32_t attributes = 0;
  uint32_t sizeKB = 0;
  uint32_t sizeRemainder = 0;
  int32_t creationDate = 0;  // day number; times are milliseconds of the day
  int32_t creationTime = 0;
  int32_t lastAccessDate = 0;
  int32_t lastAccessTime = 0;
  int32_t lastWriteDate = 0;
  int32_t lastWriteTime = 0;
};

// Deletes every entry of the list and empties it.
void FreeFileDescriptions(List<FileDescription*>& list);

// The entries of a listing, freed with it.
struct OwnedFileDescriptions {
  List<FileDescription*> entries;
  OwnedFileDescriptions() = default;
  OwnedFileDescriptions(const OwnedFileDescriptions&) = delete;
  OwnedFileDescriptions& operator=(const OwnedFileDescriptions&) = delete;
  ~OwnedFileDescriptions() { FreeFileDescriptions(entries); }
};

// Fills an entry from the file system; false for null or a missing path.
// The creation date and time are the last write's, unless the file keeps a
// creation time in its attribute kCreationTimeAttribute.
bool GetFileSpec(const char* path, FileDescription& entry, bool withDates);
// The extended attribute that keeps a file's creation time (seconds since
// 1970, as decimal text) where the file system keeps none.
inline constexpr char kCreationTimeAttribute[] = "user.wym.ctime";
// Sets that attribute; false where the file system has no such attributes.
bool SetCreationTimeAttribute(const char* path, std::time_t when);
void GetRootDirDesc(FileDescription& entry);

// ---- Streams
size_t FileWriteBin(const void* data, size_t itemSize, size_t count, FILE* stream);
size_t FileReadBin(void* buffer, size_t itemSize, size_t count, FILE* stream);
long FileTell(FILE* stream);
int FileSeek(FILE* stream, long offset, int origin);
int FileWriteStr(const char* text, FILE* stream);
void CloseFile(FILE* stream);
// A new string of the bytes from start to end (end below 0: to the end of
// the stream, as one line of text); the position is kept.
char* FileGetStr(FILE* stream, long start, long end);
FILE* OpenFile(const char* folder, const char* name, const char* mode);
FILE* OpenFile(const char* path, const char* mode, bool createFolder);

// ---- Folders and files
// 1 created, -2 a folder of that name exists, -1 failed.
int MakeFolder(const char* path);
bool CreateFolder(const char* path, bool createLast, std::string* firstCreated);
int MakeSubdirectory(const char* parent, const char* name, FileDescription* entry, bool findFree);
bool VMoveFile(const char* from, const char* to);
bool FileAppend(const char* source, const char* destination);
bool FileExtract(const char* source, const char* destination, long offset);
bool CompareFileDate(const char* a, const char* b);
// Deletes a file or folder tree (links are removed, never followed); with
// `toRecycleBin` it goes to the desktop's trash through the folder source,
// and is kept when the trash cannot take it.
bool FileDelete(const char* path, bool toRecycleBin);
bool EmptyFolder(const char* folder);
bool FileCopy(const char* source, const char* destination, bool clearReadOnly);
bool IsRootFolder(const char* path);
bool isDirectory(const char* path);
bool HasSubDir(const char* path, bool includeReserved);
// The first free "<folder>/<base><n>[.<extension>]" in the shared text
// buffer; false when none below 999999 is free.
bool MakeNumberedFileName(const char* folder, const char* base, const char* extension);
// Replaces a file's content through a temporary file beside it and a rename,
// so that a failed write leaves the old content.
bool ReplaceFileContent(const char* path, const void* data, size_t size);
