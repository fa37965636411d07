/*
 * Builds menu entries at the moment a sheet opens, from recent-use lists, folders, mounted disks
 * and the catalogue of classes, and draws items that change their image with their state. The
 * generating items share one path: OpenSheet calls AddContents, which finds the innermost frame of
 * the sheet, makes entries there and configures the sheet, and the sheet opens only if that
 * succeeds. History and folder items empty and refill their sheet at each opening, while a
 * classified item fills once and later refreshes only its remembered choice. That choice is read
 * from the registry in Initialize and written back in Clearance.
 */
#include "engine/ui/controls/menus/generated_items.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/app/app_context.h"
#include "engine/app/classified_catalogue.h"
#include "engine/app/history_memo.h"
#include "engine/app/library/global_values.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The frame value of the interface style's grey.
constexpr uint32_t kStyleGreyValue = 1;
// The width of a standard sheet, in pixels.
constexpr int kStandardSheetWidth = 140;
// The weight of the last history item.
constexpr int32_t kChooseOtherWeight = 900;
constexpr char kChooseOtherShortcut = 'C';
// The hit code of an image item.
constexpr unsigned long kMenuPictureHit = 1;

float GenPx(float n) { return n * PixelLength(1); }

// Puts position and sizes back to unset, so that the next configuring measures the frame afresh
// instead of keeping the fit of earlier entries.
void ResetFrameSizes(Frame* frame) {
  frame->x = frame->y = kPopUnset;
  frame->width = frame->height = -1.0f;
  frame->content_size = frame->stored_size = WH{-1, -1};
}

Frame* FirstFrameOf(NamedObject* holder) {
  for (TreeNode* node : ChildrenOf(holder))
    if (Frame* frame = FrameOf(node)) return frame;
  return nullptr;
}

// Resets the nested first frames of a sheet and empties the innermost one
// (or the sheet); answers it.
NamedDrawingObject* EmptiedEntryPlace(DropSheet* sheet) {
  NamedDrawingObject* place = sheet;
  // Every frame on the way down is reset, as each outer one was sized around the inner ones.
  // Deleting waits until after the loop, when the innermost place is known.
  for (Frame* frame = FirstFrameOf(sheet); frame; frame = FirstFrameOf(frame)) {
    ResetFrameSizes(frame);
    place = frame;
  }
  place->DeleteAllChildren(0, 1, 0);
  return place;
}

// The frame is not initialised here, so a caller can still change its fields, as
// CreateStandardMenuSheet does with the colour.
Frame* NewColumnFrame(NamedObject* parent, unsigned short border, unsigned long extraLayout) {
  auto* frame = new Frame(ClassIdByName("Frame"), nullptr, parent);
  ResetFrameSizes(frame);
  frame->border_style = border;
  frame->layout = kLayVertical | kLayAlignLeft | kLayAlignRight | kLayHeightAsNeeded | extraLayout;
  return frame;
}

// A generated entry: not saved, initialised after its fields are set.
template <class Item>
Item* NewEntry(NamedObject* place, const char* className, const char* name, const std::string& text, char shortcut) {
  // The caller must call Initialize itself, after setting fields such as path and listing. An
  // empty text leaves the entry's text untouched.
  auto* item = new Item(ClassIdByName(className), name, place);
  if (!text.empty()) item->text.SetText(text.c_str());
  item->shortcut = shortcut;
  item->flags |= kObjInternal;
  return item;
}

// NewEntry passes three constructor arguments, while MenuItem is given a fourth here. The class
// only fills that in; the entries still carry the class id of "MenuItem".
class PlainEntry : public MenuItem {
 public:
  PlainEntry(unsigned long classId, const char* name, NamedObject* parent) : MenuItem(classId, name, parent, false) {}
};

// Positions start at 1. With '1' as first character, position 3 gives '3', and position 10 gives
// 0, which is no shortcut.
char NumberShortcut(int position, char first) { return position <= 9 ? char(first + position - 1) : 0; }

