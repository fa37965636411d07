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
  // The class of the clipboard's first format.
  uint32_t GetClipboardFormat();
  // Pastes the object text on the clipboard under `parent`: the objects go
  // to `out` and, as children of `parent`, come first (without `after`) or
  // just after `after`, keeping their order. True when an object was pasted.
  bool GetObjectFromClipboard(List<NamedObject*>& out, NamedObject* parent, NamedObject* after);

  os::ClipboardFormat ObjectFormat() const { return objectFormat_; }
  os::ClipboardFormat FileFormat() const { return fileFormat_; }
  os::ClipboardFormat ImageFormat() const { return imageFormat_; }

  // The script loader's object text compiler (LoadObjectsFromText); without
  // one nothing can be pasted.
  ObjectCompiler compileObjects;

 private:
  void Place(NamedObject* object, NamedObject* parent, NamedObject* after);

  os::Clipboard& clipboard_;
  os::ClipboardFormat objectFormat_;
  os::ClipboardFormat fileFormat_;
  os::ClipboardFormat imageFormat_;
};

// Start-up calls this once with the display's clipboard; the object
// clipboard it answers serves the application until the display goes.
std::unique_ptr<ObjectClipboard> AttachObjectClipboard(os::Clipboard& displayClipboard);
