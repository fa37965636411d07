/*
 * Keeps strings in one list with two independent places in it: `cursor_` for the
 * First/Next/Last/Prev walk and `position_` for Back/Forth. Either equals end() when it stands on
 * no item, and code that removes items must move both off them. Request functions find or make a
 * shared memo through the resource manager and load its file once, when it is made; releasing
 * writes the file again. The last part exposes the same methods to scripts through small native
 * functions.
 */
#include "engine/app/history_memo.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

namespace {

// The constructor looks up its class id by this name and the registration below uses it too, so
// the two must agree.
constexpr const char* kHistoryClass = "StringHistory";
constexpr const char* kPersistentFolder = "persistent";

bool IsEmpty(const char* text) { return !text || !*text; }

// The string as a script literal: quoted, with tab, line feed, the quote
// and the backslash escaped.
std::string Literal(const std::string& text) {
  ObjType* type = KernelType(kKernelString);
  if (!type) return {};
  DynamicString out;
  const char* value = text.c_str();
  // ValueName is given the address of the variable that holds the text pointer, not the text
  // itself.
  type->ValueName(out, &value, nullptr);
  return out.length > 0 ? std::string(out.Text()) : std::string("\"\"");
}

}  // namespace

VHistoryMemo::VHistoryMemo(const char* name, NamedObject* parent)
    : VResource(ClassIdByName(kHistoryClass), name, static_cast<NamedNode*>(parent)) {}

void VHistoryMemo::Clearance() {
  items_.clear();
  // Clearing the list leaves both iterators without an item, so they are reset before anything can
  // follow them.
  cursor_ = position_ = items_.end();
  filePath.clear();
  VResource::Clearance();
}

VHistoryMemo::Items::iterator VHistoryMemo::Find(const char* item) {
  // An empty text matches nothing; AddItem and PushItem refuse it too, so the list never holds
  // one.
  if (IsEmpty(item)) return items_.end();
  return std::find_if(items_.begin(), items_.end(), [&](const std::string& text) {
    return caseSensitive ? text == item : strcasecmp(text.c_str(), item) == 0;
  });
}

// A cursor or position on the item moves to the one after it.
VHistoryMemo::Items::iterator VHistoryMemo::Erase(Items::iterator at) {
  const Items::iterator after = items_.erase(at);
  if (cursor_ == at) cursor_ = after;
  if (position_ == at) position_ = after;
  return after;
}

bool VHistoryMemo::AddItem(const char* item) {
  if (IsEmpty(item)) return false;
  if (const Items::iterator found = Find(item); found != items_.end()) {
    // splice moves the node itself, so a cursor or position on the item stays valid and goes with
    // it to the front.
    items_.splice(items_.begin(), items_, found);
    return false;
  }
  // Room is made before the insertion. With a bound of 3, adding d to [c, b, a] drops a and gives
  // [d, c, b]. The count test also ensures that there is a last item to step back to.
  if (maxItems > 0 && NumberOfItems() >= maxItems) Erase(std::prev(items_.end()));
  items_.emplace_front(item);
  return true;
}

bool VHistoryMemo::DeleteItem(const char* item) {
  const Items::iterator found = Find(item);
  if (found == items_.end()) return false;
  Erase(found);
  return true;
}

void VHistoryMemo::DeleteAllItems() {
  items_.clear();
  cursor_ = position_ = items_.end();
}

// With [a, b, c] and the position on b, pushing d drops c and gives [a, b, d] with the position on
// d. Unlike AddItem it does not look for the text elsewhere in the list, so an item may occur more
// than once.
bool VHistoryMemo::PushItem(const char* item) {
  if (IsEmpty(item)) return false;
  // Pushing the current entry again changes nothing, so the later entries survive. The comparison
  // is exact, whatever `caseSensitive` says.
  if (position_ != items_.end() && *position_ == item) return false;
  // The cursor may lie among the dropped items: both are set anew below.
  if (position_ != items_.end()) items_.erase(std::next(position_), items_.end());
  // With a bound of 1 this removes the very item `position_` stands on; the next line gives both
  // iterators a new place before they are used.
  if (maxItems > 0 && NumberOfItems() >= maxItems) items_.pop_front();
  position_ = cursor_ = items_.insert(items_.end(), item);
  return true;
}

// At the oldest entry the position stays where it is and the answer is null. In [a, b, c] from c,
// the calls answer b, a, then null, and ForthItem then answers b.
const char* VHistoryMemo::BackItem() {
  if (position_ == items_.end() || IsFirst(position_)) return nullptr;
  return TextAt(--position_);
}

const char* VHistoryMemo::ForthItem() {
  if (position_ == items_.end() || IsLast(position_)) return nullptr;
  return TextAt(++position_);
}

const char* VHistoryMemo::CurrentItem() {
  // In [a, b] this is null while the position is on b, and answers a after one BackItem.
  return position_ == items_.end() || IsLast(position_) ? nullptr : TextAt(position_);
}

bool VHistoryMemo::HasItemBefore() { return position_ != items_.end() && !IsFirst(position_); }
bool VHistoryMemo::HasItemAfter() { return position_ != items_.end() && !IsLast(position_); }

