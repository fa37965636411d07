/*
 * Turns clicks, typed names and changed script fields into a current folder, a view filter and a
 * confirmed name. Signals from the controls arrive in ActionNotify, which passes them to the
 * navigation, selection, filter and confirm methods. Folder changes go through ChangeFolder, which
 * updates the path, the view, the name field and the look-in list before it tells the owner. The
 * dialogue type decides which controls are built, so a null control pointer is a normal state
 * here. Initialize must settle the path and the filter index first, because the controls are built
 * from both.
 */
#include "engine/files/file_dialogue.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/accelerator.h"
#include "engine/files/directory_view.h"
#include "engine/files/file_view.h"
#include "engine/files/folder_entry.h"
#include "engine/files/path_checks.h"
#include "engine/files/string_icon.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/message_dialogue.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/system/dir_tree.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Action codes of the controls.
constexpr unsigned short kNameFieldEnter = 400;
// Sent through NotifyConnection when a single folder is chosen in a mode that can pick folders;
// the owner gets no choice notification in that case.
constexpr unsigned short kFolderReported = 121;
constexpr int kNameBuffer = 1024;
// The grouped shapes of the tool bar: start, middle, end of a group.
constexpr uint16_t kGroupStart = 18, kGroupMiddle = 20, kGroupEnd = 19;

constexpr char kReplaceText[] =
    "<object icon:BitmapIcon{icon=\"warning\";};> The file %s already exists. Replace it?";

// One entry of the tool bar: the language key of its pop-up hint, its icon name and its place in a
// button group.
struct ToolButton {
  const char* hint;
  const char* icon;
  uint16_t shape;
};
// The order is fixed by code elsewhere: PressTool switches on the position in this table, and
// EnableDelete and ShowRows take position 2 for the delete button. ConfigureChildren leaves its
// gap before position 3, where the second group starts.
constexpr ToolButton kTools[6] = {
    {"@UpLevel", "FolderParent", kGroupStart}, {"@NewFold", "FolderNew", kGroupMiddle},
    {"@DelFold", "DelFile", kGroupEnd},        {"@ListShow", "ListIconView", kGroupStart},
    {"@DetailShow", "DetailIconView", kGroupMiddle}, {"@ColShow", "ColShow", kGroupEnd},
};

bool HasText(const char* text) { return text && *text; }

// LastPathPart and JoinDialoguePath look for '/' alone, so paths pass through here before they are
// split, joined or compared.
std::string DialogueSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The error_code overload makes a path that cannot be queried count as no folder instead of
// throwing.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(ResolveFilePath(path.c_str()), error);
}

bool IsFile(const std::string& path) {
  std::error_code error;
  const std::string resolved = ResolveFilePath(path.c_str());
  return !resolved.empty() && std::filesystem::is_regular_file(resolved, error);
}

// The extension of a name's last part, without its dot; empty without one.
std::string ExtensionOf(const std::string& name) {
  // Taking the last part first keeps a dot in a folder name out of the result: "a.b/song" has no
  // extension, while "a.b/song.tar.gz" gives "gz".
  const std::string last = LastPathPart(name);
  const size_t dot = last.find_last_of('.');
  return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

// Items of a comma (or semicolon) list, blanks before each skipped.
std::vector<std::string> SplitList(const std::string& text, const char* separators) {
  // Blanks after an item go too, and empty items are dropped: ".mid; .rmi ;" split at ';' gives
  // ".mid" and ".rmi".
  std::vector<std::string> items;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find_first_of(separators, at);
    std::string item = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // For an item of blanks alone the search returns npos, so the erase empties it and it is not
    // added.
    item.erase(0, item.find_first_not_of(' '));
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) items.push_back(std::move(item));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return items;
}

// The names of a typed text: quoted names when it begins with a quote,
// else the comma list.
std::vector<std::string> TypedNames(const std::string& text) {
  // Quotes let a name contain a comma. The text "a,b.txt" "c.txt" with its quotes gives two names,
  // a,b.txt and c.txt; whatever stands between the quoted pairs is ignored, and an unclosed quote
  // ends the list. The quote must be the first character, which NameText helps with by removing
  // leading blanks.
  if (text.empty() || text[0] != '"') return SplitList(text, ",");
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

// Builds the comma list that TypedNames splits again: "/x/a.txt" and "/x/b.txt" become "a.txt,
// b.txt".
std::string JoinNames(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& path : paths) joined += (joined.empty() ? "" : ", ") + LastPathPart(path);
  return joined;
}

// Marks a control as made by the dialogue itself. The helpers below do this before Initialize
// runs.
template <class T>
T* Internal(T* object) {
  object->flags |= kObjInternal;
  return object;
}

Label* MakeLabel(NamedObject* parent, const char* text, char shortcut) {
  auto* label = Internal(new Label(ClassIdByName("Label"), nullptr, parent));
  label->text.SetText(text);
  label->text.font_size = 16;
  label->shortcut = shortcut;
  label->Initialize();
  return label;
}

// The connection to the parent is how a press reaches FileDialogFrame::ActionNotify, so the parent
// has to be the body.
ButtonText* MakeTextButton(NamedObject* parent, const char* caption, char shortcut) {
  auto* button = Internal(new ButtonText(ClassIdByName("ButtonText"), nullptr, parent));
  button->shape = kButtonShapePush;
  button->text.SetText(caption);
  button->shortcut = shortcut;
  button->Initialize();
  button->AddConnect(parent, 1);
  return button;
}

