/*
 * Exercises the script engine's type objects through a live context: subtype relations, hidden
 * members, value sizes, reading and writing instances, text forms, conversions, icons and
 * interface lists. The fixture brings up an IconContext and the kernel types, and a test builds
 * its own classes on top of them, then works on raw memory through a type and a TaggedValue. Type
 * methods receive the address of the slot, not the value, so a text or an object is passed as the
 * address of its pointer. Ownership is checked along with the results: a text moves into a slot
 * and is copied out of it, while an object slot keeps the referrers list of its target up to date.
 */
#include "engine/script/types/obj_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/types/dynamic_string.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// A context whose icon resources are a fixed list of objects.
class IconContext : public ScriptContext {
 public:
  // The first match in list order wins, and the object argument is ignored, so a test controls an
  // icon lookup by names alone.
  NamedObject* GetIcon(NamedObject*, const char* name) override {
    for (NamedObject* icon : icons)
      if (std::strcmp(icon->Name(), name) == 0) return icon;
    return nullptr;
  }
  std::vector<NamedObject*> icons;
};

// Members are built in declaration order, so the context exists before the kernel types and
// outlives them.
class ObjTypeTest : public ::testing::Test {
 protected:
  // The icons are pushed without a parent, so no tree frees them. TearDown runs before the
  // fixture's members are destroyed, while context and kernel still exist.
  void TearDown() override {
    for (NamedObject* icon : context.icons) TreeNode::Free(icon);
  }
  // The address is that of the slot holding the value: an int8_t for a character, but a char*
  // variable for a text. A null address is allowed and gives an empty text.
  std::string Text(ObjType* type, void* address, NamedObject* where = nullptr) {
    DynamicString out;
    type->ValueName(out, address, where);
    return out.Text();
  }
  std::string Text(TaggedValue v) {
    DynamicString out;
    v.ValueName(out, nullptr);
    return out.Text();
  }
  IconContext context;
  KernelTypes kernel;
  ObjType* Any() { return KernelType(kKernelAny); }
};

TEST_F(ObjTypeTest, RelationsAlongTheSuperChain) {
  ObjClass* shape = new ObjClass("Shape", KernelType(kKernelObject));
  ObjClass* box = new ObjClass("Box", shape);
  ObjClass* cube = new ObjClass("Cube", box);
  EXPECT_TRUE(cube->IsSubtypeOf(shape));
  EXPECT_FALSE(shape->IsSubtypeOf(cube));
  // Distance answers 0 for the type itself, 1 for an ancestor however far up, and -1 when the
  // argument is no ancestor. It ranks matches but does not count steps.
  EXPECT_EQ(cube->Distance(cube), 0);
  EXPECT_EQ(cube->Distance(shape), 1) << "a grandparent is at distance 1 too";
  EXPECT_EQ(shape->Distance(cube), -1);
  EXPECT_TRUE(shape->AcceptType(cube));
  EXPECT_FALSE(cube->AcceptType(shape));
  EXPECT_TRUE(Any()->IsRootClass());
  EXPECT_EQ(cube->Encloser(), nullptr) << "the class library encloses nothing";
  EXPECT_TRUE(cube->IsGlobalName());
  EXPECT_EQ(cube->NameClass(), KernelType(kKernelType));
  EXPECT_EQ(cube->GetFaceType(), cube);
  EXPECT_EQ(cube->ExprCategory(), kCategoryClass);
  EXPECT_EQ(Any()->ExprCategory(), kCategoryType);

  // Cube already descends from Box, so accepting it as Box's super type would close the loop Box,
  // Cube, Box, and a walk up the chain would not end. The call leaves the old super type in place.
  box->SetSuperClass(cube);
  EXPECT_EQ(box->SuperClass(), shape) << "no type becomes its own ancestor";
  EXPECT_EQ(cube->Performs("=="), 1);
  EXPECT_EQ(cube->Performs("+"), 0);
}