// Lets the owner of an open pop-up menu hear of the entry's choice. Without such a menu or owner
// nothing is connected.
void ConnectToPopupOwner(MenuItem* item) {
  PlatformContext* context = g_platformContext;
  if (context && context->popupMenu && context->popupMenuOwner) item->AddConnect(context->popupMenuOwner, 1);
}

// Undoes the octal escapes (\040 and the like) of a mountinfo field.
std::string UnescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash. "\040" gives 0*64 + 4*8 + 0 = 32, a space; a
    // shorter or non-octal sequence is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<RemovableMount> ReadRemovableMounts() {
  std::ifstream file("/proc/self/mountinfo");
  // An unreadable file counts as no mounts, so the menu just lacks those entries.
  if (!file) return {};
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return RemovableMountsOf(text);
}

// Leaves out nameless entries and the two directory links, which would lead to the folder itself
// and its parent.
bool IsSystemEntry(const char* name) {
  return !name || !*name || std::string_view(name) == "." || std::string_view(name) == "..";
}

}  // namespace

// The source can be replaced; MenuItemHistory::AddContents takes null as an empty list.
RemovableMountSource g_removableMounts = ReadRemovableMounts;

std::vector<RemovableMount> RemovableMountsOf(std::string_view mountinfo) {
  std::vector<RemovableMount> mounts;
  std::istringstream lines{std::string(mountinfo)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string field;
    std::string mountPoint;
    // The mount point is the fifth field of a mountinfo line. In "36 35 8:1 / /media/STICK rw" the
    // loop ends with "/media/STICK". Spaces within a path are escaped in the file, so splitting at
    // blanks must come before unescaping.
    for (int i = 0; i < 5 && fields >> field; ++i) mountPoint = field;
    const std::string point = UnescapeMountField(mountPoint);
    const bool removable = point.starts_with("/media/") || point.starts_with("/run/media/");
    const size_t slash = point.find_last_of('/');
    // The last part of the path becomes the name: "/run/media/user/STICK" is shown as "STICK". A
    // path that ends in a slash has no such part and is passed over.
    if (!removable || slash == std::string::npos || slash + 1 >= point.size()) continue;
    mounts.push_back(RemovableMount{point.substr(slash + 1), point});
  }
  return mounts;
}

// Makes the sheet a child of the item and registers the item's reference to it. The frame is
// initialised here but the sheet is not: callers may add more frames first and then initialise the
// sheet.
Frame* CreateStandardMenuSheet(MenuItem* item) {
  auto* sheet = new Menu(ClassIdByName("Menu"), "drop_sheet", item);
  sheet->flags |= kObjSharedReference | kObjInternal;
  sheet->win_width = GenPx(kStandardSheetWidth);
  item->drop_sheet = sheet;
  sheet->AddRefObject(item);
  Frame* frame = NewColumnFrame(sheet, kBorderExtrude, kLayWidthAsNeeded);
  frame->bkg_color = kStyleGreyValue;
  frame->Initialize();
  return frame;
}

// ---- MenuItemEx ---------------------------------------------------------------------------

MenuItemEx::MenuItemEx(unsigned long classId, const char* name, NamedObject* parent)
    : MenuItem(classId, name, parent, false) {}

void MenuItemEx::SelectItemImage() {
  // Hides the images that are not chosen. The test is by object, so a drawable used in two slots
  // stays visible when either is chosen. Without a chosen image the flags stay as they were.
  NamedDrawingObject* chosen = ChosenImage();
  if (!chosen) return;
  for (NamedObject* image : {gray_image, focus_image, active_image}) {
    NamedDrawingObject* drawable = DrawableOf(image);
    if (!drawable) continue;
    if (drawable == chosen) {
      drawable->draw_style &= ~kDrawStyleHidden;
    } else {
      drawable->draw_style |= kDrawStyleHidden;
    }
  }
}

