// ClassIcon (script class "ClassIcon"): an icon that shows a script class
// ("cls") by its name beside the class's icon and lists its subclasses as
// child icons when it expands: without "ShowLeaf" in the view only those
// that have subclasses of their own. Anonymous and unlisted classes are
// never shown.
#pragma once

#include <vector>

#include "engine/files/icon.h"

class ObjType;

class ClassIcon : public Icon {
 public:
  // Of the script class "ClassIcon".
  ClassIcon(unsigned long classId, const char* name, NamedObject* parent);

  // The class name.
  bool GetFontText(FontNode*& font, char* buffer, int size) override;
  WH ImageSize(unsigned long flags) override;
  void DrawImage(float x, float y, unsigned long state) override;
  // A leaf without class, or for a class without subclasses.
  bool IsLeaf() override;
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override;
  // The subclasses in the byte order of their names, ascending or with
  // "Descend" descending; their icons sort their own children the same way.
  bool ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target) override;
  bool RenameItem(const char*) override { return false; }
  // An object of the class.
  NamedObject* NewObject(const char* name, NamedObject* parent) override;

  ObjType* cls = nullptr;

 private:
  // The subclasses that may be shown, in the class's order.
  std::vector<ObjType*> ShownSubclasses(unsigned long viewStyle);
  void MakeSubclassIcon(ObjType* subclass, NamedObject* parent, unsigned long sortStyle);
};

// Registers "ClassIcon" under "Icon"; once.
void InitializeClassIconClass();
