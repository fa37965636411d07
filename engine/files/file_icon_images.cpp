// The image of a file icon: its own images, the desktop's icon of the file,
// the view's template for its kind, else the application's named images.
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/core/paths.h"
#include "engine/files/file_icon.h"
#include "engine/files/icon_view.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/icon_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr float kLargeImagePixels = 32;
constexpr float kSmallImagePixels = 16;
constexpr float kProgramIconPixels = 16;
// The document icon fits the small frame exactly at its lower edge: moved down by 2 and 14 high,
// it ends at 16. It keeps this size in the 32-pixel frame as well.
constexpr float kDocumentIconPixels = 14;
constexpr float kDocumentIconDrop = 2;
// The system colour the document frame of a desktop icon is drawn in.
constexpr int kDocumentFrameColour = 1;
// Interface-style images of folders and files.
enum StyleImageSlot : int {
  kStyleFileSmall = 262,
  kStyleFolder = 263,
  kStyleFolderOpen = 264,
  kStyleFileLarge = 265,
  kStyleFolderLarge = 266,
};

// The icon view's template for the icon's kind.
NamedDrawingObject* KindTemplate(FileIcon* icon) {
  return GetKindTemplate(icon, FileIconKind{icon->IsFolder(), icon->hasSubFolders});
}

// Null when there is no application context or no such image; GetSystemIcon treats null as a cue
// to try its next choice.
NamedObject* Named(FileIcon* icon, const char* name) {
  return g_appContext ? g_appContext->GetIcon(icon, name) : nullptr;
}

NamedObject* StyleImage(FileIcon* icon, int slot) {
  return g_appContext ? g_appContext->GetStyleImage(slot, icon) : nullptr;
}

NamedObject* TableIcon(int entry) { return g_appContext ? g_appContext->iconTable[entry] : nullptr; }

// The tests run in order, so the first matching bit decides. Any one of the shared bits picks the
// "Share" name: an optical drive with bit 14 set gives "CDROMShare". A remote drive has a single
// name, and a word without drive bits counts as removable.
const char* DriveImageName(uint32_t attributes) {
  const bool shared = attributes & kAttrSharedBits;
  if (attributes & kAttrFloppyDrive) return shared ? "FloppyShare" : "Floppy";
  if (attributes & kAttrFixedDrive) return shared ? "DriverShare" : "Driver";
  if (attributes & kAttrCDROMDrive) return shared ? "CDROMShare" : "CDROM";
  if (attributes & kAttrRemovableDrive) return shared ? "RemovableShare" : "Removable";
  if (attributes & kAttrRemoteDrive) return "Network";
  if (attributes & kAttrTapeDrive) return shared ? "TapeShare" : "Tape";
  return shared ? "RemovableShare" : "Removable";
}

// Null for ordinary paths, which sends GetSystemIcon on to the folder and file images.
const char* PlaceImageName(int type) {
  switch (type) {
    case kPathDesktop:
      return "Desktop";
    case kPathComputer:
      return "MyComputer";
    case kPathDocuments:
      return "MyDocument";
    case kPathNetwork:
      return "Network";
    case kPathNetComputer:
    case kPathServer:
      return "Computer";
    case kPathEntireNetwork:
      return "NetworkGlobal";
    case kPathProvider:
      return "NetProvider";
    case kPathDomain:
      return "NetDomain";
    default:
      return nullptr;
  }
}

}  // namespace

// The icon's own image comes first, then the view's template, and only then the fixed square of 32
// or 16 pixels. DrawImage puts those two in the same order, so keep them in step.
WH FileIcon::ImageSize(unsigned long flagsAsked) {
  if (VisibleImage()) return Icon::ImageSize(flagsAsked);
  if (NamedDrawingObject* shape = KindTemplate(this)) return shape->MySize();
  const bool large = (flagsAsked & 1) || (flagsAsked & kShowLargeIcon);
  const float side = Pixels(large ? kLargeImagePixels : kSmallImagePixels);
  return WH{side, side};
}

