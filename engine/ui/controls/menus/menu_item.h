// MenuItem (script class "MenuItem"): a drop item with a menu's look: a
// text with an underlined shortcut letter, an accelerator text, a check
// mark and a sub-menu arrow. It registers its accelerator, plays its focus
// sounds and animations and, when chosen, runs "OnSelected" (or follows
// its link) and tells the application with action 280. "MenuBar" is a
// frame of top-level menu items with its own keys.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/text/text_value.h"

class FontNode;

// The action that tells the application of a choice.
constexpr unsigned short kMenuChosen = 280;
// The kind tags (ObjTag2) of menu items and menu bars.
constexpr unsigned long kKindMenuItem = 53;
constexpr unsigned long kKindMenuBar = 54;
// The node flag that keeps a menu from deletion while it reports a choice.
constexpr unsigned long kNodeInUse = 0x100000;

class MenuItem : public DropItem {
 public:
  // `byClassName`: made by a script by the class's name (font size 16),
  // else as the base of a generated item (the application's font size).
  MenuItem(unsigned long classId, const char* name, NamedObject* parent, bool byClassName);

  // Asked before a sheet opens; generated items fill their sheet here.
  virtual bool AddContents() { return true; }

  // ---- Text and font
  // The font and the shown text; false without any text.
  bool MenuFontText(FontNode*& font, std::string& out);
  // The same text, cut to the buffer (TextSize, drop lists' entries).
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  // The underlined shortcut: its character and the width before it.
  bool GetShortcutChar(const std::string& shown, FontNode* font, char& letter, float& offset);
  // "(" shortcut ")" when the text lacks the shortcut, then "..." for
  // WithDialog.
  std::string GetSuffixString(bool found);
  bool SetText(const char* text, unsigned char redraw) override;
  const char* GetText() override;

  // ---- Size and drawing
  void DefaSizeSettings() override;
  bool ConfigureChildren(void* unused) override;
  using DropItem::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  void DrawBackground(const XY& at, const WH& size);
  void DrawCheck(const XY& at);
  void DrawMenuText(float x, float y);
  void DrawIndicator(float x, float y);

  // ---- Drop item operations
  void Collapse(unsigned short code) override;
  void Activate() override;
  NamedDrawingObject* GetInitialFocusItem() override;
  void OpenSheet(unsigned char setFocus) override;
  void CloseSheet(unsigned char force) override;

  // ---- Object side
  unsigned long ObjTag() override { return 0xA001001; }
  unsigned long ObjTag2() override { return kKindMenuItem; }
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;
  void AcceleratorKey(NamedObject* source) override;
  const char* IndexName() override { return nullptr; }

  // ---- Drawable side
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void GetFocus() override;
  void LoseFocus() override;
  unsigned long GetForegroundColor(unsigned char inherit) override;
  NamedObject* GetCursor() override;

  // Opens the sheet as a press does: state 2, the sheet when AddContents
  // agrees, the holder in menu mode.
  void OpenByUser();
  // Highlights the item and gives it its holder's child focus.
  void Highlight();
  void RegisterAccelerator();
  // Whether the item lies inside a "MenuBar".
  Frame* EnclosingMenuBar();

  Text text;           // text, font_name, font_style, font_weight, font_size, char_set
  uint32_t color = 0;  // 0: the interface style's colour 4
  char* acc = nullptr;  // owned
  char shortcut = 0;
  NamedObject* grab_animation = nullptr;  // referenced
  NamedObject* lose_animation = nullptr;  // referenced
  NamedObject* grab_sound = nullptr;      // referenced
  NamedObject* lose_sound = nullptr;      // referenced

 protected:
  // Whether the item has laid out its children once.
  bool ConfiguredOnce() const { return configuredOnce_; }

 private:
  void FindMenuFocusSounds(NamedObject*& lose, NamedObject*& grab);
  bool Inside(WinEventStruct* event);
  bool configuredOnce_ = false;
  bool acceleratorRegistered_ = false;
};

class MenuBar : public Frame {
 public:
  using Frame::Frame;
  unsigned long ObjTag2() override { return kKindMenuBar; }
  bool WhenKey(unsigned key, const char* text) override;
};

MenuItem* MenuItemOf(NamedObject* object);

// The keys of a menu bar: Enter opens or chooses the focused item, Esc
// leaves the bar, Left and Right move along its items, Down opens; every
// key counts as taken.
bool DriveMenuBarKey(NamedDrawingObject* bar, unsigned key);

// The backward twin of FocusNextDropItem, over all descendants.
bool FocusPrevMenuBarItem(NamedDrawingObject* container, unsigned char open);
