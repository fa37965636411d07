/*
 * Declares the drop and menu classes to the script system: their fields, events and native
 * methods. InitializeMenuClasses runs the steps in order of dependence, since later classes look
 * up earlier ones by name or take them as their base. For each class with fields, a FieldTable
 * builds a sample object, works out each field's place from the sample's members and frees the
 * sample when the table goes out of scope. The native methods find the item behind `self` and do
 * nothing, or answer false, when there is none.
 */
#include "engine/ui/controls/menus/menu_class.h"

#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/menus/generated_items.h"
#include "engine/ui/controls/menus/scale_menu.h"

namespace {

using object_natives::values::BoolArg;
using object_natives::values::SetBool;

// The field flag of an object reference.
constexpr unsigned kMenuReferenceField = 0x400;

// A menu item made by a script by this class's name.
class MenuItemClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  // Passes the same fourth argument, true, as the sample in RegisterMenuItem, so the defaults
  // taken from that sample are those of an item made here.
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new MenuItem(ClassID(), name, parent, true);
  }
};

// Declares fields of a sample object by their members' places.
template <class Object>
class FieldTable {
 public:
  // The sample has neither name nor parent. It needs the class's ID, so the class must exist
  // before its table.
  explicit FieldTable(ObjClass* cls) : cls_(cls), sample_(new Object(cls->ClassID(), nullptr, nullptr)) {}
  FieldTable(ObjClass* cls, Object* sample) : cls_(cls), sample_(sample) {}
  // The table owns the sample, also one passed in by the caller. Copying is deleted below because
  // two tables would free the same object.
  ~FieldTable() { TreeNode::Free(sample_); }
  FieldTable(const FieldTable&) = delete;
  FieldTable& operator=(const FieldTable&) = delete;

  // `saved` false: a second name of a member, read but never written.
  template <class Field>
  ObjFrozenName* Add(const char* name, ObjType* type, const Field* field, bool saved = true) {
    // `field` must point into this table's own sample, as `&f->style` does, because the place is
    // worked out from the two addresses. Members of a nested struct, such as `&f->text.string`,
    // work the same way.
    return cls_->AddField(name, type, FieldAt(sample_, field), ZeroValue(), saved ? 1 : 0);
  }
  // A member whose default is the value the sample holds.
  template <class Field>
  ObjFrozenName* AddAsMade(const char* name, ObjType* type, const Field* field) {
    // The default is read from the sample, so a change to the constructor's value carries over to
    // the declared default without an edit here.
    return DefaultAsMade(Add(name, type, field), sample_);
  }
  Object* operator->() { return sample_; }

 private:
  ObjClass* cls_;
  Object* sample_;
};

// ---- Natives

unsigned long Open(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enumerator is the argument's index and must follow the order of the parameters declared
  // for "Open" in RegisterDropItem.
  enum Parameter : size_t { kSetFocus };
  if (DropItem* item = DropItemOf(self)) item->OpenSheet(BoolArg(args, kSetFocus, false));
  return 0;
}

unsigned long Close(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kLoseFocus };
  // An omitted argument counts as true here, while Open takes it as false.
  if (DropItem* item = DropItemOf(self)) item->CloseSheet(BoolArg(args, kLoseFocus, true));
  return 0;
}

unsigned long IsDisabled(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  DropItem* item = DropItemOf(self);
  SetBool(result, item && item->IsDisabled());
  return 0;
}

unsigned long Select(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (MenuItem* item = MenuItemOf(self)) item->Activate();
  return 0;
}

unsigned long Check(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // Sets the style bit alone and does not call Activate, so checking an item from a script is not
  // the same as selecting it. Checking twice changes nothing.
  if (MenuItem* item = MenuItemOf(self)) item->style |= kDropChecked;
  return 0;
}

unsigned long Uncheck(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // Clears the one bit and leaves the other style bits as they are.
  if (MenuItem* item = MenuItemOf(self)) item->style &= ~kDropChecked;
  return 0;
}

unsigned long IsChecked(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  MenuItem* item = MenuItemOf(self);
  SetBool(result, item && (item->style & kDropChecked));
  return 0;
}

// ---- Registration

