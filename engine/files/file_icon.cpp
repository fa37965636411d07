// The object side of file icons: the path and what it tells, the display
// name, the information text and the texts shown.
#include "engine/files/file_icon.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/dir_spec.h"
#include "engine/os/volumes.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

void ReplaceString(char*& slot, const char* value) {
  // Handing a slot its own text must leave it alone: freeing first would make the copy read
  // released memory.
  if (slot == value) return;
  MemFree(slot);
  slot = value ? NewString(value) : nullptr;
}

// Paths whose names are translated whatever the style: the desktop, the
// computer, the documents and the network places.
bool IsTranslatedPlace(const char* path) {
  switch (path ? GetPathType(path) : 0) {
    case kPathDesktop:
    case kPathComputer:
    case kPathDocuments:
    case kPathNetwork:
    case kPathNetComputer:
    case kPathEntireNetwork:
    case kPathProvider:
    case kPathDomain:
      return true;
    default:
      return false;
  }
}

// A fixed volume leaves the switch and takes the last return, as would a kind the switch does not
// list.
uint32_t DriveKindBits(os::VolumeKind kind) {
  switch (kind) {
    case os::VolumeKind::kNetwork:
      return kAttrRemoteDrive;
    case os::VolumeKind::kFloppy:
      return kAttrFloppyDrive;
    case os::VolumeKind::kOptical:
      return kAttrCDROMDrive;
    case os::VolumeKind::kRemovable:
      return kAttrRemovableDrive;
    case os::VolumeKind::kFixed:
      break;
  }
  return kAttrFixedDrive;
}

// The drive bits of a mount point (mounted volumes stand for drives);
// none for any other path.
std::optional<uint32_t> MountPointBits(const char* path) {
  const std::string resolved = ResolveFilePath(path);
  // "No value" has to stay distinct from the fixed-drive bits: SetDescription sets `volume` by
  // whether a value came back, so a plain folder must not be answered with kAttrFixedDrive.
  if (resolved.empty() || resolved[0] != '/' || !os::IsMountPoint(resolved)) return std::nullopt;
  const std::vector<os::MountEntry> mounts = os::ReadMountTable();
  const os::MountEntry* mount = os::MountHolding(mounts, resolved);
  if (!mount) return std::nullopt;
  return DriveKindBits(os::KindOfVolume(*mount));
}

}  // namespace

FileIcon::FileIcon(const char* name, NamedObject* parent) : Icon(ClassIdByName("FileIcon"), name, parent) {}

FileIcon::FileIcon(unsigned long classId, const char* name, NamedObject* parent) : Icon(classId, name, parent) {}

// Null for a null node too, so callers can hand over a parent without testing it first.
FileIcon* FileIconOf(TreeNode* node) { return dynamic_cast<FileIcon*>(node); }

bool FileIcon::IsFolder() const { return attributes & kAttrFolder; }

// A missing file ends with the attribute word 0 and so counts as no folder.
void FileIcon::ReadPathFacts() {
  attributes = path ? GetFileAttr(path) : 0;
  if (attributes & kAttrMissing) attributes = 0;
  if (path && HasSubDir(path, true)) hasSubFolders = true;
}

void FileIcon::Initialize() {
  Icon::Initialize();
  // The default is copied because `path` is owned and freed in Clearance. DefaultPath may give
  // null, as it does for history and favourites entries; the icon then stays without a path and
  // its attributes are 0.
  if (!path)
    if (const char* fallback = DefaultPath()) path = NewString(fallback);
  ReadPathFacts();
  if (!displayName) SetDisplayNameFromPath();
}

void FileIcon::SetDisplayNameFromPath() {
  MemFree(displayName);
  const std::string name = path ? GetPureFileName(path, true) : std::string();
  // A root has no name of its own: its path is shown.
  displayName = name.empty() ? nullptr : NewString(name.c_str());
}

void FileIcon::Clearance() {
  for (char** slot : {&path, &displayName, &info}) {
    MemFree(*slot);
    *slot = nullptr;
  }
  // The DirSpec is detached, so it has to be freed here rather than along with the icon's
  // children.
  if (dirSpec) {
    TreeNode::Free(dirSpec);
    dirSpec = nullptr;
  }
  Icon::Clearance();
}

