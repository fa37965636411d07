/*
 * Presents a script class as an icon whose text, picture and children are read from that class
 * when they are asked for. Expanding first collects the subclasses that the view style admits,
 * then makes one child icon per subclass, bound to it so that it can expand in the same way.
 * Without a class, text, image and object creation fall back to Icon and expanding fails.
 */
#include "engine/files/class_icon.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/object_icon.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ClassIcon::ClassIcon(unsigned long classId, const char* name, NamedObject* parent) : Icon(classId, name, parent) {}

bool ClassIcon::GetFontText(FontNode*& font, char* buffer, int size) {
  if (!cls) return Icon::GetFontText(font, buffer, size);
  // Set before the buffer is checked, so a call without a buffer returns false but still gets the
  // font.
  font = TextFont();
  if (!buffer || size <= 0) return false;
  const char* name = cls->IsAnonymous() ? "" : cls->Name();
  // One byte is kept for the terminator: with size 4 the name "Icon" becomes "Ico".
  const size_t n = std::min(std::strlen(name), size_t(size - 1));
  std::memcpy(buffer, name, n);
  buffer[n] = 0;
  return true;
}

WH ClassIcon::ImageSize(unsigned long flagsAsked) {
  // DrawImage makes the same test, so the size and the picture come from the same source.
  if (image || !cls) return Icon::ImageSize(flagsAsked);
  return ObjectIconSize(flagsAsked & kIconLarge);
}

void ClassIcon::DrawImage(float px, float py, unsigned long imageState) {
  if (image || !cls) return Icon::DrawImage(px, py, imageState);
  DrawObjectIcon(cls, px, py, imageState & (kIconLarge | kIconOpen), largeImageSize.w, largeImageSize.h);
}

bool ClassIcon::IsLeaf() { return !cls || cls->subTypes.Empty(); }

// Needs `cls`; both callers check it. First() and Next() share a position kept in the list, so the
// walk is finished before any icon is made.
std::vector<ObjType*> ClassIcon::ShownSubclasses(unsigned long viewStyle) {
  std::vector<ObjType*> shown;
  for (ObjType* sub = cls->subTypes.First(); sub; sub = cls->subTypes.Next()) {
    if (sub->IsAnonymous() || (sub->classFlags & kClassUnlisted)) continue;
    if ((viewStyle & kShowLeaf) || !sub->subTypes.Empty()) shown.push_back(sub);
  }
  return shown;
}

void ClassIcon::MakeSubclassIcon(ObjType* subclass, NamedObject* parent, unsigned long sortStyle) {
  auto* icon = new ClassIcon(ClassIdByName("ClassIcon"), subclass->Name(), parent);
  // Class and sort bits are set ahead of Initialize, which therefore runs on a complete icon.
  icon->flags |= kObjContent;
  icon->cls = subclass;
  icon->style |= sortStyle;
  icon->Initialize();
}

bool ClassIcon::ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!cls) return false;
  // "Descend" alone is enough to sort.
  if (style & (kIconSort | kIconDescend)) return ExpandSorted(viewStyle, target);
  for (ObjType* sub : ShownSubclasses(viewStyle))
    MakeSubclassIcon(sub, target ? static_cast<NamedObject*>(target) : this, 0);
  return true;
}

bool ClassIcon::ExpandSorted(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!cls) return false;
  const bool descending = style & kIconDescend;
  std::vector<ObjType*> shown = ShownSubclasses(viewStyle);
  // Both comparisons are strict, so equal names keep the class's order in either direction.
  std::stable_sort(shown.begin(), shown.end(), [descending](ObjType* a, ObjType* b) {
    const int order = std::strcmp(a->Name(), b->Name());
    return descending ? order > 0 : order < 0;
  });
  // A child that carries these bits goes through ExpandSorted when it is expanded itself.
  const unsigned long sortStyle = descending ? kIconSort | kIconDescend : kIconSort;
  for (ObjType* sub : shown) MakeSubclassIcon(sub, target ? static_cast<NamedObject*>(target) : this, sortStyle);
  return true;
}

NamedObject* ClassIcon::NewObject(const char* name, NamedObject* parent) {
  return cls ? cls->NewObject(name, parent) : Icon::NewObject(name, parent);
}

void InitializeClassIconClass() {
  ObjType* icon = RegisteredType("Icon");
  // "Icon" has to be registered first; until then the call does nothing and can be repeated.
  if (!g_scriptContext || !icon || RegisteredType("ClassIcon")) return;
  auto* cls = new MakingClass<ClassIcon>("ClassIcon", icon);
  SampleFields<ClassIcon> f(cls);
  f.Add("cls", KernelType(kKernelType), &ClassIcon::cls);
}
