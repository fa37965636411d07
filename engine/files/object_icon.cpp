/*
 * Shows a script object as an icon: its name, its class in brackets, its image and, when expanded,
 * an icon for each listed component. The icon registers itself with the object it shows, and the
 * notices about deleted or replaced objects keep that link valid. The label is built as one string
 * and split again at the bracket for drawing, so both sides depend on the same format. Child icons
 * take over the style of their parent and expand by the same rules. Without an object the icon is
 * a leaf, reads "Unknown" and leaves its image to the base class.
 */
#include "engine/files/object_icon.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/list.h"
#include "engine/files/icon_layout.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/object_icon.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/sort_named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/device_text.h"

namespace {

// The action codes the view hears when a deleted object's icon collapses.
constexpr unsigned short kObjectIconCollapsing = 80;
constexpr unsigned short kObjectIconCollapsedKind3 = 86;
// The room the bracketed class name keeps.
constexpr int kObjectIconTypeRoom = 5;
constexpr char kObjectIconUnknown[] = "Unknown";

// Falls back to the key itself when there is no translation, and changes `font` only when the
// translation brings one, so the caller must set a font beforehand.
const char* ObjectIconTranslation(NamedObject* owner, const char* key, FontNode*& font) {
  FontNode* translatedFont = nullptr;
  const char* translation = g_appContext ? g_appContext->NationTranslation(owner, key, translatedFont) : nullptr;
  if (translatedFont) font = translatedFont;
  return translation ? translation : key;
}

// The class an object icon names: the type a name stands for, else the
// object's class; anonymous classes (an object's own among them) give way
// to their super classes.
ObjType* ObjectIconClass(NamedObject* object) {
  ObjType* cls = object->IsName() ? object->GetFaceType() : object->MyClass();
  while (cls && cls->IsAnonymous() && cls->SuperClass()) cls = cls->SuperClass();
  // May be null, or an anonymous class without a super class; ClassPart shows "Unknown" for both.
  return cls;
}

// Whether the object has a child object that is not being deleted.
bool HasLiveChildObject(NamedObject* object) {
  for (TreeNode* n : ChildrenOf(object))
    if (NamedObject* child = NamedObjectOf(n); child && !child->IsExpr() && !(child->flags & kObjDeleteFlag))
      return true;
  return false;
}

}  // namespace

ObjectIcon::ObjectIcon(unsigned long classId, const char* name, NamedObject* parent) : Icon(classId, name, parent) {}

void ObjectIcon::ShowObject(NamedObject* object) {
  // Showing the same object again must not drop and retake the reference.
  if (obj == object) return;
  if (obj) obj->SubRefObject(this);
  obj = object;
  if (obj) obj->AddRefObject(this);
}

void ObjectIcon::BeforeChildClearance() {
  // Gives the reference back before the base class clears up, so the object no longer refers to
  // this icon.
  ShowObject(nullptr);
  Icon::BeforeChildClearance();
}

void* ObjectIcon::RefObjectDeleted(NamedObject* gone) {
  if (!gone || gone != obj) return Icon::RefObjectDeleted(gone);
  // Cleared directly and not through ShowObject: the object is already going, so SubRefObject is
  // not called on it.
  obj = nullptr;
  // An icon that is itself being deleted, or that is not expanded, has no child icons to take
  // away.
  if ((flags & (kObjMarkedDestroy | kObjDeleteFlag)) || !IsExpanded()) return &obj;
  Frame* view = GetView();
  if (!view) {
    Collapse();
    return &obj;
  }
  // The view hears of the collapse before the child icons go. Layout and the second notice follow
  // only if Collapse succeeded, but the view is redrawn in either case.
  view->ActionNotify(this, kObjectIconCollapsing, nullptr);
  if (Collapse()) {
    view->ConfigureChildren(nullptr);
    view->ActionNotify(this, kObjectIconCollapsedKind3, nullptr);
  }
  view->UpdateSelf(0);
  return &obj;
}

