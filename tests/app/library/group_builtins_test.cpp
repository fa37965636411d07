/*
 * Runs the object group built-ins and the global value built-ins from compiled script text, then
 * checks what they left behind from C++. A test compiles its objects and a "run" function through
 * the fixture and runs it. It then reads the groups back as lists of names, either the members of
 * one group or the groups under the application context's group root. The groups live in that
 * shared context and not in the script, so a second script compiled in the same test still sees
 * them.
 */
#include "engine/app/library/group_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/library/global_values.h"
#include "engine/app/library/object_groups.h"
#include "engine/script/objects/dictionary.h"
#include "tests/app/library/library_fixture.h"

namespace {

// The objects differ on purpose: c has neither n nor Bump, so it shows how a member without the
// method is treated, and d adds ten times k, so its result can't be mistaken for that of a or b.
constexpr const char* kMembers =
    "object a: Object { n: Int = 0; func Bump(k: Int) { n = n + k; } }\n"
    "object b: Object { n: Int = 0; func Bump(k: Int) { n = n + k; } }\n"
    "object c: Object { }\n"
    "object d: Object { n: Int = 0; func Bump(k: Int) { n = n + k * 10; } }\n";

class GroupBuiltIns : public LibraryTest {
 protected:
  // Compiles the members a, b, c and d and `body`, then runs "run".
  int RunWithMembers(const std::string& body) {
    // A failed compile gives a number no test here expects, so the caller's ASSERT_EQ stops there
    // instead of checking groups that were never filled.
    if (Compile(kMembers + body) != 0) return -999998;
    return RunInt();
  }
  // The names of a group's members in group order; "-" for a missing group.
  static std::vector<std::string> Members(const char* group) {
    // With false a missing group comes back as null and isn't made by the question. Answering "-"
    // for it keeps it apart from a group that exists but is empty, which gives an empty list.
    Dictionary* found = GetObjectGroup(group, false);
    if (!found) return {"-"};
    std::vector<std::string> names;
    for (TreeNode* child : ChildrenOf(found)) {
      // A group's children are items that point to their member, not the members themselves, which
      // is how one object can stand in several groups at once. An item without an object shows up
      // as "null" in the list.
      NamedObject* object = static_cast<GroupItem*>(child)->object;
      names.emplace_back(object ? object->Name() : "null");
    }
    return names;
  }
  static std::vector<std::string> Groups() {
    std::vector<std::string> names;
    // The root is null once all groups are cleared, and the answer is then an empty list.
    if (g_appContext->groupRoot)
      for (TreeNode* child : ChildrenOf(g_appContext->groupRoot)) names.emplace_back(NamedObjectOf(child)->Name());
    return names;
  }
  NamedObject* Child(const char* name) { return NamedObjectOf(root->MyChild(name)); }
  int IntOf(const char* object, const char* attribute) {
    TaggedValue value;
    // An attribute that isn't found gives -1, which differs from the 0 that n starts with. The
    // value is read as an Int without looking at its kind, so ask for Int attributes of objects
    // that exist.
    return Child(object)->GetAttributeValue(attribute, value) ? value.value.i : -1;
  }
};

using Names = std::vector<std::string>;

TEST_F(GroupBuiltIns, InsertedObjectsLeadTheGroupInTheirOrderAndMembersStayOnce) {
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o1: Objects = (a, b, c); o2: Objects = (b, a); o3: Objects = (c, d);\n"
                           "  AppendObjToGroup(d, \"g\"); AppendObjToGroup(d, \"g\");\n"
                           "  InsertObjsToGroup(o1, \"g\");\n"
                           "  InsertObjToGroup(d, \"g\"); AppendObjsToGroup(o2, \"g\");\n"
                           "  AppendObjsToGroup(o3, \"h\"); InsertObjToGroup(a, \"h\");\n"
                           "  return 1; }"),
            1);
  // Traced: d is appended once although asked twice, then a, b, c go in front of it in their own
  // order. Inserting d again doesn't move it to the front, and appending b, a changes nothing
  // because both are members already.
  EXPECT_EQ(Members("g"), (Names{"a", "b", "c", "d"}));
  // Here c, d are appended to a group that didn't exist yet, and the single insert puts a in front
  // of them.
  EXPECT_EQ(Members("h"), (Names{"a", "c", "d"}));
  EXPECT_EQ(Members("G"), (Names{"-"})) << "group names keep their case";
}

