// Menu items that fill their own sheets: "MenuItemHistory" lists a string
// history of the application (recent files, programs, target folders),
// "MenuItemFileList" the entries of a folder and "MenuItemClassified" a
// category of the catalogue of classified classes, remembering the last
// choice. "MenuItemEx" draws a picture for each state beside its text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/controls/menus/menu_item.h"

struct ClassifiedCategory;
class Frame;
class Menu;

// The standard sheet of a generated item: a Menu "drop_sheet" 140 px wide
// holding one column frame, which it answers as the place for entries.
Frame* CreateStandardMenuSheet(MenuItem* item);

// A removable volume: its mount name and its mount point.
struct RemovableMount {
  std::string name;
  std::string path;
};
// The removable volumes among the mounts of a mountinfo text: those
// mounted under /media/ or /run/media/.
std::vector<RemovableMount> RemovableMountsOf(std::string_view mountinfo);
// Where the removable volumes come from; tests put their own source in.
using RemovableMountSource = std::vector<RemovableMount> (*)();
extern RemovableMountSource g_removableMounts;

class MenuItemEx : public MenuItem {
 public:
  MenuItemEx(unsigned long classId, const char* name, NamedObject* parent);

  // The picture of the current state loses "Hidden", the others get it.
  void SelectItemImage();
  bool SetText(const char* text, unsigned char redraw) override;
  void DefaSizeSettings() override;
  using MenuItem::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  bool ConfigureChildren(void* unused) override;
  // The picture is chosen before the item is picked.
  void PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
               const Matrix3* matrix) override;
  // The grab animation stands for the item when it has one.
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  // A moved item's pictures follow; a picture of its own that becomes one
  // of the three is hidden until chosen.
  void WhenAttributeChanged(void* member) override;
  // Without a text only the picture is hit; otherwise the item's box.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void GetFocus() override;
  void LoseFocus() override;

  NamedObject* gray_image = nullptr;    // referenced
  NamedObject* focus_image = nullptr;   // referenced
  NamedObject* active_image = nullptr;  // referenced

 private:
  NamedDrawingObject* ChosenImage();
  // The size under way: a picture sized in percent of the item asks for
  // it again.
  bool sizing_ = false;
};

class MenuItemHistory : public MenuItem {
 public:
  MenuItemHistory(unsigned long classId, const char* name, NamedObject* parent);
  bool AddContents() override;
  void OpenSheet(unsigned char setFocus) override;
  void Initialize() override;
  void Clearance() override;

  char* registry = nullptr;  // owned: the memo's name
  char* catagory = nullptr;  // owned: the memo's group

 private:
  bool errorLogged_ = false;
};

class MenuItemFileList : public MenuItem {
 public:
  MenuItemFileList(unsigned long classId, const char* name, NamedObject* parent);
  bool AddContents() override;
  void OpenSheet(unsigned char setFocus) override;
  void Clearance() override;

  char* path = nullptr;    // owned: a folder below the working path
  char* filter = nullptr;  // owned
  bool listing = true;     // only items made by scripts list folders

 private:
  bool errorLogged_ = false;
};

class MenuItemClassified : public MenuItem {
 public:
  MenuItemClassified(unsigned long classId, const char* name, NamedObject* parent);
  bool AddContents() override;
  void OpenSheet(unsigned char setFocus) override;
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;

  char* category = nullptr;          // owned
  NamedObject* menuframe = nullptr;  // referenced: shows the remembered choice
  ClassifiedCategory* node = nullptr;
  std::string rememberedName;
  std::string rememberedText;
  MenuItemClassified* owner = nullptr;  // the top-level item that remembers
  bool filled = false;
  MenuItem* rememberItem = nullptr;  // inside menuframe

 private:
  void FillEntries(NamedDrawingObject* target);
  void ShowRemembered();
  NamedDrawingObject* EntryFrame();
};
