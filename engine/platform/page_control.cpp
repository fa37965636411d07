/*
 * Shows one page at a time inside a container and moves between pages on buttons, a slider,
 * presses, keys and timers. These routes meet in ShowPage, which limits the number, finds the path
 * in a page list read on first need, and either loads the page at once or starts a background
 * preload whose end arrives in ActionNotify. Both ways finish in PresentPage. While `loading` is
 * set no other page can be asked for, and step_pending remembers a timer step that fell due
 * meanwhile. Within a page, the Up, Down and Space keys walk through its headlines before they
 * turn the page.
 */
#include "engine/platform/page_control.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/transition_interface.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// Object kinds the control tells apart.
enum : unsigned long { kKindButton = 50, kKindScale = 51, kKindMapNode = 14, kKindHeadlineA = 12, kKindHeadlineB = 13 };
constexpr unsigned long kKindHeadlineText = 111;
// Set on the object of a page while it is shown.
constexpr unsigned long kPageShownBit = 0x40;
// Set on an object made by a background load that is not attached yet.
constexpr unsigned long kObjParkedByWorker = 0x1000000;
constexpr uint32_t kRetryWhileParkedMs = 500;
// Stands in for a start time of 0 and begins play, so the first step comes from a timer event and
// not from inside the starting call.
constexpr uint32_t kFirstStepDelayMs = 50;

void FreeOwnedText(char*& text) {
  MemFree(text);
  text = nullptr;
}

bool IsHeadlineReceiver(NamedObject* object) {
  const unsigned long kind = object->ObjTag2();
  return kind == kKindHeadlineText || kind == kKindHeadlineA || kind == kKindHeadlineB;
}

// The headline itself when it is a text, else its first control child that
// reacts to headline steps.
NamedObject* HeadlineReceiver(NamedObject* headline) {
  if (headline->ObjTag2() == kKindHeadlineText) return headline;
  return GetControlChildObject(headline, kKindHeadlineB, kKindHeadlineA);
}

// Does nothing when the object has no descendant of that name, so both headline animations are
// optional.
void RunChildAnimation(NamedObject* object, const char* name) {
  if (NamedObject* animation = NamedObjectOf(FindChildDeep(object, name))) animation->ExecuteAnimation(2);
}

// Kinds other than float, double and int count as 0.
float NumberOf(const TaggedValue& value) {
  switch (value.Kind()) {
    case kValueFloat:
      return value.value.f;
    case kValueDouble:
      return float(value.value.d);
    case kValueInt:
      return float(value.value.i);
    default:
      return 0.0f;
  }
}

}  // namespace

PageControl::PageControl(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {
  if (parent) parent->AddControlNode(this);
  flags |= kObjSingleton;
}

unsigned long PageControl::ObjTag2() { return kKindPageControl; }

void PageControl::StopTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
}

// Timers are stopped before the base class clears the object, so no step can fall due on a cleared
// control.
void PageControl::Clearance() {
  FreeOwnedText(page_folder);
  pageFiles_.clear();
  pageTitles_.clear();
  headlines.clear();
  StopTimers();
  NamedObject::Clearance();
}

