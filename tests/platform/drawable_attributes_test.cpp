/*
 * Checks how registry names are split and how a drawable reacts to changes of its attributes,
 * visibility and control nodes. The fixture tests build small trees, call hooks such as
 * AllowAttrChange() and WhenAttributeChanged() directly, and compare the resulting state or the
 * strings that RegistryContext and ValueDrawable recorded. The two attribute hooks belong around a
 * change: the first still sees the old value, the second the new one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/memory.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

struct KeyPathCase {
  const char* name;
  const char* group;
  const char* entry;
  const char* key;
};

// A numeric piece after the first underscore stays with the group, so "A_1_2_B" gives group A_1,
// name 2 and key B. With a single cut the group doubles as the name. Whatever follows the second
// cut is key, underscores included.
TEST(RegistryKeyPathTest, TheNameIsCutAtTwoUnderscores) {
  const KeyPathCase cases[] = {
      {"A_B", "A", "A", "B"},
      {"A_B_C_D", "A", "B", "C_D"},
      {"A_1_B", "A_1", "A_1", "B"},
      {"A_1_2_B", "A_1", "2", "B"},
  };
  for (const KeyPathCase& c : cases) {
    RegistryKeyPath path;
    ASSERT_TRUE(SplitRegistryKeyPath(c.name, path)) << c.name;
    EXPECT_EQ(path.group, c.group) << c.name;
    EXPECT_EQ(path.name, c.entry) << c.name;
    EXPECT_EQ(path.key, c.key) << c.name;
  }
  RegistryKeyPath path;
  // In "A_1" the digit belongs to the group, which leaves no cut and no key, so the split fails as
  // it does for a name without underscores.
  EXPECT_FALSE(SplitRegistryKeyPath("plain", path));
  EXPECT_FALSE(SplitRegistryKeyPath("A_1", path));
  EXPECT_FALSE(SplitRegistryKeyPath(nullptr, path));
  // Only the first 511 characters count.
  const std::string longName = "G_N_" + std::string(600, 'k');
  ASSERT_TRUE(SplitRegistryKeyPath(longName.c_str(), path));
  // "G_N_" uses four of the counted characters, so 507 of the 600 k's are left for the key.
  EXPECT_EQ(path.key.size(), 511u - 4u);
}

// A context that keeps registry values in a map.
class RegistryContext : public RecordingContext {
 public:
  // The result points into the map's own string, so it holds only until that entry is overwritten
  // or erased. With no entry the fallback pointer itself is returned.
  const char* GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback) override {
    auto found = values.find(std::string(group) + "/" + name + "/" + key);
    return found == values.end() ? fallback : found->second.c_str();
  }
  void SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool) override {
    values[std::string(group) + "/" + name + "/" + key] = value;
  }
  void LeaveObjectGroup(const char* group, NamedObject* o) override {
    calls.push_back(std::string("leave ") + group + " " + Label(o));
  }
  // Only whether a region was passed is recorded, not its shape; an entry without the suffix had
  // none.
  void RequestUpdate(NamedDrawingObject* o, std::optional<os::Region> region) override {
    updates.push_back(Label(o) + (region ? " region" : ""));
  }
  std::map<std::string, std::string> values;
  std::vector<std::string> updates;
};

// A drawable with a text value kept in the registry.
class ValueDrawable : public NamedDrawingObject {
 public:
  using NamedDrawingObject::NamedDrawingObject;
  char* GetRegiterString() override { return NewString(text.c_str()); }
  void SetRegiterString(const char* value, unsigned char) override { text = value; }
  int ActionNotify(NamedObject* from, unsigned short code, void*) override {
    actions.push_back(Label(from) + " " + std::to_string(code));
    return 0;
  }
  std::string text;
  std::vector<std::string> actions;
};

class DrawableAttributesTest : public ::testing::Test {
 protected:
  ValueDrawable* MakeValue(const char* name, NamedObject* parentObject) {
    return new ValueDrawable(drawableClass->ClassID(), name, parentObject);
  }
  RecordingDrawable* Make(const char* name, NamedObject* parentObject) {
    return new RecordingDrawable(drawableClass->ClassID(), name, parentObject);
  }
  // Members are built in this order: the kernel types have to exist before drawableClass asks for
  // KernelType(kKernelObject).
  RegistryContext registry;
  KernelTypes kernel;
  ObjClass* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
};

TEST_F(DrawableAttributesTest, KeepValueReadsAndWritesTheRegistryEntryOfTheName) {
  registry.values["Opt/Opt/Speed"] = "fast";
  ValueDrawable* item = MakeValue("Opt_Speed", nullptr);
  item->draw_style |= kDrawStyleKeepValue;
  EXPECT_TRUE(item->ReadRegistryBoundValue());
  EXPECT_EQ(item->text, "fast");
  item->text = "slow";
  item->WriteRegistryBoundValue();
  EXPECT_EQ(registry.values["Opt/Opt/Speed"], "slow");
  // A name without a cut has no registry value.
  ValueDrawable* plain = MakeValue("plain", item);
  plain->text = "x";
  EXPECT_FALSE(plain->ReadRegistryBoundValue());
  plain->WriteRegistryBoundValue();
  EXPECT_EQ(registry.values.size(), 1u);
  TreeNode::Free(item);
}

TEST_F(DrawableAttributesTest, AttributeChangesMoveGroupsStopBlinkingAndDropCaches) {
  RecordingDrawable* item = Make("item", nullptr);
  item->group = NewString("red");
  TaggedValue unused;
  // Has to run while group still holds "red", as this step leaves the old group; once the string
  // is swapped the old name is gone.
  EXPECT_TRUE(item->AllowAttrChange(&item->group, unused));
  MemFree(item->group);
  item->group = NewString("blue");
  item->WhenAttributeChanged(&item->group);
  EXPECT_THAT(registry.calls, ElementsAre("leave red item", "join blue item"));

  // Turning "Blink" off while blinking leaves the object shown.
  item->state |= kDrawStateBlinking;
  // Both bits together stand for the hidden phase of a blink; clearing only the blinking bit would
  // leave the object invisible.
  item->draw_style |= kDrawStyleHidden;
  item->WhenAttributeChanged(&item->draw_style);
  EXPECT_FALSE(item->state & kDrawStateBlinking);
  EXPECT_FALSE(item->draw_style & kDrawStyleHidden);

  item->pixelCache = static_cast<unsigned char*>(MemAlloc(16));
  item->WhenAttributeChanged(&item->x);
  EXPECT_EQ(item->pixelCache, nullptr);
  TreeNode::Free(item);
}

TEST_F(DrawableAttributesTest, AChangedAttributeAsksForTheRedrawOfTheOldAndTheNewArea) {
  RecordingDrawable* item = Make("item", nullptr);
  TaggedValue unused;
  // Before the object is initialised nothing is shown yet.
  EXPECT_TRUE(item->AllowAttrChange(&item->x, unused));
  item->WhenAttributeChanged(&item->x);
  EXPECT_TRUE(registry.updates.empty());

  item->flags |= kObjInitialized;
  EXPECT_TRUE(item->AllowAttrChange(&item->x, unused));
  // AllowAttrChange() made this request for the old area; WhenAttributeChanged() below adds the
  // second one for the new area.
  EXPECT_THAT(registry.updates, ElementsAre("item"));
  item->WhenAttributeChanged(&item->x);
  EXPECT_THAT(registry.updates, ElementsAre("item", "item"));

  // A top-level window shows its own changes.
  auto* window = new RecordingDrawable(drawableClass->ClassID(), "window", nullptr, kTagTopLevelWindow);
  window->flags |= kObjInitialized;
  window->WhenAttributeChanged(&window->x);
  EXPECT_THAT(registry.updates, ElementsAre("item", "item"));
  TreeNode::Free(window);
  TreeNode::Free(item);
}

TEST_F(DrawableAttributesTest, VisibilityActionsGoToTheParentWithoutConnections) {
  ValueDrawable* holder = MakeValue("holder", nullptr);
  RecordingDrawable* item = Make("item", holder);
  EXPECT_EQ(item->ActionNotify(item, kActionVisibilityChanged, nullptr), 0);
  EXPECT_EQ(item->ActionNotify(item, 200, nullptr), 1);
  // The parent does not hear its own actions back.
  EXPECT_EQ(item->ActionNotify(holder, 38, nullptr), 0);
  // The single entry comes from the first call, where kActionVisibilityChanged arrives as 39. Code
  // 200 was not passed on, and its result was 1 instead of 0.
  EXPECT_THAT(holder->actions, ElementsAre("item 39"));
  TreeNode::Free(holder);
}

TEST_F(DrawableAttributesTest, ASecondAddOfTheSameControlNodeKeepsOneEntry) {
  RecordingDrawable* item = Make("item", nullptr);
  auto* animator = new SoundStub("animator", nullptr);
  item->AddControlNode(animator);
  item->AddControlNode(animator);
  EXPECT_EQ(item->GetControlNode("animator", nullptr), animator);
  int count = 0;
  // Each match adds 1, so a duplicate entry would give 2, although the lookup by name above would
  // still succeed.
  for (TreeNode* node : ChildrenOf(item->controlNodes)) count += node == animator;
  EXPECT_EQ(count, 1);
  TreeNode::Free(item);
}

}  // namespace
