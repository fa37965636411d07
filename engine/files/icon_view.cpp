/*
 * Gives an icon view its life cycle, fills it from a folder or a persistent memo, and picks the
 * template image an icon shows. One table pairs the script names of the templates with their
 * fields; loops over it hide, release and re-point the templates and register them with the script
 * class. Initialisation and the script method SetFilePath both go through LoadPath, which hands
 * the two memo modes to LoadMemo and other modes to LoadFolder. GetKindTemplate reads the view's
 * fields at each call, so no choice is stored in the icon.
 */
#include "engine/files/icon_view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/content_locations.h"
#include "engine/files/file_browser.h"
#include "engine/files/icon.h"
#include "engine/files/path_checks.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

using namespace object_natives::values;

// The field flag of an attribute that names a drawable.
constexpr unsigned kIconViewDrawableField = 0x400;
// Style bits of the icons the view makes: always translate, hide the
// extension.
constexpr unsigned long kIconViewAlwaysTranslate = 1ul << 13;
constexpr unsigned long kIconViewHideExtension = 1ul << 15;
// A memo keeps every item it holds.
constexpr int kIconViewMemoKeepsAll = -1;

// Ties a script name to a pointer to member. A template missing from the table would be neither
// registered nor released, and its deletion would go unnoticed here.
struct IconViewTemplate {
  const char* name;
  NamedObject* IconView::*member;
};

// In registration order.
constexpr std::array<IconViewTemplate, 16> kIconViewTemplates{{
    {"vline", &IconView::vline},
    {"hline", &IconView::hline},
    {"connect_node", &IconView::connect_node},
    {"expand_node", &IconView::expand_node},
    {"collapse_node", &IconView::collapse_node},
    {"highlight", &IconView::highlight},
    {"select", &IconView::select},
    {"text_image", &IconView::text_image},
    {"dir_icon", &IconView::dir_icon},
    {"dir_open_icon", &IconView::dir_open_icon},
    {"folder_icon", &IconView::folder_icon},
    {"folder_open_icon", &IconView::folder_open_icon},
    {"file_icon", &IconView::file_icon},
    {"select_folder_icon", &IconView::select_folder_icon},
    {"select_file_icon", &IconView::select_file_icon},
    {"focus_icon", &IconView::focus_icon},
}};

// An icon of the class `className` named `name` under `parent`, showing
// `path`; made as listed content (not written with the view). Null when
// the class is not registered.
Icon* MakeListedFileIcon(const char* className, const char* name, NamedObject* parent, const std::string& path,
                         unsigned long iconStyle) {
  ObjType* type = RegisteredType(className);
  Icon* icon = type ? IconOf(type->NewObject(name, parent)) : nullptr;
  if (!icon) return nullptr;
  icon->flags |= kObjContent;
  icon->style |= iconStyle;
  // The path goes in as a script attribute before Initialize runs, so the icon already has it when
  // it initialises.
  Value text = ZeroValue();
  text.s = NewString(path.c_str());
  TaggedValue value(KernelType(kKernelString), text);
  icon->SetAttributeValue("path", value);
  value.Clearance();
  icon->Initialize();
  return icon;
}

// The link icon of a memo folder: the view's child of that name, made when
// missing.
NamedObject* MemoFolderLink(IconView* view, const std::string& folder, unsigned long iconStyle) {
  // The child's name is the whole folder path, so a second file finds the link made for the first:
  // /a/x.txt and /a/y.txt share one link.
  if (NamedObject* found = NamedObjectOf(view->MyChild(folder.c_str()))) return found;
  return MakeListedFileIcon("FileLinkIcon", folder.c_str(), view, folder, iconStyle);
}

// Replaces the stored path, then the content. Without a path the field becomes null and the method
// stops before the children are deleted, so the present icons stay. A missing mode counts as 0,
// which lists a folder.
unsigned long SetIconViewFilePath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kMode, kUpdate };
  auto* view = IconViewOf(self);
  if (!view) return 0;
  const char* given = TextArg(args, kPath);
  MemFree(view->path);
  view->path = given ? NewString(given) : nullptr;
  if (!view->path) return 0;
  view->DeleteAllChildren(0, 1, 1);
  IconView::LoadPath(view, view->path, IntArg(args, kMode, 0));
  if (drawable_natives::UpdateArg(args, kUpdate)) view->UpdateSelf(0);
  return 0;
}

}  // namespace

