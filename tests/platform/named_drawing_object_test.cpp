/*
 * Takes drawable objects through their life in a tree, from creation through initialisation to
 * removal and freeing, and checks what each stage leaves behind. RecordingDrawable notes the
 * handlers, hooks and window requests that reach it, so the tests compare lists of names and
 * thereby fix the order of events as well. Records shared between objects are set and read through
 * the fixture's context. The content tests use a fixture of their own, because their controls need
 * classes and compiled script members. A subtree taken out with RemoveForDelete has left its root
 * and is freed separately.
 */
#include "engine/platform/named_drawing_object.h"

#include <gtest/gtest.h>

#include "engine/core/name_table.h"
#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_fixture.h"
#include "tests/support/compile_body.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DrawableModelTest : public DrawableTest {};

TEST_F(DrawableModelTest, StartsHiddenFreeAndTakesTheNoTransformBitOnlyFromADrawableParent) {
  RecordingDrawable* root = Make("root", nullptr);
  EXPECT_EQ(root->state, static_cast<unsigned long>(kDrawStateShowName));
  EXPECT_EQ(root->x, 100000.0f);
  EXPECT_TRUE(root->ObjTag() & kTagDrawing);
  // The bit has to be on the parent before the child is made: Make is where the child picks it up,
  // and no Initialize call follows.
  root->state |= kDrawStateNoAncestorTransform;
  RecordingDrawable* child = Make("child", root);
  EXPECT_TRUE(child->state & kDrawStateNoAncestorTransform);
  // A parent that is not a drawable breaks the inheritance. Although root, two levels up, carries
  // the bit, the object below plain is made without it.
  auto* plain = new SoundStub("plain", root);
  RecordingDrawable* underPlain = Make("under", plain);
  EXPECT_FALSE(underPlain->state & kDrawStateNoAncestorTransform);
  TreeNode::Free(root);
}

TEST_F(DrawableModelTest, InitializeRunsOnCreationAndAsksTheWindowForSensorAndGrab) {
  RecordingDrawable* window = MakeComposite("window", nullptr);
  RecordingDrawable* item = Make("item", window);
  item->draw_style = kDrawStyleSenseActive | kDrawStyleInitialGrab;
  item->handlers["OnCreation"] = 0;
  item->Initialize();
  EXPECT_THAT(item->CalledHandlers(), ElementsAre("OnCreation"));
  // The order counts: the sensor is registered before the grab is requested.
  EXPECT_THAT(window->requests, ElementsAre("sensor + item", "grab item"));
  EXPECT_TRUE(item->flags & kObjInitialized);

  // Without a window nothing is grabbed, and nothing fails.
  RecordingDrawable* lonely = Make("lonely", nullptr);
  lonely->draw_style = kDrawStyleInitialGrab;
  lonely->Initialize();
  EXPECT_TRUE(lonely->flags & kObjInitialized);
  TreeNode::Free(lonely);
  TreeNode::Free(window);
}

TEST_F(DrawableModelTest, ControlNodesLiveInTheirDictionaryAndAreInitializedFirst) {
  RecordingDrawable* owner = Make("owner", nullptr);
  RecordingDrawable* animator = Make("animator", nullptr);
  animator->SetSingleton();
  animator->handlers["OnCreation"] = 0;
  owner->AddControlNode(animator);
  ASSERT_NE(owner->controlNodes, nullptr);
  // A control node is not an ordinary child, so a walk over the children does not meet it.
  EXPECT_EQ(owner->firstChild, nullptr);
  EXPECT_EQ(owner->GetControlNode("animator", nullptr), animator);
  EXPECT_STREQ(owner->controlNodes->Name(), "$CONTROL");
  // Without a name the holder itself answers: the script members live there.
  EXPECT_EQ(owner->GetControlNode(nullptr, nullptr), owner->controlNodes);
  // Only owner is initialised by hand. That the handler of animator ran shows that the call passes
  // on to the control nodes.
  owner->Initialize();
  EXPECT_THAT(animator->CalledHandlers(), ElementsAre("OnCreation"));
  TreeNode::Free(owner);
}

