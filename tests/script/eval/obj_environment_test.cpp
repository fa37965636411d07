/*
 * Checks what a name denotes when it is searched from an evaluation environment: a local hides an
 * argument, an argument hides a member of the owner, and the search goes on to the parent
 * environment unless an owner ends it. The fixture makes one outer environment whose owner has a
 * class with a member "x". The tests add locals, arguments, nested environments and frames to it
 * and ask Found() which node answers. They also check when locals get a node of their own and what
 * is left after an environment is deleted.
 */
#include "engine/script/eval/obj_environment.h"

#include <string>

#include "engine/script/objects/dictionary.h"
#include "engine/script/types/obj_melted_class.h"
#include "tests/script/eval/node_builder.h"

namespace {

using namespace eval_testing;

// The owner's class declares a member "x"; environments hold locals and
// arguments of the same name.
class EnvironmentTest : public EvalTest {
 protected:
  void SetUp() override {
    ownerClass = new ObjMeltedClass(nullptr, nullptr, KernelType(kKernelObject));
    // The owner was built with the kernel's Object class. These steps move it to a class made for
    // the test, so that the member "x" declared there is found through it.
    ownerClass->AddInstance(owner);
    owner->SetClassID(ownerClass->ClassID());
    member = new MemberName("x", ownerClass, intType);
    outer = CreateNewEnv(nullptr, nullptr, nullptr);
    outer->owner = owner;
  }
  void TearDown() override {
    // The environment points at the owner, which the base TearDown frees with the root, so the
    // environment goes first.
    DeleteEnv(outer);
    EvalTest::TearDown();
  }
  NamedObject* Found(ObjEnvironment* env, const char* name) {
    ObjName* unused = nullptr;
    TaggedValue shared;
    return env->SearchName(name, unused, shared);
  }
  // Builds an argument in the shape the search looks for: an ObjectValue holding 1 inside a
  // dictionary named "$input" that is a child of the environment.
  ObjectValue* Argument(ObjEnvironment* env, const char* name) {
    auto* input = new Dictionary("$input", env);
    TaggedValue value = IntVal(1);
    return new ObjectValue(name, input, value);
  }

