/*
 * Exercises the lifetime and lookup rules of melted classes: classes made at run time, often for a
 * single object. A class keeps two lists, the objects that are its instances and the names whose
 * declared or held type refers to it, and it goes away once neither keeps it any more. The tests
 * make widgets, classes and names, drop them in a chosen order, and ask the context's class table
 * after each step whether a class is still registered. Others check that instances come from a
 * native ancestor, that names move between classes as values change, and that the work on long
 * lists stays linear.
 */
#include "engine/script/types/obj_melted_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/work_counts.h"

#include "engine/script/types/member_name.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// The members are built in declaration order, so the context and the kernel types already exist
// when the constructor body makes the widget class on top of them.
class MeltedClassTest : public ::testing::Test {
 protected:
  MeltedClassTest() {
    widgets = new WidgetClass("Widget", KernelType(kKernelObject));
    widgets->DeclareFields();
    // The log is shared between tests. Clearing it here lets a test that expects an empty log see
    // just its own entries.
    Log().clear();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the objects are freed while the
    // context and kernel types still exist.
    for (NamedObject* root : roots) TreeNode::Free(root);
  }
  Widget* NewRoot(const char* name) {
    auto* root = static_cast<Widget*>(widgets->NewObject(name, nullptr));
    // An object without a parent is in no tree, so it is recorded here for TearDown to free.
    roots.push_back(root);
    return root;
  }
  Widget* NewChild(const char* name, NamedObject* parent) {
    return static_cast<Widget*>(widgets->NewObject(name, parent));
  }
  // Whether the class still holds its identifier (freed classes give it back).
  bool Alive(ObjType* type, unsigned long id) { return context.ClassTableEntry(id) == type; }
  static TaggedValue ObjectValue(NamedObject* object) {
    TaggedValue value;
    object->ToValue(value);
    return value;
  }
  // Takes the node out of its tree before freeing it, so that a parent that lives on keeps no link
  // to it.
  static void Free(TreeNode* node) {
    node->Remove();
    TreeNode::Free(node);
  }

  ScriptContext context;
  KernelTypes kernel;
  WidgetClass* widgets;
  std::vector<NamedObject*> roots;
};

// Runs once for each way a variable can let go of a class: by being freed, and by taking a value
// of another type. The variable is declared as a plain kernel object, so only the value it holds
// ties it to the item's class.
TEST_F(MeltedClassTest, PerObjectClassOutlivesItsLastInstanceWhileAVariableNamesIt) {
  enum class Clear { kFreeVariable, kStoreOtherValue };
  for (Clear clear : {Clear::kFreeVariable, Clear::kStoreOtherValue}) {
    Widget* root = NewRoot(clear == Clear::kFreeVariable ? "free" : "store");
    Widget* item = NewChild("item", root);
    ObjMeltedClass* own = item->GetMeltedClass();
    // The identifier is read while the class exists. Later checks look it up in the class table
    // and compare pointers, without reading through a class pointer that may be dead.
    const unsigned long id = own->ClassID();
    ASSERT_EQ(item->MyClass(), own);
    auto* variable = new VariableName("v", root, KernelType(kKernelObject));
    TaggedValue value = ObjectValue(item);
    variable->SetValue(nullptr, value, root);
    EXPECT_TRUE(own->referringNames.Contains(variable));

    // With 1 as the last argument the deletion takes effect at once. With 0, as in the ten
    // thousand object test, the object waits in the deletion queue.
    root->DeleteChild(item, 0, 1);
    ASSERT_TRUE(Alive(own, id)) << "the variable still names the class";
    EXPECT_TRUE(own->instances.Empty());
    EXPECT_EQ(variable->stored.value.p, nullptr) << "the variable no longer holds the deleted object";
    // The object pointer is cleared but the type tag stays, and this tag is the reference that
    // still keeps the class.
    EXPECT_EQ(variable->stored.tag, static_cast<TypeTag*>(own));

    if (clear == Clear::kFreeVariable) {
      Free(variable);
    } else {
      TaggedValue number = IntVal(3);
      // Storing an integer replaces the tag, which drops the last reference to the class.
      variable->SetValue(nullptr, number, root);
    }
    EXPECT_FALSE(Alive(own, id)) << "nothing refers to the class any more";
  }
}

