/*
 * A control steers a container drawable through a history of loaded files. Button presses and list
 * choices arrive in ActionNotify, which runs the matching step. The step replaces the container's
 * contents, and the container's report of the load comes back to ActionNotify, where the path is
 * pushed into the history. The navigating flag breaks that circle for steps within the history, so
 * going back doesn't add an entry. The history memo is requested anew for an operation and
 * released again. The last part registers the class with its fields and methods for scripts.
 */
#include "engine/app/content_control.h"

#include <string>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/page_control.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Object kinds and codes the control hears.
constexpr unsigned long kKindButton = 50;
constexpr unsigned short kActionButtonPress = 31;
constexpr unsigned short kActionItemChosen = 11;

// Takes the pointer by reference so that the field itself becomes null and doesn't keep pointing
// at freed text.
void FreeOwnedText(char*& text) {
  MemFree(text);
  text = nullptr;
}

void SetEnabled(NamedDrawingObject* button, bool enabled) {
  if (!button) return;
  if (enabled)
    button->Enable(1);
  else
    button->Disable(1);
}

// The path text of a chosen "MenuItemFileList" item; empty for anything
// else.
std::string ChosenFilePath(void* data) {
  auto* item = static_cast<NamedObject*>(data);
  if (!item || !InClassNamed(item, "MenuItemFileList")) return {};
  TaggedValue path;
  std::string text;
  // The text is copied before Clearance lets the value go. A missing, empty or non-string path
  // falls back to the item's own text.
  if (item->GetAttributeValue("path", path) && path.Kind() == kValueString && path.value.s) text = path.value.s;
  path.Clearance();
  if (text.empty() && item->GetText()) text = item->GetText();
  return text;
}

}  // namespace