NamedDrawingObject* MenuItemEx::ChosenImage() {
  NamedObject* wanted = nullptr;
  if (style & kDropDisableHighlight) {
    // With highlighting off the three images stand for three states: open, highlighted and the
    // rest. The comparison with kSheetOpen relies on the order of the states, and a missing image
    // falls back to the grey one.
    wanted = sheetState >= kSheetOpen ? active_image : sheetState == kSheetHighlighted ? focus_image : gray_image;
    if (!wanted) wanted = gray_image;
  } else if (IsDisabled()) {
    wanted = gray_image;
  } else {
    // With highlighting on, the focus image is the normal look of an idle item and the active one
    // serves every other state. The focus image also stands in for whichever is missing.
    wanted = sheetState != kSheetIdle ? active_image : focus_image;
  }
  return DrawableOf(wanted ? wanted : focus_image);
}

bool MenuItemEx::SetText(const char* value, unsigned char redraw) {
  bool taken = false;
  // The text is offered to all three images without stopping at the first that takes it, so they
  // agree whichever is shown.
  for (NamedObject* image : {gray_image, focus_image, active_image})
    if (image && image->SetText(value, redraw)) taken = true;
  return taken;
}

void MenuItemEx::DefaSizeSettings() {
  const bool plainW = width > 0 && width < kPopUnset;
  const bool plainH = height > 0 && height < kPopUnset;
  // A size already set in both directions is kept. sizing_ stops a nested call, since measuring
  // the image below can ask for the item's size again.
  if ((plainW && plainH) || sizing_) return;
  float w = plainW ? width : GenPx(8);
  float h = plainH ? height : GenPx(1);
  if (NamedDrawingObject* focus = DrawableOf(focus_image)) {
    // Its size before any turn: the turn needs the item's size first.
    sizing_ = true;
    const WH size = focus->SizeBeforeTransform();
    sizing_ = false;
    w += size.w;
    // The image's height replaces the starting one instead of adding to it. With an image of 16 by
    // 16 and a text of 50 by 12 pixels and nothing else, the width is 8 + 16 + 50 + 4 = 78 and the
    // height 16 + 4 = 20.
    h = size.h;
  }
  FontNode* font = nullptr;
  std::string shown;
  const bool any = MenuFontText(font, shown);
  if (!(style & kDropHideText) && any && font) {
    const WH t = font->StringSize(shown.c_str());
    w += t.w + GenPx(4);
    h = std::max(h, t.h);
  }
  char letter = 0;
  float offset = 0;
  const std::string suffix = GetSuffixString(GetShortcutChar(shown, font, letter, offset));
  if (!suffix.empty() && font) {
    const WH s = font->StringSize(suffix.c_str());
    w += s.w + GenPx(2);
    h = std::max(h, s.h);
  }
  // The accelerator text and the sub-menu mark share the right-hand side: an item with accelerator
  // text and a font reserves no room for the mark.
  if (acc && font) {
    const WH a = font->StringSize(acc);
    w += a.w + GenPx(8);
    h = std::max(h, a.h);
  } else if (drop_sheet && !(style & kDropHideIndicator)) {
    w += GenPx(12);
    h = std::max(h, GenPx(8));
  }
  h += GenPx(4);
  // Only the side that was unset is written, so a width given by a script survives beside a
  // measured height.
  if (!plainW) width = w;
  if (!plainH) height = h;
}