// With no name registered, the emptied instance list alone is enough to free the class.
TEST_F(MeltedClassTest, DeletingTheLastInstanceFreesAnUnnamedClass) {
  Widget* root = NewRoot("root");
  Widget* item = NewChild("item", root);
  ObjMeltedClass* own = item->GetMeltedClass();
  const unsigned long id = own->ClassID();
  root->DeleteChild(item, 0, 1);
  EXPECT_FALSE(Alive(own, id));
}

TEST_F(MeltedClassTest, ChainsOfMeltedClassesAreFreedFromTheBottomUp) {
  auto* base = new ObjMeltedClass("Base", nullptr, widgets);
  auto* derived = new ObjMeltedClass("Derived", nullptr, base);
  const unsigned long baseId = base->ClassID();
  const unsigned long derivedId = derived->ClassID();
  Widget* root = NewRoot("root");
  // Derived sits on Base, which sits on the native widget class. Registering a name walks up
  // through the melted classes, so one declaration holds both of them.
  auto* declared = new VariableName("v", root, derived);
  EXPECT_TRUE(derived->referringNames.Contains(declared));
  EXPECT_TRUE(base->referringNames.Contains(declared)) << "melted super classes list the name too";
  NamedObject* made = derived->NewObject("made", root);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->MyClass(), derived);
  EXPECT_TRUE(base->instances.Contains(made));

  root->DeleteChild(made, 0, 1);
  // The only instance is gone, yet the declared name still holds the whole chain.
  EXPECT_TRUE(Alive(derived, derivedId) && Alive(base, baseId));
  // Freeing the name releases Derived first. Base then has neither names, instances nor subtypes
  // left and follows, which leaves the native class without subtypes.
  Free(declared);
  EXPECT_FALSE(Alive(derived, derivedId));
  EXPECT_FALSE(Alive(base, baseId));
  EXPECT_TRUE(widgets->subTypes.Empty());
}

TEST_F(MeltedClassTest, AddInstanceStopsAtTheFirstClassThatListsTheObject) {
  auto* top = new ObjMeltedClass("Top", nullptr, widgets);
  auto* middle = new ObjMeltedClass("Middle", nullptr, top);
  auto* bottom = new ObjMeltedClass("Bottom", nullptr, middle);
  Widget* root = NewRoot("root");
  // Adding to the middle class also adds to the class above it, which the next check confirms.
  middle->AddInstance(root);
  EXPECT_TRUE(top->instances.Contains(root));
  // Taking the object out of the top list by hand makes the end of the walk visible: had the next
  // call gone past the middle class, the object would be listed at the top again.
  top->instances.Remove(root);
  bottom->AddInstance(root);
  EXPECT_TRUE(bottom->instances.Contains(root));
  EXPECT_EQ(middle->instances.Size(), 1u);
  EXPECT_FALSE(top->instances.Contains(root)) << "the walk stopped at the middle class";
  // The root was made by the widget class and listed here by hand, so it is also taken out by hand
  // before these classes are freed.
  middle->instances.Remove(root);
  bottom->instances.Remove(root);
  bottom->AddInstance(nullptr);
  EXPECT_TRUE(bottom->instances.Empty());
  Free(top);
}