TEST_F(ObjTypeTest, FreshCodesAreListedUnderTheirSuperTypeFixedOnesAreNot) {
  ObjClass* base = new ObjClass("Base");
  ObjClass* fresh = new ObjClass("Fresh", base);
  // A type built with an explicit value code keeps that code as its ClassID. It may name a super
  // type, but it is not entered in that type's subTypes, and the context goes on answering the
  // kernel type for the code.
  ObjType* fixed = new ObjType(kValueInt, "Int10", base);
  EXPECT_TRUE(base->subTypes.Contains(fresh));
  EXPECT_FALSE(base->subTypes.Contains(fixed));
  EXPECT_EQ(fixed->ClassID(), ValueType(kValueInt));
  EXPECT_EQ(context.GetObjectType(kValueInt), KernelType(kKernelInt)) << "the first type of a code stays";
  fresh->Remove();
  TreeNode::Free(fresh);
  EXPECT_FALSE(base->subTypes.Contains(fresh));
}

TEST_F(ObjTypeTest, HiddenMembersAreHiddenBelowTheClassThatHidesThem) {
  ObjClass* object = static_cast<ObjClass*>(KernelType(kKernelObject));
  ObjClass* widget = new ObjClass("Widget", object);
  ObjClass* button = new ObjClass("Button", widget);
  // The second number of a FieldPlace is the size of the member in bytes. No instance is read
  // here, so both fields can share offset 0.
  ObjFrozenName* style = object->AddField("style", KernelType(kKernelInt), FieldPlace{0, 4}, ZeroValue(), 0);
  ObjFrozenName* label = widget->AddField("label", KernelType(kKernelString), FieldPlace{0, sizeof(char*)}, ZeroValue(), 0);

  // The two members are hidden at different levels: style by Widget, label by Button itself.
  // Asking Button must find both, the first one step up the chain and the second at once.
  widget->DisableMember("style");
  button->DisableMember("label");
  EXPECT_TRUE(button->classFlags & kClassHidesMembers);
  EXPECT_TRUE(button->MemberDisabled(nullptr, style, nullptr, nullptr));
  EXPECT_TRUE(button->MemberDisabled(nullptr, label, nullptr, nullptr));
  // The walk goes from Button up to, but not including, Widget. Widget's own list is what hides
  // style, so it is not consulted and the answer is false.
  EXPECT_FALSE(button->MemberDisabled(widget, style, nullptr, nullptr)) << "the walk stops at `from`";
  EXPECT_FALSE(object->MemberDisabled(nullptr, style, nullptr, nullptr));

  ObjClass* plain = new ObjClass("Plain", KernelType(kKernelAnyObject));
  ObjFrozenName* shown = KernelType(kKernelAnyObject)->AddField("shown", KernelType(kKernelInt), FieldPlace{0, 4}, ZeroValue(), 0);
  KernelType(kKernelAnyObject)->DisableMember("shown");
  // Plain hides nothing itself, so the flag is set by hand. The false expected below then cannot
  // be put down to a missing flag on Plain.
  plain->classFlags |= kClassHidesMembers;
  EXPECT_FALSE(plain->MemberDisabled(nullptr, shown, nullptr, nullptr)) << "AnyObject ends the walk without a verdict";

  // Members are found up the chain, and the hidden-member holder is never one.
  EXPECT_EQ(button->SearchMember("style"), style);
  EXPECT_EQ(button->SearchMember("nothing"), nullptr);
  SearchResult r;
  // The answer is the scope the search was started on, Button, although Widget declares label.
  // Button also hides label, which shows that hiding is a separate question from finding.
  EXPECT_EQ(button->SearchScope("label", nullptr, r, 0), button);
}