// The references held on other objects are given back here, and the pointers into the page are
// dropped before the children they may point to are cleared.
void PageControl::BeforeChildClearance() {
  for (NamedDrawingObject** field :
       {&container, &next_button, &back_button, &home_button, &page_number, &page_slider}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  page_object = next_headline = current_headline = nullptr;
  headlines.clear();
  NamedObject::BeforeChildClearance();
}

// ---- Object fields ----------------------------------------------------------------------

NamedDrawingObject** PageControl::ConnectedField(void* field) {
  // Maps a field's address to the control stored in it. The container is left out, so changing it
  // neither connects nor disconnects anything.
  for (NamedDrawingObject** connected : {&next_button, &back_button, &home_button, &page_number, &page_slider})
    if (field == connected) return connected;
  return nullptr;
}

// Runs while the field still holds the old control, the last moment it can be disconnected.
// WhenAttributeChanged then connects the new one.
bool PageControl::AllowAttrChange(void* field, TaggedValue&) {
  if (NamedDrawingObject** connected = ConnectedField(field); connected && *connected) (*connected)->Disconnect(this);
  return true;
}

void PageControl::WhenAttributeChanged(void* field) {
  if (field == &page_folder) {
    // Clearing index_read as well makes the next PagePath or PageTitle read the list for the new
    // folder.
    pageFiles_.clear();
    pageTitles_.clear();
    index_read = false;
  }
  if (NamedDrawingObject** connected = ConnectedField(field); connected && *connected)
    (*connected)->AddConnect(this, 1);
  NamedObject::WhenAttributeChanged(field);
}

// ---- The page list ----------------------------------------------------------------------

std::string PageControl::ListingFolder() {
  // With base "/talk", a page folder "deck" gives "/talk/deck", "/deck" stays as it is, and no
  // page folder gives "/talk". With neither set the result is empty, and ListPageFolder then lists
  // nothing.
  const char* base = container ? container->sourceFolder : nullptr;
  const bool absolute = page_folder && page_folder[0] == '/';
  if (page_folder && *page_folder) {
    if (absolute || !base || !*base) return page_folder;
    return std::string(base) + "/" + page_folder;
  }
  return base ? base : "";
}

void PageControl::ListPageFolder() {
  List<FileDescription*> files;
  const std::string folder = ListingFolder();
  if (folder.empty() || !ListAllFile(folder.c_str(), files, "yobj", false, 0)) return;
  for (FileDescription* file = files.First(); file; file = files.Next()) {
    if (file->name) pageFiles_.emplace_back(file->name);
  }
  // The names were copied into pageFiles_ above, so the descriptions can go.
  FreeFileDescriptions(files);
}

void PageControl::LoadPageIndex() {
  pageFiles_.clear();
  pageTitles_.clear();
  // Set before the attempt, so a folder without pages is not searched again on each request.
  index_read = true;
  const std::string index =
      page_folder && *page_folder ? std::string(page_folder) + "/_index.yspc" : std::string("_index.yspc");
  const char* base = container ? container->sourceFolder : nullptr;
  NamedObject* loaded = LoadContent(index.c_str(), nullptr, nullptr, base, nullptr);
  NamedObject* list = loaded ? NamedObjectOf(loaded->MyChild("page_list")) : nullptr;
  if (list) {
    for (TreeNode* node : ChildrenOf(list)) {
      NamedObject* entry = NamedObjectOf(node);
      if (!entry || entry->ObjTag2() != kKindMapNode) continue;
      // A nameless entry still takes a place, which keeps file and title numbers in step. PagePath
      // later refuses it.
      pageFiles_.emplace_back(entry->Name() ? entry->Name() : "");
      const char* title = entry->GetText();
      pageTitles_.push_back(title ? std::optional<std::string>(title) : std::nullopt);
    }
    DeleteChild(list, 0, 1);
  }
  if (loaded && loaded != list && loaded->parent == this) DeleteChild(loaded, 0, 1);
  // Without entries from the index the folder listing supplies the pages. It has no titles, so
  // PageTitle then returns nothing for any number.
  if (!pageFiles_.empty()) return;
  pageTitles_.clear();
  ListPageFolder();
}

std::optional<std::string> PageControl::PagePath(int n) {
  // Page numbers start at 1: with folder "deck" and files "a" and "b", page 2 is "deck/b", while
  // pages 0 and 3 give no path.
  if (pageFiles_.empty() && !index_read) LoadPageIndex();
  if (n < 1 || size_t(n) > pageFiles_.size() || pageFiles_[n - 1].empty()) return std::nullopt;
  const std::string& file = pageFiles_[n - 1];
  return page_folder && *page_folder ? std::string(page_folder) + "/" + file : file;
}

std::optional<std::string> PageControl::PageTitle(int n) {
  if (pageFiles_.empty() && !index_read) LoadPageIndex();
  if (n < 1 || size_t(n) > pageTitles_.size()) return std::nullopt;
  return pageTitles_[n - 1];
}

// ---- Showing a page ---------------------------------------------------------------------

void PageControl::ResetHeadlines() {
  // Runs before the container's contents are deleted, because these pointers lead into the page
  // being replaced.
  page_object = next_headline = current_headline = nullptr;
  headlines.clear();
  headlineCursor_ = 0;
}

void PageControl::StartPage() {
  // A page that failed to load leaves the headlines empty, so the headline keys turn the page
  // directly.
  if (!page_object || !container) return;
  page_object->flags |= kPageShownBit;
  if (DrawableOf(page_object)) {
    NamedObject* transition = NamedObjectOf(page_object->MyChild("start_transition"));
    if (transition && InClassNamed(transition, "Transition")) {
      if (TransitionInterface* moving = AsTransition(transition)) {
        moving->SetObjectInTransition(DrawableOf(page_object), nullptr, container);
        moving->StartTransition(true);
      }
    }
  }
  // The names must run on from headline1 without a gap: with headline1, headline2 and headline4
  // the list stops at two.
  for (int i = 1;; ++i) {
    const std::string name = "headline" + std::to_string(i);
    NamedObject* headline = NamedObjectOf(page_object->MyChild(name.c_str()));
    if (!headline) break;
    headlines.push_back(headline);
  }
  const char* own = page_object->IsAnonymous() ? nullptr : page_object->Name();
  // A page whose own name begins with "headline" and that has no numbered children serves as its
  // single headline.
  if (headlines.empty() && own && std::strncmp(own, "headline", 8) == 0) headlines.push_back(page_object);
  headlineCursor_ = 0;
  next_headline = headlines.empty() ? nullptr : headlines.front();
  current_headline = nullptr;
}

void PageControl::ShowPageNumber() {
  if (!page_number) return;
  page_number->SetText(std::to_string(current_page).c_str(), 1);
}

void PageControl::PresentPage(const std::string& path) {
  // The old page is gone before the new one loads, so the two never share the container.
  DeleteContents(container, 0);
  page_object = container->LoadContent(path.c_str(), nullptr, nullptr, container->sourceFolder, nullptr);
  StartPage();
  if (g_platformContext) g_platformContext->RequestUpdate(container, std::nullopt);
  // current_page moves only here. During a preload it still names the page before, and it advances
  // even when the load gave no object, so the next step goes on from there.
  current_page = requested_page;
  ShowPageNumber();
}

void PageControl::ShowPage(int n) {
  if (loading || !container) return;
  // Callers may pass numbers outside the range: with 10 pages, 0 becomes 1 and 12 becomes 10.
  requested_page = std::max(1, std::min(n, int(pages)));
  const std::optional<std::string> path = PagePath(requested_page);
  if (!path) return;
  ResetHeadlines();
  if (style & kPageUseThread) {
    // Set before Preload starts, so a finish notice that arrives during the call is not
    // overwritten. The flag stays set until that notice comes.
    loading = true;
    Preload(path->c_str(), nullptr, nullptr, container->sourceFolder, 0);
    return;
  }
  PresentPage(*path);
}

// On the last page looping goes to page 1, ping-pong turns round to the page before, and otherwise
// the same page is shown again. With 5 pages, ping-pong runs 4, 5, 4. Looping wins when both
// styles are set.
void PageControl::NextPage() {
  int n = current_page;
  if (current_page < pages) {
    n = current_page + 1;
  } else if (style & kPageLoop) {
    n = 1;
  } else if (style & kPagePingPong) {
    reverse = true;
    n = pages - 1;
  }
  ShowPage(n);
}

// Mirrors NextPage at the first page: looping goes to the last page, and ping-pong clears
// `reverse` and goes to page 2.
void PageControl::PreviousPage() {
  int n = current_page;
  if (current_page >= 2) {
    n = current_page - 1;
  } else if (style & kPageLoop) {
    n = pages;
  } else if (style & kPagePingPong) {
    reverse = false;
    n = 2;
  }
  ShowPage(n);
}

void PageControl::StepPage(int direction) {
  // -1 steps the way play is running and any other value steps against it, so during the backward
  // half of a ping-pong -1 goes to the previous page.
  const bool forward = direction == -1 ? !reverse : reverse;
  if (forward)
    NextPage();
  else
    PreviousPage();
}

// ---- Timers and animation ---------------------------------------------------------------

void PageControl::ConnectControls() {
  for (NamedDrawingObject* connected : {next_button, back_button, home_button, page_number, page_slider})
    if (connected) connected->AddConnect(this, 1);
}

void PageControl::Initialize() {
  NamedObject::Initialize();
  ConnectControls();
  requested_page = current_page;
  // A negative start time turns the timed start off. With kPageStartFirst alone `playing` is not
  // set here, so the timer makes one step and is not queued again.
  if (!(style & (kPageAutoStart | kPageStartFirst)) || start_time < 0) return;
  if (style & kPageAutoStart) playing = true;
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kPageTimerStart, nullptr,
                                     start_time == 0 ? kFirstStepDelayMs : uint32_t(start_time));
}

