// The engine's side of the system clipboard: text in a format the caller
// chooses, and objects as ScriptY object text in the engine's own format
// "ScriptY" (with "ScriptYFile" and "YIMG" registered beside it). Pasting
// compiles the object text under a parent and places the new objects among
// its children. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/os/clipboard.h"

class NamedObject;

// Format classes of GetClipboardFormat (besides the object format's id).
enum : uint32_t {
  kClipboardClassNone = 0,
  kClipboardClassText = 1,
  kClipboardClassPicture = 2,
  kClipboardClassSound = 12,
};

// How long a read waits for the clipboard's owner to hand its data over.
constexpr int kClipboardReadTimeoutMs = 1000;

class ObjectClipboard {
 public:
  // Compiles clipboard object text (an optional folder literal, then object
  // definitions) under `parent` and answers the objects made, in order.
  // An object definition with errors makes no object; no start-up script runs.
  using ObjectCompiler = std::function<std::vector<NamedObject*>(const std::string& text, NamedObject* parent)>;

  // Registers the engine's formats on `clipboard`; objects are compiled by
  // the script loader.
  explicit ObjectClipboard(os::Clipboard& clipboard);

  // Puts `text` on the clipboard in `format` (emptied first when asked);
  // true when the clipboard took it. Format 0 and numbers beyond 32 bits
  // are refused.
  bool PutTextToClipboard(const char* text, bool emptyFirst, uint64_t format);
  // The clipboard's data in `format` up to its first zero byte; nothing
  // when the format is not there.
  std::optional<std::string> GetTextFromClipboard(uint64_t format);
  // Whether what the clipboard holds was put there by this process.
  bool HeldByThisProcess() { return clipboard_.HeldByThisProcess(); }
  // The class of the clipboard's first format.
  uint32_t GetClipboardFormat();
  // Pastes the object text on the clipboard under `parent`: the objects go
  // to `out` and, as children of `parent`, come first (without `after`) or
  // just after `after`, keeping their order. True when an object was pasted.
  bool GetObjectFromClipboard(List<NamedObject*>& out, NamedObject* parent, NamedObject* after);
  // Puts the objects on the clipboard as object text in the format
  // "ScriptY" (emptied first when asked): a line with their base folder
  // between double quotes, then each object's text. An object inside
  // another one of the list goes with its ancestor. True when the clipboard
  // took the text.
  bool PutObjectToClipboard(List<NamedObject*>& objects, bool emptyFirst);
  // The path of a file that the engine writes into the clipboard folder for
  // the objects being copied; the folder's files that the engine wrote are
  // deleted by the next copy. Empty when the folder cannot be resolved or
  // the name is no plain file name.
  std::string ClipboardFolderFile(const std::string& name);

  os::ClipboardFormat ObjectFormat() const { return objectFormat_; }
  os::ClipboardFormat FileFormat() const { return fileFormat_; }
  os::ClipboardFormat ImageFormat() const { return imageFormat_; }

  // The script loader's object text compiler (LoadObjectsFromText); without
  // one nothing can be pasted.
  ObjectCompiler compileObjects;
  // Asked before object text that another program put on the clipboard is
  // pasted; true when the user agrees, which holds for the rest of the
  // session. By default the WYM_DIALOG_ANSWER hook answers (0: agree);
  // without it the paste is refused.
  std::function<bool()> confirmForeignPaste;

 private:
  void Place(NamedObject* object, NamedObject* parent, NamedObject* after);
  bool MayPaste();
  // Empties the clipboard folder of the files the engine wrote there.
  void ClearClipboardFolder();

  os::Clipboard& clipboard_;
  os::ClipboardFormat objectFormat_;
  os::ClipboardFormat fileFormat_;
  os::ClipboardFormat imageFormat_;
  bool foreignPasteAgreed_ = false;
  std::vector<std::string> clipboardFolderFiles_;
};

// Start-up calls this once with the display's clipboard; the object
// clipboard it answers serves the application until the display goes.
std::unique_ptr<ObjectClipboard> AttachObjectClipboard(os::Clipboard& displayClipboard);