void RegisterDropItemStyle() {
  // Must come before RegisterDropItem, whose "style" field looks this set up by name and would
  // otherwise be declared as a plain int.
  auto* style = new TypeSet("DropItemStyle");
  // Names that are read but never written are marked second names.
  const struct {
    const char* name;
    // A bit number, not a mask: "Checked" is bit 1, so its mask is 2.
    unsigned short bit;
    bool written;
  } names[] = {{"Disabled", 0, true},
               {"Checked", 1, true},
               {"SidePop", 2, true},
               {"PullDown", 3, true},
               {"InPop", 4, true},
               {"HideIndicator", 5, true},
               {"ShowFocusChild", 6, true},
               {"WithDialog", 7, true},
               {"Toplevel", 8, true},
               {"HideText", 9, true},
               {"DisableHighlight", 11, true},
               {"SetValue", 12, false},
               {"MultiSel", 13, true},
               {"Browser", 14, true},
               {"History", 15, false},
               {"ShortcutAtEnd", 16, true},
               {"ReadOnly", 17, true},
               {"ForceCloseAnimate", 20, false},
               {"ForceAnimation", 20, true}};
  // Two names share bit 20: "ForceCloseAnimate" is marked as the second name, so the bit is
  // written as "ForceAnimation". Bits 12 and 15 have only a marked name, so they can be read by
  // name but are not written.
  for (const auto& n : names) {
    NameSetValue* member = style->AddName(n.name, n.bit);
    if (!n.written) member->nameFlags |= kNameSecondBitName;
  }
}

void RegisterDropSheet(ObjType* composite) {
  auto* cls = new MakingClass<DropSheet>("DropSheet", composite);
  RedeclareAsMade(RegisteredType("DropSheet"), {"draw_style"});
  FieldTable<DropSheet> f(cls);
  // When no such type is registered, the field is declared as a general object instead of being
  // left out. The types are looked up once, here, so they count only if registered earlier.
  ObjType* animation = RegisteredTypeOr("KPAnimation", kKernelObject);
  ObjType* sound = RegisteredTypeOr("Sound", kKernelObject);
  f.Add("open_animation", animation, &f->open_animation);
  f.Add("close_animation", animation, &f->close_animation);
  f.Add("open_sound", sound, &f->open_sound);
  f.Add("close_sound", sound, &f->close_sound);
}

// Comes after RegisterDropSheet, so that "drop_sheet" finds its type. The class is returned to
// serve as the base of "MenuItem".
ObjClass* RegisterDropItem() {
  auto* cls = new MakingClass<DropItem>("DropItem", KernelType(kKernelSizable));
  DeclareEvents(cls, {
      {"OnSelected", {}},
      {"OnOpen", {}},
      {"OnClose", {}},
  });
  FieldTable<DropItem> f(cls);
  f.Add("style", RegisteredTypeOr("DropItemStyle", kKernelInt), &f->style);
  f.Add("drop_sheet", RegisteredTypeOr("DropSheet", kKernelObject), &f->drop_sheet);
  // The pop position takes its defaults from a newly made item, while the fields declared with Add
  // default to zero.
  f.AddAsMade("pop_x", KernelType(kKernelGeoScalar), &f->pop_x);
  f.AddAsMade("pop_y", KernelType(kKernelGeoScalar), &f->pop_y);
  f.Add("item_type", KernelType(kKernelType), &f->item_type);
  f.Add("info", KernelType(kKernelString), &f->info);
  AddNativeMethods(cls,
                   {
                       {"Open", nullptr, Open, {{"set_focus", "Bool"}}},
                       {"Close", nullptr, Close, {{"lose_focus", "Bool"}}},
                       {"IsDisabled", "Bool", IsDisabled, {}},
                   },
                   1, RegisteredTypeOrObject);
  return cls;
}