IconView::IconView(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

IconView* IconViewOf(NamedObject* object) { return dynamic_cast<IconView*>(object); }

// Loads with mode 0, so a path given as an attribute names a folder here, never a memo. A template
// that does not lie below the view keeps its draw style.
void IconView::Initialize() {
  if (path && *path) LoadPath(this, path, 0);
  Frame::Initialize();
  // "text_image" is the scripts' own; the others show only through icons.
  for (const IconViewTemplate& field : kIconViewTemplates)
    if (NamedDrawingObject* shape = DrawableOf(this->*field.member);
        shape && field.member != &IconView::text_image && IsAncestorOf(shape, nullptr))
      shape->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
}

void IconView::Clearance() {
  for (char** text : {&filter, &path}) {
    MemFree(*text);
    *text = nullptr;
  }
  Frame::Clearance();
}

// Each template is let go while it still exists. After Frame has dropped the children,
// SubRefObject would be called on templates that were children and are gone.
void IconView::BeforeChildClearance() {
  for (const IconViewTemplate& field : kIconViewTemplates) {
    NamedObject*& held = this->*field.member;
    if (held) held->SubRefObject(this);
    held = nullptr;
  }
  Frame::BeforeChildClearance();
}

// Answers with the address of the field it cleared; Frame is asked only when no template field
// held the object.
void* IconView::RefObjectDeleted(NamedObject* gone) {
  for (const IconViewTemplate& field : kIconViewTemplates) {
    NamedObject*& held = this->*field.member;
    if (!gone || held != gone) continue;
    held = nullptr;
    return &held;
  }
  return Frame::RefObjectDeleted(gone);
}

// One object may serve as several templates, so the loop goes on after a match. The test of `old`
// keeps a null from filling unset fields with `now`.
void IconView::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (const IconViewTemplate& field : kIconViewTemplates)
    if (old && this->*field.member == old) this->*field.member = now;
  Frame::RefObjectChanged(old, now);
}

unsigned long IconView::LoadedIconStyle() {
  unsigned long bits = 0;
  if (style & kBrowserPressToAct) bits |= kIconEnterToAct;
  if (style & kBrowserTranslate) bits |= kIconViewAlwaysTranslate;
  // Extensions are hidden unless the show style asks for full names.
  if (!(GetShowStyle() & kShowFullName)) bits |= kIconViewHideExtension;
  return bits;
}

// Memo icons are laid out here even when the memo could not be had: LoadMemo has deleted the
// children by then, so the old layout no longer holds.
bool IconView::LoadPath(IconView* view, const char* path, int mode) {
  if (!view || !path) return false;
  if (mode != kLoadMemoFiles && mode != kLoadMemoByFolder) return LoadFolder(view, path, mode);
  const bool loaded = LoadMemo(view, path, mode, view->LoadedIconStyle());
  view->ConfigureChildren(nullptr);
  return loaded;
}

bool IconView::LoadFolder(IconView* view, const char* path, int mode) {
  std::string folder = path;
  std::string resolved;
  const char* base = g_scriptContext ? g_scriptContext->WorkingPath(view) : nullptr;
  // A path that does not resolve, or resolves to nothing, is kept as given and still has to pass
  // the check below.
  if (ResolveContentPath(view, resolved, path, base) && !resolved.empty()) folder = resolved;
  // A folder a script names is checked as a typed path is.
  const std::optional<std::string> checked = ValidFilePath(folder.c_str());
  if (!checked) return false;
  FillFolderIcons(view, *checked, nullptr, nullptr, view->LoadedIconStyle(), mode, false);
  return true;
}

bool IconView::LoadMemo(IconView* view, const char* path, int mode, unsigned long iconStyle) {
  view->DeleteAllChildren(0, 1, 1);
  const std::string whole = path;
  // Only the first slash divides: "recent/files/a" gives the group "recent" and the name
  // "files/a". Without a slash the whole text is the group and the name is empty.
  const size_t slash = whole.find('/');
  const std::string group = whole.substr(0, slash);
  const std::string name = slash == std::string::npos ? std::string() : whole.substr(slash + 1);
  VHistoryMemo* memo = RequestPersistMemo(group.c_str(), name.c_str(), view, kIconViewMemoKeepsAll);
  if (!memo) return false;
  // Files no longer available are gathered first and deleted after the walk, since taking items
  // out between FirstItem and NextItem could upset the memo's position.
  std::vector<std::string> gone;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) {
    if (!FilePathAvailable(item, false)) {
      gone.emplace_back(item);
      continue;
    }
    std::string folder, file;
    GetFilePathAndName(item, folder, file, true);
    NamedObject* parent = mode == kLoadMemoByFolder ? MemoFolderLink(view, folder, iconStyle) : view;
    if (parent) MakeListedFileIcon("FileIcon", file.c_str(), parent, item, iconStyle);
  }
  for (const std::string& item : gone) memo->DeleteItem(item.c_str());
  ReleaseHistoryMemo(memo, view);
  return true;
}