void PageControl::WhenTimerEvent(unsigned int code, void*) {
  if (code != kPageTimerStep && code != kPageTimerStart) return;
  if (flags & kObjParkedByWorker) {
    // An object still parked must not change pages yet, so the step is put off and tried again as
    // a start event.
    if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kPageTimerStart, nullptr, kRetryWhileParkedMs);
    return;
  }
  // A step that falls due during a preload is noted instead of lost, and ActionNotify makes it up
  // once the page is in.
  if (loading)
    step_pending = true;
  else if (reverse)
    PreviousPage();
  else
    NextPage();
  if (playing && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kPageTimerStep, nullptr, uint32_t(std::max(0, int(interval))));
}

int PageControl::ExecuteAnimation(unsigned short how) {
  switch (how) {
    case 0:
      StopTimers();
      playing = reverse = false;
      ShowPage(0);
      break;
    case 1:
      StopTimers();
      reverse = false;
      ShowPage(0);
      playing = false;
      break;
    case 2:
      // A second start while playing is ignored, since it would queue another chain of steps
      // beside the running one.
      if (!playing) {
        playing = true;
        if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kPageTimerStep, nullptr, kFirstStepDelayMs);
      }
      break;
    case 3:
      StopTimers();
      playing = false;
      break;
    case 4:
    case 5:
      StepPage(-1);
      break;
    case 6:
      StepPage(-2);
      break;
    default:
      break;
  }
  return -1;
}