TextLine* MakeTextLine(NamedObject* parent) {
  auto* line = Internal(new TextLine(ClassIdByName("TextInput"), nullptr, parent));
  line->buff_size = kNameBuffer;
  line->border_style = 3;
  line->Initialize();
  line->AddConnect(parent, 1);
  return line;
}

DropList* MakeDropList(NamedObject* parent) {
  auto* list = Internal(new DropList(ClassIdByName("DropList"), nullptr, parent));
  list->Initialize();
  // The list part belongs to the drop list and may be absent, so it is set up just when there is
  // one.
  if (Frame* entries = list->ListFrame()) {
    entries->layout = kLayVertical;
    entries->show_style |= kShowVScroll | kShowScrollDefaultColor;
  }
  list->AddConnect(parent, 1);
  return list;
}

// The old string is freed before the new one is made. Passing DialogueSlashes(path) for the slot
// path still works, because the argument is a finished std::string of its own by then. An empty
// value leaves the slot null, not "", so readers have to test for null.
void Replace(char*& slot, const std::string& value) {
  MemFree(slot);
  slot = value.empty() ? nullptr : NewString(value.c_str());
}

}  // namespace

// "/a" and "b" give "/a/b", and "/" and "b" give "/b". An empty folder leaves the name as it is,
// without a leading slash that would make it absolute.
std::string JoinDialoguePath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A path that ends in a slash has an empty last part: "/a/b" gives "b", "/a/b/" gives "". The size
// test keeps "/" whole.
std::string LastPathPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || path.size() == 1) return path;
  return path.substr(slash + 1);
}

// Works on the resolved form of the folder, so the root and the mount points are recognised
// however the path was written. Paths of another kind than the file system are refused at once.
bool IsDeletableFolder(const std::string& folder) {
  if (folder.empty() || GetPathType(folder.c_str()) != kPathFileSystem) return false;
  const std::string shown = DialogueSlashes(GetOSDirPath(folder.c_str()));
  if (IsRootFolder(shown.c_str())) return false;
  // Trailing slashes are removed on both sides before comparing, so "/mnt/disk/" matches
  // "/mnt/disk"; the size test leaves "/" intact.
  auto bare = [](std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
  };
  if (FolderSource* source = GetFolderSource())
    for (const std::string& mount : source->MountPoints())
      if (bare(mount) == bare(shown)) return false;
  return true;
}

// The result is null for an empty list and also when no stream could be made. Each text is a new
// string, so the stream does not depend on the vector.
StringStream* NewPathStream(const std::vector<std::string>& texts) {
  StringStream* stream = texts.empty() ? nullptr : NewStringStream(int(texts.size()));
  for (size_t i = 0; stream && i < texts.size(); ++i) stream->Texts()[i] = NewString(texts[i].c_str());
  return stream;
}

// ---- Filters ----------------------------------------------------------------------------------

std::string FilterPatternText(const std::string& filter) {
  // In "MIDI files(.mid;.rmi)" the brackets stand at 10 and 20, so nine characters from 11 on are
  // taken: ".mid;.rmi". Brackets that are missing or in the wrong order make the whole text the
  // pattern.
  const size_t open = filter.find('(');
  const size_t close = filter.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return filter;
  return filter.substr(open + 1, close - open - 1);
}

std::vector<std::string> FilterPatterns(const std::string& filter) {
  return SplitList(FilterPatternText(filter), ",;");
}

int FindFilterOfExtension(const std::vector<std::string>& filters, const std::string& extension) {
  // A name without an extension matches no filter, which lets Initialize keep the index it was
  // given. Otherwise the first character of each pattern is skipped, so ".mid" is compared as
  // "mid", and a pattern of one character is passed over.
  if (extension.empty()) return -1;
  for (size_t i = 0; i < filters.size(); ++i)
    for (const std::string& pattern : FilterPatterns(filters[i]))
      if (pattern.size() > 1 && strcasecmp(pattern.c_str() + 1, extension.c_str()) == 0) return int(i);
  return -1;
}

// With the filter "MIDI files(.mid;.rmi)", "song" becomes "song.mid", "song.RMI" stays, and
// "song.v2" becomes "song.v2.mid" because "v2" is not one of the filter's extensions. An index
// outside the list, such as the -1 left by a typed pattern, changes nothing.
std::string ApplyFilterExtension(const std::string& name, const std::vector<std::string>& filters, int index) {
  if (index < 0 || size_t(index) >= filters.size()) return name;
  const std::vector<std::string> patterns = FilterPatterns(filters[size_t(index)]);
  // Drops everything up to the first dot, so "*.mid" and ".mid" both give "mid"; a pattern without
  // a dot is used whole.
  auto after = [](const std::string& pattern) {
    const size_t dot = pattern.find('.');
    return dot == std::string::npos ? pattern : pattern.substr(dot + 1);
  };
  if (patterns.empty()) return name;
  for (const std::string& pattern : patterns)
    if (pattern == "*.*" || pattern == ".*") return name;
  const std::string extension = ExtensionOf(name);
  for (const std::string& pattern : patterns)
    if (!extension.empty() && strcasecmp(extension.c_str(), after(pattern).c_str()) == 0) return name;
  return name + "." + after(patterns.front());
}