ContentControl::ContentControl(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {
  if (parent) parent->AddControlNode(this);
  flags |= kObjSingleton;
}

unsigned long ContentControl::ObjTag2() { return kKindContentControl; }

void ContentControl::Initialize() {
  NamedObject::Initialize();
  // Only the buttons and the two lists are connected; the container isn't among them. Any of the
  // fields may be null.
  for (NamedDrawingObject* connected :
       {back_button, forw_button, fresh_button, home_button, book_button, history, bookmark})
    if (connected) connected->AddConnect(this, 1);
}

void ContentControl::Clearance() {
  FreeOwnedText(start_content);
  FreeOwnedText(registry);
  NamedObject::Clearance();
}

void ContentControl::BeforeChildClearance() {
  // Unlike in Initialize, the container is included, because a reference is given back for each
  // object field. Setting the field to null keeps a later call from giving it back twice.
  for (NamedDrawingObject** field :
       {&container, &back_button, &forw_button, &fresh_button, &home_button, &book_button, &history, &bookmark}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  NamedObject::BeforeChildClearance();
}

// Compares the address of the changed field with those of the connected ones and returns the match
// with its type. The result is null for the container and the text fields, which need no
// connecting.
NamedDrawingObject** ContentControl::ConnectedField(void* field) {
  for (NamedDrawingObject** connected :
       {&back_button, &forw_button, &fresh_button, &home_button, &book_button, &history, &bookmark})
    if (field == connected) return connected;
  return nullptr;
}

bool ContentControl::AllowAttrChange(void* field, TaggedValue&) {
  // The field still holds the old object here, which must stop reporting to this control.
  // WhenAttributeChanged then connects the new one.
  if (NamedDrawingObject** connected = ConnectedField(field); connected && *connected) (*connected)->Disconnect(this);
  return true;
}

void ContentControl::WhenAttributeChanged(void* field) {
  if (NamedDrawingObject** connected = ConnectedField(field); connected && *connected)
    (*connected)->AddConnect(this, 1);
  NamedObject::WhenAttributeChanged(field);
}

VHistoryMemo* ContentControl::HistoryMemo() {
  // An anonymous control with registry "docs" asks for the persistent memo "History" under "docs";
  // without a registry it asks for "ContentHistory". A named control uses its own name in both
  // cases.
  const char* own = IsAnonymous() ? nullptr : Name();
  if (registry && *registry)
    return RequestPersistMemo(own && *own ? own : "History", registry, this, kContentHistorySize);
  return RequestHistoryMemo(own && *own ? own : "ContentHistory", kContentHistorySize, nullptr, this);
}

void ContentControl::LoadIntoContainer(const char* path) {
  // Callers have checked that there is a container. They pass a path held in their own string, so
  // that it outlasts the deletion of the old contents.
  DeleteContents(container, 0);
  container->LoadContent(path, nullptr, nullptr, container->sourceFolder, nullptr);
}

void ContentControl::UpdateButtons(VHistoryMemo* memo) {
  SetEnabled(back_button, memo->HasItemBefore());
  SetEnabled(forw_button, memo->HasItemAfter());
}

// Loads the history's item before (back) or after it, when there is one.
void ContentControl::StepInHistory(bool back) {
  if (!container) return;
  VHistoryMemo* memo = HistoryMemo();
  if (!memo) return;
  if (const char* item = back ? memo->BackItem() : memo->ForthItem()) {
    const std::string path = item;
    // While this is set, ActionNotify drops the container's load report. Otherwise the item just
    // stepped to would be pushed as a new entry. The report has to arrive before LoadIntoContainer
    // returns for this to work.
    navigating = true;
    LoadIntoContainer(path.c_str());
    navigating = false;
    // ActionNotify leaves early for this load and doesn't reach its own button update, so it is
    // done here.
    UpdateButtons(memo);
  }
  ReleaseHistoryMemo(memo, this);
}

void ContentControl::GoBack() { StepInHistory(true); }

void ContentControl::GoForward() { StepInHistory(false); }

void ContentControl::GoHome() {
  if (!container || !start_content || !*start_content) return;
  const std::string path = start_content;
  // The navigating flag stays false, so the start file enters the history when its load is
  // reported.
  LoadIntoContainer(path.c_str());
}

void ContentControl::Reload() {
  if (!container) return;
  VHistoryMemo* memo = HistoryMemo();
  if (!memo) return;
  const char* item = memo->CurrentItem();
  // Without a current item the last one is loaded again. The flag below keeps the repeated load
  // from adding a second entry.
  if (!item) item = memo->LastItem();
  if (item) {
    const std::string path = item;
    navigating = true;
    LoadIntoContainer(path.c_str());
    navigating = false;
  }
  ReleaseHistoryMemo(memo, this);
}

void ContentControl::AddBookmark() {
  VHistoryMemo* memo = HistoryMemo();
  if (!memo) return;
  const char* last = memo->LastItem();
  // Copied before the memo is released, because the text belongs to the memo.
  const std::string item = last ? last : "";
  ReleaseHistoryMemo(memo, this);
  if (item.empty()) return;
  VHistoryMemo* favorites = RequestPersistMemo("Favorite", registry && *registry ? registry : "content", this, 0);
  if (!favorites) return;
  const char* osPath = GetOSDirPath(item.c_str());
  std::string entry = osPath ? osPath : item;
  NamedDrawingObject* frame = container ? container->FirstClientChildInType(0) : nullptr;
  // Stops at the container's first child whose class is named "Frame", or at null when there is
  // none.
  for (; frame && !InClassNamed(frame, "Frame"); frame = container->NextClientChildInType(frame, 0)) {
  }
  if (frame) {
    TaggedValue title;
    // A frame titled "Guide" showing /a/b.x gives the entry "Guide,/a/b.x". Without a title the
    // frame's name takes its place, and an anonymous frame leaves the bare path.
    if (frame->GetAttributeValue("title", title) && title.Kind() == kValueString && title.value.s && *title.value.s)
      entry = std::string(title.value.s) + "," + entry;
    else if (!frame->IsAnonymous() && frame->Name())
      entry = std::string(frame->Name()) + "," + entry;
    title.Clearance();
  }
  favorites->AddItem(entry.c_str());
  ReleaseHistoryMemo(favorites, this);
}

int ContentControl::ActionNotify(NamedObject* notifier, unsigned short code, void* data) {
  // The first test keeps a null notifier from matching a container that is null.
  if (notifier && notifier == container && code == kActionHyperLinkLoaded) {
    if (!data || navigating) return 0;
    VHistoryMemo* memo = HistoryMemo();
    if (!memo) return 0;
    memo->PushItem(static_cast<const char*>(data));
    UpdateButtons(memo);
    ReleaseHistoryMemo(memo, this);
    return 0;
  }
  if (!notifier) return 1;
  // Messages from buttons end here with 0, even when they are no press or come from a button the
  // control doesn't hold. The result 1 is left for notifiers it has no use for.
  if (notifier->ObjTag2() == kKindButton) {
    if (code != kActionButtonPress) return 0;
    if (notifier == back_button)
      GoBack();
    else if (notifier == forw_button)
      GoForward();
    else if (notifier == fresh_button)
      Reload();
    else if (notifier == home_button)
      GoHome();
    else if (notifier == book_button)
      AddBookmark();
    return 0;
  }
  if (notifier == history || notifier == bookmark) {
    // The navigating flag isn't set, so a file chosen from either list is recorded like a followed
    // link.
    if (code == kActionItemChosen && container) {
      const std::string path = ChosenFilePath(data);
      if (!path.empty()) LoadIntoContainer(path.c_str());
    }
    return 0;
  }
  return 1;
}

// ---- The script class ---------------------------------------------------------------------

namespace {

template <void (ContentControl::*Step)()>
unsigned long RunStep(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // An object that is no ContentControl is passed over, and the result is 0 either way.
  if (auto* control = dynamic_cast<ContentControl*>(self)) (control->*Step)();
  return 0;
}

void InitializeContentControlClass() {
  // A void type counts as not registered. For a real type the early return keeps a second call
  // from making the class again.
  if (ObjType* known = g_scriptContext->GetObjectClass("ContentControl"); known && known != KernelType(kKernelVoid))
    return;
  auto* cls = new MakingClass<ContentControl>("ContentControl", KernelType(kKernelObject));
  // A throwaway object against which the field offsets are measured. It has to live until the last
  // AddField.
  auto* sample = new ContentControl(cls->ClassID(), nullptr, nullptr);
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  ObjType* drawable = KernelType(kKernelDrawable);
  cls->AddField("start_content", KernelType(kKernelFileName), offset(&sample->start_content), ZeroValue(), 1);
  cls->AddField("container", drawable, offset(&sample->container), ZeroValue(), 1);
  cls->AddField("registry", KernelType(kKernelString), offset(&sample->registry), ZeroValue(), 1);
  cls->AddField("back_button", drawable, offset(&sample->back_button), ZeroValue(), 1);
  cls->AddField("forw_button", drawable, offset(&sample->forw_button), ZeroValue(), 1);
  cls->AddField("fresh_button", drawable, offset(&sample->fresh_button), ZeroValue(), 1);
  cls->AddField("home_button", drawable, offset(&sample->home_button), ZeroValue(), 1);
  cls->AddField("book_button", drawable, offset(&sample->book_button), ZeroValue(), 1);
  cls->AddField("history", drawable, offset(&sample->history), ZeroValue(), 1);
  cls->AddField("bookmark", drawable, offset(&sample->bookmark), ZeroValue(), 1);
  TreeNode::Free(sample);
  AddNativeMethods(cls,
                   {
                       {"Forward", nullptr, RunStep<&ContentControl::GoForward>, {}},
                       {"Back", nullptr, RunStep<&ContentControl::GoBack>, {}},
                       {"Home", nullptr, RunStep<&ContentControl::GoHome>, {}},
                       {"Refresh", nullptr, RunStep<&ContentControl::Reload>, {}},
                       {"Bookmark", nullptr, RunStep<&ContentControl::AddBookmark>, {}},
                   },
                   1, RegisteredTypeOrAny);
}

}  // namespace

void InitializeContentAndPageControlClasses() {
  if (!g_scriptContext) return;
  InitializeContentControlClass();
  // The page control is the platform layer's class.
  const ClassOrigin origin("platform");
  InitializePageControlClass();
}