TEST_F(GroupBuiltIns, ScriptsWalkAndTestTheirGroups) {
  // Each check that holds adds its own power of two, so the sum names the failing one: 511 is all
  // nine bits from 1 to 256, and 507 would mean that the check worth 4, the step from a to b,
  // failed. Walking past either end answers null, and a missing group acts like an empty one.
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o4: Objects = (a, b, c);\n"
                           "  AppendObjsToGroup(o4, \"g\");\n"
                           "  r: Int = 0;\n"
                           "  if (FirstObjInGroup(\"g\") == a) r = r + 1;\n"
                           "  if (LastObjInGroup(\"g\") == c) r = r + 2;\n"
                           "  if (NextObjInGroup(\"g\", a) == b) r = r + 4;\n"
                           "  if (NextObjInGroup(\"g\", c) == null) r = r + 8;\n"
                           "  if (PrevObjInGroup(\"g\", a) == null) r = r + 16;\n"
                           "  if (IsObjInGroup(b, \"g\") && !IsObjInGroup(d, \"g\")) r = r + 32;\n"
                           "  members: Objects = AllObjsInGroup(\"g\"); if (members.Length() == 3) r = r + 64;\n"
                           "  nothing: Objects = AllObjsInGroup(\"none\"); if (nothing.Length() == 0) r = r + 256;\n"
                           "  if ((FirstObjInGroup(\"none\") == null) && !IsObjInGroup(a, \"none\")) r = r + 128;\n"
                           "  return r; }"),
            511);
}

TEST_F(GroupBuiltIns, RemovalsAnswerWhatTheyRemoved) {
  // The checks depend on their order, as they empty the group step by step: b goes from a, b, c,
  // d, then a from the front, then d and c from the back. The last check finds nothing left in "g"
  // and no group "none", and gets null for both. All six bits make 63.
  ASSERT_EQ(
      RunWithMembers("func run(): Int {\n"
                     "  o5: Objects = (a, b, c, d);\n"
                     "  AppendObjsToGroup(o5, \"g\");\n"
                     "  r: Int = 0;\n"
                     "  if (RemoveObjFromGroup(b, \"g\")) r = r + 1;\n"
                     "  if (!RemoveObjFromGroup(b, \"g\")) r = r + 2;\n"
                     "  if (RemoveFirstInGroup(\"g\") == a) r = r + 4;\n"
                     "  if (RemoveLastInGroup(\"g\") == d) r = r + 8;\n"
                     "  if (RemoveLastInGroup(\"g\") == c) r = r + 16;\n"
                     "  if ((RemoveFirstInGroup(\"g\") == null) && (RemoveLastInGroup(\"none\") == null)) r = r + 32;\n"
                     "  return r; }"),
      63);
  EXPECT_EQ(Members("g"), Names{}) << "an emptied group stays";
}