// A path that is no regular file, a folder included, needs no question. The answer 0 is the first
// button of the list, "Yes"; another result means the file must be left alone.
bool ConfirmReplaceFile(const std::string& path, DrawingComposite* owner) {
  if (!IsFile(path)) return true;
  const std::string shown = ResolveFilePath(path.c_str());
  return StartToolMessageDialogue2("repfile", "Replace File Confirmation", "Yes,No", shown.c_str(), nullptr,
                                   kReplaceText, owner) == 0;
}

// ---- The body ---------------------------------------------------------------------------------

FileDialogFrame* FileDialogFrameOf(TreeNode* node) { return dynamic_cast<FileDialogFrame*>(node); }

FileDialogFrame::FileDialogFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {}

// True in the modes where the name field shows the folder itself. A folder pick that was given a
// file name is the exception: there the field keeps that name while the user moves between
// folders.
bool FileDialogFrame::NameFollowsFolder() const {
  return (dialog_type == kFileDialoguePickFolder && !HasText(filename)) ||
         dialog_type == kFileDialoguePickFileOrFolder;
}

std::vector<std::string> FileDialogFrame::Filters() const {
  std::vector<std::string> texts;
  // Null entries are skipped, so an index counts the texts that remain. FillTypeList, ChooseFilter
  // and filterindex all use this numbering and have to stay with it.
  for (uint32_t i = 0; filter && i < filter->count; ++i)
    if (const char* text = filter->Texts()[i]) texts.emplace_back(text);
  return texts;
}

std::string FileDialogFrame::CurrentFolder() const { return path ? DialogueSlashes(GetOSDirPath(path)) : std::string(); }

std::string FileDialogFrame::ViewFilter() const {
  return view && view->filter ? std::string(view->filter) : std::string();
}

// Gives an empty string when there is no name field, which is how ConfirmedName recognises the
// modes without one. Leading blanks go, so that tests on the first characters, for a quote or
// "*.", see the real start; trailing blanks stay.
std::string FileDialogFrame::NameText() const {
  const char* text = nameField ? nameField->GetText() : nullptr;
  std::string typed = text ? text : "";
  typed.erase(0, typed.find_first_not_of(' '));
  return typed;
}

void FileDialogFrame::SetNameText(const std::string& text) {
  if (nameField) nameField->SetText(text.c_str(), 1);
}

// Runs in a fixed order: the path, then the filter index, then the controls that copy both, then
// the base class, and at last the layout.
void FileDialogFrame::Initialize() {
  if (HasText(path)) {
    Replace(path, DialogueSlashes(path));
  } else {
    MemFree(path);
    // From here on path normally holds a folder; ChangeFolder falls back to the root in the same
    // way.
    path = GetRootDir();
  }
  const std::vector<std::string> filters = Filters();
  // A file name's extension chooses its filter; a name without a listed
  // extension keeps the filter the starter chose.
  if (HasText(filename))
    if (const int named = FindFilterOfExtension(filters, ExtensionOf(filename)); named >= 0) filterindex = named;
  BuildControls();
  // The default size applies to a side that was not fixed beforehand, each side on its own.
  if (!IsFixedSide(width)) width = Pixels(564);
  if (!IsFixedSide(height)) height = Pixels(362);
  Frame::Initialize();
  ConfigureChildren(nullptr);
}

// The mode fixes the view's style for the folder modes and for a custom frame. Other dialogues
// take the remembered mode, and fall back to the list when there is no owner, no memory or a
// stored mode of zero.
unsigned long FileDialogFrame::ViewStyle() const {
  if (dialog_type == kFileDialogueFolderOrder) return kFileViewDetailShow | kFileViewFixedOrder;
  if (dialog_type == kFileDialogueFolderItems) return kFileViewPressToAct | kFileViewListShow | kFileViewDetailShow;
  if (custom_frame || dialog_type == kFileDialoguePickFolder || dialog_type == kFileDialoguePickFileOrFolder)
    return kFileViewColumnShow;
  unsigned long mode = owner && owner->memory && owner->memory->settings ? owner->memory->settings->mode : 0;
  // A dialogue for several files does not open in columns even when columns were remembered; it
  // shows the list instead.
  if (dialog_type == kFileDialogueMultiple && (mode & kFileViewColumnShow)) mode = kFileViewListShow;
  return mode ? mode : kFileViewListShow;
}

void FileDialogFrame::BuildControls() {
  // Types from kFileDialogueFolderOrder on are the internal modes: they have no look-in list, tool
  // bar or name field, so those pointers stay null.
  const bool full = dialog_type < kFileDialogueFolderOrder;
  if (full) {
    lookInLabel = MakeLabel(this, "@LookIn", 'i');
    lookIn = MakeDropList(this);
  }
  view = Internal(new FileView(ClassIdByName("FileView"), nullptr, this));
  // Style, filter, path and type are set before the view's Initialize. The view gets its own
  // copies of the strings, since the body frees and replaces path on each folder change.
  view->style = ViewStyle();
  const std::vector<std::string> filters = Filters();
  if (filterindex >= 0 && size_t(filterindex) < filters.size())
    view->filter = NewString(FilterPatternText(filters[size_t(filterindex)]).c_str());
  view->path = path ? NewString(path) : nullptr;
  view->dialogType = dialog_type;
  view->dataKind = dataKind;
  view->Initialize();
  view->AddConnect(this, 1);
  // Comes after the view is made, because BuildNameRows reads the view's filter to choose the
  // label of the object row.
  if (full) {
    BuildTools();
    BuildNameRows();
  }
  // This test is separate from the one above: the folder-order mode has a type list although it
  // has no name field.
  if (dialog_type != kFileDialoguePickFolder && dialog_type != kFileDialogueFolderItems) {
    typeLabel = MakeLabel(this, "@FileType", 't');
    typeList = MakeDropList(this);
    FillTypeList();
  }
  // Made before the buttons' own keys: with an object-name row, Alt+O goes
  // to its field rather than to OK.
  AddAccelerators();
  BuildButtons();
  FillLookIn();
}