void MenuItemEx::DrawSelf(XY& at, WH& size) {
  if (!(style & kDropDisableHighlight) && sheetState != kSheetIdle) {
    const unsigned flags = (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u;
    PaintButtonRect(XY{at.x + GenPx(1), at.y}, WH{size.w - GenPx(1), size.h}, PaintSilver(), PaintSilver(), flags);
  }
  float textX = at.x + GenPx(4);
  if (NamedDrawingObject* picture = ChosenImage()) {
    WH pictureSize = picture->Size();
    // Centres the picture in the height left after 2 pixels above and below: 16 pixels in a height
    // of 20 start at 2 + (20 - 4 - 16) / 2 = 2.
    XY pictureAt{at.x + GenPx(4), at.y + GenPx(2) + (size.h - GenPx(4) - pictureSize.h) / 2};
    picture->Draw(pictureAt, pictureSize, nullptr);
    // The text moves right by the picture and a gap. It starts at 4 without a picture, and at 4 +
    // 16 + 4 = 24 with one 16 pixels wide.
    textX += pictureSize.w + GenPx(4);
  }
  DrawMenuText(textX, at.y);
  DrawIndicator(at.x, at.y);
}

bool MenuItemEx::ConfigureChildren(void* unused) {
  const bool result = MenuItem::ConfigureChildren(unused);
  for (NamedObject* image : {gray_image, focus_image, active_image}) {
    NamedDrawingObject* drawable = DrawableOf(image);
    // Images that belong to another parent are only referenced and keep their own place. The
    // item's own images go to its origin, as DrawSelf passes the real position when it draws them.
    if (!drawable || drawable->parent != this) continue;
    drawable->ConfigureChildren(nullptr);
    drawable->PositionConfigure(0, 0, 1);
  }
  return result;
}

void MenuItemEx::PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                         const Matrix3* matrix) {
  // The hidden flags must match the present state before the base class looks for hits, or it
  // could work with the image of an earlier state.
  SelectItemImage();
  MenuItem::PickHit(list, region, stopAt, offset, matrix);
}

NamedObject* MenuItemEx::IsAnimateObj(List<NamedObject*>& out) {
  NamedObject* found = MenuItem::IsAnimateObj(out);
  // The grab animation takes the place of the base class's answer only when there is one; an item
  // that is not animated stays so.
  return found && grab_animation ? grab_animation : found;
}

void MenuItemEx::WhenAttributeChanged(void* member) {
  if (member == &x || member == &y) {
    // A transform computed for the old position would no longer fit once the item has moved.
    for (NamedObject* image : {gray_image, focus_image, active_image})
      if (NamedDrawingObject* drawable = DrawableOf(image)) drawable->ClearTransformMatrix();
  }
  for (NamedObject** slot : {&gray_image, &focus_image, &active_image}) {
    NamedDrawingObject* drawable = DrawableOf(*slot);
    // Only the slot that was just assigned is handled, and only if its image lies below this item.
    // It starts hidden; SelectItemImage shows it when the state calls for it.
    if (member != slot || !drawable || !IsAncestorOf(drawable, nullptr)) continue;
    drawable->draw_style |= kDrawStyleHidden;
    if (drawable->IsObjectOf("Image")) drawable->ClearTransformMatrix();
    if (ConfiguredOnce()) ConfigureChildren(nullptr);
  }
  MenuItem::WhenAttributeChanged(member);
}

float MenuItemEx::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                                unsigned char boxOnly) {
  // No child is reported, so a hit on an image counts as a hit on the item.
  child = nullptr;
  bool hit = false;
  if (style & kDropHideText) {
    // With the text hidden only the chosen image can be hit, not the empty rest of the box.
    // Without an image nothing is.
    NamedDrawingObject* picture = ChosenImage();
    NamedDrawingObject* inner = nullptr;
    unsigned long pictureCode = 0;
    hit = picture && picture->CheckHitState(px, py, pictureCode, inner, local, boxOnly) < kHitMissDistance;
  } else {
    hit = HitBox(px, py, local, boxOnly);
  }
  code = hit ? kMenuPictureHit : 0;
  return hit ? 0 : kHitMissDistance;
}

void MenuItemEx::Initialize() {
  MenuItem::Initialize();
  SelectItemImage();
}

void MenuItemEx::GetFocus() {
  MenuItem::GetFocus();
  // The base class goes first, so that the image is chosen by the state it leaves behind.
  SelectItemImage();
}

void MenuItemEx::LoseFocus() {
  MenuItem::LoseFocus();
  SelectItemImage();
}

void MenuItemEx::BeforeChildClearance() {
  for (NamedObject** held : {&gray_image, &focus_image, &active_image}) {
    // Each held image was registered as a reference, which must be given back before the slot is
    // cleared.
    if (*held) (*held)->SubRefObject(this);
    *held = nullptr;
  }
  MenuItem::BeforeChildClearance();
}

void* MenuItemEx::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&gray_image, &focus_image, &active_image}) {
    if (*held == gone) {
      *held = nullptr;
      return held;
    }
  }
  return MenuItem::RefObjectDeleted(gone);
}

