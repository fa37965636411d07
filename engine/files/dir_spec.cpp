/*
 * Holds a folder's presentation settings, loads them from the folder and applies them to its
 * listed icons. LoadFolderDirSpec needs the class registered by InitializeDirSpecClass; Initialize
 * then fills an empty file list from the map, and ArrangeIcons uses that list to decide which
 * hidden icons are shown and which are deleted. The texts are owned and freed in Clearance. The
 * images and the map are references, given back in BeforeChildClearance and cleared or exchanged
 * when their targets are deleted or replaced.
 */
#include "engine/files/dir_spec.h"

#include <strings.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/core/list.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/file_icon.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

constexpr char kDirSpecFile[] = "_dir.yspc";
// The field flag of an attribute that names a drawable.
constexpr unsigned kDirSpecDrawableField = 0x400;

// The names of the map's named entries in child order, joined by ','.
std::string MapEntryList(MapDictionary* map) {
  std::string list;
  for (TreeNode* node : ChildrenOf(map)) {
    auto* entry = dynamic_cast<MapNode*>(NamedObjectOf(node));
    if (!entry || entry->IsAnonymous()) continue;
    if (!list.empty()) list += ',';
    list += entry->Name();
  }
  return list;
}

// The first client icon of the holder named `entry` (any case, a leading
// '/' of the entry not compared).
NamedDrawingObject* IconNamed(NamedDrawingObject* holder, unsigned long iconClass, const std::string& entry) {
  // An empty entry is no problem here, as entry[0] of an empty string is the terminator.
  const char* name = entry.c_str() + (entry[0] == '/' ? 1 : 0);
  for (NamedDrawingObject* icon = holder->FirstClientChildInType(iconClass); icon;
       icon = holder->NextClientChildInType(icon, iconClass))
    if (!icon->IsAnonymous() && strcasecmp(icon->Name(), name) == 0) return icon;
  return nullptr;
}

void SetInfoText(NamedObject* icon, const char* text) {
  // A FileIcon takes the text directly; other icons get it through their script attribute, which
  // needs a tagged value that lasts until the call is done.
  if (FileIcon* file = FileIconOf(icon)) return file->SetInfo(text);
  Value copy = ZeroValue();
  copy.s = NewString(text);
  TaggedValue value(KernelType(kKernelString), copy);
  icon->SetAttributeValue("info", value);
  value.Clearance();
}

void DeleteHiddenIcons(NamedDrawingObject* holder, unsigned long iconClass) {
  // Collected first, because the walk needs the current icon to find the next one and would break
  // if that icon were already freed.
  std::vector<NamedDrawingObject*> hidden;
  for (NamedDrawingObject* icon = holder->FirstClientChildInType(iconClass); icon;
       icon = holder->NextClientChildInType(icon, iconClass))
    if (icon->draw_style & kDrawStyleHidden) hidden.push_back(icon);
  for (NamedDrawingObject* icon : hidden) {
    icon->RemoveForDelete();
    TreeNode::Free(icon);
  }
}

// Takes the field by reference and clears it, so releasing it again does nothing.
void ReleaseReference(NamedObject*& held, NamedObject* holder) {
  if (held) held->SubRefObject(holder);
  held = nullptr;
}

}  // namespace