// The name "b" is shared by two siblings, and so is "c" of their children
// (qualified by the shared identifier). Taking one "b" out leaves the other
// with the table entries.
TEST_F(DrawableModelTest, RemovedSubtreeGivesItsSharedNamesToTheSurvivors) {
  RecordingDrawable* root = Make("root", nullptr);
  RecordingDrawable* leaving = Make("b", root);
  RecordingDrawable* staying = Make("b", root);
  RecordingDrawable* leavingChild = Make("c", leaving);
  RecordingDrawable* stayingChild = Make("c", staying);
  RecordingDrawable* anonymous = Make(nullptr, leaving);
  RecordingDrawable* control = Make("mover", nullptr);
  // This puts a control node in a dictionary two levels below leaving. The removal must follow
  // control nodes as well as children to reach its id.
  leavingChild->AddControlNode(control);
  ASSERT_EQ(leaving->id, staying->id);
  ASSERT_EQ(leavingChild->id, stayingChild->id);
  VNameTable* table = root->table;
  const long shared = staying->id;
  const long sharedChild = stayingChild->id;
  // While two objects share an id, the table holds a synonym node instead of either object.
  // Removing one of them has to turn the entry back into a direct pointer to the other.
  ASSERT_EQ(static_cast<Node*>(table->GetEntry(shared))->Category(), kSynonymCategory);
  // Objects without a name have negative ids and named ones positive ids, which leaves 0 to mark
  // an object that has given up its id.
  ASSERT_LT(anonymous->id, 0);
  ASSERT_GT(control->id, 0);
  Dictionary* dictionary = leavingChild->controlNodes;

  leaving->RemoveForDelete();

  EXPECT_EQ(table->GetEntry(shared), staying);
  EXPECT_EQ(table->GetEntry(sharedChild), stayingChild);
  // The survivor keeps its number, so an id noted before the removal still leads to it.
  EXPECT_EQ(staying->id, shared);
  // The list covers each way of hanging in the subtree: its top, a child, a nameless child, a
  // control node and the dictionary that holds it.
  for (NamedNode* n : std::initializer_list<NamedNode*>{leaving, leavingChild, anonymous, control, dictionary})
    EXPECT_EQ(n->id, 0) << Label(static_cast<NamedObject*>(n));
  EXPECT_EQ(root->MyChild("b"), staying);
  TreeNode::Free(leaving);
  TreeNode::Free(root);
}

TEST_F(DrawableModelTest, ClearanceAndRemovalClearTheRecordsThatPointToTheObject) {
  RecordingDrawable* window = MakeComposite("window", nullptr);
  RecordingDrawable* item = Make("item", window);
  item->draw_style = kDrawStyleSenseActive;
  // Four records point to item. The removal must already clear the event target; the other three
  // are checked only after the object has been freed.
  context.cursorOwner = item;
  context.currentEventTarget = item;
  context.pendingUpdateRoot = item;
  context.dragSource = item;

  // Drops earlier requests, so that the comparison below sees those of the removal alone.
  window->requests.clear();
  item->RemoveForDelete();
  EXPECT_THAT(window->requests, ElementsAre("clear item", "sensor - item"));
  EXPECT_EQ(context.currentEventTarget, nullptr);
  EXPECT_TRUE(item->draw_style & kDrawStyleHidden);
  TreeNode::Free(item);
  EXPECT_EQ(context.cursorOwner, nullptr);
  EXPECT_EQ(context.pendingUpdateRoot, nullptr);
  EXPECT_EQ(context.dragSource, nullptr);
  TreeNode::Free(window);
}

TEST_F(DrawableModelTest, ReferencedCursorAndSensorAreForgottenWhenTheyGo) {
  RecordingDrawable* item = Make("item", nullptr);
  auto* cursor = new SoundStub("cursor", nullptr);
  auto* replacement = new SoundStub("replacement", nullptr);
  item->user_cursor = cursor;
  item->sensor = cursor;
  cursor->AddRefObject(item);
  item->RefObjectChanged(cursor, replacement);
  EXPECT_EQ(item->user_cursor, replacement);
  EXPECT_EQ(item->sensor, replacement);
  // Each call clears and returns a single field, the cursor before the sensor. An object held in
  // both fields therefore needs two calls before nothing points to it.
  EXPECT_EQ(item->RefObjectDeleted(replacement), &item->user_cursor);
  EXPECT_EQ(item->RefObjectDeleted(replacement), &item->sensor);
  EXPECT_EQ(item->sensor, nullptr);
  // The change and delete notices were sent by hand and left the reference on cursor standing, so
  // it is taken back before anything is freed.
  cursor->SubRefObject(item);
  TreeNode::Free(item);
  TreeNode::Free(cursor);
  TreeNode::Free(replacement);
}