TEST_F(ObjTypeTest, SizesDependOnTheCode) {
  const struct {
    ValueType code;
    // The first size is that of the value when read as an instance, the second that of the space
    // it takes as a part of something else. They differ for the wide string, which has no instance
    // size but still takes a pointer's 8 bytes.
    unsigned instance, embedded;
  } sizes[] = {{kValueWord, 2, 2},    {kValueChar, 1, 1},  {kValueInt, 4, 4},
               {kValueDouble, 8, 8},  {kValueString, 8, 8}, {kValueWideString, 0, 8},
               {kValueStream, 0, 0}};
  for (const auto& s : sizes) {
    ObjType* type = new ObjType(s.code, nullptr);
    EXPECT_EQ(type->InstanceSize(nullptr), s.instance) << s.code;
    EXPECT_EQ(type->StaticSize(), s.embedded) << s.code;
  }
  // An object takes the space of one reference when embedded, whatever the size of the object
  // itself.
  EXPECT_EQ(KernelType(kKernelObject)->StaticSize(), sizeof(void*));
}

TEST_F(ObjTypeTest, InstancesAreReadWrittenAndMovedOut) {
  struct Record {
    int8_t c;
    int32_t i;
    // The value -56 has the byte 0xC8. Widened with its sign to 16 bits it becomes 0xFFC8, where
    // an unsigned widening would give 0x00C8. The returned 2 is the width of the widened value,
    // not of the one-byte member.
    char* text;
  } record{-56, 7, nullptr};
  ObjType* string = KernelType(kKernelString);
  TaggedValue out;
  EXPECT_EQ(KernelType(kKernelChar)->GetInstanceValue(&record.c, out, 0), 2u);
  EXPECT_EQ(out.value.w, 0xFFC8) << "a character reads sign-extended";

  TaggedValue text = TextVal("kept");
  char* given = text.value.s;
  // The pointer itself is stored, without a copy, and the source is set to null. If both kept it,
  // the text would have two owners and could be freed twice.
  EXPECT_TRUE(string->SetInstanceValue(&record.text, text, nullptr));
  EXPECT_EQ(record.text, given);
  EXPECT_EQ(text.value.s, nullptr) << "the instance took the text over";
  TaggedValue read;
  // Reading gives a copy that the reader must clear. The count includes the terminator: four
  // letters of "kept" and the zero make 5.
  EXPECT_EQ(string->GetInstanceValue(&record.text, read, 0), 5u);
  EXPECT_STREQ(read.value.s, "kept");
  EXPECT_NE(read.value.s, record.text);
  read.Clearance();

  TaggedValue number = IntVal(9);
  // The call still answers true for a value that is no text, but the slot ends up null instead of
  // keeping "kept". A caller cannot take true to mean that its value was stored.
  EXPECT_TRUE(string->SetInstanceValue(&record.text, number, nullptr));
  EXPECT_EQ(record.text, nullptr) << "a number is no text";

  TaggedValue again = TextVal("moved");
  string->SetInstanceValue(&record.text, again, nullptr);
  TaggedValue moved;
  // Unlike GetInstanceValue this makes the slot give up its text: the slot becomes null, and the
  // caller now has to clear the value.
  string->GetInstanceValueAndClearValue(&record.text, moved, nullptr);
  EXPECT_STREQ(moved.value.s, "moved");
  EXPECT_EQ(record.text, nullptr);
  moved.Clearance();
}

TEST_F(ObjTypeTest, ObjectReferencesCountTheirReferrers) {
  ObjClass* cls = new ObjClass("Thing", KernelType(kKernelObject));
  NamedObject* owner = new NamedObject(cls->ClassID(), "owner");
  NamedObject* a = new NamedObject(cls->ClassID(), "a");
  NamedObject* b = new NamedObject(cls->ClassID(), "b");
  // The slot is a plain pointer outside any object. The owner passed with it is what gets entered
  // in the target's referrers.
  NamedObject* slot = nullptr;
  TaggedValue ref(cls, ZeroValue());
  ref.value.p = a;
  cls->SetInstanceValue(&slot, ref, owner);
  EXPECT_EQ(slot, a);
  EXPECT_TRUE(a->referrers.Contains(owner));
  ref.value.p = b;
  // Overwriting the slot has to do both halves: take owner off a's list and put it on b's. A stale
  // entry on a would claim a reference that no longer exists.
  cls->SetInstanceValue(&slot, ref, owner);
  EXPECT_FALSE(a->referrers.Contains(owner));
  EXPECT_TRUE(b->referrers.Contains(owner));
  TaggedValue read;
  cls->GetInstanceValue(&slot, read, 0);
  EXPECT_EQ(read.value.p, b);
  EXPECT_EQ(read.tag, static_cast<TypeTag*>(cls));
  // The slot is cleared while owner and b are still alive, so b has no referrer left when the
  // objects are freed.
  cls->ClearInstanceValue(&slot, owner, 0);
  EXPECT_TRUE(b->referrers.Empty());
  for (NamedObject* o : {owner, a, b}) TreeNode::Free(o);
}