DirSpec::DirSpec(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

void DirSpec::Initialize() {
  // A list that has been written wins; the map's names are used for a null or an empty one.
  if ((!file_list || !*file_list) && map) {
    const std::string list = MapEntryList(map);
    // The old list may be an allocated empty string, so it is freed before the pointer is
    // replaced.
    MemFree(file_list);
    file_list = list.empty() ? nullptr : NewString(list.c_str());
  }
  NamedObject::Initialize();
}

void DirSpec::Clearance() {
  // The pointers are cleared after freeing, so a second Clearance can't free the same text twice.
  for (char** text : {&info, &filter, &file_list}) {
    MemFree(*text);
    *text = nullptr;
  }
  NamedObject::Clearance();
}

void DirSpec::BeforeChildClearance() {
  // Comes before the base call, so that no reference is held any more when the base class does its
  // part.
  for (NamedObject** image : {&icon, &icon_open, &bullet, &bullet_open}) ReleaseReference(*image, this);
  if (map) map->SubRefObject(this);
  map = nullptr;
  NamedObject::BeforeChildClearance();
}

void* DirSpec::RefObjectDeleted(NamedObject* gone) {
  // Null would equal the first unset field and be reported as a reference that was cleared.
  if (!gone) return NamedObject::RefObjectDeleted(gone);
  // Clears one field per call and returns its address. If one image serves as both `icon` and
  // `bullet`, the first call clears `icon` and a second one `bullet`.
  for (NamedObject** image : {&icon, &icon_open, &bullet, &bullet_open}) {
    if (*image != gone) continue;
    *image = nullptr;
    return image;
  }
  if (gone == map) {
    map = nullptr;
    return &map;
  }
  return NamedObject::RefObjectDeleted(gone);
}

// Unlike RefObjectDeleted, this updates every field that holds `old` in a single call. A
// replacement for the map that isn't a MapDictionary leaves the map null.
void DirSpec::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old) {
    for (NamedObject** image : {&icon, &icon_open, &bullet, &bullet_open})
      if (*image == old) *image = now;
    if (old == map) map = dynamic_cast<MapDictionary*>(now);
  }
  NamedObject::RefObjectChanged(old, now);
}

void DirSpec::ArrangeIcons(DirSpec* dirSpec, NamedDrawingObject* holder, unsigned long iconClass) {
  // Without a DirSpec the icons stay as they are. A DirSpec with an empty list, in contrast, leads
  // to the deletion of every icon that is still hidden.
  if (!dirSpec || !holder) return;
  NamedDrawingObject* first = holder->FirstClientChildInType(iconClass);
  // Listed icons go before a first icon that the list leaves out.
  const bool takeFirstPlace = first && holder->FirstChild() == first;
  NamedDrawingObject* placed = first;
  bool movedAny = false;
  for (const std::string& entry : DirSpecEntries(dirSpec)) {
    NamedDrawingObject* icon = IconNamed(holder, iconClass, entry);
    if (!icon) continue;
    // Clearing this bit is what saves the icon from DeleteHiddenIcons at the end.
    icon->draw_style &= ~kDrawStyleHidden;
    // An entry without a map text leaves the icon's present information alone.
    if (const char* text = DirSpecEntryInfo(dirSpec, entry.c_str())) SetInfoText(icon, text);
    if (icon != placed) {
      icon->PlaceInBackOf(placed, 0);
      if (takeFirstPlace && !movedAny && placed == first) holder->SetToFirst(icon);
      movedAny = true;
    }
    placed = icon;
  }
  DeleteHiddenIcons(holder, iconClass);
}

std::vector<std::string> DirSpecEntries(const DirSpec* dirSpec) {
  std::vector<std::string> entries;
  if (!dirSpec || !dirSpec->file_list) return entries;
  List<char*> items;
  // IsolateString fills the list with separately allocated strings; each is copied and then freed
  // here, and Clearance empties the list of the pointers left over.
  IsolateString(dirSpec->file_list, items);
  for (char* item = items.First(); item; item = items.Next()) {
    entries.emplace_back(item);
    MemFree(item);
  }
  items.Clearance();
  return entries;
}

bool HasFolderEntries(const DirSpec* dirSpec) {
  for (const std::string& entry : DirSpecEntries(dirSpec))
    if (entry[0] == '/') return true;
  return false;
}

const char* DirSpecEntryInfo(const DirSpec* dirSpec, const char* entry) {
  // The entry is looked up with its leading '/', which IconNamed ignores, so the text for the
  // sub-folder "docs" has to be mapped under "/docs".
  return dirSpec && dirSpec->map && entry ? dirSpec->map->Map(entry) : nullptr;
}