TEST_F(DrawableModelTest, InitializeJoinsTheGroupReadsTheKeptValueAndStartsBlinking) {
  RecordingDrawable* item = Make("item", nullptr);
  item->draw_style = kDrawStyleKeepValue | kDrawStyleBlink;
  item->group = NewString("team");
  // Lets the read succeed. The loaded mark depends on it: the unsaved object below also tries to
  // read, but finds nothing and stays unmarked.
  item->registryHasValue = true;
  item->handlers["OnCreation"] = 0;
  item->Initialize();
  EXPECT_THAT(context.calls, ElementsAre("join team item"));
  EXPECT_THAT(item->hooks, ElementsAre("read value", "blink"));
  EXPECT_TRUE(item->flags & kObjRegistryValueLoaded);
  // The mark is not the loader's request for a melted class of its own.
  EXPECT_FALSE(item->flags & kObjNeedMeltedClass);

  // Without a name no value is kept; without a value found the mark stays off.
  RecordingDrawable* anonymous = Make(nullptr, nullptr);
  anonymous->draw_style = kDrawStyleKeepValue;
  anonymous->Initialize();
  // The nameless object does not even try to read, unlike the unsaved one, whose hook is called
  // without result.
  EXPECT_THAT(anonymous->hooks, IsEmpty());
  RecordingDrawable* unsaved = Make("unsaved", nullptr);
  unsaved->draw_style = kDrawStyleKeepValue;
  unsaved->Initialize();
  EXPECT_THAT(unsaved->hooks, ElementsAre("read value"));
  EXPECT_FALSE(unsaved->flags & kObjRegistryValueLoaded);
  for (RecordingDrawable* d : {item, anonymous, unsaved}) TreeNode::Free(d);
}

// Children from back to front; "T" names a "TopLevel" drawable.
std::vector<std::string> Stacking(NamedObject* parentObject) {
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(parentObject)) names.push_back(Label(NamedObjectOf(node)));
  return names;
}

TEST_F(DrawableModelTest, InitializedObjectGoesBehindTheTopLevelSiblingsInFrontOfIt) {
  RecordingDrawable* root = Make("root", nullptr);
  Make("a", root);
  for (const char* name : {"T1", "T2"}) Make(name, root)->draw_style = kDrawStyleTopLevel;
  RecordingDrawable* item = Make("item", root);
  // Before this call the order is a, T1, T2, item. The object passes the run of "TopLevel"
  // siblings behind it and stops in front of a, which gives a, item, T1, T2.
  item->Initialize();
  EXPECT_THAT(Stacking(root), ElementsAre("a", "item", "T1", "T2"));

  // In front of an ordinary sibling, or when every sibling is "TopLevel",
  // nothing moves; a "TopLevel" object stays in front.
  RecordingDrawable* front = Make("front", root);
  front->draw_style = kDrawStyleTopLevel;
  front->Initialize();
  item->Initialize();
  EXPECT_THAT(Stacking(root), ElementsAre("a", "item", "T1", "T2", "front"));
  RecordingDrawable* lone = Make("lone", nullptr);
  RecordingDrawable* last = Make("last", lone);
  Make("T", lone)->draw_style = kDrawStyleTopLevel;
  last->Initialize();
  // Despite its name, last is the backmost child, since T was made after it. It already lies
  // behind the "TopLevel" sibling.
  EXPECT_THAT(Stacking(lone), ElementsAre("last", "T"));
  TreeNode::Free(lone);
  TreeNode::Free(root);
}

