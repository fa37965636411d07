/*
 * Checks the natives that read a drop list's text and empty its list, calling each one directly as
 * a plain function. The fixture builds the script classes, and the "list" field ties a script name
 * to a C++ member of the fake. Each test makes its own drop list and frees it as a tree, which
 * takes the list and any children left in it along.
 */
#include "engine/platform/drop_list_natives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;

// The parts of a drop list the natives use: its text and its member "list".
class FakeDropList : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  const char* GetText() override { return text; }
  const char* text = nullptr;
  NamedObject* list = nullptr;
};

class DropListNativesTest : public DrawableTest {
 protected:
  DropListNativesTest() {
    // The field's place is measured on a live object, so a throwaway one is built first. It uses
    // the base class's id, and just the computed place outlives it.
    auto* sample = new FakeDropList(drawableClass->ClassID(), nullptr, nullptr);
    const FieldPlace place = FieldAt(sample, &sample->list);
    TreeNode::Free(sample);
    dropListClass->AddField("list", frameClass, place, ZeroValue(), 1);
  }
  FakeDropList* MakeDropList() { return new FakeDropList(dropListClass->ClassID(), "drop", nullptr); }

  ObjClass* frameClass = new ObjClass("Frame", drawableClass);
  ObjClass* dropListClass = new ObjClass("DropList", drawableClass);
};

TEST_F(DropListNativesTest, GetTextInputAnswersACopyOfTheText) {
  FakeDropList* drop = MakeDropList();
  TaggedValue result;
  EXPECT_EQ(DropListGetTextInput(drop, nullptr, result, nullptr), 0u);
  EXPECT_EQ(result.Kind(), kValueString);
  EXPECT_EQ(result.value.s, nullptr);
  drop->text = "Rome";
  DropListGetTextInput(drop, nullptr, result, nullptr);
  ASSERT_NE(result.value.s, nullptr);
  EXPECT_STREQ(result.value.s, "Rome");
  // Compares addresses, not characters: the result must own its buffer instead of pointing into
  // the control's text.
  EXPECT_NE(result.value.s, drop->text);
  result.Clearance();
  TreeNode::Free(drop);
}

TEST_F(DropListNativesTest, DeleteAllItemsKeepsTheNonClientChildren) {
  FakeDropList* drop = MakeDropList();
  TaggedValue result;
  // Without a list nothing happens.
  EXPECT_EQ(DropListDeleteAllItems(drop, nullptr, result, nullptr), 0u);
  RecordingDrawable* list = Make("list", drop);
  drop->list = list;
  Make("one", list);
  Make("two", list);
  RecordingDrawable* bar = Make("bar", list);
  bar->draw_style |= kDrawStyleNonClient;
  EXPECT_EQ(DropListDeleteAllItems(drop, nullptr, result, nullptr), 0u);
  EXPECT_EQ(list->firstChild, bar);
  // Siblings form a ring, so a lone child is its own neighbour; a leftover "one" or "two" would
  // show up here.
  EXPECT_EQ(bar->Next(), bar);
  EXPECT_EQ(result.tag, nullptr);
  TreeNode::Free(drop);
}

}  // namespace