// Does nothing when the body is not held by a DrawingComposite. Controls that the mode did not
// build get no key.
void FileDialogFrame::AddAccelerators() {
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  if (!window) return;
  const std::pair<unsigned, NamedObject*> keys[] = {
      {'I', lookIn}, {'N', nameField}, {'O', objectField}, {'T', typeList}};
  for (const auto& [key, target] : keys)
    if (target) window->AddAcceleratorObject(key, kAccelAlt, target);
}

// Takes back what AddAccelerators registered while the control pointers are still set, and before
// the base class marks the frame, so the window keeps no key for a control that is going away.
void FileDialogFrame::MarkDestroy() {
  if (auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder()))
    for (NamedObject* target : std::initializer_list<NamedObject*>{lookIn, nameField, objectField, typeList})
      if (target) window->DeleteAccelerator(target);
  Frame::MarkDestroy();
}

// The button is missing in the internal modes, which build no tool bar.
void FileDialogFrame::EnableDelete(bool enabled) {
  if (ButtonIcon* button = tools[2]) enabled ? button->Enable(1) : button->Disable(1);
}

void FileDialogFrame::BuildTools() {
  for (int i = 0; i < 6; ++i) {
    auto* tool = Internal(new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this));
    tool->draw_style |= kDrawStylePopHint;
    tool->shape = kTools[i].shape;
    tool->info = NewString(kTools[i].hint);
    tool->SetText(kTools[i].icon, 0);
    tool->Initialize();
    tool->AddConnect(this, 1);
    tools[i] = tool;
  }
}

// The object row exists just when an object name was set before Initialize; objectField then also
// decides the row heights in ConfigureChildren.
void FileDialogFrame::BuildNameRows() {
  nameLabel = MakeLabel(this, dialog_type == kFileDialoguePickFolder ? "@FolderName" : "@FileName", 'n');
  nameField = MakeTextLine(this);
  if (!objectName.empty()) {
    const bool isClass = ViewFilter() == ".ycls";
    objectLabel = MakeLabel(this, isClass ? "Class Name:" : "Object Name:", 0);
    objectField = MakeTextLine(this);
    objectField->SetText(objectName.c_str(), 0);
  }
  // A mode whose name follows the folder starts with the folder's path, so a pick of a file or
  // folder shows the folder even when a filename was given. In the other cases the filename is
  // shown without its folder.
  if (dialog_type == kFileDialoguePickFolder && HasText(filename))
    nameField->SetText(LastPathPart(DialogueSlashes(filename)).c_str(), 0);
  else if (NameFollowsFolder())
    nameField->SetText(CurrentFolder().c_str(), 0);
  else if (HasText(filename))
    nameField->SetText(LastPathPart(DialogueSlashes(filename)).c_str(), 0);
}

void FileDialogFrame::BuildButtons() {
  okay = MakeTextButton(this, "@Okay", 'o');
  cancel = MakeTextButton(this, "@Cancel", 'c');
  // Add and Delete exist in the folder-order mode alone; elsewhere both pointers stay null, and
  // the loops over the buttons skip them.
  if (dialog_type == kFileDialogueFolderOrder) {
    add = MakeTextButton(this, "@Add", 'a');
    remove = MakeTextButton(this, "@Delete", 'd');
  }
  // A body standing in some other window has no dialogue to register Enter and the button keys
  // with, so its buttons work without them.
  if (!owner) return;
  owner->SetEnterActor(okay, 0, kEnterArm);
  for (ButtonText* button : {okay, cancel, add, remove})
    if (button) owner->RegisterKeyActor(button, false);
}

void FileDialogFrame::FillTypeList() {
  Frame* entries = typeList ? typeList->ListFrame() : nullptr;
  if (!entries) return;
  // The entries are made anew in the order of Filters(), because ChooseFilter turns an entry's
  // position straight into a filter index.
  entries->DeleteAllChildren(1, 1, 1);
  const std::vector<std::string> filters = Filters();
  for (const std::string& text : filters) {
    auto* entry = Internal(new StringIcon(nullptr, entries));
    entry->SetIconText(text.c_str());
    entry->Initialize();
  }
  // After a typed pattern filterindex is -1, and the head of the list is then left empty.
  const bool known = filterindex >= 0 && size_t(filterindex) < filters.size();
  typeList->SetHeadText(known ? filters[size_t(filterindex)].c_str() : "", false, false);
}