  ObjMeltedClass* ownerClass = nullptr;
  MemberName* member = nullptr;
  ObjEnvironment* outer = nullptr;
};

TEST_F(EnvironmentTest, LocalsShadowArgumentsWhichShadowTheOwner) {
  EXPECT_EQ(Found(outer, "x"), member);
  ObjectValue* argument = Argument(outer, "x");
  // Each step adds a nearer meaning of "x" while the older ones stay in place, so the answer shows
  // precedence and not mere presence.
  EXPECT_EQ(Found(outer, "x"), argument);
  auto* local = new ValueMemberName("x", outer, intType);
  EXPECT_EQ(Found(outer, "x"), local);
  EXPECT_EQ(Found(outer, "y"), nullptr);
}

TEST_F(EnvironmentTest, OnlyAWithOwnerLetsTheSearchGoOutward) {
  NamedObject* other = new NamedObject(KernelType(kKernelObject)->ClassID(), "other", static_cast<NamedNode*>(root));
  auto* outerLocal = new ValueMemberName("z", outer, intType);
  ObjEnvironment* inner = CreateNewEnv(nullptr, outer, nullptr);
  inner->owner = other;
  EXPECT_EQ(Found(inner, "x"), nullptr) << "the first owner ends the search";
  EXPECT_EQ(Found(inner, "z"), nullptr);
  // Before the flag is set, inner's owner ends the search, so neither the local "z" nor the member
  // "x" of outer is reached. With the flag, "z" is found, but "x" is still missing: the one owner
  // consulted is other, whose class has no "x", and outer's owner is not asked.
  inner->flags |= kEnvWithOwner;
  EXPECT_EQ(Found(inner, "z"), outerLocal) << "outer locals are reached";
  EXPECT_EQ(Found(inner, "x"), nullptr) << "the owner's scope is consulted once";
}

TEST_F(EnvironmentTest, EnvironmentsAreMadeOnlyForLocals) {
  auto* compound = new ObjExprCompound(nullptr, operands);
  // The answer can be the environment that was passed in, so deleting it is right only when it
  // differs from that one.
  EXPECT_EQ(CreateNewEnvOnlyNeed(outer, compound), outer);
  new ObjExprLocalName("a", compound, intType, nullptr);
  ObjEnvironment* made = CreateNewEnvOnlyNeed(outer, compound);
  ASSERT_NE(made, outer);
  EXPECT_EQ(made->parent, outer);
  // The declaration has not been evaluated yet, so its slot answers with a kCategoryRefLiteral
  // node. Once a declaration has run, as in the next tests, a kCategoryValueMemberName is found
  // instead.
  EXPECT_EQ(CategoryOf(made->Local("a")), kCategoryRefLiteral);
  DeleteEnv(made);
  EXPECT_EQ(outer->firstChild, nullptr);
}

TEST_F(EnvironmentTest, ADeclarationRunTwiceKeepsOneLocal) {
  ObjExprLocalName* a = Local("a", intType, Int(1));
  ObjEnvironment* env = block->NewEvaluationEnvironment(owner);
  EXPECT_EQ(a->Evaluate(env, 1), 0u);
  // The second run must reuse the slot of the first; a new local for each run would make the count
  // 2.
  EXPECT_EQ(a->Evaluate(env, 1), 0u);
  EXPECT_EQ(env->LocalCount(), 1u);
  EXPECT_EQ(CategoryOf(Found(env, "a")), kCategoryValueMemberName);
  block->FreeEvaluationEnvironment(env);
}

// Locals live in the slots of their environment: the name table has no
// entry for them, and a name given as a text at run time still finds them.
TEST_F(EnvironmentTest, LocalsAreFoundByNameWithoutNameTableEntries) {
  ObjExprLocalName* a = Local("a", intType, Int(1));
  ObjEnvironment* env = block->NewEvaluationEnvironment(owner);
  EXPECT_EQ(a->Evaluate(env, 1), 0u);
  EXPECT_EQ(env->MyChild("a"), nullptr);
  EXPECT_EQ(env->firstChild, nullptr);
  // The name is built at run time so that its characters lie at another address than the
  // declaration's literal. A search that compared pointers instead of text would miss it.
  const std::string built = std::string(1, 'a');
  NamedObject* found = Found(env, built.c_str());
  ASSERT_EQ(CategoryOf(found), kCategoryValueMemberName);
  EXPECT_EQ(static_cast<ValueMemberName*>(found)->stored.value.i, 1);
  block->FreeEvaluationEnvironment(env);
}

// Locals of one name in nested environments: the innermost is found, and
// an outer one again once the inner environment is gone.
TEST_F(EnvironmentTest, TheInnermostLocalOfANameIsFound) {
  auto* outerLocal = new ValueMemberName(UnlistedNode{}, intType);
  // The node was built without a name or a parent and no declaration is given, so the text passed
  // here is all the search can go by.
  outer->BindLocal(nullptr, outerLocal, "x");
  EXPECT_EQ(Found(outer, "x"), outerLocal) << "a local hides the owner's member";
  ObjEnvironment* inner = CreateNewEnv(nullptr, outer, nullptr);
  auto* innerLocal = new ValueMemberName(UnlistedNode{}, intType);
  inner->BindLocal(nullptr, innerLocal, "x");
  EXPECT_EQ(Found(inner, std::string("x").c_str()), innerLocal);
  ObjEnvironment* between = CreateNewEnv(nullptr, inner, nullptr);
  EXPECT_EQ(Found(between, "x"), innerLocal);
  // The environments are deleted from the inside out, because each has the next one as its parent.
  DeleteEnv(between);
  DeleteEnv(inner);
  EXPECT_EQ(Found(outer, "x"), outerLocal);
}

// Numbers bound to a frame lie in its value places until a search by name
// asks for the local as a node: the node then holds the number, and the
// slot reads what the node holds. More numbers than value places, and
// values of other kinds, get nodes at once.
TEST_F(EnvironmentTest, BoundNumbersGetANodeWhenASearchAsksForThem) {
  ObjExprLocalName* declared = Local("p0", intType);
  ObjEnvironment* frame = EnterFrame(outer);
  const std::string names[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
  for (int i = 0; i < 10; ++i) {
    TaggedValue value = IntVal(i + 1);
    // Only p0 is bound through its declaration, which the reader below needs; the others are bound
    // by text. The numbers are i + 1, so p0 holds 1 and p9 holds 10.
    frame->BindValue(i == 0 ? declared : nullptr, value, i == 0 ? nullptr : names[i].c_str());
    EXPECT_EQ(value.tag, nullptr) << "the value is taken over";
  }
  ObjExprName* reader = Name(declared);
  TaggedValue read;
  EXPECT_EQ(reader->Evaluate(frame, read, 1), 0u);
  EXPECT_EQ(read.value.i, 1);
  NamedObject* first = Found(frame, std::string("p0").c_str());
  ASSERT_EQ(CategoryOf(first), kCategoryObjectValue);
  EXPECT_EQ(static_cast<ObjectValue*>(first)->value.value.i, 1);
  EXPECT_EQ(Found(frame, "p0"), first) << "one node from then on";
  // The number is changed behind the name's back. Reading 41 through the declaration shows that
  // the slot now refers to the node and kept no copy of the old 1.
  static_cast<ObjectValue*>(first)->value.value.i = 41;
  read = TaggedValue();
  EXPECT_EQ(reader->Evaluate(frame, read, 1), 0u);
  EXPECT_EQ(read.value.i, 41) << "the name reads what the node holds";
  NamedObject* last = Found(frame, "p9");
  ASSERT_EQ(CategoryOf(last), kCategoryObjectValue);
  EXPECT_EQ(static_cast<ObjectValue*>(last)->value.value.i, 10);
  LeaveFrame(frame);
  ObjEnvironment* again = EnterFrame(outer);
  EXPECT_EQ(again->LocalCount(), 0u);
  EXPECT_EQ(Found(again, "p0"), nullptr) << "a frame taken again starts without locals";
  LeaveFrame(again);
}

TEST_F(EnvironmentTest, ContextNamesDenoteTheOwnerItsEncloserAndTheRoot) {
  NamedObject* child = new NamedObject(0, "child", static_cast<NamedNode*>(owner));
  NamedObject* grandchild = new NamedObject(0, "grandchild", static_cast<NamedNode*>(child));
  ObjEnvironment* env = CreateNewEnv(nullptr, outer, nullptr);
  env->owner = grandchild;
  EXPECT_EQ((new ObjExprSelf(nullptr, operands, nullptr))->Denoted(env), grandchild);
  // The tree is root, owner, child, grandchild. ObjExprOwner gives what encloses the environment's
  // owner, here child, and not the fixture's object that happens to be called "owner".
  EXPECT_EQ((new ObjExprOwner(nullptr, operands, nullptr))->Denoted(env), child);
  EXPECT_EQ((new ObjExprRoot(nullptr, operands, nullptr))->Denoted(env), root);
  DeleteEnv(env);
}

}  // namespace