void FileIcon::WhenAttributeChanged(void* member) {
  // Members are told apart by address. Attributes and name are renewed before the base class hears
  // of the change, so that it meets values matching the new path.
  if (member == &path) {
    ReadPathFacts();
    SetDisplayNameFromPath();
  }
  Icon::WhenAttributeChanged(member);
}

void FileIcon::SetDescription(const FileDescription& entry) {
  attributes = entry.attributes;
  SetDirMediaType(entry.path ? entry.path : path, attributes);
  // A mounted volume's kind replaces the fixed drive that every path gets.
  if (!IsFolder()) return;
  const auto drive = MountPointBits(entry.path ? entry.path : path);
  volume = drive.has_value();
  // The whole group of drive bits is cleared before one is set, so kinds cannot add up: a mounted
  // optical disc loses the fixed bit and keeps kAttrCDROMDrive alone.
  if (drive) attributes = (attributes & ~kAttrDriveKinds) | *drive;
}

void FileIcon::SetInfo(const char* value) { ReplaceString(info, value); }

std::string FileIcon::GetVirtualPath() {
  NamedObject* up = ParentObject();
  std::string folder;
  if (FileIcon* icon = FileIconOf(up)) {
    folder = icon->path ? icon->path : "";
  } else if (up && up->IsObjectOf("ThumbFrame")) {
    TaggedValue value;
    // The text is copied into `folder` before the value is cleared.
    if (up->GetAttributeValue("path", value) && value.Kind() == kValueString && value.value.s) folder = value.value.s;
    value.Clearance();
  }
  // A parent's path "|Category" is returned, while "/home" gives an empty string.
  return folder.starts_with('|') ? folder : std::string();
}

// The name argument is ignored: the file to load comes from splitting `path` into its folder and
// its file name.
NamedObject* FileIcon::NewObject(const char*, NamedObject* parent) {
  if (!path || !parent) return nullptr;
  const std::string folder = GetFilePath(path);
  const std::string name = GetPureFileName(path, true);
  ObjType* type = RegisteredType("Object");
  return type ? LoadFolderPresentationFile(folder.c_str(), name.c_str(), type, parent) : nullptr;
}

// ---- Texts ------------------------------------------------------------------------------------

const char* FileIcon::GetText() {
  // GetFontText picks its text in the same order, info, display name, path; a change here belongs
  // there too.
  if (info) return info;
  if (displayName) return displayName;
  if (path) return path;
  return Icon::GetText();
}

bool FileIcon::GetFontText(FontNode*& font, char* buffer, int size) {
  const char* shown = info ? info : displayName ? displayName : path;
  if (!shown) return Icon::GetFontText(font, buffer, size);
  font = TextFont();
  // `font` is already set at this point, so a call without a buffer still learns the text font
  // although it returns false.
  if (!buffer || size <= 0) return false;
  bool translate = false;
  // The always-translate bit wins when both style bits are set. With neither, a leading '@' or a
  // known place asks for translation.
  if (style & kIconAlwaysTranslate)
    translate = true;
  else if (!(style & kIconNoTranslate))
    translate = shown[0] == '@' || IsTranslatedPlace(path);
  std::string text = shown;
  if (translate && g_appContext) {
    FontNode* translatedFont = nullptr;
    // The '@' is a mark and no part of the key: "@Open" is looked up as "Open". If no translation
    // comes back, the text stays as it was.
    const char* key = shown[0] == '@' ? shown + 1 : shown;
    if (const char* translated = g_appContext->NationTranslation(this, key, translatedFont)) text = translated;
    if (translatedFont) font = translatedFont;
  } else if (g_appContext && !font_name) {
    font = g_appContext->DefaultFont();
  }
  // Only the last extension goes, and a leading dot starts none: "a.tar.gz" becomes "a.tar",
  // ".profile" stays whole.
  if (!IsFolder() && (style & kIconHideExtension))
    if (const size_t dot = text.rfind('.'); dot != std::string::npos && dot > 0) text.erase(dot);
  // One byte is kept for the terminator: a size of 8 takes at most 7 bytes of text, a size of 1
  // gives an empty string.
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return true;
}

const char* FileIcon::GetInfoText() {
  if (info) return info;
  if (path) return GetOSDirPath(path);
  return Icon::GetInfoText();
}