TEST_F(GroupBuiltIns, CombiningDiffingAndCommonGroups) {
  // Traced: "two" is still c, d after the first combine, then gains b. "one" starts as a, b and
  // takes in the members of "two", after which "two" is gone. "all" loses b and d to the diff with
  // "odd". The common step drops b from "one" because "some" is d, c, a. Removing c and a from
  // "odd" changes nothing, as neither is in it.
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o6: Objects = (c, d); o7: Objects = (a, b); o8: Objects = (d, b, c); o9: Objects = (a, "
                           "b, c, d); o10: Objects = (b, d); o11: Objects = (d, c, a);\n"
                           "  AppendObjsToGroup(o6, \"two\");\n"
                           "  GroupCombine(\"missing\", \"two\");\n"
                           "  AppendObjsToGroup(o7, \"one\"); AppendObjsToGroup(o8, \"two\");\n"
                           "  AppendObjsToGroup(o9, \"all\"); AppendObjsToGroup(o10, \"odd\");\n"
                           "  GroupCombine(\"one\", \"two\");\n"
                           "  GroupDiff(\"all\", \"odd\"); GroupCombine(\"all\", \"all\");\n"
                           "  AppendObjsToGroup(o11, \"some\");\n"
                           "  GroupCommon(\"one\", \"some\");\n"
                           "  o17: Objects = (c, a); RemoveObjsFromGroup(o17, \"odd\");\n"
                           "  return 1; }"),
            1);
  EXPECT_EQ(Members("missing"), Names{"-"}) << "combining into a missing group makes none";
  EXPECT_EQ(Members("two"), Names{"-"}) << "the second group goes";
  EXPECT_EQ(Members("all"), (Names{"a", "c"})) << "combined with itself, a group stays";
  EXPECT_EQ(Members("odd"), (Names{"b", "d"}));
  EXPECT_EQ(Members("one"), (Names{"a", "d", "c"}));
  // The groups were made in the order two, one, all, odd, some. With "two" gone, "one" would lead
  // the list if the common step had left it in place.
  EXPECT_EQ(Groups(), (Names{"all", "odd", "some", "one"})) << "a common group moves to the end";
}

TEST_F(GroupBuiltIns, ClearingGroups) {
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o12: Objects = (a, b); o13: Objects = (c, d);\n"
                           "  AppendObjsToGroup(o12, \"one\"); AppendObjsToGroup(o13, \"two\");\n"
                           "  ClearGroup(\"one\"); return 1; }"),
            1);
  // Clearing takes the group itself away, unlike removing its members one by one, which leaves an
  // empty group.
  EXPECT_EQ(Groups(), Names{"two"});
  ASSERT_EQ(Compile("func clear(): Int { ClearAllGroup(); return 2; }"), 0);
  EXPECT_EQ(RunInt("clear"), 2);
  // Clearing all groups removes the root too, so code that walks the groups has to allow for a
  // null root.
  EXPECT_EQ(g_appContext->groupRoot, nullptr);
}

TEST_F(GroupBuiltIns, PerformCallsTheMethodOnEveryMemberThatHasIt) {
  // Member c has no Bump and is passed over without ending the round, so d after it still gets its
  // call: a counts 0 + 3 and d counts 3 * 10. The call on the missing group "none" does nothing,
  // and the script goes on to return 1.
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o14: Objects = (a, c, d);\n"
                           "  AppendObjsToGroup(o14, \"g\");\n"
                           "  GroupPerform(\"g\", \"Bump\", (3));\n"
                           "  GroupPerform(\"none\", \"Bump\", (3));\n"
                           "  return 1; }"),
            1);
  EXPECT_EQ(IntOf("a", "n"), 3);
  EXPECT_EQ(IntOf("b", "n"), 0);
  EXPECT_EQ(IntOf("d", "n"), 30);
}

TEST_F(GroupBuiltIns, MembersMayChangeTheirGroupWhilePerformRuns) {
  // b comes first: a names it.
  ASSERT_EQ(Compile("object b: Object { n: Int = 0; func Bump(k: Int) { n = n + k; } }\n"
                    "object a: Object { n: Int = 0; func Bump(k: Int) { n = n + k; RemoveObjFromGroup(b, \"g\"); } }\n"
                    "object c: Object { n: Int = 0; func Bump(k: Int) { n = n + k; ClearGroup(\"g\"); } }\n"
                    "object d: Object { n: Int = 0; func Bump(k: Int) { n = n + k; } }\n"
                    "func run(): Int { o: Objects = (a, b, c, d); AppendObjsToGroup(o, \"g\");\n"
                    "  GroupPerform(\"g\", \"Bump\", (1)); return 1; }"),
            0);
  // The group starts as a, b, c, d. The call on a removes b, the member next in line, and the call
  // on c clears the group under the running loop. A loop that held on to the next item, or to a
  // list made at the start, would call b or d or read a freed item.
  EXPECT_EQ(RunInt(), 1);
  EXPECT_EQ(IntOf("a", "n"), 1);
  EXPECT_EQ(IntOf("b", "n"), 0) << "removed before its turn";
  EXPECT_EQ(IntOf("c", "n"), 1);
  EXPECT_EQ(IntOf("d", "n"), 0) << "its group went before its turn";
  EXPECT_EQ(Members("g"), Names{"-"});
}

