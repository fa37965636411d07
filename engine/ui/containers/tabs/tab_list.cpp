/*
 * Builds the buttons that stand for a tabbed frame's pages and keeps button and page paired.
 * BuildTabs collects the pages, MakeTabButton copies the owner's sample or makes an icon or text
 * button, and tab_pairs links both sides in page order. Presses arrive in ActionNotify and go on
 * to ActivateTab, which moves current_tab and passes the choice on. When a page or button leaves,
 * its side of the pair becomes null and the pair stays, so code that walks the pairs must expect
 * null. owner has to be set before BuildTabs, since MakeTabButton makes nothing without it.
 */
#include "engine/ui/containers/tabs/tab_list.h"

#include <string>

#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/ui/containers/tabs/tabbed_frame.h"
#include "engine/ui/controls/buttons/button_shape.h"

namespace {

// A page's title is read into a text of this many bytes.
constexpr size_t kTitleBytes = 64;
constexpr int kTextBold = 900;

std::string PageTitle(NamedDrawingObject* page) {
  Frame* frame = FrameOf(page);
  if (!frame || !frame->title) return {};
  // Keeps at most 63 characters. A page without a frame or title gives an empty text, which
  // MakeTabButton takes as no title.
  return std::string(frame->title).substr(0, kTitleBytes - 1);
}

std::string NumberedTab(int number) { return "tab" + std::to_string(number); }

const char* PageIndexName(NamedDrawingObject* page) { return page ? page->IndexName() : nullptr; }

}  // namespace

TabList* TabListOf(NamedObject* node) { return dynamic_cast<TabList*>(node); }

TabIconButton::TabIconButton(const char* name, NamedObject* parent, NamedDrawingObject* shown)
    : ButtonIcon(ClassIdByName("ButtonIcon"), name, parent), page(shown) {}

const char* TabIconButton::IndexName() { return PageIndexName(page); }

TabTextButton::TabTextButton(const char* name, NamedObject* parent, NamedDrawingObject* shown)
    : ButtonText(ClassIdByName("ButtonText"), name, parent), page(shown) {}

const char* TabTextButton::IndexName() { return PageIndexName(page); }

TabList::TabList(const char* name, NamedObject* parent) : Frame(name, parent) {}

void TabList::Initialize() {
  Frame::Initialize();
  draw_style |= kDrawStyleTopLevel;
  if (owner && (owner->style & kTabsScrolled)) {
    owner->CreateArrowButtons();
    DeleteClip(false);
  }
  border_style = kBorderNone;
  border_width = 0;
}

void TabList::Clearance() {
  tab_pairs.clear();
  current_tab = nullptr;
  Frame::Clearance();
}

// ---- The buttons ---------------------------------------------------------------------------

NamedDrawingObject* TabList::ButtonOfPage(NamedDrawingObject* page) {
  if (!page) return nullptr;
  for (const TabPair& pair : tab_pairs)
    if (pair.page == page) return pair.button;
  return nullptr;
}

NamedDrawingObject* TabList::PageOfButton(NamedDrawingObject* button) {
  if (!button) return nullptr;
  for (const TabPair& pair : tab_pairs)
    if (pair.button == button) return pair.page;
  return nullptr;
}

// The pair and its button stay, so the tab is still laid out, but IndexName then answers null
// instead of reaching into the page that left.
void TabList::ForgetPage(NamedDrawingObject* page) {
  if (!page) return;
  for (TabPair& pair : tab_pairs) {
    if (pair.page != page) continue;
    pair.page = nullptr;
    if (auto* icon = dynamic_cast<TabIconButton*>(pair.button)) icon->page = nullptr;
    if (auto* text = dynamic_cast<TabTextButton*>(pair.button)) text->page = nullptr;
  }
}

void TabList::ClearChildRecord(NamedObject* child) {
  if (child && child == current_tab) current_tab = nullptr;
  // The pair keeps its place with a null button, which the layouts skip.
  for (TabPair& pair : tab_pairs)
    if (child && pair.button == child) pair.button = nullptr;
  Frame::ClearChildRecord(child);
}

void TabList::ClearTabs() {
  DeleteAllChildren(0, 0, 0);
  // The clip may be a child made by MakeTornClip, so the pointer must not outlive the children.
  client_clip = nullptr;
  tab_pairs.clear();
  current_tab = nullptr;
}

