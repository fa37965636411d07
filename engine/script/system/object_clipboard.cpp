#include "engine/script/system/object_clipboard.h"

#include <cstring>
#include <limits>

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

}  // namespace

ObjectClipboard::ObjectClipboard(os::Clipboard& clipboard)
    : clipboard_(clipboard),
      objectFormat_(clipboard.RegisterFormat("ScriptY")),
      fileFormat_(clipboard.RegisterFormat("ScriptYFile")),
      imageFormat_(clipboard.RegisterFormat("YIMG")) {
  compileObjects = [](const std::string& text, NamedObject* parent) {
    return LoadObjectsFromText(text.c_str(), parent);
  };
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

bool ObjectClipboard::GetObjectFromClipboard(List<NamedObject*>& out, NamedObject* parent, NamedObject* after) {
  if (!parent || !compileObjects) return false;
  std::optional<std::string> text = GetTextFromClipboard(objectFormat_);
  if (!text) return false;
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