const char* VHistoryMemo::FirstItem() {
  // In an empty list begin() equals end(), and TextAt turns that into null.
  cursor_ = items_.begin();
  return TextAt(cursor_);
}

const char* VHistoryMemo::LastItem() {
  // An empty list has no item before end(), so std::prev may not be used on it.
  cursor_ = items_.empty() ? items_.end() : std::prev(items_.end());
  return TextAt(cursor_);
}

const char* VHistoryMemo::NextItem() {
  if (cursor_ == items_.end()) return nullptr;
  if (IsLast(cursor_)) {
    // The null marks the end of the walk while the cursor already stands on the first item. In [a,
    // b] a further NextItem therefore answers b; a new walk should start with FirstItem.
    cursor_ = items_.begin();
    return nullptr;
  }
  return TextAt(++cursor_);
}

const char* VHistoryMemo::PrevItem() {
  if (cursor_ == items_.end()) return nullptr;
  if (IsFirst(cursor_)) {
    // The mirror of NextItem: the cursor goes to the last item, and a further PrevItem answers the
    // one before it.
    cursor_ = std::prev(items_.end());
    return nullptr;
  }
  return TextAt(--cursor_);
}

void VHistoryMemo::SetMaxItems(int count) {
  // Only the bound changes here; items already in the list are not trimmed.
  if (count >= 0) maxItems = count;
}

// Items are written in list order, and LoadMemo appends them in file order, so the order survives.
// An emptied history still writes its file, so that deleted items do not come back at the next
// load.
void VHistoryMemo::SaveMemo() {
  if (filePath.empty()) return;
  std::string text;
  for (const std::string& item : items_) text += Literal(item) + "\n";
  const std::string folder = GetFilePath(filePath.c_str());
  // A missing folder is made first; if that fails, nothing is written.
  if (!folder.empty() && !isDirectory(folder.c_str()) && !CreateFolder(folder.c_str(), true, nullptr)) return;
  ReplaceFileContent(filePath.c_str(), text.data(), text.size());
}

void VHistoryMemo::LoadMemo() {
  std::error_code error;
  // The overload with an error code does not throw on file system errors; a path that cannot be
  // examined counts as no file.
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, error)) return;
  Lexica lexer;
  if (lexer.PushLexica(filePath.c_str(), 0) != 1) return;
  // A memo holds nothing but its strings: anything else is damage, passed
  // over and reported once.
  int foreign = 0;
  while (unsigned long symbol = lexer.GetSym()) {
    if (symbol != kSymString) {
      ++foreign;
      continue;
    }
    if (char* text = lexer.GetString()) {
      // Pushed rather than added, since AddItem would reverse the order. PushItem also applies the
      // bound and skips direct repeats, and leaves the position on the last item read.
      PushItem(text);
      MemFree(text);
    }
  }
  lexer.PopLexica();
  if (foreign && g_scriptContext)
    g_scriptContext->LogFault("History memo \"" + filePath + "\" is damaged: " + std::to_string(foreign) +
                              " parts that are no entries were passed over");
}

// ---- Shared histories
// --------------------------------------------------------------------------

VHistoryMemo* RequestHistoryMemo(const char* name, int max, const char* file, NamedObject* owner) {
  VResourceManager* manager = g_appContext ? g_appContext->resourceManager : nullptr;
  if (IsEmpty(name) || !manager) return nullptr;
  if (VResource* held = manager->RequestResource(name, owner)) {
    auto* memo = dynamic_cast<VHistoryMemo*>(held);
    // Another kind of resource holds the name.
    if (!memo) {
      // The request was made in the owner's name, so it is undone before giving up.
      manager->ReleaseResource(held, owner);
      return nullptr;
    }
    // A memo already held keeps its items and its file: `file` is ignored and nothing is read
    // again, which would append the saved items to the live ones.
    memo->SetMaxItems(max);
    return memo;
  }
  auto* memo = new VHistoryMemo(name, nullptr);
  memo->Initialize();
  // The bound and the path must be set before LoadMemo, which reads the path and keeps to the
  // bound.
  memo->SetMaxItems(max);
  if (file) memo->filePath = file;
  manager->AddNewResource(memo, owner);
  memo->LoadMemo();
  return memo;
}

VHistoryMemo* RequestPersistMemo(const char* group, const char* name, NamedObject* owner, int max) {
  const std::optional<std::string> item = PersistentComponent(name);
  if (!item) return nullptr;
  // Without a group the item names its own folder: "recent" is saved as persistent/recent/recent.
  // With the group "editor" the memo is "editor_recent" in persistent/editor.
  const std::optional<std::string> folder = IsEmpty(group) ? item : PersistentComponent(group);
  if (!folder) return nullptr;
  const std::string memoName = IsEmpty(group) ? *item : *folder + "_" + *item;
  const std::string root = GetMemoRoot();
  // Without a memo root the history still works under the same name but is not saved.
  const std::string file =
      root.empty() ? std::string()
                   : JoinPath(JoinPath(JoinPath(root, kPersistentFolder), folder->c_str()), memoName.c_str());
  return RequestHistoryMemo(memoName.c_str(), max, file.empty() ? nullptr : file.c_str(), owner);
}