TEST_F(DrawableModelTest, RemovalWritesKeptValuesOnceAndReleasesTheSubtreesTextures) {
  RecordingDrawable* root = Make("root", nullptr);
  RecordingDrawable* item = Make("item", root);
  RecordingDrawable* child = Make("child", item);
  RecordingDrawable* anonymous = Make(nullptr, item);
  for (RecordingDrawable* d : {item, child, anonymous}) {
    d->draw_style = kDrawStyleKeepValue;
    d->state |= kDrawStateTextureValid | kDrawStateBlinking;
  }
  item->RemoveForDelete();
  // The value is written before the texture is released, and the descendant is handled although
  // only its parent was removed.
  EXPECT_THAT(child->hooks, ElementsAre("write value child", "release texture child"));
  // Without a name there is nothing to write the value under, but the texture still has to go. The
  // label "?" stands for the missing name.
  EXPECT_THAT(anonymous->hooks, ElementsAre("release texture ?"));
  // The child loses the style with its value written and so no longer counts as an object with a
  // value to keep. The removed object itself retains the style, as checked below.
  EXPECT_FALSE(child->draw_style & kDrawStyleKeepValue);
  EXPECT_FALSE(child->state & kDrawStateTextureValid);
  EXPECT_THAT(item->hooks, ElementsAre("write value item", "release texture item"));
  EXPECT_TRUE(item->draw_style & kDrawStyleKeepValue);

  // A running blink timer takes the object's timer events with it.
  const std::vector<NamedObject*> blinking{child, anonymous, item};
  TreeNode::Free(item);
  // The objects are gone by now, so their pointers serve only as addresses to compare. The order
  // in which the subtree is freed is left open.
  EXPECT_THAT(context.timersDeleted, ::testing::UnorderedElementsAreArray(blinking));
  TreeNode::Free(root);
}

// A content control that refers to a drawable names the content that the
// drawable loads from its own folder at initialisation; its "start_content"
// is a script member.
class ContentControlStub : public NamedObject {
 public:
  explicit ContentControlStub(unsigned long classId) : NamedObject(classId, "control") {}
  // GetReferredObject goes by this tag: the same container finds the control under
  // kKindContentControl and gets null for kKindPageControl.
  unsigned long ObjTag2() override { return kKindContentControl; }
};

class DrawableContentTest : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so KernelType(kKernelObject) below is already asked
  // for when the value types are not yet registered by this call.
  DrawableContentTest() { RegisterKernelValueTypes(); }
  int Compile(NamedObject* owner, const std::string& body) { return CompileBodyInto(owner, body, text); }

  PlatformContext context;
  ObjClass* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
  ObjClass* controlClass = new ObjClass("ContentControl", KernelType(kKernelObject));
  std::string text;
};

TEST_F(DrawableContentTest, AReferringContentControlNamesTheContentLoadedAtInitialisation) {
  auto* container = new RecordingDrawable(drawableClass->ClassID(), "container", nullptr);
  auto* control = new ContentControlStub(controlClass->ClassID());
  // The member is compiled into the control, not into the container. The container reaches it at
  // initialisation through the reference added below, so that reference must exist before
  // Initialize is called.
  ASSERT_EQ(Compile(control, "start_content: String = \"pages/home.yobj\";"), 0);
  container->sourceFolder = NewString("/app/");
  container->AddRefObject(control);
  EXPECT_EQ(GetReferredObject(container, kKindContentControl), control);
  EXPECT_EQ(GetReferredObject(container, kKindPageControl), nullptr);
  container->Initialize();
  // The two parts come by different ways: the name from the control's script member, the folder
  // from the container's own sourceFolder.
  EXPECT_THAT(container->hooks, ElementsAre("load pages/home.yobj from /app/"));

  // An empty content name loads nothing.
  auto* empty = new RecordingDrawable(drawableClass->ClassID(), "empty", nullptr);
  auto* quiet = new ContentControlStub(controlClass->ClassID());
  ASSERT_EQ(Compile(quiet, "start_content: String = \"\";"), 0);
  empty->AddRefObject(quiet);
  empty->Initialize();
  EXPECT_THAT(empty->hooks, IsEmpty());
  // Each reference added above is taken back before either of the objects it links is freed.
  container->SubRefObject(control);
  empty->SubRefObject(quiet);
  for (NamedObject* o : std::initializer_list<NamedObject*>{container, control, empty, quiet}) TreeNode::Free(o);
}

}  // namespace