TEST_F(ObjTypeTest, AFieldAddedAfterObjectsExistIsAmongTheObjectFields) {
  ObjClass* cls = new ObjClass("Holder", KernelType(kKernelObject));
  NamedObject* holder = new NamedObject(cls->ClassID(), "holder");
  NamedObject* held = new NamedObject(cls->ClassID(), "held");
  // The class's object fields are listed once: it has none yet.
  EXPECT_EQ(cls->ClearObjectField(holder, held), nullptr);
  // FieldAt derives the place from a real object, so the field describes the actual reference
  // member. The list of object fields was already made by the call above, with nothing in it, and
  // adding the field must bring it up to date.
  ObjFrozenName* link = cls->AddField("link", cls, FieldAt(holder, &holder->reference), ZeroValue(), 0);
  TaggedValue ref(cls, ZeroValue());
  ref.value.p = held;
  link->SetValue(holder, ref, holder);
  ASSERT_EQ(static_cast<void*>(holder->reference), static_cast<void*>(held));
  // The answer is the address of the slot that was emptied, not the object it held. Null, as in
  // the first call, means that no field pointed to the object.
  EXPECT_EQ(cls->ClearObjectField(holder, held), static_cast<void*>(&holder->reference));
  EXPECT_EQ(holder->reference, nullptr);
  // The list is emptied by hand so that held is freed without holder still entered as a referrer.
  held->referrers.Clearance();
  for (NamedObject* o : {holder, held}) TreeNode::Free(o);
}

// A field whose type writes more than its member holds would overwrite the
// member after it whenever a script sets it: the class refuses it and
// reports the fault; a member of the type's size takes it.
TEST_F(ObjTypeTest, AFieldWiderThanItsMemberIsRefusedAndReported) {
  ObjClass* cls = new ObjClass("Narrow", KernelType(kKernelObject));
  const struct {
    const char* name;
    int slot;
    unsigned member;
    const char* report;
  } cases[] = {
      {"flag", kKernelBool, 1, "Class \"Narrow\": the field \"flag\" of type \"Bool\" writes 2 bytes into a member of 1"},
      {"angle", kKernelDouble, 4,
       "Class \"Narrow\": the field \"angle\" of type \"Double\" writes 8 bytes into a member of 4"},
  };
  for (const auto& c : cases) {
    // The report goes to stderr, so the capture has to surround the AddField call and end before
    // the text is examined.
    testing::internal::CaptureStderr();
    ObjFrozenName* refused = cls->AddField(c.name, KernelType(c.slot), FieldPlace{0, c.member}, ZeroValue(), 1);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, nullptr) << c.name;
    EXPECT_EQ(cls->SearchMember(c.name), nullptr) << c.name;
    EXPECT_NE(reported.find(c.report), std::string::npos) << reported;
    // The same name is used again, which also shows that the refused attempt left nothing behind
    // under it. The member is now exactly as wide as the type writes, such as 2 bytes for Bool and
    // 8 for Double.
    ObjFrozenName* fits =
        cls->AddField(c.name, KernelType(c.slot), FieldPlace{0, KernelType(c.slot)->StaticSize()}, ZeroValue(), 1);
    ASSERT_NE(fits, nullptr) << c.name;
    EXPECT_EQ(fits->memberSize, KernelType(c.slot)->StaticSize());
  }
}