void ObjectIcon::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Moves the reference to the replacement, which may be null. The test of `old` keeps an empty
  // icon from adopting an object when null is passed.
  if (old && old == obj) ShowObject(now);
  Icon::RefObjectChanged(old, now);
}

// ---- Texts ------------------------------------------------------------------------------------

std::string ObjectIcon::ClassPart(bool translate) {
  FontNode* unused = nullptr;
  // Needs an object; GetFontText calls this only when there is one.
  ObjType* cls = ObjectIconClass(obj);
  const char* name = cls && !cls->IsAnonymous() ? cls->Name() : kObjectIconUnknown;
  // Without a class, "Unknown" is translated even if translation is switched off.
  if (!cls || translate) name = ObjectIconTranslation(this, name, unused);
  return name;
}

bool ObjectIcon::GetFontText(FontNode*& font, char* buffer, int size) {
  font = TextFont();
  if (!buffer || size <= 0) return false;
  std::string shown;
  if (!obj) {
    shown = ObjectIconTranslation(this, kObjectIconUnknown, font);
  } else {
    const bool translate = !(style & kIconNoTranslate);
    // When the object is a class, the name shown is the icon's own, not that of the class.
    NamedObject* named = obj->IsType() ? static_cast<NamedObject*>(this) : obj;
    if (!named->IsAnonymous()) shown = translate ? ObjectIconTranslation(this, named->Name(), font) : named->Name();
    if (!translate && g_appContext) font = g_appContext->DefaultFont();
    // An object without a name gets its class in brackets even if type info was not asked for.
    const bool nameOnly = !(style & kIconShowTypeInfo) && !shown.empty();
    if (!nameOnly && size - int(shown.size()) >= kObjectIconTypeRoom) {
      if (!shown.empty()) shown += ' ';
      shown += '[';
      const std::string cls = ClassPart(translate);
      // With size 20 and the name "Box", "Box [" takes 5 characters and 20 - 5 - 5 leaves 10 for
      // the class. "GeometryNode" is cut to "GeometryNo", and the closing "] " makes 17, which
      // fits.
      const int room = std::max(0, size - int(shown.size()) - kObjectIconTypeRoom);
      shown.append(cls, 0, std::min(cls.size(), size_t(room)));
      shown += "] ";
    }
  }
  // Longer texts are cut to size - 1 characters, leaving room for the closing zero.
  const size_t n = std::min(shown.size(), size_t(size - 1));
  std::memcpy(buffer, shown.data(), n);
  buffer[n] = 0;
  return true;
}

const char* ObjectIcon::GetText() {
  FontNode* font = nullptr;
  char buffer[256];
  if (!GetFontText(font, buffer, sizeof buffer)) return nullptr;
  // Kept in a member because the buffer is local; the returned pointer holds until the next call
  // replaces the text.
  shownText_ = buffer;
  return shownText_.c_str();
}

void ObjectIcon::DrawItemText(const char* shown, float px, float py, FontNode* font, uint32_t colour) {
  if (!obj || !shown || (state & kDrawStateDisabled)) return Icon::DrawItemText(shown, px, py, font, colour);
  // A selected row is recognised by its text colour alone, so this has to be read before `colour`
  // is replaced below.
  const bool selectedRow = colour == IconSelectedTextColour();
  const bool content = obj->flags & kObjContent;
  if (NamedObject* owner = obj->ParentObject(); owner && (owner->flags & kObjEncloserTransparent)) {
    if (selectedRow)
      colour = content ? AllocColor(100, 100, 200) : AllocColor(192, 192, 255);
    else
      colour = content ? AllocColor(100, 100, 192) : AllocColor(0, 0, 128);
  }
  // The first bracket divides name from class, so a name that contains "[" changes colour there.
  // The class part starts where the measured name ends.
  const char* bracket = std::strchr(shown, '[');
  if (!bracket) return DrawStringOnDevice(px, py, shown, 0, font, colour, 0);
  const std::string name(shown, bracket);
  if (!name.empty()) DrawStringOnDevice(px, py, name.c_str(), 0, font, colour, 0);
  const float after = font && !name.empty() ? font->StringSize(name.c_str()).w : 0;
  uint32_t typeColour = selectedRow ? AllocColor(192, 255, 192) : AllocColor(0, 128, 0);
  // Objects with kObjOtherFile show their class in red tones instead of green, lighter on a
  // selected row.
  if (obj->flags & kObjOtherFile) typeColour = selectedRow ? AllocColor(255, 192, 192) : AllocColor(128, 0, 0);
  DrawStringOnDevice(px + after, py, bracket, 0, font, typeColour, 0);
}