TEST_F(GroupBuiltIns, ADeletedObjectLeavesEveryGroupAndItsGlobalReadsNull) {
  ASSERT_EQ(RunWithMembers("func run(): Int {\n"
                           "  o15: Objects = (a, b, c); o16: Objects = (b, d);\n"
                           "  AppendObjsToGroup(o15, \"one\"); AppendObjsToGroup(o16, \"two\");\n"
                           "  SetGlobalValue(\"held\", b); return 1; }"),
            1);
  NamedObject* b = Child("b");
  ASSERT_NE(b, nullptr);
  // The groups must drop b as part of this call, since they are checked before the queue of
  // deleted objects is worked off. The pointer b isn't used after this line.
  root->DeleteChild(b, 0, 0);
  EXPECT_EQ(Members("one"), (Names{"a", "c"}));
  EXPECT_EQ(Members("two"), (Names{"d"}));
  // The walk from a must now step straight to c, which shows that the item of b has left the chain
  // and isn't just marked empty.
  ASSERT_EQ(Compile("func next(): Int { if (NextObjInGroup(\"one\", a) == c) return 1; return 0; }\n"
                    "func held(): Int { if (GetGlobalObject(\"held\") == null) return 1; return 0; }"),
            0);
  EXPECT_EQ(RunInt("next"), 1);
  EXPECT_EQ(RunInt("held"), 1);
  GlobalValueItem* held = FindGlobalValue("held");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(IsObjectCode(held->value.Kind())) << "the global keeps its type";
  EXPECT_EQ(held->value.value.p, nullptr);
  // Working off the queue after the groups have let go of b must not touch them a second time.
  context.DeleteObjectInQueue();
  EXPECT_EQ(Members("one"), (Names{"a", "c"}));
}

TEST_F(GroupBuiltIns, GlobalValuesAreStoredReadConvertedAndDeleted) {
  ASSERT_EQ(Compile("func run(): Int {\n"
                    "  SetGlobalValue(\"n\", 42); SetGlobalValue(\"s\", \"text\"); SetGlobalValue(\"s\", \"words\");\n"
                    "  r: Int = 0;\n"
                    "  if (GetGlobalInteger(\"n\") == 42 && GetGlobalFloat(\"n\") == 42.0) r = r + 1;\n"
                    "  if (GetGlobalString(\"s\") == \"words\") r = r + 2;\n"
                    "  if (GetGlobalInteger(\"missing\") == 0 && GetGlobalString(\"missing\") == null) r = r + 4;\n"
                    "  if (GetGlobalValue(\"n\") == 42) r = r + 8;\n"
                    "  DeleteGlobalValue(\"n\"); if (GetGlobalInteger(\"n\") == 0) r = r + 16;\n"
                    "  return r; }"),
            0);
  // The bits 1, 2, 4, 8 and 16 add up to 31. The script reads "n" before it deletes it, so the
  // last check sees the 0 that a missing number gives.
  EXPECT_EQ(RunInt(), 31);
  char* stored = GetGlobalString("s");
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored, "words");
  EXPECT_EQ(GetGlobalString("s"), stored) << "the stored text itself";
  TaggedValue copy;
  ASSERT_EQ(GetGlobalValue("s", copy), 1);
  // This call hands out a text of its own, so the copy has to be cleared by the caller, while the
  // pointer from GetGlobalString belongs to the store.
  EXPECT_NE(copy.value.s, stored);
  EXPECT_STREQ(copy.value.s, "words");
  copy.Clearance();
  EXPECT_EQ(GetGlobalValue("n", copy), 0);
  // A stored text isn't turned into a number: asking for it as an integer gives 0, the same answer
  // as for a missing value.
  EXPECT_EQ(GetGlobalInteger("s"), 0);
  EXPECT_EQ(GetGlobalString("n"), nullptr);
}

}  // namespace
