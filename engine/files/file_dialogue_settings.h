// What every file dialogue remembers between runs: one shared settings
// object (its rectangle, the width of its left pane and the view mode it was
// closed in, the registry object "FileDialog" of the "settings" section),
// and per data kind a "recent" memo of the folders dialogues were closed in
// and a "favorite" memo of the folders and files the user marked, ten each,
// most recent first, compared without regard to case.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/platform/composite_records.h"

class VHistoryMemo;

inline constexpr int kFileDialogueMemoItems = 10;

// The view styles a dialogue is closed in (values of FileViewStyle).
enum FileDialogueViewMode : int32_t { kViewListShow = 2, kViewDetailShow = 4, kViewColumnShow = 8 };

class FileDialogueSettings : public CompositeSettings {
 public:
  FileDialogueSettings(unsigned long classId, const char* name, NamedObject* parent);

  float left_w = 0;
  int32_t mode = 0;
};

// A data kind, sub-kind or memo name taken from a script: a plain name
// (no separators, no "..", no ':'), for it names files and folders.
bool IsPlainDataKind(const char* kind);

// What a file dialogue takes before it opens and gives back when it closes.
// The memos are held for `owner` and released (which writes them) by
// ReleaseMemos or when the state goes.
struct FileDialogueState {
  explicit FileDialogueState(NamedObject* dialogueOwner, unsigned long dialogueType);
  ~FileDialogueState();
  FileDialogueState(const FileDialogueState&) = delete;
  FileDialogueState& operator=(const FileDialogueState&) = delete;

  void ReleaseMemos();

  NamedObject* owner;
  unsigned long type;
  // The folder relative data kinds and default paths are read from; the
  // application's working folder when empty.
  std::string workingFolder;
  XYWH rect{0, 0, 0, 0};
  FileDialogueSettings* settings = nullptr;  // the registry's
  VHistoryMemo* recent = nullptr;
  VHistoryMemo* favorite = nullptr;
  std::string folder;
  std::string fileName;
};

// Fills the dialogue's rectangle, settings, memos, initial folder and file
// name; answers the settings object (none when the registry has none).
FileDialogueSettings* GetFileDialogueSetting(FileDialogueState& dialogue, const char* settingsName,
                                             const char* dataKind, const char* path, const char* fileName,
                                             float defaultWidth, float defaultHeight);
// Closing: the settings keep the left pane's width and the view mode (the
// style reduced to DetailShow, else ColumnShow, else ListShow, else 0), and
// the current folder goes first into the recent memo.
void KeepFileDialogueSetting(FileDialogueState& dialogue, float leftWidth, uint32_t viewStyle);

// Registers "FileDlgSettings" (after "CompositeSettings").
void InitializeFileDialogueSettingsClass();