void MenuItemEx::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&gray_image, &focus_image, &active_image})
    if (*held == old) *held = now;
  MenuItem::RefObjectChanged(old, now);
}

// ---- MenuItemHistory ----------------------------------------------------------------------

MenuItemHistory::MenuItemHistory(unsigned long classId, const char* name, NamedObject* parent)
    : MenuItem(classId, name, parent, false) {}

void MenuItemHistory::OpenSheet(unsigned char setFocus) {
  // The entries are made anew before each opening, so the sheet shows the history as it is now. A
  // disabled item or a failed AddContents leaves the sheet closed.
  if (!IsDisabled() && AddContents()) MenuItem::OpenSheet(setFocus);
}

void MenuItemHistory::Initialize() {
  // A sheet supplied by a script is kept as it is. The standard one is initialised and connected
  // in both directions before the base class initialises the item.
  if (!drop_sheet) {
    CreateStandardMenuSheet(this);
    drop_sheet->Initialize();
    AddConnect(drop_sheet, 1);
    drop_sheet->AddConnect(this, 1);
  }
  MenuItem::Initialize();
}

void MenuItemHistory::Clearance() {
  // The item owns both strings. The pointers are cleared so that AddContents refuses to run
  // afterwards.
  MemFree(registry);
  MemFree(catagory);
  registry = catagory = nullptr;
  MenuItem::Clearance();
}

bool MenuItemHistory::AddContents() {
  // Without a category there is no history to ask for, and an item that was pressed again is
  // neither refilled nor reopened.
  if (!drop_sheet || !catagory || sheetState == kSheetPressedAgain) return false;
  NamedDrawingObject* place = EmptiedEntryPlace(drop_sheet);
  const std::string memoName = registry ? registry : "";
  const bool opener = memoName == "opener";
  const bool browser = memoName == "browser";
  const bool folders = memoName == "copyto" || memoName == "moveto" || memoName == "copytofolder" ||
                       memoName == "movetofolder";
  std::vector<MenuItem*> made;
  if (folders) {
    const char* current = GetGlobalString("CurrentCopyPath");
    // This entry is initialised on the spot and stays out of `made`, so it is not connected to the
    // pop-up owner as the others are.
    if (current && *current) NewEntry<PlainEntry>(place, "MenuItem", nullptr, "@CurrentFolder", 0)->Initialize();
    for (const RemovableMount& mount : g_removableMounts ? g_removableMounts() : std::vector<RemovableMount>{}) {
      auto* drive = NewEntry<MenuItemFileList>(place, "MenuItemFileList", nullptr,
                                               "@RemovableDisk (" + mount.name + ")", 0);
      // Set before Initialize. With listing off, AddContents of the entry answers false, so it
      // opens no sheet and acts as a plain choice.
      drive->listing = false;
      drive->path = NewString(mount.path.c_str());
      made.push_back(drive);
    }
    made.push_back(NewEntry<PlainEntry>(place, "MenuItem", nullptr, "@Mail", 0));
  }
  VHistoryMemo* memo = registry ? RequestPersistMemo(catagory, registry, this, -1)
                                : RequestHistoryMemo(catagory, -1, nullptr, this);
  if (!memo && !errorLogged_ && g_scriptContext) {
    // Logged once for each item, since the sheet is refilled at every opening. The fixed entries
    // still appear when the history is missing.
    errorLogged_ = true;
    g_scriptContext->LogFault(std::string("MenuItemHistory \"") + (IsAnonymous() ? "" : Name()) +
                              "\": no history \"" + catagory + "\" / \"" + memoName + "\"");
  }
  int position = 0;
  for (const char* entry = memo ? memo->FirstItem() : nullptr; entry; entry = memo->NextItem()) {
    ++position;
    const std::string_view whole(entry);
    // The last comma separates label and target, so a label may contain commas: "Draw,
    // Paint,/usr/bin/draw" gives "Draw, Paint" and "/usr/bin/draw". An entry without a comma
    // serves as both.
    const size_t comma = whole.rfind(',');
    const std::string label(comma == std::string_view::npos ? whole : whole.substr(0, comma));
    const std::string target(comma == std::string_view::npos ? whole : whole.substr(comma + 1));
    auto* item = NewEntry<MenuItemFileList>(place, "MenuItemFileList", nullptr,
                                            std::to_string(position) + " " + label, NumberShortcut(position, '1'));
    item->listing = false;
    item->path = NewString(target.c_str());
    made.push_back(item);
  }
  // Only the known list names get a closing entry for another choice; other histories end with
  // their last item.
  const char* last = opener ? "@ChooseOtherProgram" : browser ? "@ChooseOtherBrowser" : folders ? "@ChooseOtherFolder"
                                                                                               : nullptr;
  if (last) {
    MenuItem* other = NewEntry<PlainEntry>(place, "MenuItem", nullptr, last, kChooseOtherShortcut);
    other->text.font_weight = kChooseOtherWeight;
    made.push_back(other);
  }
  // Initialising waits until the fields of all these entries are set, the weight of the last one
  // included.
  for (MenuItem* item : made) {
    item->Initialize();
    ConnectToPopupOwner(item);
  }
  drop_sheet->ConfigureChildren(nullptr);
  // The menu only reads the history: it is let go without being written.
  if (memo && g_appContext && g_appContext->resourceManager) g_appContext->resourceManager->ReleaseResource(memo, this);
  // An empty history still counts as success, so the sheet opens even without entries.
  return true;
}

