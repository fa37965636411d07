/*
 * Swaps the pages of a book, manages the objects it refers to and turns slide-show input into page
 * numbers. SetPage makes the new page current and the old one previous; with a transition the old
 * page is kept until ActionNotify hears that the run has ended, otherwise it is deleted at once.
 * References taken on the holder, the tab list and the transitions are given back before the
 * children are cleared. The callbacks for deleted or removed objects null the matching pointers so
 * that they do not dangle.
 */
#include "engine/ui/containers/books/book.h"

#include <algorithm>
#include <utility>

#include "engine/core/memory.h"
#include "engine/platform/transition_interface.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/key_code.h"
#include "engine/ui/containers/books/chapter.h"

namespace {

// Told by a drawable to those that refer to it when it has been deleted.
constexpr unsigned short kActionObjectDeleted = 9;
// Told by a transition to its holder when its run has ended.
constexpr unsigned short kActionTransitionEnded = 60;

// The Contains test keeps the book from being entered twice when the reference exists already.
void Refer(NamedObject* field, NamedObject* referrer) {
  if (field && !field->referrers.Contains(referrer)) field->AddRefObject(referrer);
}

}  // namespace

Book::Book(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

// ---- Object side ------------------------------------------------------------------------------

void Book::Initialize() {
  Frame::Initialize();
  // Values written in the object's text were stored without a reference.
  Refer(page_holder, this);
  Refer(tab_list, this);
  if (TransitionInterface* own = AsTransition(transition)) {
    Refer(transition, this);
    NamedDrawingObject* holder = GetViewHolder();
    if (holder && transition->parent != holder) transition->Reparent(holder);
    own->SetOwner(this);
  }
  // Loading comes last, when the holder that receives the pages is referenced and the transition
  // has its place and owner.
  if (path) LoadBook(path, 1, true);
}

void Book::WhenAttributeChanged(void* member) {
  // A path written before initialization is left to Initialize, which loads it after the
  // references are set up.
  if (member == &path && (flags & kObjInitialized)) LoadBook(path, 1, true);
  Frame::WhenAttributeChanged(member);
}

void Book::Clearance() {
  MemFree(path);
  path = nullptr;
  index.reset();
  chapters.reset();
  currentChapter = nullptr;
  Frame::Clearance();
}

void Book::ReleaseField(NamedObject*& field) {
  if (field) field->SubRefObject(this);
  field = nullptr;
}

void Book::DeleteTransition(NamedObject*& held) {
  // The field is emptied before the object is deleted, so a callback that arrives during the
  // deletion no longer finds it there.
  NamedObject* going = std::exchange(held, nullptr);
  if (!going) return;
  going->SubRefObject(this);
  if (g_scriptContext) g_scriptContext->DeleteObject(going);
}

void Book::BeforeChildClearance() {
  ReleaseField(page_holder);
  ReleaseField(tab_list);
  // Both fields may name one object. Releasing the active one first also nulls it, so the two
  // calls below delete that object only once.
  if (activeTransition == transition) ReleaseField(activeTransition);
  DeleteTransition(transition);
  DeleteTransition(activeTransition);
  currentPage = previousPage = nullptr;
  Frame::BeforeChildClearance();
}

void* Book::RefObjectDeleted(NamedObject* gone) {
  if (gone) {
    // The transition can sit in two fields but only one address can be returned, so both are
    // cleared here.
    if (gone == activeTransition) {
      activeTransition = nullptr;
      if (gone == transition) transition = nullptr;
      return &activeTransition;
    }
    for (NamedObject** field : {reinterpret_cast<NamedObject**>(&page_holder),
                                reinterpret_cast<NamedObject**>(&tab_list), &transition}) {
      if (*field == gone) {
        *field = nullptr;
        return field;
      }
    }
  }
  return Frame::RefObjectDeleted(gone);
}

void Book::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old) {
    // These tests are independent because one object may sit in several fields, as the two
    // transition fields show.
    if (page_holder == old) page_holder = DrawableOf(now);
    if (tab_list == old) tab_list = DrawableOf(now);
    if (activeTransition == old) activeTransition = now;
    if (transition == old) transition = now;
  }
  Frame::RefObjectChanged(old, now);
}

// ---- Page turns -------------------------------------------------------------------------------

void Book::DeletePage(NamedDrawingObject*& page) {
  // The pointer is emptied first, so notices raised by DeleteChild do not match it and a repeated
  // call does nothing.
  NamedDrawingObject* going = std::exchange(page, nullptr);
  if (!going) return;
  if (NamedObject* keeper = going->ParentObject()) keeper->DeleteChild(going, 0, 0);
}

