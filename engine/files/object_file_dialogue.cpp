/*
 * Lets the user pick files in a modal window filled by a thumbnail browser and answers the chosen
 * paths as a string list. The work has two stages: opening makes the dialogue with its browser
 * child, running configures both, shows them and collects the selection. Between the stages a
 * caller holds both pointers and may still adjust the browser. Running frees the dialogue, so
 * neither pointer may be used afterwards. Category names become class names and folder names,
 * which is why they are checked before use.
 */
#include "engine/files/object_file_dialogue.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/path_checks.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_viewer.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"

namespace {

// The recent-folder memo of a category keeps this many folders.
constexpr int kObjectDialogueMemoItems = 20;
// Side of the square window used when the settings hold no usable placement; PlaceDialogue scales
// it by PixelLength(1).
constexpr float kObjectDialogueSide = 800;
// Escape closes the window; the dialogue shows its help hint.
constexpr unsigned long kObjectDialogueWindowStyle = kCompositeStyleEnableEsc;
constexpr unsigned long kObjectDialogueStyle = kDialogStyleModal | kDialogStyleShowHelpHint;

bool HasDialogueText(const char* text) { return text && *text; }

// Leaves the slot either null or holding a non-empty text of its own. The old text is freed first,
// so `text` must not point into the slot being replaced.
void StoreDialogueText(char*& slot, const char* text) {
  MemFree(slot);
  slot = HasDialogueText(text) ? NewString(text) : nullptr;
}

// An absent kind is usable and selects the defaults. Since null passes, the callers' fault
// messages can append the rejected name without a null check.
bool IsUsableKind(const char* kind) { return !HasDialogueText(kind) || (IsPlainDataKind(kind) && IsSafeComponent(kind)); }

DrawingComposite* ApplicationComposite() {
  return g_scriptContext ? dynamic_cast<DrawingComposite*>(g_scriptContext->appModel) : nullptr;
}

std::string DialogueWorkingFolder(NamedObject* object) {
  const char* work = g_scriptContext ? g_scriptContext->WorkingPath(object) : nullptr;
  return work ? work : "";
}

// "mesh" -> "MeshBrowser".
std::string BrowserClassName(const std::string& kind) {
  std::string name = kind;
  // The cast matters: toupper is undefined for negative char values. The kind must not be empty,
  // which BrowserClass checks before calling.
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name + "Browser";
}

ObjType* BrowserClass(const char* kind) {
  if (!HasDialogueText(kind)) return RegisteredType("ImageBrowser");
  ObjType* named = RegisteredType(BrowserClassName(kind).c_str());
  // A lookup that yields the class "Void" counts as not found. For "gradient" the name tried is
  // "GradientBrowser", and "ObjectBrowser" steps in when that fails.
  if (!named || named == RegisteredType("Void")) return RegisteredType("ObjectBrowser");
  return named;
}

// Null means no default; the browser then keeps the file types it has.
const char* DefaultFileTypes(const std::string& kind) {
  if (kind == "mesh") return "ymsh";
  if (kind == "gradient") return "ygrd";
  if (kind == "material") return "ymat";
  return nullptr;
}

}  // namespace

std::string ObjectFileDialogueName(const char* kind) {
  if (!HasDialogueText(kind)) return "browser";
  const std::string name = std::string("brws_") + kind;
  return name == "brws_gradient" ? name : name + "x";
}