// ---- MenuItemFileList ---------------------------------------------------------------------

MenuItemFileList::MenuItemFileList(unsigned long classId, const char* name, NamedObject* parent)
    : MenuItem(classId, name, parent, false) {}

void MenuItemFileList::OpenSheet(unsigned char setFocus) {
  if (!IsDisabled() && AddContents()) MenuItem::OpenSheet(setFocus);
}

void MenuItemFileList::Clearance() {
  // Both strings belong to the item and are freed with it; a cleared path also makes AddContents
  // refuse.
  MemFree(path);
  MemFree(filter);
  path = filter = nullptr;
  MenuItem::Clearance();
}

bool MenuItemFileList::AddContents() {
  // Generated entries have listing off and stop here, so a folder menu goes one level deep.
  if (!drop_sheet || sheetState == kSheetPressedAgain || !path || !listing) return false;
  NamedDrawingObject* place = EmptiedEntryPlace(drop_sheet);
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  // The path is taken relative to the script's working path: "/work" and "docs" give "/work/docs".
  // Without a working path the result starts at the root.
  const std::string folder = std::string(working ? working : "") + "/" + path;
  List<FileDescription*> entries;
  if (!ListAllFile(folder.c_str(), entries, filter, false, kSortNameUp)) {
    // The list is freed on failure too, as it may already hold entries. The fault is logged once,
    // not at every try.
    FreeFileDescriptions(entries);
    if (!errorLogged_ && g_scriptContext) {
      errorLogged_ = true;
      g_scriptContext->LogFault(std::string("MenuItemFileList \"") + (IsAnonymous() ? "" : Name()) +
                                "\": cannot list \"" + folder + "\"");
    }
    return false;
  }
  int count = 0;
  for (FileDescription* entry = entries.First(); entry; entry = entries.Next()) {
    if (IsSystemEntry(entry->name) || !entry->path) continue;
    auto* item = NewEntry<MenuItemFileList>(place, "MenuItemFileList", nullptr,
                                            GetPureFileName(entry->path, false), 0);
    item->listing = false;
    // The entry needs a string of its own, because the file descriptions are freed after the loop
    // and its Clearance frees the path.
    item->path = NewString(entry->path);
    item->Initialize();
    ++count;
  }
  FreeFileDescriptions(entries);
  // A folder without usable entries opens no empty sheet.
  if (!count) return false;
  drop_sheet->ConfigureChildren(nullptr);
  return true;
}

// ---- MenuItemClassified -------------------------------------------------------------------

