// ObjectIcon (script class "ObjectIcon"): an icon that shows a scriptable
// object ("obj") by its name, optionally with its class name in brackets,
// beside the object's own icon, and lists the object's components as
// child icons when it expands. The object keeps a reference to the icon:
// deleting the object clears "obj" and collapses the icon, which then shows
// "Unknown". Renaming in place never renames the object.
#pragma once

#include <string>

#include "engine/files/icon.h"

// Style bits of object icons that choose which components are listed.
enum : unsigned long {
  kIconListOption2 = 1ul << 7,
  kIconListOption1 = 1ul << 8,
};

class ObjectIcon : public Icon {
 public:
  // Of the script class "ObjectIcon".
  ObjectIcon(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  const char* GetText() override;
  // The object's name (its translation unless "NoTranslate"), then, with
  // "ShowTypeInfo" or for an anonymous object, " [class] ".
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  WH ImageSize(unsigned long flags) override;
  void DrawImage(float x, float y, unsigned long state) override;
  // A leaf without object, or when the object has no component.
  bool IsLeaf() override;
  // Lists the object's components as object icons under `target` (null:
  // the icon itself).
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override;
  bool RenameItem(const char*) override { return false; }
  // The name in blue when the object's owner is transparent to its
  // enclosers; the bracketed class in green, or in dark red for an object
  // from another file.
  void DrawItemText(const char* text, float x, float y, FontNode* font, uint32_t colour) override;
  // The icon of a listed component.
  virtual ObjectIcon* MakeChildIcon(const char* name, NamedObject* parent);

  // Shows `object` and lets it keep a reference to the icon.
  void ShowObject(NamedObject* object);

  NamedObject* obj = nullptr;  // referenced

 private:
  std::string ClassPart(bool translate);
  std::string shownText_;
};

// Registers "ObjectIcon" under "Icon"; once.
void InitializeObjectIconClass();