TEST_F(ObjTypeTest, TextForms) {
  int8_t c = 127;
  EXPECT_EQ(Text(KernelType(kKernelChar), &c), "127");
  c = ' ';
  EXPECT_EQ(Text(KernelType(kKernelChar), &c), "' '");
  c = '\\';
  EXPECT_EQ(Text(KernelType(kKernelChar), &c), "'\\\\'");
  // As int8_t this is -56. It is widened with its sign to 32 bits and written unsigned: 4294967296
  // - 56 = 4294967240. The word below goes the same way, 65535 being -1 in 16 bits, while a byte
  // is written as it is.
  c = int8_t(200);
  EXPECT_EQ(Text(KernelType(kKernelChar), &c), "4294967240");
  uint16_t w = 65535;
  EXPECT_EQ(Text(KernelType(kKernelWord), &w), "4294967295");
  uint8_t b = 200;
  EXPECT_EQ(Text(KernelType(kKernelByte), &b), "200");
  EXPECT_EQ(Text(IntVal(-12)), "-12");
  EXPECT_EQ(Text(DoubleVal(2.5)), "2.5");
  EXPECT_EQ(Text(DoubleVal(3.0)), "3");
  EXPECT_EQ(Text(FloatVal(1.5f)), "1.5");
  // The float is rounded, not cut: 0.123456 becomes 0.12346.
  EXPECT_EQ(Text(FloatVal(0.123456f)), "0.12346");
  TaggedValue text = TextVal("a\t\"b\"\\");
  EXPECT_EQ(Text(text), "\"a\\t\\\"b\\\"\\\\\"");
  text.Clearance();
  // A text slot holding null is written as "null", whereas a null address means there is no slot
  // to read and gives an empty text.
  EXPECT_EQ(Text(Val(kKernelString, ZeroValue())), "null");
  EXPECT_EQ(Text(KernelType(kKernelString), nullptr), "");
}

TEST_F(ObjTypeTest, FileNamesAreWrittenRelativeToTheirFolder) {
  context.workingPath = "/apps/demo";
  context.systemPath = "/opt/wym";
  ObjType* fileName = KernelType(kKernelFileName);
  // The folder and its separator are dropped and backslashes become slashes. A path under the
  // system folder gets "%" in place of that folder, and one under neither stays whole.
  const char* underApp = "/apps/demo/images\\cat.png";
  EXPECT_EQ(Text(fileName, &underApp), "\"images/cat.png\"");
  const char* underSystem = "/opt/wym/work/x.txt";
  EXPECT_EQ(Text(fileName, &underSystem), "\"%work/x.txt\"");
  const char* elsewhere = "/tmp/y";
  EXPECT_EQ(Text(fileName, &elsewhere), "\"/tmp/y\"");
  const char* plain = "/apps/demo/z";
  EXPECT_EQ(Text(KernelType(kKernelString), &plain), "\"/apps/demo/z\"") << "only file-name types shorten";
}

TEST_F(ObjTypeTest, ObjectValuesAreWrittenByNameOrClass) {
  ObjClass* button = new ObjClass("Button", KernelType(kKernelObject));
  NamedObject* named = new NamedObject(button->ClassID(), "ok");
  NamedObject* anonymous = new NamedObject(button->ClassID(), nullptr);
  NamedObject* p = named;
  EXPECT_EQ(Text(button, &p), "ok");
  p = anonymous;
  EXPECT_EQ(Text(button, &p), "[Button]");
  // The flag overrides the name: the object is still called "ok" but is now written by its class,
  // like one without a name.
  named->flags |= kObjSharedReference;
  p = named;
  EXPECT_EQ(Text(button, &p), "[Button]");
  p = nullptr;
  EXPECT_EQ(Text(button, &p), "null");
  TreeNode::Free(named);
  TreeNode::Free(anonymous);
}