MenuItemClassified::MenuItemClassified(unsigned long classId, const char* name, NamedObject* parent)
    : MenuItem(classId, name, parent, false) {}

void MenuItemClassified::OpenSheet(unsigned char setFocus) {
  if (!IsDisabled() && AddContents()) MenuItem::OpenSheet(setFocus);
}

void MenuItemClassified::Initialize() {
  MenuItem::Initialize();
  const char* remembered = g_appContext && category
                               ? g_appContext->GetRegistryValue("recent", "Classified", category, nullptr)
                               : nullptr;
  if (remembered && *remembered) {
    const std::string_view value(remembered);
    // The stored value is name and text joined by the first colon: "Circle:Round shape" gives the
    // name "Circle" and the text "Round shape". Without a colon it is all name and the text stays
    // empty.
    const size_t colon = value.find(':');
    rememberedName = std::string(value.substr(0, colon));
    rememberedText = colon == std::string_view::npos ? std::string() : std::string(value.substr(colon + 1));
  }
  if (drop_sheet) return;
  Frame* frame = CreateStandardMenuSheet(this);
  // A top-level item gets a frame for the remembered choice ahead of the one for the entries.
  // EntryFrame depends on this order, since it takes the second frame as the place for entries.
  if (style & kDropToplevel) {
    menuframe = NewColumnFrame(frame, kBorderSimple, 0);
    // The frame is held by reference, so its deletion is reported to RefObjectDeleted.
    menuframe->AddRefObject(this);
  }
  NewColumnFrame(frame, kBorderSimple, 0);
  drop_sheet->Initialize();
  AddConnect(drop_sheet, 1);
  drop_sheet->AddConnect(this, 1);
}

void MenuItemClassified::BeforeChildClearance() {
  if (menuframe) menuframe->SubRefObject(this);
  menuframe = nullptr;
  // The item lives inside menuframe and is held without a reference, so the pointer must go
  // together with the frame.
  rememberItem = nullptr;
  MenuItem::BeforeChildClearance();
}

void* MenuItemClassified::RefObjectDeleted(NamedObject* gone) {
  if (gone == menuframe) {
    menuframe = nullptr;
    // The remembered item goes with the frame that holds it, so its pointer must not outlive it.
    rememberItem = nullptr;
    return &menuframe;
  }
  return MenuItem::RefObjectDeleted(gone);
}

void MenuItemClassified::Clearance() {
  // Written in the form that Initialize reads, before the category that serves as its key is
  // freed. Nothing is stored when no choice is remembered.
  if (category && !rememberedName.empty() && g_appContext) {
    const std::string value = rememberedText.empty() ? rememberedName : rememberedName + ":" + rememberedText;
    g_appContext->SetRegistryValue("recent", "Classified", category, value.c_str(), false);
  }
  MemFree(category);
  category = nullptr;
  MenuItem::Clearance();
}

NamedDrawingObject* MenuItemClassified::EntryFrame() {
  NamedDrawingObject* place = drop_sheet;
  // Walks down through the first frames until one has a second frame beside its first. Sheet,
  // outer frame and two columns end at the second column; with a single column the walk ends at
  // that column.
  for (Frame* frame = FirstFrameOf(drop_sheet); frame;) {
    frame->content_size = frame->stored_size = WH{-1, -1};
    place = frame;
    Frame* inner = FirstFrameOf(frame);
    if (!inner) break;
    // The entry frame stands beside the remembered-choice frame.
    Frame* second = nullptr;
    bool seenFirst = false;
    for (TreeNode* node : ChildrenOf(frame)) {
      if (Frame* f = FrameOf(node)) {
        if (seenFirst) {
          second = f;
          break;
        }
        seenFirst = true;
      }
    }
    if (second) return second;
    frame = inner;
  }
  return place;
}