void TabList::BuildTabs() {
  TabbedFrame* frame = TabbedFrameOf(GetFirstConnection());
  if (!frame) return;
  std::vector<NamedDrawingObject*> pages;
  for (TreeNode* node : ChildrenOf(frame)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && child != this && !(child->draw_style & kDrawStyleNonClient)) pages.push_back(child);
  }
  // Only the pairs are emptied: buttons of an earlier build remain children and current_tab keeps
  // its value, so a rebuild needs ClearTabs first.
  tab_pairs.clear();
  tab_pairs.reserve(pages.size());
  int number = 1;
  for (NamedDrawingObject* page : pages) tab_pairs.push_back(TabPair{MakeTabButton(page, number++), page});
}

NamedDrawingObject* TabList::MakeTabButton(NamedDrawingObject* page, int number) {
  TabbedFrame* frame = owner;
  if (!frame || !page) return nullptr;
  const unsigned long tabs = frame->style;
  const std::string title = PageTitle(page);
  const char* pageName = page->IsAnonymous() ? nullptr : page->Name();
  // With kTabsPopHint the name comes before the title, otherwise the title before the name. A page
  // named p1 and titled General gets p1 in the first case, with General stored in info, and
  // General in the second. If the third page has neither, it gets tab3.
  std::string text;
  if (tabs & kTabsPopHint)
    text = pageName ? pageName : !title.empty() ? title : NumberedTab(number);
  else
    text = !title.empty() ? title : !pageName ? NumberedTab(number) : pageName;
  NamedDrawingObject* button = nullptr;
  // With a sample the flags for hidden or bold text, icons and side are not read. If Copy yields
  // nothing drawable, no button is made and the pair holds null.
  if (auto* sample = dynamic_cast<Object*>(frame->tab_sample)) {
    button = DrawableOf(dynamic_cast<NamedObject*>(sample->Copy(this, text.c_str(), 0, 0)));
    if (button) {
      button->draw_style &= ~kDrawStyleNonClient;
      if (DrawingButton* pressed = ButtonOf(button)) pressed->style |= kButtonToggle;
      button->SetText(text.c_str(), 0);
      button->Show(0);
      button->flags |= kObjInternal;
      if (button->ObjTag2() == kKindButton) ButtonOf(button)->style |= kButtonYieldToOwner;
      button->Initialize();
    }
  } else {
    DrawingButton* made = nullptr;
    if (tabs & kTabsHideText) {
      made = new TabIconButton(text.c_str(), this, page);
    } else {
      auto* textButton = new TabTextButton(text.c_str(), this, page);
      // Without a text of its own the button would show its page's index.
      textButton->SetText(text.c_str(), 0);
      if (tabs & kTabsBoldText) textButton->text.font_weight = kTextBold;
      made = textButton;
    }
    made->flags |= kObjInternal;
    made->style |= kButtonToggle;
    if (tabs & kTabsPopHint) {
      made->draw_style |= kDrawStylePopHint;
      if (!title.empty()) made->info = NewString(title.c_str());
    }
    // Left is tested before right and right before bottom; top is what remains.
    if (tabs & kTabsAtLeft) {
      made->shape = kButtonShapeLeftTag;
      made->style |= kButtonTextTop;
    } else if (tabs & kTabsAtRight) {
      made->shape = kButtonShapeRightTag;
      made->style |= kButtonTextBottom;
    } else {
      made->shape = (tabs & kTabsAtBottom) ? kButtonShapeBottomTag : kButtonShapeTopTag;
    }
    auto* icon = dynamic_cast<ButtonIcon*>(made);
    if ((tabs & kTabsShowIcon) && icon) icon->SetFocusIcon(pageName ? pageName : text.c_str());
    if (icon) icon->bkg_color = static_cast<uint32_t>(page->GetBackgroundColor(0));
    made->Initialize();
    button = made;
  }
  if (!button) return nullptr;
  button->ConfigureChildren(nullptr);
  // The first button made while no tab is current becomes it. Its level is written without
  // ActivateTab, so no action goes out.
  if (!current_tab) {
    current_tab = button;
    if (DrawingButton* pressed = ButtonOf(button)) pressed->level = 1.0f;
  }
  return button;
}

int TabList::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (draw_style & kDrawStyleHidden) return 0;
  NamedDrawingObject* child = DrawableOf(sender);
  if (!child || child->parent != this) return Frame::ActionNotify(sender, code, data);
  if (code == kNotifyToggleActivated) {
    // Pressing the current tab again does not release it: ActivateTab sets its state back to 1 and
    // returns without notifying.
    ActivateTab(child, true, true);
  } else if (code == kNotifyStateChanged && child == current_tab) {
    if (DrawingButton* pressed = ButtonOf(child)) pressed->level = 1.0f;
  }
  return 0;
}
