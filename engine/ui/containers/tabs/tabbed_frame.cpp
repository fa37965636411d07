/*
 * Shows one page of a frame at a time and keeps an inner tab list in step with it. A script call,
 * a chosen tab and a child that comes or goes all lead to SwitchToPage, which hides the old page,
 * shows the new one, raises the events and moves active_page. RebuildTabs remakes the buttons
 * before it makes that switch. ConfigureChildren lays out the tab list before the page, because
 * the page gets the room the list leaves. The tab list, sample and arrows can be children as well,
 * so page searches leave them out through IsOwnPart.
 */
#include "engine/ui/containers/tabs/tabbed_frame.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/handler_arguments.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

// The code of a plain button's activation.
constexpr unsigned short kArrowActivated = kNotifyPushActivated;

// Compares the exact class name, so an object of a class derived from `name` does not match. A
// null object, or one without a class, gives false.
bool IsClassNamed(NamedObject* object, const char* name) {
  ObjType* type = object ? object->MyClass() : nullptr;
  return type && type->Name() && std::strcmp(type->Name(), name) == 0;
}

// The argument carries the page's own class, so a handler sees the real type. Without a page it is
// a null typed as Drawable: when the first page is shown, "tab" is such a null. If that kernel
// type is missing too, no argument is added.
void AddPageArgument(Dictionary* args, const char* name, NamedDrawingObject* page) {
  ObjType* type = page ? page->MyClass() : nullptr;
  if (!type) type = KernelType(kKernelDrawable);
  if (!type) return;
  TaggedValue value(type, ZeroValue());
  value.value.p = page;
  AddObjectArgument(args, name, value);
}

// Runs the drawable's script handler of that name.
void RunHandler(NamedDrawingObject* object, const char* handler, DictionaryPtr args) {
  TaggedValue result;
  object->CallScriptHandler(handler, std::move(args), result);
  result.Clearance();
}

// NonClient keeps the part out of FirstPage(true) and of the rebuilds on adding and removing,
// which would otherwise treat it as a page.
void HideAsPart(NamedObject* part) {
  NamedDrawingObject* shown = DrawableOf(part);
  if (!shown) return;
  shown->draw_style |= kDrawStyleNonClient;
  shown->Hide(0);
}

}  // namespace

TabbedFrame* TabbedFrameOf(NamedObject* node) { return dynamic_cast<TabbedFrame*>(node); }

// The spaces are stored as encoded lengths, hence PixelCode here and UnitDecoded in SinkSpace.
// kGeoUnset makes SinkSpace derive the value from the page.
TabbedFrame::TabbedFrame(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent),
      expand_space(PixelCode(2)),
      grow_space(PixelCode(1)),
      sink_space(kGeoUnset) {}

// ---- Set-up and references --------------------------------------------------------------

void TabbedFrame::Initialize() {
  Frame::Initialize();
  if (!tab_list) {
    auto* list = new TabList(nullptr, this);
    // The list is marked internal, which is what later allows RebuildTabs to clear and refill it.
    // The reference taken here is given back in BeforeChildClearance.
    list->owner = this;
    list->flags |= kObjInternal;
    list->AddRefObject(this);
    // Set before the list initializes, so that a call back into this frame meanwhile already finds
    // it and counts it as an own part.
    tab_list = list;
    list->Initialize();
    initialized = 1;
    list->AddConnect(this, 1);
  }
  if (tab_sample) {
    HideAsPart(tab_sample);
    // With a sample of exactly the class "Button" both spaces become 0, whatever they held before.
    if (IsClassNamed(tab_sample, "Button")) {
      grow_space = 0;
      expand_space = 0;
    }
  }
  HideAsPart(back);
  HideAsPart(forward);
}

// `member` is the address of the changed field. Before Initialize there is no tab list, so early
// writes to `style` or `tab_sample` rebuild nothing; later ones remake the tabs and keep the
// active page.
void TabbedFrame::WhenAttributeChanged(void* member) {
  if ((member == &style || member == &tab_sample) && tab_list) RebuildTabs(active_page, true);
  Frame::WhenAttributeChanged(member);
}

// Gives back the references from Initialize and MakeArrow while the parts still exist, that is,
// before the base class goes on to the children. The cast gives the braced list a single element
// type.
void TabbedFrame::BeforeChildClearance() {
  for (NamedObject* part : {static_cast<NamedObject*>(tab_list), tab_sample, back, forward})
    if (part) part->SubRefObject(this);
  Frame::BeforeChildClearance();
}