namespace {

// The virtual places show their names as language keys.
Object* MakeLookInEntry(FileDescription* entry, Object* /*owner*/, Object* parent) {
  // Returning null makes no entry for a description without a name or under a parent of another
  // kind. A virtual place named "Desktop" becomes "@Desktop", and a name that already has the sign
  // is kept.
  auto* holder = dynamic_cast<NamedObject*>(parent);
  if (!holder || !entry->name) return nullptr;
  std::string text = entry->name;
  if ((entry->attributes & kAttrVirtual) && !text.starts_with("@")) text = "@" + text;
  return new FolderTreeItem(text.c_str(), entry->path, holder);
}

// Goes down the whole tree. An entry that is already initialised is not initialised twice, but its
// children are still visited.
void InitializeEntries(TreeNode* holder) {
  for (TreeNode* node : ChildrenOf(holder))
    if (auto* entry = FolderTreeItemOf(node)) {
      if (!(entry->flags & kObjInitialized)) entry->Initialize();
      InitializeEntries(entry);
    }
}

}  // namespace

// The tree of places from the desktop down to the current folder; the
// current folder's entry is chosen.
void FileDialogFrame::FillLookIn() {
  Frame* entries = lookIn ? lookIn->ListFrame() : nullptr;
  if (!entries) return;
  // The tree is rebuilt on each call, so pointers to earlier entries are dead afterwards;
  // ChooseLookIn copies its target path for this reason.
  entries->DeselectAll(false);
  entries->DeleteAllChildren(1, 1, 1);
  entries->show_style |= kShowTreeView;
  // May be null when the path yields no entry. The head text is still set below, but nothing is
  // selected.
  auto* current = FolderTreeItemOf(dynamic_cast<NamedObject*>(ExpandDirTree(path, MakeLookInEntry, entries)));
  InitializeEntries(entries);
  // The desktop and every entry down to the current folder are open.
  for (TreeNode* node = current; node && node != entries; node = node->parent)
    if (auto* entry = FolderTreeItemOf(node)) entry->iconFlags |= kIconExpanded;
  for (TreeNode* node : ChildrenOf(entries))
    if (auto* desktop = FolderTreeItemOf(node)) desktop->iconFlags |= kIconExpanded;
  if (current) {
    entries->Select(current, kSelectAloneQuiet, 0, 0);
    entries->FocusOnChild(current, 0, 0);
  }
  const std::string shown = CurrentFolder();
  // The text of LastPathPart is a temporary that lives until this call ends, so its pointer must
  // not be kept for later.
  lookIn->SetHeadText(shown.empty() ? "" : LastPathPart(shown).c_str(), false, false);
}

// The body's one-way report to its dialogue; without an owner it goes nowhere.
void FileDialogFrame::Notify(unsigned short code) {
  if (owner) owner->ActionNotify(this, code, nullptr);
}

// The name field has three outcomes: it shows the new folder where the name follows it, it is
// emptied when clearName is set, or it keeps its text. A folder pick with a given filename keeps
// the text even with clearName.
void FileDialogFrame::ChangeFolder(const std::string& folder, bool clearName) {
  // The argument is copied before the old path is freed, so a caller may pass text taken from
  // path.
  Replace(path, DialogueSlashes(folder));
  if (!path) path = GetRootDir();
  if (view) view->SetPath(path);
  if (NameFollowsFolder())
    SetNameText(CurrentFolder());
  else if (clearName && !(dialog_type == kFileDialoguePickFolder && HasText(filename)))
    SetNameText("");
  FillLookIn();
  ConfigureChildren(nullptr);
  // The look-in list and the rows show the new folder at once.
  UpdateSelf(0);
  // Comes last, so the owner finds the path, view, name and layout already in step when it reacts.
  Notify(kFileDialogueFolderChanged);
}

// The string from GetUplevelPath belongs to the caller, so it is copied and freed before the
// folder changes. A null result means there is nothing above, and the folder stays.
void FileDialogFrame::UpLevel() {
  char* up = path ? GetUplevelPath(path) : nullptr;
  if (!up) return;
  const std::string folder = up;
  MemFree(up);
  ChangeFolder(folder, true);
}

void FileDialogFrame::ChooseLookIn() {
  FolderTreeItem* chosen = FolderTreeItemOf(lookIn ? lookIn->GetCurrentSelection() : nullptr);
  if (!chosen || chosen->path.empty()) return;
  // Choosing the current folder again is ignored. This also ends any notice that FillLookIn's own
  // selection might cause, so a refill cannot start another folder change.
  if (DialogueSlashes(GetOSDirPath(chosen->path.c_str())) == CurrentFolder()) return;
  // ChangeFolder refills the list and deletes the entry that owns this string, so a copy is
  // passed.
  const std::string target = chosen->path;
  ChangeFolder(target, true);
}

// The filter must be replaced before SetPath, which is called with the unchanged folder so that
// the view takes up the new patterns. Empty patterns set the filter to null.
void FileDialogFrame::SetViewFilter(const std::string& patterns) {
  if (!view) return;
  Replace(view->filter, patterns);
  view->SetPath(path);
}

void FileDialogFrame::ChooseFilter() {
  Frame* entries = typeList ? typeList->ListFrame() : nullptr;
  NamedDrawingObject* chosen = typeList ? typeList->GetCurrentSelection() : nullptr;
  if (!entries || !chosen) return;
  const std::vector<std::string> filters = Filters();
  // Counts the entries before the chosen one. If it is not found, the index ends at the number of
  // entries and the range test below rejects it.
  int index = 0;
  for (TreeNode* node : ChildrenOf(entries)) {
    if (node == chosen) break;
    ++index;
  }
  // After a typed pattern the stored index is -1, so each entry, the earlier one included, counts
  // as a new choice and can bring its filter back.
  if (size_t(index) >= filters.size() || index == filterindex) return;
  filterindex = index;
  SetViewFilter(FilterPatternText(filters[size_t(index)]));
  Notify(kFileDialogueChoiceChanged);
}