void ReleaseHistoryMemo(VHistoryMemo* memo, NamedObject* owner) {
  if (!memo) return;
  // Saved first, because the memo may be gone once the owner has let go of it.
  memo->SaveMemo();
  if (g_appContext && g_appContext->resourceManager) g_appContext->resourceManager->ReleaseResource(memo, owner);
}

// ---- The script class "StringHistory"
// -----------------------------------------------------------

namespace {

using namespace object_natives::values;

// Null when the object is no history; the native functions below then do nothing.
VHistoryMemo* Memo(NamedObject* self) { return dynamic_cast<VHistoryMemo*>(self); }

// The method is a template argument, so each use yields a plain function that fits the table of
// natives. The bool answer is dropped, as scripts get no result from these methods.
template <bool (VHistoryMemo::*Change)(const char*)>
unsigned long ChangeItem(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (VHistoryMemo* memo = Memo(self)) (memo->*Change)(TextArg(args, "item"));
  return 0;
}

template <const char* (VHistoryMemo::*Read)()>
unsigned long ReadItem(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (VHistoryMemo* memo = Memo(self)) SetText(result, (memo->*Read)(), kKernelString);
  return 0;
}

template <bool (VHistoryMemo::*Ask)()>
unsigned long AskHistory(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (VHistoryMemo* memo = Memo(self)) SetBool(result, (memo->*Ask)());
  return 0;
}

unsigned long ClearItems(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (VHistoryMemo* memo = Memo(self)) memo->DeleteAllItems();
  return 0;
}

unsigned long NumberOfItems(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (VHistoryMemo* memo = Memo(self)) SetInt(result, memo->NumberOfItems());
  return 0;
}

// One row of the method table below; `takesItem` gives the method its single argument.
struct Method {
  const char* name;
  int result;  // kernel slot; -1: none
  NativeFunction native;
  bool takesItem;
};

}  // namespace

void InitializeHistoryClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass(kHistoryClass);
  // A second call finds the class and leaves it alone. The void type counts as not found, here and
  // for the base class, which then falls back to the kernel's object type.
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* resource = g_scriptContext->GetObjectClass("VResource");
  if (!resource || resource == KernelType(kKernelVoid)) resource = KernelType(kKernelObject);
  auto* type = new MakingClass<VHistoryMemo, MakeForm::kByName>(kHistoryClass, resource);
  // The sample serves only to measure where the two fields lie in an object, so it is freed once
  // they are registered.
  auto* sample = new VHistoryMemo(nullptr, nullptr);
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  // These defaults repeat the initial values of `maxItems` and `caseSensitive` in the class;
  // change them together.
  Value sixteen = ZeroValue();
  sixteen.i = 16;
  Value truth = ZeroValue();
  truth.w = 1;
  type->AddField("size", KernelType(kKernelInt), offset(&sample->maxItems), sixteen, 1);
  type->AddField("case_sensitive", KernelType(kKernelBool), offset(&sample->caseSensitive), truth, 1);
  TreeNode::Free(sample);

  const Method methods[] = {
      {"AddItem", -1, ChangeItem<&VHistoryMemo::AddItem>, true},
      {"PushItem", -1, ChangeItem<&VHistoryMemo::PushItem>, true},
      {"DeleteItem", -1, ChangeItem<&VHistoryMemo::DeleteItem>, true},
      {"ClearItems", -1, ClearItems, false},
      {"NumberOfItems", kKernelInt, NumberOfItems, false},
      {"HasItemAfter", kKernelBool, AskHistory<&VHistoryMemo::HasItemAfter>, false},
      {"HasItemBefore", kKernelBool, AskHistory<&VHistoryMemo::HasItemBefore>, false},
      {"CurrentItem", kKernelString, ReadItem<&VHistoryMemo::CurrentItem>, false},
      {"ForthItem", kKernelString, ReadItem<&VHistoryMemo::ForthItem>, false},
      {"BackItem", kKernelString, ReadItem<&VHistoryMemo::BackItem>, false},
      {"FirstItem", kKernelString, ReadItem<&VHistoryMemo::FirstItem>, false},
      {"NextItem", kKernelString, ReadItem<&VHistoryMemo::NextItem>, false},
      {"LastItem", kKernelString, ReadItem<&VHistoryMemo::LastItem>, false},
      {"PrevItem", kKernelString, ReadItem<&VHistoryMemo::PrevItem>, false},
  };
  for (const Method& m : methods) {
    ObjType* result = m.result < 0 ? nullptr : KernelType(m.result);
    TypeIO* io = type->AddClass(m.name, result, m.native, 0)->AddInterface(result);
    // The name must stay "item", as ChangeItem fetches the argument by it. Elements are added
    // before Initialize is called on the interface.
    if (m.takesItem) io->AddElement("item", KernelType(kKernelString), static_cast<ObjExpr*>(nullptr));
    io->Initialize();
  }
}