NamedObject* PageControl::IsAnimateObj(List<NamedObject*>& out) {
  // When the base class finds nothing the control offers itself, so the result is never null.
  if (NamedObject* found = NamedObject::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

float PageControl::FramesPerSecond(float framesPerSecond) const {
  // A given rate wins. Otherwise the interval sets it: 50 ms gives 20 frames per second, which is
  // also the rate used when there is no interval.
  if (framesPerSecond > 0) return framesPerSecond;
  if (interval <= 0) return 20.0f;
  return 1000.0f / float(interval);
}

float PageControl::AnimateStartFrame(float framesPerSecond) {
  if (start_time <= 0) return 1.0f;
  const float f = FramesPerSecond(framesPerSecond);
  // Frames count from 1: a start time of 1000 ms at 20 frames per second is frame 21.
  return std::floor(f * float(start_time) * 0.001f + 0.5f) + 1.0f;
}

void PageControl::SetAnimateStartFrame(int frame, float framesPerSecond) {
  // A frame before the first keeps the start immediate rather than making
  // the start time negative (which would switch the timed start off).
  if (frame < 1) {
    start_time = 0;
    return;
  }
  const float f = FramesPerSecond(framesPerSecond);
  // The reverse of AnimateStartFrame: frame 21 at 20 frames per second gives 20 / 20 * 1000 = 1000
  // ms.
  start_time = int32_t(std::floor(float(frame - 1) / f * 1000.0f + 0.5f));
}

// ---- Notifications, presses and keys ----------------------------------------------------

int PageControl::ActionNotify(NamedObject* notifier, unsigned short code, void*) {
  if (code == kActionPreloadFinished) {
    // Cleared first, because the pending step below goes through ShowPage, which refuses while it
    // is set.
    loading = false;
    if (!notifier) return 0;
    const char* text = notifier->GetText();
    // The path is copied because the notifier that supplies the text is deleted next.
    const std::string path = text ? text : "";
    if (NamedObject* holder = notifier->ParentObject()) holder->DeleteChild(notifier, 0, 1);
    if (container && !path.empty()) {
      PresentPage(path);
    } else {
      ResetHeadlines();
    }
    if (playing && step_pending) {
      // WhenTimerEvent queues the following step itself. Stopping the queued one first keeps a
      // single chain, and the new page gets its full interval.
      StopTimers();
      WhenTimerEvent(kPageTimerStep, nullptr);
      step_pending = false;
    }
    return 0;
  }
  if (notifier && notifier->ObjTag2() == kKindButton) {
    if (code == kActionButtonPressed) {
      if (notifier == back_button)
        PreviousPage();
      else if (notifier == next_button)
        NextPage();
      else if (notifier == home_button)
        ShowPage(0);
    }
    return 0;
  }
  if (notifier && notifier == page_slider) {
    if (code == kActionScaleChanged && notifier->ObjTag2() == kKindScale) {
      TaggedValue value;
      const float position = notifier->GetAttributeValue("value", value) ? NumberOf(value) : 0.0f;
      value.Clearance();
      // The slider value is taken as a share of the pages: 0.5 of 10 pages is page 5, and 0 is
      // raised to page 1 by ShowPage.
      ShowPage(int(position * float(pages)));
    }
    return 0;
  }
  return 1;
}

int PageControl::HandlePress(NamedDrawingObject*, int code, WinEventStruct* event) {
  constexpr int kButtonPress = 1034;
  if (code != kButtonPress) return 0;
  // Button 2 goes back; any other button, or a press without an event, goes forward.
  if (event && event->Button() == 2)
    PreviousPage();
  else
    NextPage();
  return 0;
}

bool PageControl::StepHeadline(unsigned key) {
  // The headline on show, or the first one before any is shown, may use the key for a step of its
  // own. If it answers with a nonzero value, the walk stays where it is.
  NamedObject* asked = current_headline ? current_headline : next_headline;
  if (asked) {
    NamedObject* receiver = HeadlineReceiver(asked);
    if (receiver && receiver->ActionNotify(this, kActionHeadlineStep, nullptr) != 0) return true;
  }
  if (current_headline) {
    // With two headlines, the first Down shows headline 1 and skips this block. The second moves
    // on to headline 2, and the third finds nothing left and turns the page. Up walks the cursor
    // back and leaves for the previous page at the first headline.
    current_headline = next_headline;
    if (key == kKeyUp) {
      next_headline = headlineCursor_ > 0 ? headlines[--headlineCursor_] : nullptr;
    } else {
      next_headline = headlineCursor_ + 1 < headlines.size() ? headlines[++headlineCursor_] : nullptr;
    }
  }
  if (!next_headline) {
    if (key == kKeyUp)
      PreviousPage();
    else
      NextPage();
    return false;
  }
  if (current_headline) RunChildAnimation(current_headline, "hide_animation");
  // A headline that handles steps itself is told to begin; others play their own show animation.
  if (IsHeadlineReceiver(next_headline))
    next_headline->ActionNotify(this, kActionHeadlineStep, nullptr);
  else
    RunChildAnimation(next_headline, "show_animation");
  current_headline = next_headline;
  return false;
}

bool PageControl::HandleKey(unsigned key, const char* text) {
  (void)text;
  // The page's OnKey script sees the key first. A nonzero result keeps it from the control and
  // also discards a number being typed.
  if (page_object) {
    auto* args = new Dictionary("$input", page_object);
    args->Detach();
    if (ObjType* keyType = g_scriptContext ? g_scriptContext->GetObjectClass("KeySym") : nullptr;
        keyType && keyType != KernelType(kKernelVoid)) {
      Value v = ZeroValue();
      v.u = key;
      TaggedValue value(keyType, v);
      new ObjectValue("key", args, value);
    }
    TaggedValue result;
    const bool ran = page_object->CallScript("OnKey", args, result);
    // The result is read before Clearance releases it.
    const bool taken = ran && result.value.u != 0;
    result.Clearance();
    if (taken) {
      typed_number = -1;
      return true;
    }
  }
  switch (key) {
    case kKeyLeft:
    case kKeyPgUp:
      PreviousPage();
      break;
    case kKeyRight:
    case kKeyPgDn:
      NextPage();
      break;
    case kKeyHome:
      ShowPage(1);
      break;
    case kKeyEnd:
      ShowPage(pages);
      break;
    case kKeyUp:
    case kKeyDown:
    case kKeySpace:
      if (StepHeadline(key)) {
        typed_number = -1;
        return true;
      }
      break;
    case kKeyEnter:
      // Digits typed before Enter choose the page: 1 and 2 give 12, which ShowPage limits to the
      // last page. Without a number of at least 1, Enter goes to the next page.
      if (typed_number >= 1) {
        ShowPage(typed_number);
        break;
      }
      NextPage();
      return false;
    default:
      if (key >= '0' && key <= '9') {
        const int digit = int(key - '0');
        // Bounded: a long run of digits cannot overflow the number.
        typed_number = typed_number < 0 ? digit : std::min(typed_number * 10 + digit, 1000000);
        return false;
      }
      break;
  }
  // Keys that break out of the switch end the typed number, so digits pressed later start a new
  // one.
  typed_number = -1;
  return false;
}
