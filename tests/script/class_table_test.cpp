/*
 * Exercises the class table of a script context: how identifiers are handed out and reused, and
 * what lookups by identifier or by name answer. A type made with new enters the table without
 * being handed a context, so each test needs its context alive before it makes a type. Most tests
 * take theirs from the fixture, which adds the kernel types; the identifier test uses a bare
 * context to see numbering from its start.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/script/script_context.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// A context whose plug-in loader registers a class when asked for it.
class PluginContext : public ScriptContext {
 public:
  bool LoadClassPlugin(const char* name) override {
    // Recorded before the name is judged, so refused requests are listed too.
    asked.push_back(name);
    if (std::string(name) != "Gadget") return false;
    // The pointer is not kept: constructing the class registers it, and the lookup that asked then
    // finds it by name.
    new ObjClass("Gadget", KernelType(kKernelObject));
    return true;
  }
  std::vector<std::string> asked;
};

class ClassTableTest : public ::testing::Test {
 protected:
  // Declared before the kernel types, so it is constructed first and destroyed last.
  PluginContext context;
  KernelTypes kernel;
};

TEST(ClassTable, FreshIdentifiersStartAt64AndFreedOnesAreReused) {
  ScriptContext bare;
  ObjClass* first = new ObjClass("First");
  EXPECT_EQ(first->ClassID(), 64u);
  ObjClass* second = new ObjClass("Second");
  EXPECT_EQ(second->ClassID(), 65u);
  EXPECT_EQ(bare.GetObjectType(65), second);
  second->Remove();
  TreeNode::Free(second);
  EXPECT_EQ(bare.ClassTableEntry(65), nullptr);
  ObjClass* third = new ObjClass("Third");
  EXPECT_EQ(third->ClassID(), 65u) << "the freed identifier comes back";

  // Giving up a fixed code must not make it available: the next two identifiers are still 65 and
  // 66.
  bare.DeleteType(kValueInt);
  bare.DeleteType(65);
  bare.DeleteType(65);
  // The same class is added twice and gets a new identifier each time. Had the double release
  // listed 65 twice, the second call would answer 65 again.
  EXPECT_EQ(bare.AddType(first), 65u);
  EXPECT_EQ(bare.AddType(first), 66u) << "an identifier freed twice is handed out once";
}

TEST_F(ClassTableTest, LookupsNeverAnswerNull) {
  EXPECT_EQ(context.GetObjectType(9999), KernelType(kKernelAny));
  EXPECT_EQ(context.GetObjectType(50), KernelType(kKernelAny));
  EXPECT_EQ(context.GetObjectClass("Nothing"), KernelType(kKernelVoid));
  // Must precede the Gadget lookup, which would add a second name to the list.
  EXPECT_EQ(context.asked, std::vector<std::string>{"Nothing"}) << "one attempt to load a plug-in";
  ObjType* gadget = context.GetObjectClass("Gadget");
  ASSERT_NE(gadget, KernelType(kKernelVoid));
  EXPECT_STREQ(gadget->Name(), "Gadget");
  EXPECT_EQ(context.GetObjectClass(nullptr), KernelType(kKernelVoid));
}

// A class found by name is found again without a search; a class made,
// renamed, moved out of the library or freed since changes the answer.
TEST_F(ClassTableTest, AClassFoundByNameFollowsTheClassesChanges) {
  ObjClass* widget = new ObjClass("Widget", KernelType(kKernelObject));
  EXPECT_EQ(context.GetObjectClass("Widget"), widget);
  EXPECT_EQ(context.GetObjectClass("Widget"), widget);
  widget->Rename("Sprocket");
  EXPECT_EQ(context.GetObjectClass("Widget"), KernelType(kKernelVoid));
  EXPECT_EQ(context.GetObjectClass("Sprocket"), widget);
  ObjClass* holder = new ObjClass("Holder", KernelType(kKernelObject));
  widget->Reparent(holder);
  EXPECT_EQ(context.GetObjectClass("Sprocket"), KernelType(kKernelVoid));
  widget->Reparent(context.GetClassLibrary());
  EXPECT_EQ(context.GetObjectClass("Sprocket"), widget);
  widget->Remove();
  TreeNode::Free(widget);
  EXPECT_EQ(context.GetObjectClass("Sprocket"), KernelType(kKernelVoid));
  // The lookup just before failed; that miss must not hide a class made afterwards under the same
  // name.
  ObjClass* again = new ObjClass("Sprocket", KernelType(kKernelObject));
  EXPECT_EQ(context.GetObjectClass("Sprocket"), again);
}

TEST_F(ClassTableTest, NamesAfterAColonAreTakenAfterTheLastQuote) {
  ObjClass* frame = new ObjClass("Frame", KernelType(kKernelObject));
  EXPECT_EQ(context.GetObjectClass(":\"lib\"  Frame"), frame);
  EXPECT_EQ(context.GetObjectClass(":Frame"), KernelType(kKernelVoid)) << "no quote: nothing is searched";
  EXPECT_EQ(context.GetObjectClass("Frame", "some/file.ycls"), KernelType(kKernelVoid))
      << "with a file only per-object classes from that file count";
}

TEST_F(ClassTableTest, NamesAndPrefixes) {
  ObjClass* frame = new ObjClass("FrameWindow", KernelType(kKernelObject));
  EXPECT_STREQ(context.GetObjectClassName(frame->ClassID()), "FrameWindow");
  // The name is matched as a case-sensitive prefix: "Frame" begins "FrameWindow", "frame" does
  // not.
  EXPECT_TRUE(context.IsClass(frame->ClassID(), "Frame"));
  EXPECT_FALSE(context.IsClass(frame->ClassID(), "frame"));
  EXPECT_FALSE(context.IsClass(3000, "Frame"));
  EXPECT_EQ(context.ObjClassName(3000), "");
  EXPECT_EQ(context.ObjClassName(frame->ClassID()), "FrameWindow");
}

TEST_F(ClassTableTest, FixedCodesAreMarkedBuiltInAfterStartUp) {
  ObjType* early = new ObjType(kValueKeySym, "Early");
  EXPECT_FALSE(early->classFlags & kClassBuiltIn);
  EXPECT_STREQ(early->VendorName(), "Corlund");
  // Ends start-up; only the type made after this line gets the built-in mark and no vendor.
  context.StateFlags &= ~kStateStartUp;
  ObjType* late = new ObjType(kValueWideChar, "Late");
  EXPECT_TRUE(late->classFlags & kClassBuiltIn);
  EXPECT_EQ(late->VendorName(), nullptr);
}

}  // namespace