// Ten thousand objects of one class made, then deleted through the deletion
// queue: the instance lists and the queue are never searched from end to
// end, so the list work stays in proportion to the number of objects. The
// first instance is still the oldest one left, and the queue frees in order.
TEST_F(MeltedClassTest, ManyInstancesComeAndGoInLinearWork) {
  constexpr unsigned long kObjects = 10000;
  auto* melted = new ObjMeltedClass("Dot", nullptr, widgets);
  const unsigned long id = melted->ClassID();
  Widget* root = NewRoot("root");
  // The counter runs on across tests, so the work is measured as a difference from this starting
  // value.
  const uint64_t scannedBefore = ListItemsScanned();
  std::vector<NamedObject*> made;
  for (unsigned long i = 0; i < kObjects; ++i) made.push_back(melted->NewObject(nullptr, root));
  ASSERT_EQ(melted->instances.Size(), kObjects);
  // Queues objects 0 to 4999. They stay in the instance list, so the first instance is still
  // object 0 until the queue is worked off, and object 5000 afterwards.
  for (unsigned long i = 0; i < kObjects / 2; ++i) root->DeleteChild(made[i], 0, 0);
  EXPECT_EQ(melted->FirstInstance(), made.front()) << "queued objects stay instances until freed";
  EXPECT_EQ(context.DeletionQueue.Size(), kObjects / 2);
  context.DeleteObjectInQueue();
  EXPECT_EQ(melted->FirstInstance(), made[kObjects / 2]) << "the oldest instance left";
  for (unsigned long i = kObjects / 2; i < kObjects; ++i) root->DeleteChild(made[i], 0, 0);
  context.DeleteObjectInQueue();
  EXPECT_TRUE(context.DeletionQueue.Empty());
  EXPECT_FALSE(Alive(melted, id)) << "the last instance took the class with it";
  // The limit is 200,000 items for 10,000 objects. Searching an average of 5,000 entries for each
  // object would scan about 50,000,000.
  EXPECT_LT(ListItemsScanned() - scannedBefore, 20 * kObjects);
}

TEST_F(MeltedClassTest, InstancesAreMadeByTheNearestNativeAncestor) {
  auto* melted = new ObjMeltedClass("Shape", nullptr, widgets);
  // The flag is set because the chain of super classes reaches a native class. The class without a
  // super class below does not get it.
  EXPECT_TRUE(melted->nameFlags & kNameCompiledInterface);
  EXPECT_EQ(melted->ExprCategory(), 0x10200063u);
  EXPECT_TRUE(melted->IsClass() && melted->IsMeltedClass());
  EXPECT_FALSE(melted->IsFrozen());
  Widget* root = NewRoot("root");
  NamedObject* shape = melted->NewObject("shape", root);
  ASSERT_NE(shape, nullptr);
  // The object really is a widget in C++ terms, while its class identifier is that of the melted
  // class.
  EXPECT_NE(dynamic_cast<Widget*>(shape), nullptr);
  EXPECT_EQ(shape->ClassID(), melted->ClassID());
  EXPECT_EQ(melted->FirstInstance(), shape);

  auto* rootless = new ObjMeltedClass("Floating");
  EXPECT_FALSE(rootless->nameFlags & kNameCompiledInterface);
  EXPECT_EQ(rootless->NewObject("none", root), nullptr) << "no native class to make the object";
  // A super class alone is not enough: this chain holds melted classes only, so nothing in it can
  // construct an object and the result is null.
  auto* onlyMelted = new ObjMeltedClass("Above", nullptr, rootless);
  EXPECT_EQ(onlyMelted->NewObject("none", root), nullptr);
  Free(rootless);
}

TEST_F(MeltedClassTest, OperatorTypesAndSuperClassChanges) {
  auto* melted = new ObjMeltedClass("Op");
  EXPECT_FALSE(melted->IsOperatorType());
  melted->nameFlags |= kNameOperatorType;
  EXPECT_TRUE(melted->IsOperatorType());

  auto* other = new WidgetClass("Other", KernelType(kKernelObject));
  // A member is disabled before the class becomes a super class, so that the melted class can be
  // seen to take on the hidden-members flag when it moves below it.
  other->DisableMember("count");
  melted->SetSuperClass(widgets);
  EXPECT_TRUE(widgets->subTypes.Contains(melted));
  EXPECT_TRUE(melted->nameFlags & kNameCompiledInterface);
  melted->SetSuperClass(other);
  EXPECT_FALSE(widgets->subTypes.Contains(melted)) << "the old super type lets it go";
  EXPECT_TRUE(other->subTypes.Contains(melted));
  EXPECT_TRUE(melted->classFlags & kClassHidesMembers);
  // Naming itself as super class is ignored and the previous super class stays. Accepting it would
  // make any walk up the chain endless.
  melted->SetSuperClass(melted);
  EXPECT_EQ(melted->SuperClass(), other) << "no class becomes its own ancestor";
  Free(melted);
  EXPECT_TRUE(other->subTypes.Empty());
}