TEST_F(ObjTypeTest, ConversionOfInstances) {
  ObjType* integer = KernelType(kKernelInt);
  TaggedValue out;
  TaggedValue untagged;
  // The answers tell the outcomes apart: 1 for a converted value, 0 for one taken without
  // conversion, and negative for failure. An untagged source fails with -3 for an int, but for an
  // object type it counts as a null reference and the result is tagged.
  EXPECT_EQ(integer->InstanceConvertFrom(out, untagged, nullptr), -3);
  EXPECT_EQ(out.tag, nullptr);
  EXPECT_EQ(KernelType(kKernelObject)->InstanceConvertFrom(out, untagged, nullptr), 0);
  EXPECT_EQ(out.tag, KernelTag(kKernelObject));

  TaggedValue word = WordVal(300);
  TaggedValue converted;
  EXPECT_EQ(integer->InstanceConvertFrom(converted, word, nullptr), 1);
  EXPECT_EQ(converted.tag, KernelTag(kKernelInt));
  EXPECT_EQ(converted.value.i, 300);

  TaggedValue byte;
  // 300 does not fit a byte, so it is clipped to 255 and the answer is -1. The value is filled in
  // although the tag stays null, so the tag or the answer must be checked before it is used.
  EXPECT_EQ(integer->InstanceConvertTo(KernelType(kKernelByte), byte, word, nullptr), -1);
  EXPECT_EQ(byte.tag, nullptr) << "a clipped conversion answers without a type";
  EXPECT_EQ(byte.value.b, 255);
  TaggedValue small = WordVal(30);
  EXPECT_EQ(integer->InstanceConvertTo(KernelType(kKernelByte), byte, small, nullptr), 1);
  EXPECT_EQ(byte.tag, KernelTag(kKernelByte));
  TaggedValue refused;
  EXPECT_EQ(integer->InstanceConvertTo(KernelType(kKernelString), refused, word, nullptr), -2);
  EXPECT_EQ(refused.tag, nullptr);

  ObjClass* shape = new ObjClass("Shape", KernelType(kKernelObject));
  ObjClass* other = new ObjClass("Other", KernelType(kKernelObject));
  NamedObject* thing = new NamedObject(shape->ClassID(), "thing");
  TaggedValue ref(shape, ZeroValue());
  ref.value.p = thing;
  TaggedValue same;
  EXPECT_EQ(KernelType(kKernelObject)->InstanceConvertFrom(same, ref, nullptr), 0);
  EXPECT_EQ(same.value.p, thing);
  TaggedValue none;
  // Shape and Other are siblings under the same super type. A reference is accepted upward, as by
  // the kernel object type above, but not across.
  EXPECT_EQ(other->InstanceConvertFrom(none, ref, nullptr), -1);
  EXPECT_EQ(none.tag, nullptr);
  TreeNode::Free(thing);

  TaggedValue name;
  EXPECT_EQ(KernelType(kKernelFileName)->Convert(KernelType(kKernelString), name), -2);
  EXPECT_EQ(shape->Convert(KernelType(kKernelInt), name), -2);
}

