#include "engine/script/system/object_clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/paths.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

// Fixed format numbers of the picture and sound classes.
constexpr os::ClipboardFormat kFormatBitmap = 2;
constexpr os::ClipboardFormat kFormatTiff = 6;
constexpr os::ClipboardFormat kFormatOemText = 7;
constexpr os::ClipboardFormat kFormatWave = 12;
// A picture format number of the engine's own; here registered numbers
// start at 0xC000 too, so only when no name was registered under it.
constexpr os::ClipboardFormat kFormatPictureNumber = 49161;

bool ValidFormat(uint64_t format) { return format != 0 && format <= std::numeric_limits<uint32_t>::max(); }

// The WYM_DIALOG_ANSWER hook answers the question; button 0 agrees.
bool HookAgrees() {
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer && std::atoi(answer) == 0;
}

bool HasParentStep(const std::string& folder) {
  size_t start = 0;
  while (start <= folder.size()) {
    const size_t end = std::min(folder.find('/', start), folder.size());
    if (folder.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// A base folder from the clipboard is trusted only when it cannot lead
// elsewhere: no ".." step, no drive or home shorthand, no escapes, and an
// absolute folder only inside the application's working folder.
bool TrustedBaseFolder(const std::string& folder) {
  if (folder.empty()) return true;
  if (folder.find_first_of("\\\n\r~:") != std::string::npos || HasParentStep(folder)) return false;
  if (folder.front() != '/') return true;
  const std::string working = g_scriptContext ? g_scriptContext->workingPath : std::string();
  return !working.empty() && ComparePathContainment(working.c_str(), folder.c_str()) >= 0;
}

// The object text with its leading quoted base folder emptied when the
// folder is not trusted.
std::string WithTrustedBaseFolder(const std::string& text) {
  const size_t open = text.find_first_not_of(" \t\r\n");
  if (open == std::string::npos || text[open] != '"') return text;
  const size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return text;
  if (TrustedBaseFolder(text.substr(open + 1, close - open - 1))) return text;
  return "\"\"" + text.substr(close + 1);
}

}  // namespace

ObjectClipboard::ObjectClipboard(os::Clipboard& clipboard)
    : clipboard_(clipboard),
      objectFormat_(clipboard.RegisterFormat("ScriptY")),
      fileFormat_(clipboard.RegisterFormat("ScriptYFile")),
      imageFormat_(clipboard.RegisterFormat("YIMG")) {
  // Pasted text is compiled without its methods: it may come from
  // anywhere.
  compileObjects = [](const std::string& text, NamedObject* parent) {
    return LoadObjectsFromText(text.c_str(), parent, kLoadNoScripts);
  };
  confirmForeignPaste = HookAgrees;
}

std::unique_ptr<ObjectClipboard> AttachObjectClipboard(os::Clipboard& displayClipboard) {
  return std::make_unique<ObjectClipboard>(displayClipboard);
}

bool ObjectClipboard::PutTextToClipboard(const char* text, bool emptyFirst, uint64_t format) {
  if (!text || !ValidFormat(format)) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  os::ClipboardItem item{static_cast<os::ClipboardFormat>(format), {bytes, bytes + std::strlen(text)}};
  // Plain text travels without its zero; the engine's own formats keep it.
  if (item.format != os::kClipboardText) item.data.push_back(0);
  return clipboard_.Set({item}, emptyFirst);
}

std::optional<std::string> ObjectClipboard::GetTextFromClipboard(uint64_t format) {
  if (!ValidFormat(format)) return std::nullopt;
  std::optional<std::vector<uint8_t>> data =
      clipboard_.Get(static_cast<os::ClipboardFormat>(format), kClipboardReadTimeoutMs);
  if (!data) return std::nullopt;
  std::string text(data->begin(), data->end());
  text.resize(std::strlen(text.c_str()));
  return text;
}

uint32_t ObjectClipboard::GetClipboardFormat() {
  std::vector<os::ClipboardFormat> formats = clipboard_.Formats(kClipboardReadTimeoutMs);
  if (formats.empty()) return kClipboardClassNone;
  const os::ClipboardFormat first = formats.front();
  if (first == objectFormat_) return objectFormat_;
  switch (first) {
    case os::kClipboardText:
    case kFormatOemText:
      return kClipboardClassText;
    case kFormatBitmap:
    case kFormatTiff:
    case os::kClipboardDib:
      return kClipboardClassPicture;
    case kFormatWave:
      return kClipboardClassSound;
    default:
      break;
  }
  if (first == kFormatPictureNumber && clipboard_.FormatName(first).empty()) return kClipboardClassPicture;
  return kClipboardClassNone;
}

void ObjectClipboard::Place(NamedObject* object, NamedObject* parent, NamedObject* after) {
  if (object->parent != parent) return;
  if (!after) {
    // Unlinked and linked again under the same parent: its name stays keyed.
    object->TreeNode::Detach();
    parent->InsertChildren(object);
  } else if (after->parent == parent && after != object) {
    object->TreeNode::Detach();
    // Linked in before the sibling that follows `after` (at the end when
    // `after` is the last child).
    parent->AppendChildrenAfter(object, after->Next());
  }
}

bool ObjectClipboard::MayPaste() {
  if (clipboard_.HeldByThisProcess() || foreignPasteAgreed_) return true;
  foreignPasteAgreed_ = confirmForeignPaste && confirmForeignPaste();
  return foreignPasteAgreed_;
}

bool ObjectClipboard::GetObjectFromClipboard(List<NamedObject*>& out, NamedObject* parent, NamedObject* after) {
  if (!parent || !compileObjects) return false;
  std::optional<std::string> text = GetTextFromClipboard(objectFormat_);
  if (!text || !MayPaste()) return false;
  *text = WithTrustedBaseFolder(*text);
  std::vector<NamedObject*> objects;
  {
    // Pasting runs no start-up script: what the pasted objects register is
    // dropped.
    List<ObjScript*> registered;
    ScriptCollector drop(registered);
    objects = compileObjects(*text, parent);
    for (ObjScript* script = registered.First(); script; script = registered.Next()) delete script;
  }
  bool pasted = false;
  // Flow objects are grouped as they are pasted once the drawing objects
  // have the Flow class; until then no pasted object is one.
  for (NamedObject* object : objects) {
    if (!object) continue;
    out.Append(object);
    Place(object, parent, after);
    after = object;
    pasted = true;
  }
  return pasted;
}