namespace {

bool IsExistingDirectory(const std::string& path) {
  std::error_code error;
  // The overload with an error code turns an unreadable path into false instead of an exception.
  return std::filesystem::is_directory(path, error);
}

// The first folder of the memo that still exists; the vanished ones before
// it leave the memo.
std::optional<std::string> FirstExistingFolder(VHistoryMemo* memo) {
  // Vanished folders are copied here and deleted after the walk, so the memo does not change under
  // NextItem. With A gone, B present and C gone, the answer is B and only A is deleted; C is not
  // looked at. A null memo leaves this list empty, so the deleting loop never touches it.
  std::vector<std::string> gone;
  std::optional<std::string> found;
  for (const char* item = memo ? memo->FirstItem() : nullptr; item; item = memo->NextItem()) {
    if (IsExistingDirectory(item)) {
      found = item;
      break;
    }
    gone.emplace_back(item);
  }
  for (const std::string& item : gone) memo->DeleteItem(item.c_str());
  return found;
}

// A folder named in the registry lies below the working folder.
bool IsInnerRelativeFolder(const char* relative) {
  if (!HasDialogueText(relative) || relative[0] == '/' || relative[0] == '\\') return false;
  // Each path part is tested by itself, and a colon is refused too, which rules out drive prefixes
  // such as "C:". One bad part rejects the whole folder.
  for (const auto& part : std::filesystem::path(relative))
    if (!IsSafeComponent(part.string()) || part.string().find(':') != std::string::npos) return false;
  return true;
}

// `kind` must be set when there is a sub-category. With kind "mesh" and sub-category "cars" and no
// usable registry value, the answer is samples/mesh/cars below the working folder. Whether that
// folder exists is not tested here.
std::string DefaultStartFolder(const std::string& work, const char* kind, const char* subKind) {
  if (!HasDialogueText(subKind)) return CheckSpecialFolder("My Documents").value_or(work);
  const char* given = GetRegistryValue("settings", "DefaultPath", subKind, nullptr);
  if (IsInnerRelativeFolder(given)) return JoinPath(work, given);
  return JoinPath(JoinPath(JoinPath(work, "samples"), kind), subKind);
}

std::string StartFolder(ObjectFileDialogue* dialogue, const char* path, const char* kind, const char* subKind) {
  if (HasDialogueText(path)) {
    std::string given = path;
    // A negative root kind is handled as a relative path and is placed below the working folder.
    if (GetPathRootKind(path) < 0) given = JoinPath(DialogueWorkingFolder(dialogue), path);
    // Anything that is no existing directory is taken for a file and gives its parent:
    // "work/a.ymsh" starts in "work". A missing folder therefore also starts in its parent, while
    // a name without a parent stays as it is.
    return IsExistingDirectory(given) || !std::filesystem::path(given).has_parent_path()
               ? given
               : std::filesystem::path(given).parent_path().string();
  }
  if (!HasDialogueText(kind)) return "";
  // A sub-category has a memo of its own, so its recent folders don't mix with those of the whole
  // kind.
  const char* memoName = HasDialogueText(subKind) ? subKind : kind;
  VHistoryMemo* recent = RequestPersistMemo("recent", memoName, dialogue, kObjectDialogueMemoItems);
  std::optional<std::string> folder = FirstExistingFolder(recent);
  // The folder found is already a copied string, so it outlives the release of the memo.
  ReleaseHistoryMemo(recent, dialogue);
  return folder ? *folder : DefaultStartFolder(DialogueWorkingFolder(dialogue), kind, subKind);
}

void PlaceDialogue(ObjectFileDialogue* dialogue, ThumbViewSettings* settings) {
  // A saved placement counts only with a positive width and height; otherwise the position is
  // reset along with the size.
  if (settings && settings->xywh.w > 0 && settings->xywh.h > 0) {
    dialogue->win_x = settings->xywh.x;
    dialogue->win_y = settings->xywh.y;
    dialogue->win_width = settings->xywh.w;
    dialogue->win_height = settings->xywh.h;
    return;
  }
  const float side = kObjectDialogueSide * PixelLength(1);
  dialogue->win_x = dialogue->win_y = 0;
  dialogue->win_width = dialogue->win_height = side;
}

StringStream* PathList(const std::vector<std::string>& paths) {
  // Accepting with nothing selected gives null, the same answer as cancelling.
  if (paths.empty()) return nullptr;
  StringStream* list = NewStringStream(paths.size());
  for (size_t i = 0; list && i < paths.size(); ++i) list->Texts()[i] = NewString(paths[i].c_str());
  return list;
}

// The test hooks answer in place of the user.
void AnswerByHook(ObjectFileDialogue* dialogue, ThumbViewer* browser, const char* answer) {
  std::fprintf(stderr, "%s\n", dialogue->title ? dialogue->title : "");
  // atoi gives 0 for text that is no number, so such an answer accepts as well; "1" cancels.
  dialogue->closeReason = std::atoi(answer) == 0 ? kCloseOkay : kCloseCancel;
  const char* pick = std::getenv("WYM_DIALOG_PICK");
  if (dialogue->closeReason == kCloseOkay && HasDialogueText(pick) && IsSafeComponent(pick) && browser->path)
    browser->FocusFile(JoinPath(browser->path, pick), false);
}

void FreeDialogue(ObjectFileDialogue* dialogue) {
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
}

}  // namespace

ObjectFileDialogue::ObjectFileDialogue(const char* name, NamedObject* parent)
    : AppDialogue(ClassIdByName("Dialogue"), name, parent) {}

void ObjectFileDialogue::WhenDestroy(WinObject* win) {
  // Worked out before the base class handles the event, so the result does not depend on what that
  // does to `window`.
  const bool own = win && win == window;
  AppDialogue::WhenDestroy(win);
  if (!own || !browser) return;
  // Only while the browser is still the dialogue's: a script may have
  // deleted it.
  for (TreeNode* child : ChildrenOf(this)) {
    // The stored pointer is only compared until a child matches it; it is dereferenced after that
    // match.
    if (child != browser || !browser->MainFrame()) continue;
    browser->SaveThumbInfo(true);
    // The changed marks are cleared after the save, so the frame no longer counts as having
    // changes to write.
    browser->MainFrame()->State() &= ~uint32_t(kThumbGridChanged | kThumbIndexChanged);
  }
}