TEST_F(MeltedClassTest, ThePrototypeGoesWithTheClassWithoutItsExitBlockOrBookkeeping) {
  auto* melted = new ObjMeltedClass("Imported", nullptr, widgets);
  const unsigned long id = melted->ClassID();
  // The prototype has no parent and is not added to the roots, so the test leaves it to the class
  // to take it down.
  NamedObject* prototype = melted->NewObject("proto", nullptr);
  ASSERT_NE(prototype, nullptr);
  prototype->flags |= kObjDetached | kObjHasExit;
  // If the exit block ran, this statement would write to the log, so an empty log proves that it
  // was skipped.
  new LoggingStatement("exit ran", new TestBlock("exit", prototype));
  melted->SetPrototype(prototype);
  melted->SetClassFile("classes/Imported.ycls");
  EXPECT_STREQ(melted->SourceFile(), "classes/Imported.ycls");
  // The file is found although the case and the kind of slash differ from the path that was set.
  EXPECT_EQ(context.GetObjectClass("Imported", "CLASSES\\imported.ycls"), melted);

  // The whole flag word is compared, so freeing a class must put the teardown bit back to its
  // earlier state.
  const uint32_t flagsBefore = context.StateFlags;
  Free(melted);
  EXPECT_EQ(context.StateFlags, flagsBefore) << "the teardown bit is as it was";
  EXPECT_TRUE(Log().empty()) << "the prototype's exit block does not run";
  EXPECT_FALSE(Alive(melted, id));
}

TEST_F(MeltedClassTest, DuringTeardownNamesFreeNoClass) {
  auto* melted = new ObjMeltedClass("Kept", nullptr, widgets);
  const unsigned long id = melted->ClassID();
  Widget* root = NewRoot("root");
  auto* local = new ValueMemberName("local", root, melted);
  EXPECT_EQ(local->ExprCategory(), 0x10010044u);
  EXPECT_TRUE(melted->referringNames.Contains(local));
  // Under this bit a name that goes leaves the class alone, even though it was the last one
  // referring to it and there are no instances.
  context.StateFlags |= kStateClassTeardown;
  Free(local);
  context.StateFlags &= ~kStateClassTeardown;
  EXPECT_TRUE(Alive(melted, id));
  melted->referringNames.Clearance();  // the list was not kept during the teardown
  Free(melted);
}

TEST_F(MeltedClassTest, HeldTypesMoveTheRegistrationDeclaredTypesKeepIt) {
  Widget* root = NewRoot("root");
  Widget* first = NewChild("first", root);
  Widget* second = NewChild("second", root);
  ObjMeltedClass* firstClass = first->GetMeltedClass();
  ObjMeltedClass* secondClass = second->GetMeltedClass();
  // Declared with a general type, so its registration follows the value: storing the second object
  // moves the name from the first class's list to the second's.
  auto* holder = new ValueMemberName("held", root, KernelType(kKernelObject));
  TaggedValue value = ObjectValue(first);
  holder->SetValue(nullptr, value, root);
  EXPECT_TRUE(firstClass->referringNames.Contains(holder));
  value = ObjectValue(second);
  // The form with one argument must move the registration just as the form with three does.
  holder->SetValue(value);
  EXPECT_FALSE(firstClass->referringNames.Contains(holder));
  EXPECT_TRUE(secondClass->referringNames.Contains(holder));

  // Declared with the class itself: storing another value keeps the name
  // listed, since it still declares that type.
  auto* declared = new VariableName("typed", root, firstClass);
  value = IntVal(1);
  declared->SetValue(nullptr, value, root);
  EXPECT_TRUE(firstClass->referringNames.Contains(declared));
  const unsigned long firstId = firstClass->ClassID();
  // The first object goes, but the declared type of the other name keeps its class until that name
  // is freed too.
  root->DeleteChild(first, 0, 1);
  EXPECT_TRUE(Alive(firstClass, firstId));
  Free(declared);
  EXPECT_FALSE(Alive(firstClass, firstId));
}