float DirSpecImageLength(float value) {
  // The pixel band is tested first because its values would also pass the unset test below. 120032
  // becomes 32 pixels and 119990 becomes -10, 250000 gives 0, and 48.5 is returned unchanged.
  if (value >= kGeoPixelBandStart && value < kGeoRelativeStart) return GEO_SCALAR_X(int32_t(value - kGeoPixelZero));
  return value >= kGeoUnset ? 0.0f : value;
}

NamedObject* LoadFolderPresentationFile(const char* folder, const char* fileName, ObjType* type,
                                        NamedObject* owner) {
  if (!folder || !*folder || !owner) return nullptr;
  const std::string path = JoinPath(folder, fileName);
  // Having no such file is an ordinary case, so it is settled before any loader is called.
  if (!FilePathAvailable(path.c_str(), false)) return nullptr;
  if (IsApplicationContent(path.c_str())) return owner->LoadContent(path.c_str(), type, nullptr, nullptr, nullptr);
  return LoadObjAsData(path.c_str(), owner, type);
}

DirSpec* LoadFolderDirSpec(const char* folder, NamedObject* owner) {
  ObjType* type = RegisteredType("DirSpec");
  NamedObject* loaded = type ? LoadFolderPresentationFile(folder, kDirSpecFile, type, owner) : nullptr;
  auto* dirSpec = dynamic_cast<DirSpec*>(loaded);
  // Nameless: the owner may load the file again (a folder read anew).
  if (dirSpec) dirSpec->RenameToAnonymous();
  // The object was loaded under the owner, so dropping the pointer alone would leave it there; it
  // is detached first and then freed.
  if (loaded && !dirSpec) {
    // A class of the application that derives from DirSpec natively is a
    // DirSpec; anything else is not one.
    loaded->RemoveForDelete();
    TreeNode::Free(loaded);
  }
  return dirSpec;
}

void InitializeDirSpecClass() {
  if (!g_scriptContext || RegisteredType("DirSpec")) return;
  ObjType* drawable = KernelType(kKernelDrawable);
  ObjType* map = RegisteredType("MapDictionary");
  // Both types are checked before anything is created, so a call that comes too early registers
  // nothing and can be repeated after "MapDictionary" exists.
  if (!drawable || !map) return;
  auto* style = new TypeSet("DirStyle");
  // The numbers are bit positions and must agree with the masks in the header: "NoExpand" at 2 is
  // kDirNoExpand, 1 << 2 = 4.
  style->AddName("HideSubDir", 0);
  style->AddName("HideFile", 1);
  style->AddName("NoExpand", 2);
  auto* cls = new MakingClass<DirSpec>("DirSpec", KernelType(kKernelObject));
  SampleFields<DirSpec> f(cls);
  ObjType* text = KernelType(kKernelString);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  f.Add("info", text, &DirSpec::info);
  f.Add("icon_width", scalar, &DirSpec::icon_width);
  f.Add("icon_height", scalar, &DirSpec::icon_height);
  f.Add("filter", text, &DirSpec::filter);
  f.Add("file_list", text, &DirSpec::file_list);
  f.Add("style", style, &DirSpec::style);
  const struct {
    const char* name;
    NamedObject* DirSpec::*member;
  } images[] = {{"icon", &DirSpec::icon},
                {"icon_open", &DirSpec::icon_open},
                {"bullet", &DirSpec::bullet},
                {"bullet_open", &DirSpec::bullet_open}};
  // One loop over the table gives the four image fields the same type and the same mark; an image
  // field added elsewhere would need the mark as well.
  for (const auto& image : images) MarkField(f.Add(image.name, drawable, image.member), kDirSpecDrawableField);
  f.Add("map", map, &DirSpec::map);
}