// Tests run from the most specific state to the plainest, and an unset template mostly falls
// through to the next. An expanded folder with sub-folders but no "folder_open_icon" gets
// "folder_icon", even if "dir_open_icon" is set.
NamedDrawingObject* GetKindTemplate(Icon* icon, const FileIconKind& kind) {
  IconView* view = icon ? IconViewOf(icon->GetView()) : nullptr;
  if (!view) return nullptr;
  auto shown = [](NamedObject* shape) { return DrawableOf(shape); };
  const bool expanded = icon->IsExpanded();
  if ((icon->style & kIconOnFocus) && view->focus_icon) return shown(view->focus_icon);
  if (kind.folder && (icon->iconFlags & kIconDropTarget) && view->focus_icon) return shown(view->focus_icon);
  if (icon->IsSelectedItem()) {
    // A selected folder without its own template borrows the one of selected files; with none to
    // use, the item looks as it does unselected.
    NamedObject* chosen = kind.folder && view->select_folder_icon ? view->select_folder_icon : view->select_file_icon;
    if (chosen) return shown(chosen);
  }
  if (!kind.folder) return shown(view->file_icon);
  if (kind.hasSubFolders) {
    if (expanded && view->folder_open_icon) return shown(view->folder_open_icon);
    if (view->folder_icon) return shown(view->folder_icon);
  }
  if (expanded && view->dir_open_icon) return shown(view->dir_open_icon);
  return shown(view->dir_icon);
}

void InitializeIconViewClass() {
  ObjType* frame = RegisteredType("Frame");
  // Frame must be registered before this runs, or nothing happens; a repeat call ends here, before
  // a second set or class is made.
  if (!g_scriptContext || !frame || RegisteredType("IconView")) return;
  auto* browserStyle = new TypeSet("BrowserStyle");
  // The numbers are bit positions and must match BrowserStyleBit: "Translate" at 2 is
  // kBrowserTranslate, 1 << 2.
  const std::pair<const char*, int> names[] = {
      {"PressToAct", 0}, {"DirShortcut", 1}, {"Translate", 2}, {"HideExtension", 3}, {"ActionFolderOnly", 4}};
  for (const auto& [name, bit] : names) browserStyle->AddName(name, bit);
  auto* cls = new MakingClass<IconView>("IconView", frame);
  DeclareEvents(cls, {
      {"OnItemSelectRelease", {{"item", "Drawable"}}},
      {"OnItemDClicked", {{"item", "Drawable"}}},
      {"OnItemHighlight", {{"item", "Drawable"}}},
      {"OnItemDehighlight", {{"item", "Drawable"}}},
      {"OnIconMenu", {{"icon", "Icon"}}},
      {"OnDropTest", {{"receiver", "Icon"}, {"dropped", "Drawable"}}},
  });
  SampleFields<IconView> f(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  for (const IconViewTemplate& field : kIconViewTemplates)
    MarkField(f.Add(field.name, drawable, field.member), kIconViewDrawableField);
  Value unset = ZeroValue();
  unset.f = 100000;
  f.Add("indent", KernelType(kKernelGeoScalar), &IconView::indent, unset);
  f.Add("style", browserStyle, &IconView::style);
  f.Add("filter", KernelType(kKernelString), &IconView::filter);
  f.Add("path", KernelType(kKernelString), &IconView::path);
  // SetIconViewFilePath reads the parameters by position, so their order here must stay that of
  // its Parameter enum.
  AddNativeMethods(cls,
                   {{"SetFilePath", nullptr, SetIconViewFilePath, {{"path"}, {"mode", "Int"}, {"update", "Bool"}}}}, 1,
                   RegisteredTypeOrAny);
}