TEST_F(MeltedClassTest, DeclaredNamesLeaveTheClassWhenTheyGo) {
  Widget* root = NewRoot("root");
  Widget* item = NewChild("item", root);
  ObjMeltedClass* own = item->GetMeltedClass();
  auto* parameter = new ObjTupleEleName("p", root, own, 0);
  auto* member = new MemberName("m", root, own);
  // This kind of name carries the type without being listed, so it never keeps the class alive.
  auto* untracked = new UntrackedMemberName("u", root, own);
  EXPECT_TRUE(own->referringNames.Contains(parameter));
  EXPECT_TRUE(own->referringNames.Contains(member));
  EXPECT_FALSE(own->referringNames.Contains(untracked));
  EXPECT_EQ(member->ExprCategory(), 0x10010046u);
  EXPECT_EQ(member->GetFaceType(), own);
  const unsigned long id = own->ClassID();
  Free(parameter);
  Free(member);
  Free(untracked);
  EXPECT_TRUE(own->referringNames.Empty());
  // The item is still an instance, and that is what holds the class here.
  EXPECT_TRUE(Alive(own, id)) << "names that go do not free the class";
  root->DeleteChild(item, 0, 1);
  EXPECT_FALSE(Alive(own, id));
}

// Thousands of names of one class's type come and go, the newest first: the
// class's list of them is never searched from end to end. A name listed
// twice stays listed until it is taken back twice.
TEST_F(MeltedClassTest, ManyReferringNamesComeAndGoInLinearWork) {
  constexpr uint64_t kNames = 5000;
  Widget* root = NewRoot("root");
  Widget* item = NewChild("item", root);
  ObjMeltedClass* own = item->GetMeltedClass();
  const uint64_t scannedBefore = ListItemsScanned();
  std::vector<MemberName*> names;
  for (uint64_t i = 0; i < kNames; ++i) names.push_back(new MemberName(("m" + std::to_string(i)).c_str(), root, own));
  MemberName* twice = names.front();
  // Lists the first name a second time, so its class now has two entries for it.
  AddReferringName(own, twice);
  // Stops one short of the end, so the first name survives while the other 4,999 are freed, newest
  // first.
  for (auto it = names.rbegin(); it + 1 != names.rend(); ++it) Free(*it);
  EXPECT_LT(ListItemsScanned() - scannedBefore, 20 * kNames);
  // Takes back one of the two entries. Freeing the name then takes back the other and leaves the
  // list empty.
  RemoveReferringName(own, twice);
  EXPECT_TRUE(own->referringNames.Contains(twice));
  Free(twice);
  EXPECT_TRUE(own->referringNames.Empty());
}