// Clears the field that held the object and returns that field's address. Objects held by none of
// the four fields, and null, go to the base class.
void* TabbedFrame::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == tab_list) {
    tab_list = nullptr;
    return &tab_list;
  }
  for (NamedObject** member : {&tab_sample, &back, &forward}) {
    if (gone && *member == gone) {
      *member = nullptr;
      return member;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

// The tab list field has its own type, so the replacement goes through TabListOf; the other three
// fields take the new object as it is.
void TabbedFrame::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == tab_list) tab_list = TabListOf(now);
  for (NamedObject** member : {&tab_sample, &back, &forward})
    if (old && *member == old) *member = now;
  Frame::RefObjectChanged(old, now);
}

// Without this, active_page would dangle after the page is gone, and the next SwitchToPage would
// call Hide on it. The tab list drops its link to the page for the same reason.
void TabbedFrame::ClearChildRecord(NamedObject* child) {
  if (child && child == active_page) active_page = nullptr;
  if (tab_list && child) tab_list->ForgetPage(DrawableOf(child));
  Frame::ClearChildRecord(child);
}

bool TabbedFrame::IsOwnPart(NamedObject* child) const {
  return child && (child == tab_list || child == tab_sample || child == back || child == forward);
}

bool TabbedFrame::IsTopChild(NamedDrawingObject* child) {
  return child && (child == tab_list || child == active_page);
}

NamedDrawingObject* TabbedFrame::FirstPage(bool skipNonClient) {
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || IsOwnPart(child)) continue;
    if (skipNonClient && (child->draw_style & kDrawStyleNonClient)) continue;
    return child;
  }
  return nullptr;
}

// ---- Pages ---------------------------------------------------------------------------------

void TabbedFrame::SetChildAsPage(const char* name, bool asPage) {
  NamedDrawingObject* child = name ? DrawableOf(MyChild(name)) : nullptr;
  if (!child) return;
  if (!asPage) {
    child->Hide(0);
    child->draw_style |= kDrawStyleNonClient;
    return;
  }
  child->draw_style &= ~kDrawStyleNonClient;
  if (!(child->draw_style & kDrawStyleHidden)) child->Show(0);
}

// The first rule that applies wins: a tab sample gives 0, then a set sink_space counts, then the
// page's own border. A page that is not a Frame gives 0. A thick border gives its width but at
// most three units; other borders give the margin on the side that faces the tabs.
float TabbedFrame::SinkSpace(NamedDrawingObject* page) {
  if (tab_sample) return 0;
  if (sink_space != kGeoUnset) return UnitDecoded(sink_space);
  if (!page) page = active_page ? active_page : FirstPage(false);
  Frame* frame = FrameOf(page);
  if (!frame) return 0;
  if (frame->border_style == kBorderThick) return std::min(frame->FrameWidth(), 3 * Unit());
  if (style & kTabsAtLeft) return frame->LeftFrameMargin();
  if (style & kTabsAtRight) return frame->RightFrameMargin();
  if (style & kTabsAtBottom) return frame->BottomFrameMargin();
  return frame->TopFrameMargin();
}

void TabbedFrame::RaiseTabEvents(NamedDrawingObject* old, NamedDrawingObject* page) {
  DictionaryPtr leaving = NewHandlerArguments(this);
  AddPageArgument(leaving.get(), "tab", old);
  RunHandler(this, "OnTabDeactive", std::move(leaving));
  DictionaryPtr coming = NewHandlerArguments(this);
  AddPageArgument(coming.get(), "activetab", page);
  RunHandler(this, "OnTabActive", std::move(coming));
}

// Uses the tab list's present size, so the list must have been laid out before. Left is tested
// before right and right before bottom; with none of them set, the tabs are at the top.
XYWH TabbedFrame::PageArea(float s) {
  const WH client = ClientSize();
  XYWH area{0, 0, client.w, client.h};
  if (!tab_list) return area;
  const WH tabs = tab_list->SizeBeforeTransform();
  if (style & kTabsAtLeft) {
    area.x = tabs.w - s;
    area.w -= tabs.w - s;
  } else if (style & kTabsAtRight) {
    area.w -= tabs.w - s;
  } else if (style & kTabsAtBottom) {
    area.h -= tabs.h - s;
  } else {
    area.y = tabs.h - s;
    area.h -= tabs.h - s;
  }
  return area;
}