TEST_F(ObjTypeTest, ConvertObjectReusesAnObjectOfTheClass) {
  class Maker : public ObjClass {
   public:
    using ObjClass::ObjClass;
    // ConvertObject gets a new object through this override when there is none to reuse. The cast
    // picks the constructor that takes the parent as a NamedNode.
    NamedObject* NewObject(const char* name, NamedObject* parent) override {
      return new NamedObject(ClassID(), name, static_cast<NamedNode*>(parent));
    }
  };
  Maker* maker = new Maker("Maker", KernelType(kKernelObject));
  NamedObject* root = new NamedObject(0, "root");
  // Starts as true so that the false expected below must have been written by the call.
  bool reused = true;
  NamedObject* made = maker->ConvertObject("fresh", root, nullptr, reused, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(reused);
  EXPECT_TRUE(made->flags & kObjInitialized);
  EXPECT_EQ(made->parent, root);

  // Placed under made at first, so that finding it under root afterwards proves that reuse moves
  // the object as well as naming it.
  NamedObject* anonymous = new NamedObject(maker->ClassID(), nullptr, static_cast<NamedNode*>(made));
  EXPECT_EQ(maker->ConvertObject("named", root, anonymous, reused, 0), anonymous);
  EXPECT_TRUE(reused);
  EXPECT_EQ(anonymous->parent, root);
  EXPECT_STREQ(anonymous->Name(), "named");
  // Its class code is 0, not Maker's, so it is refused. With no other object to reuse the call
  // answers null instead of making a new one.
  NamedObject* foreign = new NamedObject(0, "foreign", static_cast<NamedNode*>(root));
  EXPECT_EQ(maker->ConvertObject(nullptr, nullptr, foreign, reused, 0), nullptr);
  // By now made, anonymous and foreign all hang directly under root, so root alone is freed.
  TreeNode::Free(root);
}

TEST_F(ObjTypeTest, IconsFallBackAlongTheChainAndToTheClosedIcon) {
  ObjClass* frame = new ObjClass("Frame", KernelType(kKernelObject));
  ObjClass* window = new ObjClass("Window", frame);
  context.icons.push_back(new NamedObject(0, "Frame"));
  EXPECT_EQ(window->GetIconData(0), context.icons[0]) << "the super type's icon";
  // The lookup has two fallbacks: up the chain from Window to Frame, and from the open icon to the
  // closed one. Both are needed here, since the list holds only "Frame".
  EXPECT_EQ(window->GetIconData(kIconOpen), context.icons[0]) << "no open icon: the closed one";
  // A type for which no icon is found answers a sentinel, not null, so a null check does not
  // detect the missing icon.
  EXPECT_EQ(KernelType(kKernelInt)->GetIconData(0), NoIconSentinel());

  ObjClass* folder = new ObjClass("Folder", KernelType(kKernelObject));
  context.icons.push_back(new NamedObject(0, "Folder"));
  context.icons.push_back(new NamedObject(0, "FolderOpen"));
  // The open icon is looked up under the class name with "Open" added, so "FolderOpen" is
  // preferred to "Folder".
  EXPECT_EQ(folder->GetIconData(kIconOpen), context.icons[2]);
  EXPECT_EQ(folder->GetIconData(0), context.icons[1]);
}

TEST_F(ObjTypeTest, InterfacesAreWalkedInOrderByPrefixFlag) {
  ObjClass* method = new ObjClass("Method");
  ObjType* first = new ObjType(kValueIO, nullptr, method, nullptr);
  ObjType* prefix = new ObjType(kValueIO, nullptr, method, nullptr);
  ObjType* last = new ObjType(kValueIO, nullptr, method, nullptr);
  prefix->nameFlags |= kNamePrefixOperator;
  for (ObjType* io : {first, prefix, last}) method->interfaces.Append(io);
  EXPECT_EQ(method->FirstIO(), first);
  // The Next calls take no position, so the walk's place is kept between calls. A First call has
  // to start a walk before its Next calls mean anything.
  EXPECT_EQ(method->NextIO(), prefix);
  EXPECT_EQ(method->NextIO(), last);
  EXPECT_EQ(method->NextIO(), nullptr);
  // The filtered walks keep list order and skip the other kind: the prefix walk sees only the
  // middle entry, the other walk the first and the last.
  EXPECT_EQ(method->FirstPrefixIO(), prefix);
  EXPECT_EQ(method->NextPrefixIO(), nullptr);
  EXPECT_EQ(method->FirstNonPrefixIO(), first);
  EXPECT_EQ(method->NextNonPrefixIO(), last);
  TaggedValue result;
  EXPECT_EQ(method->Call(nullptr, nullptr, nullptr, nullptr, result, nullptr, nullptr), 0u);
  EXPECT_TRUE(method->IsClass());
  EXPECT_EQ(method->VendorName(), std::string("Corlund"));
}

}  // namespace