TEST_F(MeltedClassTest, ObjectsGetTheirOwnClassesThroughTheirParent) {
  Widget* root = NewRoot("root");
  Widget* item = NewChild("item", root);
  ObjMeltedClass* own = item->GetMeltedClass();
  EXPECT_EQ(own->SuperClass(), widgets);
  EXPECT_TRUE(own->flags & kObjClassFile);
  EXPECT_TRUE(own->instances.Contains(item));
  EXPECT_EQ(item->GetMeltedClass(), own) << "made once";
  // Only the item was asked for a class, but its class lives within the parent's, so the root was
  // given one as well.
  ObjType* rootClass = root->MyClass();
  ASSERT_TRUE(rootClass->IsMeltedClass()) << "the parent made the class and got one of its own";
  EXPECT_EQ(rootClass->SuperClass(), widgets);

  auto* member = new ObjMeltedClass("Member", nullptr, widgets);
  item->ReparentMemberClass(member);
  EXPECT_EQ(member->parent, static_cast<TreeNode*>(own));
  // With this flag set, the next request builds a further class on top of the current one and
  // clears the flag, so it happens once per setting.
  item->flags |= kObjNeedMeltedClass;
  auto* later = new ObjMeltedClass("Later", nullptr, widgets);
  item->ReparentMemberClass(later);
  ObjType* renewed = item->MyClass();
  EXPECT_NE(renewed, own) << "flag 0x10 asks for a new class";
  EXPECT_EQ(renewed->SuperClass(), own);
  EXPECT_EQ(later->parent, static_cast<TreeNode*>(renewed));
  EXPECT_FALSE(item->flags & kObjNeedMeltedClass);

  Widget* alone = NewRoot("alone");
  ObjMeltedClass* aloneClass = alone->GetMeltedClass();
  EXPECT_TRUE(aloneClass->instances.Contains(alone));
  EXPECT_EQ(alone->ClassID(), aloneClass->ClassID());
}

TEST_F(MeltedClassTest, MethodClassesLiveUnderTheObjectsOwnClass) {
  Widget* root = NewRoot("root");
  ObjType* function = KernelType(kKernelFunction);
  // Without an object as last argument, the new class goes under the root's own class, which is
  // made on the way if it does not exist yet.
  ObjMeltedClass* method = root->CreateMemberClass("Run", function, nullptr);
  ObjMeltedClass* own = AsMeltedClass(root->MyClass());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(method->parent, static_cast<TreeNode*>(own));
  EXPECT_EQ(method->SuperClass(), function);
  EXPECT_EQ(root->CreateMemberClass("Run", function, nullptr), method) << "a declared method is reused";

  Widget* item = NewChild("item", root);
  // With an object given, the class goes into the class library instead and the object becomes its
  // instance.
  ObjMeltedClass* type = root->CreateMemberClass("Part", widgets, item);
  EXPECT_EQ(type->parent, static_cast<TreeNode*>(context.ClassLibrary));
  EXPECT_EQ(item->MyClass(), type);
  EXPECT_TRUE(type->instances.Contains(item));
}

TEST_F(MeltedClassTest, MemberNamesReachTheObjectsVariables) {
  Widget* root = NewRoot("root");
  ObjMeltedClass* own = root->GetMeltedClass();
  // The member belongs to the class and holds no value itself. It looks for a variable with its
  // own name in the object it is given.
  auto* member = new MemberName("size", own, KernelType(kKernelInt));
  auto* variable = new VariableName("size", root, KernelType(kKernelInt));
  TaggedValue value = IntVal(7);
  EXPECT_EQ(member->SetValue(root, value, root), 1u);
  EXPECT_EQ(variable->stored.value.i, 7);
  TaggedValue out;
  // Reading returns the number of bytes, 4 for the integer, and 0 if no variable is found.
  EXPECT_EQ(member->GetValue(root, out), 4u);
  EXPECT_EQ(out.value.i, 7);

  Widget* other = NewChild("other", root);
  EXPECT_EQ(member->GetValue(other, out), 0u) << "no variable of that name";
  EXPECT_EQ(member->SetValue(nullptr, value, nullptr), 0u);

  // By name: native attributes and members answer, anything else does not.
  TaggedValue count = IntVal(42);
  EXPECT_TRUE(root->SetAttributeValue("count", count));
  EXPECT_EQ(root->count, 42);
  EXPECT_TRUE(root->GetAttributeValue("size", out));
  EXPECT_EQ(out.value.i, 7);
  new ObjClass("Method", root, nullptr);
  // The output starts with a value so that the check below shows a failed read resetting its tag.
  out = IntVal(1);
  EXPECT_FALSE(root->GetAttributeValue("Method", out));
  EXPECT_EQ(out.tag, nullptr);
  EXPECT_FALSE(root->SetAttributeValue("missing", count));
}

}  // namespace