// An empty selection leaves both the delete button and the name field as they were. The button is
// updated before the early return for a fixed filename, so it follows the selection in that mode
// too.
void FileDialogFrame::FollowSelection() {
  if (!view) return;
  const std::vector<std::string> chosen = view->GetSelectedFiles(true);
  if (!chosen.empty())
    EnableDelete(std::all_of(chosen.begin(), chosen.end(),
                             [](const std::string& item) { return !IsFolder(item) || IsDeletableFolder(item); }));
  if (dialog_type == kFileDialoguePickFolder && HasText(filename)) return;
  std::vector<std::string> files;
  for (const std::string& item : chosen)
    if (!IsFolder(item)) files.push_back(item);
  // Folders in a multiple selection are left out of the name: two files and a folder give "a.txt,
  // b.txt".
  if (chosen.size() > 1) {
    SetNameText(JoinNames(files));
  } else if (files.size() == 1) {
    SetNameText(LastPathPart(files.front()));
    Notify(kFileDialogueChoiceChanged);
  } else if (chosen.size() == 1 && (dialog_type == kFileDialoguePickFolder ||
                                    dialog_type == kFileDialoguePickFileOrFolder)) {
    // The full path is shown here, unlike the bare name used for a file. In the other modes a
    // single chosen folder does not touch the name field.
    SetNameText(chosen.front());
    NotifyConnection(this, kFolderReported, nullptr);
  }
}

// A single folder is opened and not confirmed. In other cases the name field is brought up to date
// first, because Confirm reads its result from there.
void FileDialogFrame::Activate() {
  const std::vector<std::string> chosen = view ? view->GetSelectedFiles(true) : std::vector<std::string>();
  if (chosen.size() == 1 && IsFolder(chosen.front())) {
    ChangeFolder(chosen.front(), false);
    return;
  }
  if (chosen.size() == 1) {
    if (!(dialog_type == kFileDialoguePickFolder && HasText(filename))) SetNameText(LastPathPart(chosen.front()));
  } else {
    FollowSelection();
  }
  Confirm();
}

// A relative name is joined to the current folder and a rooted one is kept. In the file-or-folder
// mode a folder is packed with the patterns: "/music" with ".mid;.rmi" gives "(/music).mid;.rmi".
// A folder pick returns the typed text without joining it.
std::string FileDialogFrame::ConfirmedName() {
  const std::string text = NameText();
  const std::string current = CurrentFolder();
  const std::string patterns = ViewFilter();
  std::string name;
  if (!text.empty()) {
    if (dialog_type == kFileDialoguePickFolder)
      name = text;
    else if (dialog_type == kFileDialoguePickFileOrFolder && (text == current || IsFolder(text)))
      name = "(" + text + ")" + patterns;
    else
      name = GetPathRootKind(text.c_str()) == -1 ? JoinDialoguePath(current, text) : text;
  } else if (dialog_type == kFileDialogueFolderOrder) {
    // There is no name field in this mode, so the current folder stands in: "/music" without a
    // filter gives "(/music).*".
    name = "(" + current + ")" + (patterns.empty() ? ".*" : patterns);
  } else if (dialog_type == kFileDialogueFolderItems && view) {
    name = JoinNames(view->GetSelectedFiles(true));
  }
  return DialogueSlashes(name);
}

void FileDialogFrame::Confirm() {
  const std::string text = NameText();
  // "*.png" passes ".png" on, the form the filter lists use. The index becomes -1 because no
  // listed filter is in force any more.
  if (text.starts_with("*.")) {
    // A typed pattern filters the view; nothing is chosen.
    SetViewFilter(text.substr(1));
    filterindex = -1;
    Notify(kFileDialogueChoiceChanged);
    return;
  }
  const std::string name = ConfirmedName();
  DictionaryPtr args = NewHandlerArguments(this);
  // Without the file-name type the handler is still called, but with no "name" argument.
  if (ObjType* type = KernelType(kKernelFileName)) {
    Value v = ZeroValue();
    v.p = NewString(name.c_str());
    TaggedValue value(type, v);
    new ObjectValue("name", args.get(), value);
  }
  TaggedValue result;
  // The script handler runs before the owner hears of the confirmation, and release() hands the
  // arguments over to the call.
  CallScript("OnFileSelected", args.release(), result);
  result.Clearance();
  Notify(kFileDialogueConfirmed);
}

// With an owner the dialogue alone decides what cancelling does; the body's own OnCancel handler
// is called just when it stands without one.
void FileDialogFrame::Cancel() {
  if (owner) {
    Notify(kFileDialogueCancelled);
    return;
  }
  TaggedValue result;
  CallScript("OnCancel", nullptr, result);
  result.Clearance();
}

// Typed names need not exist, so a new file can be named. "a.txt, b.txt" in "/x" gives "/x/a.txt"
// and "/x/b.txt".
std::vector<std::string> FileDialogFrame::GetSelectedFiles(bool folders) {
  const std::string current = CurrentFolder();
  const std::vector<std::string> names = TypedNames(NameText());
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    const std::string full = GetPathRootKind(name.c_str()) == -1 ? JoinDialoguePath(current, name) : name;
    // One name that is an existing folder discards the whole typed list, and the view's selection
    // is used instead. This covers the modes where the name field holds the current folder.
    if (IsFolder(full)) {
      paths.clear();
      break;
    }
    paths.push_back(full);
  }
  if (!paths.empty()) return paths;
  return view ? view->GetSelectedFiles(folders) : paths;
}

