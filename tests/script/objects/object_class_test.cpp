// The kernel classes "Object", "Dictionary" and "MapDictionary" through
// script text: each case is a small body whose method "run" answers an Int.
#include "engine/script/objects/object_class.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/script/objects/script_object_fixture.h"

namespace {

using testing_support::ScriptObject;

// One row of the table: a label for messages, a script body and the answer wanted from its run
// method. Rows that test several steps return different numbers from different places, so a wrong
// answer also tells which step failed. In the row about leading blanks, 99 means that the old name
// is still there and 98 that neither name is found.
struct NativeCase {
  const char* what;
  // Compiled as the body of the object "Main", which is why Rename("Main") counts as its current
  // name. Adjacent string literals join without a separator, so a blank between words has to stand
  // inside one of the pieces.
  const char* body;
  int expected;
};

// Some rows pack two results into one number by tens. DeleteChild("*"): the clones b and c go and
// a stays, so 2 * 10 + 1 = 21. IsConnectedTo: a to b to c is two connections forward and none
// back, so 2 * 10 + 0 = 20. Disconnect: 1 before and 0 after gives 10. LoadContent: the first call
// changes nothing and the second removes the one clone, so 0 * 10 + 1 = 1.
const NativeCase kCases[] = {
    // Names and classes.
    {"Rename to the current name answers 0", "func run(): Int { return Rename(\"Main\"); }", 0},
    {"Rename to a sibling's name answers -1 and keeps the name",
     "object a: Object {} object b: Object {}"
     " func run(): Int { r: Int = a.Rename(\"b\"); if (a.Name() == \"a\") return r; return 99; }",
     -1},
    {"Rename skips leading blanks and takes the new name",
     "object a: Object {}"
     " func run(): Int { r: Int = a.Rename(\"  c\"); if (GetChild(\"a\") == null) { if (GetChild(\"c\") == null) "
     "return 98;"
     " return r; } return 99; }",
     1},
    {"ClassName and IsObjectOf",
     "object m: MapDictionary {}"
     " func run(): Int { if (m.ClassName() == \"MapDictionary\" && m.IsObjectOf(\"Dictionary\")"
     " && !IsObjectOf(\"Dictionary\")) return 1; return 0; }",
     1},
    {"IsAnonymous of a named object", "func run(): Int { if (IsAnonymous()) return 1; return 0; }", 0},
    // Children.
    {"GetChild with searchdown follows a dotted path one level per component",
     "object a: Object { object b: Object {} }"
     " func run(): Int { if (GetChild(\"a.b\", Object, True) == a.b && GetChild(\"a.\", Object, True) == a) return 1;"
     " return 0; }",
     1},
    {"GetChild without searchdown takes a dotted name whole",
     "object a: Object { object b: Object {} }"
     " func run(): Int { if (GetChild(\"a.b\") == null) { if (GetChild(\"a\") == a) return 1; } return 0; }",
     1},
    {"GetObject resolves a dotted path from the object",
     "object a: Object { object b: Object {} } func run(): Int { if (GetObject(\"a.b\") == a.b) return 1; return 0; }",
     1},
    {"FirstChild, NextChild, LastChild and PrevChild walk the children",
     "object a: Object {} object b: Object {}"
     " func run(): Int { if (NextChild(a) == b && PrevChild(b) == a && NextChild(b) == null) return 1; return 0; }",
     1},
    {"Reparent refuses the object's own descendants",
     "object a: Object { object b: Object {} }"
     " func run(): Int { a.Reparent(a.b); if (a.Parent() == self) return 1; return 0; }",
     1},
    {"DeleteChild with \"*\" deletes every content child",
     "object a: Object {}"
     " func run(): Int { a.Clone(\"b\"); a.Clone(\"c\"); n: Int = ChildNumber(); DeleteChild(\"*\");"
     " return (n - ChildNumber()) * 10 + (GetChild(\"a\") == a); }",
     21},
    {"DeleteChild of a named child that is no content deletes nothing",
     "object a: Object {} func run(): Int { n: Int = ChildNumber(); DeleteChild(\"a\"); return n - ChildNumber(); }",
     0},
    {"DeleteChild of a named content child deletes it",
     "object a: Object {} func run(): Int { a.Clone(\"b\"); DeleteChild(\"b\"); if (GetChild(\"b\") == null) return 1;"
     " return 0; }",
     1},
    {"ArrangeOrder matches names up to the first slash",
     "object s: Object { object a: Object {} object b: Object {} } object r: Object { object b: Object {} object a: "
     "Object {} }"
     " func run(): Int { s.b.Rename(\"b/2\"); s.ArrangeOrder(r); if (s.FirstChild().Name() == \"b/2\") return 1; "
     "return 0; }",
     1},
    {"Create makes a child of the named class",
     "func run(): Int { n: Int = ChildNumber(); c: Object = Create(\"kid\", \"MapDictionary\");"
     " if (GetChild(\"kid\") == c && c.ClassName() == \"MapDictionary\") return ChildNumber() - n; return 0; }",
     1},
    {"Delete takes the object out of the tree",
     "object a: Object {} func run(): Int { a.Delete(); if (GetChild(\"a\") == null) return 1; return 0; }", 1},
    {"CopyChildren refuses to copy an ancestor's children into its descendant",
     "object a: Object { object b: Object {} }"
     " func run(): Int { n: Int = a.b.ChildNumber(); a.b.CopyChildren(a); return a.b.ChildNumber() - n; }",
     0},
    {"LoadContent with the name of an existing child does nothing; without a file it clears the content",
     "object a: Object {}"
     " func run(): Int { a.Clone(\"b\"); n: Int = ChildNumber(); LoadContent(\"a\"); m: Int = ChildNumber(); "
     "LoadContent();"
     " return (n - m) * 10 + (n - ChildNumber()); }",
     1},
    {"GetObjStatus of an object that is not drawn answers -1", "func run(): Int { return GetObjStatus(\"InFocus\"); }",
     -1},
    // Attributes and calls by name.
    {"GetInteger converts an attribute of the object a path names",
     "object a: Object { v: Int = 3; } func run(): Int { return GetInteger(\"a\", \"v\"); }", 3},
    {"CallFunction calls a method by name with the argument tuple",
     "x: Int = 0; func add(a: Int, b: Int) { x = a * 10 + b; } func run(): Int { CallFunction(\"add\", (3, 4)); return "
     "x; }",
     34},
    {"SetAttribute stores into a member", "v: Int = 1; func run(): Int { SetAttribute(\"v\", 7); return v; }", 7},
    {"Set stores into an attribute of the object a path names",
     "object a: Object { v: Int = 3; } func run(): Int { Set(\"a\", \"v\", 8); return GetInteger(\"a\", \"v\"); }", 8},
    {"HasFunction", "func run(): Int { if (HasFunction(\"run\") && !HasFunction(\"nope\")) return 1; return 0; }", 1},
    // Connections.
    {"IsConnectedTo counts the connections on the path",
     "object a: Object {} object b: Object {} object c: Object {}"
     " func run(): Int { a.Connect(b); b.Connect(c); return a.IsConnectedTo(c) * 10 + c.IsConnectedTo(a); }",
     20},
    {"Disconnect removes the direct connection",
     "object a: Object {} object b: Object {}"
     " func run(): Int { a.Connect(b); r: Int = a.IsDirectConnectedTo(b); a.Disconnect(b);"
     " return r * 10 + a.IsDirectConnectedTo(b); }",
     10},
    // Dictionaries and maps.
    {"SetMap replaces the text of an existing key; Map reads it",
     "object m: MapDictionary {}"
     " func run(): Int { m.SetMap(\"k\", \"v\"); m.SetMap(\"k\", \"w\"); if (m.Map(\"k\") == \"w\") return "
     "m.NumberOfItems();"
     " return 0; }",
     1},
    {"Map of a key mapped to an empty text answers null",
     "object m: MapDictionary {} func run(): Int { m.SetMap(\"k\", \"\"); if (m.Map(\"k\") == null) return 1; return "
     "0; }",
     1},
    {"Lookup finds an item by name",
     "object d: Dictionary { object x: Object {} } func run(): Int { if (d.Lookup(\"x\") == d.x) return 1; return 0; }",
     1},
};

class ObjectNativeTest : public ::testing::TestWithParam<NativeCase> {};

// Every row gets a ScriptObject of its own, so children, connections and attributes changed by one
// body are not seen by the next.
TEST_P(ObjectNativeTest, AnswersAsExpected) {
  const NativeCase& c = GetParam();
  ScriptObject object(c.body);
  // A body that does not compile stops here, since its run could give no meaningful answer.
  // GoogleTest names the cases by index, so the row's label goes into both messages.
  ASSERT_EQ(object.Errors(), 0) << c.what;
  EXPECT_EQ(object.RunInt(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectNativeTest, ::testing::ValuesIn(kCases));

TEST(MapDictionaryClassText, OneLinePerMappedKeyWithItsTextOrTwoQuotes) {
  ScriptObject object(
      "object m: MapDictionary {} func run(): Int { m.SetMap(\"k\", \"v\"); m.SetMap(\"e\", \"\"); return 0; }");
  // The pairs are set by the script, so run has to be executed before the map is written; until
  // then the map is empty.
  ASSERT_EQ(object.RunInt(), 0);
  NamedObject* map = NamedObjectOf(object.Root()->MyChild("m"));
  ASSERT_NE(map, nullptr);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The text comes from the map's class, which is given the object to write. The temporary file is
  // deleted when it is closed.
  EXPECT_TRUE(map->MyClass()->WriteClassBody(file, map));
  // A stream has to be repositioned between writing and reading; this also puts it back at the
  // start.
  std::rewind(file);
  std::string text;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += char(c);
  std::fclose(file);
  // Each line is two tabs, the key in quotes, four blanks and the text in quotes, in the order the
  // keys were set. The key "e" is written although its text is empty.
  EXPECT_EQ(text, "\t\t\"k\"    \"v\"\n\t\t\"e\"    \"\"\n");
}

TEST(MapDictionaryClassText, ABodyOfStringPairsIsReadBackAsMappings) {
  ScriptObject object(
      "object m: MapDictionary { \"k\"    \"v\"\n \"say \\\"hi\\\"\"    \"\" }"
      " object plain: MapDictionary { object inner: Object {} }"
      " func run(): Int { if (m.Map(\"k\") == \"v\" && m.NumberOfItems() == 2) return 1; return 0; }");
  // The second key reads say "hi" once its quotes are unescaped, and its text is empty; it still
  // counts, hence two items. The object plain shows that a map body may also hold ordinary
  // objects.
  ASSERT_EQ(object.Errors(), 0);
  EXPECT_EQ(object.RunInt(), 1);
  ScriptObject broken("object m: MapDictionary { \"k\" 12 } func run(): Int { return 0; }");
  EXPECT_GT(broken.Errors(), 0) << "a key without its text is an error";
}

TEST(ObjectTextLines, LineEndsOfEveryKindSplitAndEmptyLinesDrop) {
  // The two line ends between a and b enclose an empty line, which is dropped. A form feed splits
  // like a line end, and the line end after y starts no further line. A null text gives no lines,
  // like an empty one.
  EXPECT_EQ(GetTextLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(GetTextLines("x\fy\n"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(GetTextLines(nullptr).empty());
  EXPECT_TRUE(GetTextLines("").empty());
}

}  // namespace