void MenuItemClassified::ShowRemembered() {
  // The remembered choice carries the number 0 and the key '0', ahead of the entries that count
  // from 1. Without a text it shows nothing and has no key.
  const std::string shown = rememberedText.empty() ? std::string() : "0 " + rememberedText;
  const char key = rememberedText.empty() ? 0 : '0';
  if (rememberItem) {
    // The entry's name carries the class name, so it must follow the remembered choice. An
    // unchanged name is not set again.
    if (rememberItem->IsAnonymous() || rememberedName != rememberItem->Name()) rememberItem->Rename(rememberedName.c_str());
    rememberItem->SetText(shown.c_str(), 0);
    rememberItem->shortcut = key;
    return;
  }
  NamedDrawingObject* frame = DrawableOf(menuframe);
  // There is no frame when the sheet came from a script or the item is not top level; the choice
  // is then kept but not shown.
  if (!frame) return;
  rememberItem = NewEntry<PlainEntry>(frame, "MenuItem", rememberedName.c_str(), shown, key);
  rememberItem->Initialize();
}

void MenuItemClassified::FillEntries(NamedDrawingObject* target) {
  MenuItemClassified* top = nullptr;
  // Looks for the nearest top-level item, starting with this one. The sub-menus made below get it
  // as owner, so a choice at any depth is remembered in one place.
  for (NamedObject* up = this; up && !top; up = up->ParentObject()) {
    auto* classified = dynamic_cast<MenuItemClassified*>(up);
    if (classified && (classified->style & kDropToplevel)) top = classified;
  }
  for (const auto& child : node->children) {
    auto* sub = NewEntry<MenuItemClassified>(target, "MenuItemClassified", nullptr, child->name, 0);
    // The sub-menu gets its catalogue node directly and needs no category. Its own entries are
    // made only when it is opened.
    sub->node = child.get();
    sub->owner = top;
    sub->Initialize();
  }
  int position = 0;
  for (ObjClass* cls : node->classes) {
    ++position;
    const std::string text = std::to_string(position) + " " + ClassifiedTitle(cls);
    // The entry is named after its class, which is what ActionNotify later remembers. The first
    // nine classes also get their number as shortcut.
    NewEntry<PlainEntry>(target, "MenuItem", cls->Name(), text, NumberShortcut(position, '1'))->Initialize();
  }
}

bool MenuItemClassified::AddContents() {
  ClassifiedCategory* root = g_appContext ? g_appContext->classifiedClassRoot.get() : nullptr;
  if (!drop_sheet || (!category && !node) || !root || sheetState == kSheetPressedAgain) return false;
  // The catalogue is read once for each item. `filled` is set only after a node was found, so an
  // unknown category is tried again at the next opening.
  if (!filled) {
    if (!node) node = root->Find(category);
    if (!node) return false;
    // Found before ShowRemembered adds its item, and used after it, so the entries go to their own
    // column.
    NamedDrawingObject* target = EntryFrame();
    if ((style & kDropToplevel) && menuframe && !rememberedName.empty()) ShowRemembered();
    FillEntries(target);
    filled = true;
    drop_sheet->ConfigureChildren(nullptr);
    return true;
  }
  // Later openings keep the entries and refresh only the remembered choice, which may have changed
  // since the last one.
  if (!(style & kDropToplevel) || rememberedName.empty()) return true;
  ShowRemembered();
  drop_sheet->ConfigureChildren(nullptr);
  return true;
}

int MenuItemClassified::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  auto* chosen = static_cast<NamedObject*>(data);
  MenuItem* item = (code == kDropSelection || code == kDropSelectionMade) ? MenuItemOf(chosen) : nullptr;
  // Only a named plain entry is remembered; opening a further classified sub-menu is no final
  // choice. The owner keeps it for its next opening and for the registry.
  if (item && !dynamic_cast<MenuItemClassified*>(item) && owner && !item->IsAnonymous()) {
    owner->rememberedName = item->Name();
    const char* shown = item->text.string;
    std::string remembered = shown ? shown : "";
    if (!remembered.empty() && remembered[0] >= '0' && remembered[0] <= '9')
      remembered = remembered.size() > 2 ? remembered.substr(2) : std::string();
    owner->rememberedText = remembered;
  }
  // The base class gets the notice in every case, so remembering does not use it up.
  return MenuItem::ActionNotify(source, code, data);
}