void FileDialogFrame::DeleteSelection() {
  if (!view) return;
  const std::vector<std::string> chosen = view->GetSelectedFiles(true);
  if (chosen.empty()) return;
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  // The question names the first item and is told whether there are more; a result other than 0
  // leaves everything in place.
  if (ConfirmFileDelete(chosen.front().c_str(), chosen.size() > 1, IsFolder(chosen.front()), false, window) != 0)
    return;
  const std::string current = CurrentFolder();
  std::string next = current;
  bool deleted = false;
  for (const std::string& item : chosen) {
    deleted = FileDelete(item.c_str(), true);
    // The view can report the current folder itself as selected. Once that is deleted the dialogue
    // moves to the path GetFilePath gives for it.
    if (deleted && item == current) next = GetFilePath(item.c_str());
  }
  if (!deleted) return;
  if (next != current) {
    ChangeFolder(next, true);
    return;
  }
  view->SetPath(path);
  // The old name may belong to a deleted file, so the field returns to the folder or is emptied.
  SetNameText(NameFollowsFolder() ? current : std::string());
}

void FileDialogFrame::PressTool(NamedObject* tool) {
  // A sender that is no tool ends with index 6 and falls to the default case, which returns
  // without a new layout.
  int index = 0;
  while (index < 6 && tools[index] != tool) ++index;
  if (!view) return;
  switch (index) {
    case 0: UpLevel(); break;
    case 1: view->NewFolder(); break;
    case 2: DeleteSelection(); break;
    case 3: view->ShowList(); break;
    case 4: view->ShowDetail(); break;
    case 5:
      // The current folder, not the selection, decides here whether the delete button is enabled
      // as the columns appear.
      EnableDelete(IsDeletableFolder(CurrentFolder()));
      view->ShowColumns();
      break;
    default: return;
  }
  ConfigureChildren(nullptr);
}

int FileDialogFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // Must come first: a null sender would otherwise compare equal to a control this mode did not
  // build.
  if (!sender) return Frame::ActionNotify(sender, code, data);
  if (sender == view) {
    if (code == kActionSelectChanged || code == kFileViewItemChanged) FollowSelection();
    if (code == kFileViewActivated || code == kActionEnterOnChild) Activate();
    return 0;
  }
  if (sender == lookIn || sender == typeList) {
    if (code == kActionSelectChanged || code == kActionChildClicked) sender == lookIn ? ChooseLookIn() : ChooseFilter();
    return 0;
  }
  if (sender == nameField) {
    if (code == kNameFieldEnter) Confirm();
    return 0;
  }
  // Past this point the sender can be a button, and just the press code counts; other codes go to
  // the base class. Senders not matched below are tried as tools.
  if (code != kFileViewButtonPressed) return Frame::ActionNotify(sender, code, data);
  if (sender == okay) Confirm();
  else if (sender == cancel) Cancel();
  else if (sender == remove) DeleteSelection();
  else if (sender == add && owner) owner->ActionNotify(this, kFileViewButtonPressed, add);
  else PressTool(sender);
  return 0;
}

// Lists the controls a custom frame takes the place of, together with the delete tool. It is
// called when that state changes, not on each layout.
void FileDialogFrame::ShowRows(bool shown) {
  for (NamedDrawingObject* row : std::initializer_list<NamedDrawingObject*>{
           nameLabel, nameField, objectLabel, objectField, typeLabel, typeList, okay, cancel, tools[2]})
    if (row) shown ? row->Show(0) : row->Hide(0);
}