// Returns false only before anything has been painted, so DrawImage can go on to the template or
// system image without drawing over a half-finished icon.
bool FileIcon::DrawDesktopFileIcon(float x, float y, bool large) {
  if (!g_appContext || !path || IsFolder()) return false;
  IconView* view = IconViewOf(GetView());
  // A view with a file icon of its own takes precedence over the desktop's.
  if (!view || view->file_icon) return false;
  DrawDeviceInterface* device = CurrentPaintDevice();
  const std::string file = ResolveFilePath(path);
  bool isProgram = false;
  // The lookup also fills `isProgram`, which decides below between the bare icon and the framed
  // one. It is skipped without a paint device or when the path resolves to no file.
  const os::Surface* icon = device && !file.empty() ? g_appContext->GetFileIcon(file.c_str(), isProgram) : nullptr;
  if (!icon) return false;
  // A program's icon is drawn bare and at 16 pixels, even when a large image is asked for.
  if (isProgram) {
    device->DrawIcon(x, y, Pixels(kProgramIconPixels), Pixels(kProgramIconPixels), icon);
    return true;
  }
  const float side = Pixels(large ? kLargeImagePixels : kSmallImagePixels);
  PaintFileIcon(XY{x, y}, WH{side, side}, g_appContext->colorTable[kDocumentFrameColour], 1);
  device->DrawIcon(x, y + Pixels(kDocumentIconDrop), Pixels(kDocumentIconPixels), Pixels(kDocumentIconPixels), icon);
  return true;
}

// Tries the icon's own image, the desktop's icon, the view's template and the system image, and
// stops at the first it can draw. With none of them, nothing is painted.
void FileIcon::DrawImage(float x, float y, unsigned long state) {
  if (VisibleImage()) return Icon::DrawImage(x, y, state);
  const bool large = (state & 1) || (GetViewStyle() & kShowLargeIcon);
  if (DrawDesktopFileIcon(x, y, large)) return;
  XY at{x, y};
  if (NamedDrawingObject* shape = KindTemplate(this)) {
    WH own = shape->MySize();
    shape->DrawSelf(at, own);
    return;
  }
  NamedDrawingObject* shown = DrawableOf(GetSystemIcon(state));
  if (!shown) return;
  WH area = ImageSize(state);
  shown->DrawSelf(at, area);
}

NamedObject* FileIcon::GetSystemIcon(unsigned long state) {
  const bool folder = IsFolder();
  // Tested ahead of the path, so a folder under a drag shows the drop image whatever kind of
  // folder it is.
  if (folder && (iconFlags & kIconDropTarget))
    if (NamedObject* found = Named(this, "FolderDrop")) return found;
  if (!path) return nullptr;
  if (path[0] == '|') {
    // Browse wins over Category when both bits are set; with neither the entry counts as a
    // collection.
    const char* name = attributes & kAttrBrowse ? "Browse" : attributes & kAttrCategory ? "Category" : "MyCollection";
    if (NamedObject* found = Named(this, name)) return found;
    // Without an image of its own a virtual folder shows as a folder, as
    // the history and favourites entries do.
    return TableIcon(kIconFolder);
  }
  // There is no fallback from here: when the named drive image is missing the result is null.
  if (volume) return Named(this, DriveImageName(attributes));
  if (const char* place = PlaceImageName(GetPathType(path)))
    if (NamedObject* found = Named(this, place)) return found;
  const bool large = (state & 1) || (GetViewStyle() & kShowLargeIcon);
  if (!folder) {
    if (NamedObject* found = StyleImage(this, large ? kStyleFileLarge : kStyleFileSmall)) return found;
    return TableIcon(kIconFile);
  }
  // The large folder image is the same open or closed. If the style has none, the ordinary open
  // and closed images are tried next.
  if (large)
    if (NamedObject* found = StyleImage(this, kStyleFolderLarge)) return found;
  const bool open = IsExpanded();
  if (NamedObject* found = StyleImage(this, open ? kStyleFolderOpen : kStyleFolder)) return found;
  // Sharing shows only when the style gave no image. An expanded shared folder then tries
  // kIconFolderShareOpen, and kIconFolderOpen if that entry is empty.
  if (attributes & kAttrSharedBits)
    if (NamedObject* found = TableIcon(open ? kIconFolderShareOpen : kIconFolderShare)) return found;
  return TableIcon(open ? kIconFolderOpen : kIconFolder);
}

// The state is ignored, so large and small views get the same image. An expanded link prefers its
// "Open" image and falls back to the closed one: a folder link of kind 2 tries "DirLinkOpen", then
// "DirLink".
NamedObject* FileLinkIcon::GetSystemIcon(unsigned long) {
  const bool folder = IsFolder();
  NamedObject* found = nullptr;
  if (linkKind == 0)
    found = Named(this, "History");
  else if (linkKind == 1)
    found = Named(this, "Favor");
  else if (folder)
    found = IsExpanded() && Named(this, "DirLinkOpen") ? Named(this, "DirLinkOpen") : Named(this, "DirLink");
  else
    found = IsExpanded() && Named(this, "FileLinkOpen") ? Named(this, "FileLinkOpen") : Named(this, "FileLink");
  if (found) return found;
  // History and favourites entries fall back to the folder image even when their attributes mark
  // no folder.
  return TableIcon(linkKind <= 1 || folder ? kIconFolder : kIconFile);
}