// ---- Image ------------------------------------------------------------------------------------

WH ObjectIcon::ImageSize(unsigned long flagsAsked) {
  // DrawImage makes the same choice between base class, drawable and plain object; keep the two
  // alike, or the room reserved won't fit the picture drawn.
  if (image || !obj) return Icon::ImageSize(flagsAsked);
  const unsigned long kind = flagsAsked & kIconLarge;
  if (NamedDrawingObject* drawn = DrawableOf(obj)) return drawn->IconSize(kind);
  return ObjectIconSize(kind);
}

void ObjectIcon::DrawImage(float px, float py, unsigned long imageState) {
  if (image || !obj) return Icon::DrawImage(px, py, imageState);
  const unsigned long kind = imageState & (kIconLarge | kIconOpen);
  const WH area = ImageAreaSize();
  if (NamedDrawingObject* drawn = DrawableOf(obj))
    drawn->DrawIcon(px, py, kind, area.w, area.h);
  else
    DrawObjectIcon(obj, px, py, kind, area.w, area.h);
}

// ---- Components -------------------------------------------------------------------------------

bool ObjectIcon::IsLeaf() {
  if (!obj) return true;
  if (HasLiveChildObject(obj)) return false;
  NamedDrawingObject* drawn = DrawableOf(obj);
  // A drawable's control nodes count as children too, so an object with nothing but those is no
  // leaf.
  return !(drawn && drawn->controlNodes && HasLiveChildObject(drawn->controlNodes));
}

ObjectIcon* ObjectIcon::MakeChildIcon(const char* name, NamedObject* parent) {
  return new ObjectIcon(ClassIdByName("ObjectIcon"), name, parent);
}

bool ObjectIcon::ExpandChildren(unsigned long, NamedDrawingObject* target) {
  if (!obj) return false;
  unsigned long options = 0;
  if (style & kIconListOption2) options |= 2;
  if (style & kIconListOption1) options |= 1;
  List<NamedObject*> listed;
  obj->ListComponents(listed, KernelType(kKernelObject), options);
  if (listed.Empty()) return false;
  // Either style bit sorts; kIconDescend reverses the order, also when kIconSort is not set.
  if (style & (kIconSort | kIconDescend)) SortNamedObject(listed, !(style & kIconDescend));
  // The components are copied and the list is emptied before any icon is made, so making and
  // initializing icons can't disturb the walk.
  std::vector<NamedObject*> components;
  for (NamedObject* component = listed.First(); component; component = listed.Next()) components.push_back(component);
  listed.Clearance();
  for (NamedObject* component : components) {
    NamedObject* parentIcon = target ? static_cast<NamedObject*>(target) : this;
    ObjectIcon* child = MakeChildIcon(component->IsAnonymous() ? nullptr : component->Name(), parentIcon);
    child->flags |= kObjContent;
    // Object and style are set before Initialize. The copied style gives deeper levels the same
    // sorting and listing options.
    child->ShowObject(component);
    child->style = style;
    child->Initialize();
  }
  return true;
}

void InitializeObjectIconClass() {
  ObjType* icon = RegisteredType("Icon");
  // Needs a script context and the class "Icon"; once "ObjectIcon" is registered, further calls do
  // nothing.
  if (!g_scriptContext || !icon || RegisteredType("ObjectIcon")) return;
  auto* cls = new MakingClass<ObjectIcon>("ObjectIcon", icon);
  SampleFields<ObjectIcon> f(cls);
  f.Add("obj", KernelType(kKernelObject), &ObjectIcon::obj);
}