bool FileDialogFrame::ConfigureChildren(void* arg) {
  const WH client = ClientSize();
  auto place = [this](NamedDrawingObject* child, float x, float y, float w, float h) {
    PlaceFrameControl(this, child, x, y, w, h);
  };
  const float W = client.w, H = client.h;
  // In a client 564 wide the list gets 274, and the tools start at 388, 414 and 440, then after
  // the gap at 476, 502 and 528, ending at 554. The lower bound of 80 keeps the list usable in a
  // narrow window.
  const float listWidth = std::max(W - Pixels(290), Pixels(80));
  place(lookInLabel, Pixels(10), Pixels(4), 0, 0);
  place(lookIn, Pixels(110), 0, listWidth, Pixels(25));
  float toolX = listWidth + Pixels(114);
  for (int i = 0; i < 6; ++i) {
    if (i == 3) toolX += Pixels(10);
    place(tools[i], toolX, 0, Pixels(26), Pixels(24));
    toolX += Pixels(26);
  }
  auto* custom = dynamic_cast<NamedDrawingObject*>(custom_frame);
  // A custom frame counts in the layout just while it is a child of this body.
  if (custom && custom->ParentObject() != this) custom = nullptr;
  const bool internal = dialog_type >= kFileDialogueFolderOrder;
  const float top = internal ? 0 : Pixels(33);
  // The height kept free under the view. With the usual rows a client 362 high leaves the view 362
  // - 75 - 33 = 254; the clamp at zero covers a window too low for the rows.
  const float bottom = custom ? custom->Size().h : objectField ? Pixels(108) : Pixels(75);
  place(view, 0, top, W, std::max(H - bottom - top, 0.0f));
  // The two flags are equal just when the rows are in the wrong state. Rows shown (true) with a
  // custom frame (true) are hidden once; the next pass compares false with true and does nothing.
  if (rowsShown_ == bool(custom)) {
    rowsShown_ = !custom;
    ShowRows(rowsShown_);
  }
  if (custom) {
    place(custom, 0, H - bottom, W, bottom);
  } else if (!internal) {
    // At 564 by 362 the field is 332 wide, the name row lies at 296 and the type row at 325, and
    // the buttons stand at 450. With an object row the three rows are at 263, 292 and 321.
    const float field = std::max(W - Pixels(232), Pixels(100));
    float row = objectField ? H - Pixels(99) : H - Pixels(66);
    if (objectField) {
      place(objectLabel, Pixels(4), row + Pixels(4), 0, 0);
      place(objectField, Pixels(98), row, field, Pixels(25));
      row += Pixels(29);
    }
    place(nameLabel, Pixels(4), row + Pixels(4), 0, 0);
    place(nameField, Pixels(98), row, field, Pixels(25));
    place(okay, field + Pixels(118), row, Pixels(100), Pixels(25));
    row += Pixels(29);
    place(typeLabel, Pixels(4), row + Pixels(4), 0, 0);
    place(typeList, Pixels(98), row, field, Pixels(25));
    place(cancel, field + Pixels(118), row, Pixels(100), Pixels(25));
  } else {
    const float row = H - Pixels(66);
    place(typeLabel, Pixels(4), row + Pixels(4), 0, 0);
    place(typeList, Pixels(98), row, std::max(W - Pixels(132), Pixels(100)), Pixels(25));
    // 460 is the width of four buttons of 100 with gaps of 20. In a client 564 wide they start at
    // 52, 172, 292 and 412.
    float x = (W - Pixels(460)) / 2;
    for (ButtonText* button : {okay, add, remove, cancel}) {
      if (!button) continue;
      place(button, x, row + Pixels(32), Pixels(100), Pixels(25));
      x += Pixels(120);
    }
  }
  // The view lays out its own children after it has been given its new size.
  if (view) view->ConfigureChildren(nullptr);
  (void)arg;
  return true;
}

void FileDialogFrame::WhenAttributeChanged(void* member) {
  Frame::WhenAttributeChanged(member);
  // Fields set before Initialize need no reaction, since Initialize reads them when it builds the
  // controls.
  if (!(flags & kObjInitialized)) return;
  if (member == &path) {
    const std::string folder = HasText(path) ? DialogueSlashes(path) : std::string();
    if (folder.empty()) {
      MemFree(path);
      path = GetRootDir();
    }
    // The path is turned into a separate string for the call, so ChangeFolder can free the field
    // safely while it replaces it.
    ChangeFolder(path ? path : "", false);
  } else if (member == &custom_frame) {
    ConfigureChildren(nullptr);
  } else if (member == &filter || member == &filterindex) {
    // The list is refilled for either field. An index outside the filters empties the list's head
    // and leaves the view's filter as it was.
    FillTypeList();
    const std::vector<std::string> filters = Filters();
    if (filterindex >= 0 && size_t(filterindex) < filters.size())
      SetViewFilter(FilterPatternText(filters[size_t(filterindex)]));
  }
}

bool FileDialogFrame::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // Clears a slot when its control is the one being removed, so that the null tests throughout the
  // class stay reliable. A control added to the class needs its own line below.
  auto drop = [child](auto*& slot) {
    if (child && slot && static_cast<NamedObject*>(slot) == child) slot = nullptr;
  };
  drop(lookInLabel);
  drop(lookIn);
  drop(view);
  drop(nameLabel);
  drop(nameField);
  drop(objectLabel);
  drop(objectField);
  drop(typeLabel);
  drop(typeList);
  drop(okay);
  drop(cancel);
  drop(add);
  drop(remove);
  for (ButtonIcon*& tool : tools) drop(tool);
  return Frame::WhenChildRemoved(child, update, region);
}

// The custom frame is referenced, not owned. Once it is gone a new layout brings the hidden rows
// back, and the address of the cleared field is returned.
void* FileDialogFrame::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == custom_frame) {
    custom_frame = nullptr;
    if (flags & kObjInitialized) ConfigureChildren(nullptr);
    return &custom_frame;
  }
  return Frame::RefObjectDeleted(gone);
}

// Follows a replaced frame, so the field does not keep pointing at the old object.
void FileDialogFrame::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == custom_frame) custom_frame = now;
  Frame::RefObjectChanged(old, now);
}

void FileDialogFrame::BeforeChildClearance() {
  // The field is emptied before the reference is given up, so code reached from that call no
  // longer finds the frame here.
  if (NamedObject* frame = std::exchange(custom_frame, nullptr)) frame->SubRefObject(this);
  Frame::BeforeChildClearance();
}

// Frees the strings and the filter list the body owns and sets them to null. The owner is just
// forgotten, as it does not belong to the body.
void FileDialogFrame::Clearance() {
  MemFree(path);
  MemFree(filename);
  path = filename = nullptr;
  DeleteStringStream(filter);
  filter = nullptr;
  owner = nullptr;
  Frame::Clearance();
}