bool TabbedFrame::SwitchToPage(NamedDrawingObject* page, bool placePage) {
  // Nothing to switch, but the tab list is still put last among the children and, with
  // `placePage`, repainted. The false result tells callers not to announce a change.
  if (!page || page == active_page) {
    if (tab_list) {
      SetToLast(tab_list);
      if (placePage) tab_list->UpdateSelf(0);
    }
    return false;
  }
  NamedDrawingObject* old = active_page;
  if (old) {
    old->Hide(0);
    RunHandler(old, "OnHide", nullptr);
  }
  page->Show(0);
  // The handlers run before active_page moves, so a script that asks for the active tab inside
  // them still gets the old page.
  RaiseTabEvents(old, page);
  active_page = page;
  if (tab_list) {
    tab_list->ActivateTab(tab_list->ButtonOfPage(page), false, false);
    SetToLast(tab_list);
  }
  // RebuildTabs passes false because it configures all children itself afterwards; "OnShow" is not
  // raised on that path.
  if (placePage) {
    const XYWH area = PageArea(SinkSpace(page));
    page->PositionConfigure(area.x, area.y, 1);
    page->SizeConfigure(area.w, area.h, 1);
    page->UpdateSelf(0);
    RunHandler(page, "OnShow", nullptr);
  }
  if (tab_list) tab_list->UpdateSelf(0);
  return true;
}

void TabbedFrame::RebuildTabs(NamedDrawingObject* page, bool update) {
  // Only a list marked internal is emptied and refilled; any other list keeps its buttons. The
  // scroll start goes back to 0, 0 because the old offset belonged to the old buttons.
  if (tab_list && (tab_list->flags & kObjInternal)) {
    tab_list->ClearTabs();
    tab_list->start_xy = XY{0, 0};
    tab_list->BuildTabs();
  }
  if (!page) page = FirstPage(true);
  // Needed although SwitchToPage activates a tab too: when `page` is already active, that method
  // returns early and the new buttons would have no current one.
  if (tab_list) tab_list->ActivateTab(tab_list->ButtonOfPage(page), false, false);
  SwitchToPage(page, false);
  ConfigureChildren(nullptr);
  if (update) UpdateSelf(0);
}

// A new page becomes the active one at once: after adding A, B and C, C is shown. Own parts and
// NonClient children cause no rebuild, but the parent is notified for every child.
NamedObject* TabbedFrame::WhenChildAdded(NamedObject* child, unsigned char update) {
  NamedDrawingObject* page = DrawableOf(child);
  if (page && !(page->draw_style & kDrawStyleNonClient) && !IsOwnPart(page)) RebuildTabs(page, update);
  if (NamedObject* holder = ParentObject()) holder->ActionNotify(this, kActionChildChanged, child);
  return child;
}

bool TabbedFrame::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  NamedDrawingObject* page = DrawableOf(child);
  if (page && !(page->draw_style & kDrawStyleNonClient) && !IsOwnPart(page)) RebuildTabs(nullptr, update);
  Frame::WhenChildRemoved(child, update, region);
  return true;
}

// ---- Arrows and notifications -----------------------------------------------------------

NamedObject* TabbedFrame::MakeArrow(const char* icon) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ButtonIcon") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  auto* arrow = dynamic_cast<ButtonIcon*>(type->NewObject(nullptr, this));
  if (!arrow) return nullptr;
  arrow->SetFocusIcon(icon);
  arrow->width = PixelCode(16);
  arrow->height = PixelCode(16);
  arrow->flags |= kObjInternal;
  arrow->draw_style |= kDrawStyleNonClient;
  arrow->shape = kShapeRect;
  arrow->AddRefObject(this);
  arrow->Initialize();
  return arrow;
}

// Existing arrows keep their icon and are only hidden, so the side of the tabs matters just when
// an arrow is made.
void TabbedFrame::CreateArrowButtons() {
  const bool side = TabsAtSide();
  if (!back) back = MakeArrow(side ? "UpArrow" : "LeftArrow");
  if (NamedDrawingObject* arrow = DrawableOf(back)) arrow->Hide(0);
  if (!forward) forward = MakeArrow(side ? "DownArrow" : "RightArrow");
  if (NamedDrawingObject* arrow = DrawableOf(forward)) arrow->Hide(0);
}

int TabbedFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (tab_list && sender && sender == back && code == kArrowActivated) {
    tab_list->ScrollBack();
    return 0;
  }
  if (tab_list && sender && sender == forward && code == kArrowActivated) {
    tab_list->ScrollForward();
    return 0;
  }
  if (tab_list && sender == tab_list && code == kActionTabChosen) {
    NamedDrawingObject* page = tab_list->PageOfButton(static_cast<NamedDrawingObject*>(data));
    if (!SwitchToPage(page, true)) return 0;
    if (tab_list->parent != this) tab_list->UpdateSelf(0);
    // Passed on with the frame as sender and no data, so listeners hear of the change from the
    // frame and not from its inner list.
    return Frame::ActionNotify(this, kActionTabChosen, nullptr);
  }
  if (code == kActionTitleChanged && DrawableOf(sender)) {
    Frame* titled = FrameOf(sender);
    // The title comes first, then the name; an untitled anonymous page has no text, and its button
    // keeps the old caption.
    const char* text = titled && titled->title ? titled->title : sender->IsAnonymous() ? nullptr : sender->Name();
    NamedDrawingObject* button = tab_list ? tab_list->ButtonOfPage(DrawableOf(sender)) : nullptr;
    if (text && button) {
      button->SetText(text, 0);
      button->UpdateSelf(0);
    }
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

// ---- Layout --------------------------------------------------------------------------------

void TabbedFrame::PlaceTabList(XYWH& area, float s) {
  const WH client{area.w, area.h};
  const unsigned long across = kLayVertical | kLayWidthAsNeeded;
  const unsigned long along = kLayHorizontal | kLayHeightAsNeeded;
  if (TabsAtSide()) {
    tab_list->layout = (tab_list->layout | across) & ~along;
    // The old extent is wiped so that the list is measured from its tabs again. It can be read
    // only after SizeConfigure, and the page area depends on it.
    tab_list->stored_size.w = 0;
    tab_list->width = 0;
    if (style & kTabsAtLeft) tab_list->PositionConfigure(0, 0, 1);
    tab_list->SizeConfigure(0, client.h, 1);
    const float tw = tab_list->SizeBeforeTransform().w;
    if (style & kTabsAtRight) tab_list->PositionConfigure(client.w - tw - s, 0, 1);
    if (style & kTabsAtLeft) area.x = tw - s;
    area.w -= tw - s;
    return;
  }
  tab_list->layout = (tab_list->layout | along) & ~across;
  tab_list->stored_size.h = 0;
  tab_list->height = 0;
  if (!(style & kTabsAtBottom)) tab_list->PositionConfigure(0, 0, 1);
  tab_list->SizeConfigure(client.w, 0, 1);
  const float th = tab_list->SizeBeforeTransform().h;
  if (style & kTabsAtBottom) {
    tab_list->PositionConfigure(0, client.h - th, 1);
  } else {
    area.y = th - s;
  }
  area.h -= th - s;
}

bool TabbedFrame::ConfigureChildren(void* arg) {
  const WH client = ClientSize();
  XYWH area{0, 0, client.w, client.h};
  NamedDrawingObject* first = FirstPage(true);
  const float s = SinkSpace(first);
  if (tab_list) {
    // A list without a current tab is taken as not filled yet.
    if (!tab_list->current_tab) tab_list->BuildTabs();
    PlaceTabList(area, s);
  }
  // The first page is adopted directly, without the events that SwitchToPage raises.
  if (!active_page)
    active_page = first;
  else if (tab_list)
    tab_list->ActivateTab(tab_list->ButtonOfPage(active_page), false, false);
  bool fromFirst = false;
  // Children before the first page are passed over, and without any page nothing is configured.
  // From there on, NonClient children configure their own children, the active page gets the area
  // and the other pages are hidden.
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    fromFirst = fromFirst || (child && child == first);
    if (!fromFirst || !child || IsOwnPart(child)) continue;
    if (child->draw_style & kDrawStyleNonClient) {
      child->ConfigureChildren(arg);
    } else if (child == active_page) {
      child->PositionConfigure(area.x, area.y, 1);
      child->SizeConfigure(area.w, area.h, 1);
    } else {
      child->Hide(0);
    }
  }
  if (active_page) active_page->Show(0);
  flags |= kObjConfigured;
  return true;
}