// Makes `given` the active transition, or the book's own when it is null; with neither, none is
// active. A former transition that came with a page is deleted, while the book's own is merely
// released for later turns.
void Book::HoldTransition(NamedObject* given) {
  if (activeTransition && activeTransition != transition) DeleteTransition(activeTransition);
  if (activeTransition == transition) ReleaseField(activeTransition);
  activeTransition = given ? given : transition;
  if (activeTransition) activeTransition->AddRefObject(this);
}

void Book::FitPage(NamedDrawingObject* page) {
  const WH size = MySize();
  page->SizeConfigure(size.w, size.h, 0);
  page->ConfigureChildren(nullptr);
}

void Book::ReplacePage(NamedDrawingObject* page) {
  FitPage(page);
  // The new page becomes current before the old one goes; otherwise WhenChildRemoved could match
  // the old page and clear currentPage. Replacing a page by itself deletes nothing.
  NamedDrawingObject* old = std::exchange(currentPage, page);
  if (old != page) DeletePage(old);
  page->UpdateSelf(0);
}

void Book::SetPage(NamedDrawingObject* page, NamedObject* given) {
  FitPage(page);
  previousPage = std::exchange(currentPage, page);
  // The first page has nothing to move from. A transition supplied for it would never be held, so
  // it is deleted here, unless it is the book's own.
  if (!previousPage) {
    if (given && given != transition && g_scriptContext) g_scriptContext->DeleteObject(given);
    return;
  }
  HoldTransition(given);
  if (TransitionInterface* moving = AsTransition(activeTransition)) {
    moving->SetObjectInTransition(page, previousPage, this);
    // The new page is hidden before the run starts, and EndTransition shows it afterwards. The
    // early return keeps the old page for the run.
    page->Hide(0);
    moving->StartTransition(true);
    return;
  }
  DeletePage(previousPage);
  page->UpdateSelf(0);
}

void Book::EndTransition() {
  // A transition that came with a page serves one turn; the book's own stays held for the next.
  if (activeTransition && activeTransition != transition) DeleteTransition(activeTransition);
  DeletePage(previousPage);
  if (currentPage) currentPage->Show(1);
}

int Book::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kActionTransitionEnded && sender && (sender == activeTransition || sender == transition)) {
    EndTransition();
    return 0;
  }
  // A previous page deleted by someone else is only forgotten, so EndTransition does not delete it
  // again.
  if (code == kActionObjectDeleted && sender && sender == previousPage) {
    previousPage = nullptr;
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

bool Book::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  if (child && child == previousPage) previousPage = nullptr;
  if (child && child == currentPage) currentPage = nullptr;
  return Frame::WhenChildRemoved(child, update, region);
}

bool Book::ChildRequestMove(NamedDrawingObject* child, float x, float y) {
  // The book alone sets the place and size of the page and its holder, so their own requests are
  // refused.
  if (child && (child == currentPage || child == page_holder)) return false;
  return Frame::ChildRequestMove(child, x, y);
}

bool Book::ChildRequestResize(NamedDrawingObject* child, float w, float h) {
  if (child && (child == currentPage || child == page_holder)) return false;
  return Frame::ChildRequestResize(child, w, h);
}

// ---- Slide-show input -------------------------------------------------------------------------

int Book::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (!(style & kBookSlideShow) || code != kEventButtonRelease || !event)
    return Frame::WhenEvent(window, code, event);
  if (event->Button() == 1)
    TurnToPage(current_page + 1, false);
  else if (event->Button() == 2 && !(style & kBookNoRightBack))
    TurnToPage(current_page - 1, false);
  // A click drops any number being typed. The result is 1 even when no page turns, as for button 2
  // with kBookNoRightBack.
  typedNumber = -1;
  return 1;
}

bool Book::TurnBySlideKey(unsigned key) {
  switch (key) {
    case kKeyEnter:
      // Typing 1, 2 and Enter asks for page 12; Enter alone asks for the next page.
      TurnToPage(typedNumber >= 0 ? typedNumber : current_page + 1, false);
      return true;
    case kKeyRight:
    case kKeyDown:
    case kKeyPgDn:
    case kKeySpace:
      TurnToPage(current_page + 1, false);
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyPgUp:
      TurnToPage(current_page - 1, false);
      return true;
    case kKeyHome:
      TurnToPage(1, false);
      return true;
    case kKeyEnd:
      TurnToPage(last_page, false);
      return true;
    default:
      return false;
  }
}

bool Book::WhenKey(unsigned key, const char* text) {
  if (!(style & kBookSlideShow)) return Frame::WhenKey(key, text);
  if (key >= '0' && key <= '9') {
    const int digit = int(key - '0');
    // Bounded: a long run of digits cannot overflow the number.
    typedNumber = typedNumber < 0 ? digit : std::min(typedNumber * 10 + digit, 1000000);
    return true;
  }
  // The number is cleared only after the turn, because Enter reads it.
  if (TurnBySlideKey(key)) {
    typedNumber = -1;
    return true;
  }
  typedNumber = -1;
  return Frame::WhenKey(key, text);
}