ObjClass* RegisterMenuItem(ObjClass* base) {
  auto* cls = new MenuItemClass("MenuItem", base);
  RedeclareAsMade(cls, {"draw_style"});
  // The sample is made by hand because the table's one-argument constructor passes only three
  // arguments and would leave out the final true.
  FieldTable<MenuItem> f(cls, new MenuItem(cls->ClassID(), nullptr, nullptr, true));
  f.Add("text", KernelType(kKernelString), &f->text.string);
  f.Add("color", KernelType(kKernelColor), &f->color);
  f.Add("font_name", KernelType(kKernelString), &f->text.font_name);
  f.Add("font_style", RegisteredTypeOr("FontStyle", kKernelInt), &f->text.font_style);
  f.AddAsMade("font_weight", KernelType(kKernelFontWeight), &f->text.font_weight);
  f.AddAsMade("font_size", KernelType(kKernelFontSize), &f->text.font_size);
  f.Add("char_set", RegisteredTypeOr("CharSet", kKernelInt), &f->text.char_set);
  f.Add("acc", KernelType(kKernelString), &f->acc);
  f.Add("shortcut", KernelType(kKernelChar), &f->shortcut);
  ObjType* animation = RegisteredTypeOr("KPAnimation", kKernelObject);
  ObjType* sound = RegisteredTypeOr("Sound", kKernelObject);
  f.Add("grab_animation", animation, &f->grab_animation);
  f.Add("lose_animation", animation, &f->lose_animation);
  f.Add("grab_sound", sound, &f->grab_sound);
  f.Add("lose_sound", sound, &f->lose_sound);
  AddNativeMethods(cls,
                   {
                       {"Select", nullptr, Select, {}},
                       {"Check", nullptr, Check, {}},
                       {"Uncheck", nullptr, Uncheck, {}},
                       {"IsChecked", "Bool", IsChecked, {}},
                   },
                   1, RegisteredTypeOrObject);
  return cls;
}

// Each class has its own block, so its sample is freed before the next class is made.
void RegisterGeneratedItems(ObjClass* base) {
  {
    auto* cls = new MakingClass<MenuItemHistory>("MenuItemHistory", base);
    RedeclareAsMade(cls, {"font_style", "font_size"});
    FieldTable<MenuItemHistory> f(cls);
    f.Add("registry", KernelType(kKernelString), &f->registry);
    // Both names lead to the same member: a text read as "memo_file" lands in `registry` and is
    // written back as "registry". "category" stands in the same relation to "catagory" below.
    f.Add("memo_file", KernelType(kKernelString), &f->registry, false);
    f.Add("catagory", KernelType(kKernelString), &f->catagory);
    f.Add("category", KernelType(kKernelString), &f->catagory, false);
  }
  {
    auto* cls = new MakingClass<MenuItemClassified>("MenuItemClassified", base);
    RedeclareAsMade(cls, {"font_style", "font_size"});
    FieldTable<MenuItemClassified> f(cls);
    f.Add("category", KernelType(kKernelString), &f->category);
    f.Add("menuframe", RegisteredTypeOr("Frame", kKernelObject), &f->menuframe);
  }
  {
    auto* cls = new MakingClass<MenuItemFileList>("MenuItemFileList", base);
    RedeclareAsMade(cls, {"font_style", "font_size"});
    FieldTable<MenuItemFileList> f(cls);
    f.Add("path", KernelType(kKernelString), &f->path);
    f.Add("filter", KernelType(kKernelString), &f->filter);
  }
  {
    auto* cls = new MakingClass<MenuItemEx>("MenuItemEx", base);
    RedeclareAsMade(cls, {"font_style", "font_size"});
    FieldTable<MenuItemEx> f(cls);
    ObjType* drawable = KernelType(kKernelDrawable);
    // The flag marks the three images as references to drawables; it is added after the field is
    // declared, on the name that Add returns.
    MarkField(f.Add("gray_image", drawable, &f->gray_image), kMenuReferenceField);
    MarkField(f.Add("focus_image", drawable, &f->focus_image), kMenuReferenceField);
    MarkField(f.Add("active_image", drawable, &f->active_image), kMenuReferenceField);
  }
}

}  // namespace

void InitializeMenuClasses() {
  ObjType* composite = RegisteredType("Composite");
  ObjType* frame = RegisteredType("Frame");
  // Needs "Composite", "Frame" and the sizable type to be registered already. Finding "DropItem"
  // means an earlier call did the work, so a repeated call changes nothing.
  if (!composite || !frame || RegisteredType("DropItem") || !KernelType(kKernelSizable)) return;
  RegisterDropItemStyle();
  RegisterDropSheet(composite);
  ObjClass* menuItem = RegisterMenuItem(RegisterDropItem());
  RegisterGeneratedItems(menuItem);
  new MakingClass<MenuBar>("MenuBar", frame);
  // "DropSheet" is looked up by name because RegisterDropSheet returns nothing; this line must
  // therefore stay after that call.
  new MakingClass<Menu>("Menu", RegisteredType("DropSheet"));
  InstallScaleMenus();
}