ObjectFileDialogue* OpenObjectFileDialogue(const char* kind, ThumbViewer*& browser, unsigned char automaticThumbs,
                                           DrawingComposite* parent, const char* headObject, uint32_t style) {
  // Cleared first, so each failing return leaves the caller with a null browser.
  browser = nullptr;
  if (!IsUsableKind(kind)) {
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("File dialogue: the category \"") + kind + "\" is no plain name");
    return nullptr;
  }
  if (!parent) parent = ApplicationComposite();
  if (!parent) return nullptr;
  parent->ChildReleaseFocus();
  auto* dialogue = new ObjectFileDialogue(nullptr, parent);
  dialogue->SetDynamic();
  ObjType* type = BrowserClass(kind);
  ObjType* base = RegisteredType("ThumbViewer");
  // The class must derive from ThumbViewer before an object of it is made. The dialogue is passed
  // as parent, which makes the browser its child.
  if (type && base && type->IsSubtypeOf(base)) browser = ThumbViewerOf(type->NewObject(nullptr, dialogue));
  if (!browser) {
    FreeDialogue(dialogue);
    return nullptr;
  }
  dialogue->browser = browser;
  browser->style = style;
  browser->SetAutomaticThumbs(automaticThumbs != 0);
  if (HasDialogueText(headObject)) browser->SetHeadObject(headObject);
  return dialogue;
}

// Expects the `kind` that OpenObjectFileDialogue has checked, as only the sub-category is tested
// here. A bad sub-category is logged and dropped, and the dialogue still runs.
StringStream* DoObjectFileDialogue(ObjectFileDialogue* dialogue, ThumbViewer* browser, const char* title,
                                   const char* path, const char* kind, const char* subKind, DrawingComposite* parent) {
  if (!dialogue || !browser) return nullptr;
  if (!parent) parent = ApplicationComposite();
  if (!IsUsableKind(subKind)) {
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("File dialogue: the sub-category \"") + subKind +
                                "\" is no plain name; it is not used");
    subKind = nullptr;
  }
  // Settings are loaded first because the window placement comes from them, and the default file
  // types are set only if the list is still empty afterwards.
  browser->LoadSettings(kind);
  PlaceDialogue(dialogue, browser->Settings());
  if (HasDialogueText(kind)) {
    if (browser->FileTypes().empty())
      if (const char* types = DefaultFileTypes(kind)) browser->SetFileTypes(types);
    // The sub-category "openedit" turns on selecting several files.
    if (HasDialogueText(subKind) && std::string(subKind) == "openedit") browser->show_style |= kShowMultiSel;
    StoreDialogueText(browser->category, kind);
    StoreDialogueText(browser->sub_cat, HasDialogueText(subKind) ? subKind : nullptr);
  }
  StoreDialogueText(dialogue->settingsName, ObjectFileDialogueName(kind).c_str());
  StoreDialogueText(dialogue->title, HasDialogueText(title) ? title : nullptr);
  const std::string start = StartFolder(dialogue, path, kind, subKind);
  StoreDialogueText(browser->path, start.empty() ? nullptr : start.c_str());
  dialogue->win_style |= kObjectDialogueWindowStyle;
  dialogue->style = kObjectDialogueStyle;
  browser->width = kGeoRelativeFull;
  browser->height = kGeoRelativeFull;
  // The browser gets its size and starting path before it is initialized, and the dialogue is
  // initialized after its browser.
  browser->SizeConfigure(dialogue->win_width, dialogue->win_height, 0);
  browser->Initialize();
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  if (const char* answer = std::getenv("WYM_DIALOG_ANSWER")) {
    AnswerByHook(dialogue, browser, answer);
  } else {
    dialogue->OpenWindow(nullptr, 1);
    dialogue->RunModal(parent);
  }
  // The selection must be read before the dialogue is freed, because the browser is the dialogue's
  // child.
  StringStream* chosen = dialogue->closeReason == kCloseOkay ? PathList(browser->GetSelectedFiles()) : nullptr;
  FreeDialogue(dialogue);
  return chosen;
}

StringStream* StartObjectFileDialogue(const char* title, const char* path, const char* kind, const char* subKind,
                                      unsigned char automaticThumbs, DrawingComposite* parent, const char* headObject,
                                      uint32_t style, NamedObject* /*caller*/) {
  ThumbViewer* browser = nullptr;
  ObjectFileDialogue* dialogue = OpenObjectFileDialogue(kind, browser, automaticThumbs, parent, headObject, style);
  // A failed opening needs no test here: null pointers make the second stage answer null.
  return DoObjectFileDialogue(dialogue, browser, title, path, kind, subKind, parent);
}
