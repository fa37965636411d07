// The object writers through objects compiled from script text: the editing
// form with its relative references and naming, the plain form, saved,
// class and persistent files.
#include "engine/script/objects/object_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_melted_class.h"
#include "tests/support/file_text.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// Counts regular files at every depth. Folders are left out, so a test can tell exactly how many
// files a save has produced.
int FilesIn(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) count += entry.is_regular_file();
  return count;
}

class ObjectWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { widgets->DeclareFields(); }

  // Compiles `body` into `owner` (the host's root by default); false when
  // compiling reported errors.
  bool Compile(const std::string& body, NamedObject* owner = nullptr) {
    // ClassBody reads up to the brace that ends the body, and the bodies are passed without one.
    // The line break keeps a comment on the last line from swallowing the brace.
    const std::string text = body + "\n}";
    SYCompiler compiler;
    compiler.PushLexica(text.c_str(), 1, nullptr);
    compiler.PushOwner(owner ? owner : host.Root());
    compiler.Lexer().GetSym();
    compiler.ClassBody(false, false);
    compiler.PopOwner();
    ErrorList* errors = compiler.Lexer().Errors();
    // Worked out while the text is still pushed; PopLexica takes it off the lexer afterwards.
    const bool clean = !errors || !errors->Entries();

    compiler.PopLexica();
    return clean;
  }
  // Follows a dotted path from the root. The cast is not checked, so the path must lead to a
  // Widget.
  Widget* At(const char* path) { return static_cast<Widget*>(NamedObjectOf(host.Root()->MyOffspring(path))); }
  // `holder` refers to `target` the way a native setter records it.
  static void Refer(Widget* holder, NamedObject* target) {
    // Both halves belong together: the field alone would leave the target without a record of who
    // refers to it.
    holder->partner = target;
    target->AddRefObject(holder);
  }

  ScriptHost host;
  WidgetClass* widgets = new WidgetClass("Widget", KernelType(kKernelObject));
};

// ---- The editing form ---------------------------------------------------------------------

TEST_F(ObjectWriterTest, TheRootBlockWritesItsTreeWithRelativeReferences) {
  ASSERT_TRUE(
      Compile("object panel: Widget { count = 3; object button: Widget { label = \"a b\"; } }"
              " object list: Widget { }"));
  Refer(At("panel"), At("panel"));
  Refer(At("panel.button"), At("panel"));
  Refer(At("list"), At("panel"));
  EXPECT_EQ(ObjectText(host.Root(), kWriteHeader),
            "//by ULM3.00\n"
            "object Main:Object\n"
            "{\n"
            "\tobject panel:Widget\n"
            "\t{\n"
            "\t\tpartner=self;\n"
            "\t\tcount=3;\n"
            "\t\tlabel=null;\n"
            "\t\tobject button:Widget\n"
            "\t\t{\n"
            "\t\t\tpartner=owner;\n"
            "\t\t\tcount=0;\n"
            "\t\t\tlabel=\"a b\";\n"
            "\t\t};\n"
            "\t};\n"
            "\tobject list:Widget\n"
            "\t{\n"
            "\t\tpartner=owner.panel;\n"
            "\t\tcount=0;\n"
            "\t\tlabel=null;\n"
            "\t};\n"
            "};\n");
}

TEST_F(ObjectWriterTest, ReferencesFurtherAwayClimbWithOwnerSteps) {
  ASSERT_TRUE(Compile(
      "object panel: Widget { object a: Widget { object b: Widget { } } object c: Widget { object d: Widget { } } }"));
  // From d, owner is c and owner.owner is panel, from where a.b leads down, hence owner.owner.a.b.
  // A target inside the holder needs no owner step, and the root is written by its name, Main.
  Refer(At("panel.c.d"), At("panel.a.b"));
  Refer(At("panel"), At("panel.a.b"));
  Refer(At("panel.c"), host.Root());
  const std::string text = ObjectText(host.Root(), kWriteHeader | kWriteChangedOnly);
  EXPECT_NE(text.find("\t\t\t\tpartner=owner.owner.a.b;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\tpartner=a.b;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\t\tpartner=Main;\n"), std::string::npos) << text;
}

// A reader finds an object only once it is declared: a reference to a
// child's child waits for the end of the holder's block, one to a later
// sibling of an encloser for the end of the block holding both, and the
// file reads back with every reference in place.
TEST_F(ObjectWriterTest, ReferencesToObjectsDeclaredLaterWaitForThemAndReadBack) {
  ASSERT_TRUE(Compile("object panel: Widget { object a: Widget { object b: Widget { } } object c: Widget { } }"));
  Refer(At("panel"), At("panel.a.b"));
  Refer(At("panel.a.b"), At("panel.c"));
  Refer(At("panel.c"), At("panel.a"));
  Refer(At("panel.a"), At("panel"));
  const std::string text = ObjectText(At("panel"), kWriteHeader);
  // childEnd is the end of a's block, just before c is declared; siblingEnd is the end of c's
  // block, the last child of panel.
  const size_t childEnd = text.find("\t};\n\tobject c:Widget");
  const size_t siblingEnd = text.rfind("\t};\n");
  ASSERT_NE(childEnd, std::string::npos) << text;
  // panel and a.b refer to objects that are not yet declared at their place, so both lines belong
  // after c's block, the second with its path from panel, a.b.partner. The references from c to a
  // and from a to panel point at something already declared and stay in their own blocks.
  EXPECT_GT(text.find("\tpartner=a.b;\n"), siblingEnd) << text;
  EXPECT_GT(text.find("\ta.b.partner=c;\n"), siblingEnd) << text;
  EXPECT_LT(text.find("\t\tpartner=owner.a;\n"), siblingEnd) << text;
  EXPECT_LT(text.find("\t\tpartner=owner;\n"), childEnd) << text;

  // The text is read into a separate object, so that the checks can tell references into the new
  // tree from ones back to the original panel.
  ASSERT_TRUE(Compile("object copy: Object { }"));
  ASSERT_TRUE(Compile(text, NamedObjectOf(host.Root()->MyOffspring("copy")))) << text;
  ASSERT_NE(At("copy.panel.a.b"), nullptr) << text;
  EXPECT_EQ(At("copy.panel")->partner, At("copy.panel.a.b"));
  EXPECT_EQ(At("copy.panel.a.b")->partner, At("copy.panel.c"));
  EXPECT_EQ(At("copy.panel.c")->partner, At("copy.panel.a"));
  EXPECT_EQ(At("copy.panel.a")->partner, At("copy.panel"));
  EXPECT_EQ(ObjectText(At("copy.panel"), kWriteHeader), text);
}

TEST_F(ObjectWriterTest, OnlyChangedAttributesWithTheChangedOption) {
  ASSERT_TRUE(Compile("object panel: Widget { count = 3; }"));
  // partner and label still have their default values and are left out. Without kWriteHeader the
  // keyword and the name go too, while the comment line and the class remain.
  EXPECT_EQ(ObjectText(At("panel"), kWriteHeader | kWriteChangedOnly),
            "//by ULM3.00\nobject panel:Widget\n{\n\tcount=3;\n};\n");
  EXPECT_EQ(ObjectText(At("panel"), kWriteChangedOnly), "//by ULM3.00\n:Widget\n{\n\tcount=3;\n};\n");
}

TEST_F(ObjectWriterTest, ReferredAnonymousObjectsAreNamedBeforeWriting) {
  ASSERT_TRUE(
      Compile("object panel: Widget { object : Widget { } } object : Widget { } object list: Widget { }"
              " object other: Widget { }"));
  auto* panel = At("panel");
  auto* held = static_cast<Widget*>(NamedObjectOf(panel->firstChild));
  NamedObject* loose = NamedObjectOf(panel->Next());
  ASSERT_TRUE(held && held->IsAnonymous() && loose && loose->IsAnonymous());
  // held is a child of panel, which refers to it, and ends up named after the field. loose is
  // referred to by a sibling and gets a generated name, which its declaration and the reference
  // then share.
  Refer(panel, held);
  Refer(At("list"), held);
  Refer(At("other"), loose);
  const std::string text = ObjectText(host.Root(), kWriteHeader | kWriteChangedOnly);
  ASSERT_FALSE(held->IsAnonymous());
  EXPECT_STREQ(held->Name(), "partner") << "named after the field that holds it";
  ASSERT_FALSE(loose->IsAnonymous());
  EXPECT_STREQ(loose->Name(), "_unnamed_2_1");
  EXPECT_NE(text.find("\tobject _unnamed_2_1:Widget\n"), std::string::npos) << text;
  EXPECT_NE(text.find("partner=owner._unnamed_2_1;"), std::string::npos) << text;
}

TEST_F(ObjectWriterTest, AClassFileBesideTheFileNeedsNoAtClause) {
  auto* knob = new ObjMeltedClass("Knob", nullptr, widgets);
  knob->SetClassFile("/apps/demo/class/Knob.ycls");
  NamedObject* object = CreateObject(knob, "k", host.Root());
  ASSERT_NE(object, nullptr);
  object->SetSingleton();
  // The class file lies in /apps/demo/class. A file in /apps/demo or in that folder itself needs
  // no clause; a file elsewhere or a missing file name does, and kWriteAlwaysAt asks for it in any
  // case. Each header ends with the line break, so an unexpected clause fails the comparison.
  const struct {
    const char* fileName;
    unsigned long options;
    const char* header;
  } cases[] = {
      {"/apps/demo/main.yobj", kWriteHeader, "object k:Knob\n"},
      {"/apps/demo/class/other.yobj", kWriteHeader, "object k:Knob\n"},
      {"/apps/demo/main.yobj", kWriteHeader | kWriteAlwaysAt, "object k:Knob at \"/apps/demo/class\"\n"},
      {"/elsewhere/main.yobj", kWriteHeader, "object k:Knob at \"/apps/demo/class\"\n"},
      {nullptr, kWriteHeader | kWriteClassKeyword, "class k:Knob at \"/apps/demo/class\"\n"},
  };
  for (const auto& c : cases) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    int lines = 0;
    object->WriteToFile(c.fileName, host.Root(), f, lines, 0, c.options);
    // Closing the memory stream is what completes buffer and size, so they are read only
    // afterwards; the buffer then has to be released with free.
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, size).rfind(c.header, 0), 0u) << (c.fileName ? c.fileName : "no file");
    std::free(buffer);
  }
}

TEST_F(ObjectWriterTest, ChildrenFromTheClassFileWriteOnlyTheirChangedAttributes) {
  auto* knob = new ObjMeltedClass("Knob", nullptr, widgets);
  knob->SetClassFile("/apps/demo/class/Knob.ycls");
  auto* prototype = static_cast<Widget*>(widgets->NewObject("Knob", nullptr));
  // The prototype holds the values of the class file: count 2 for the knob and 1 for its dial.
  // Attributes are compared with these, so the object's own count of 2 must not show up in the
  // text.
  prototype->count = 2;
  static_cast<Widget*>(widgets->NewObject("dial", prototype))->count = 1;
  knob->SetPrototype(prototype);
  auto* object = static_cast<Widget*>(CreateObject(knob, "k", host.Root()));
  object->SetSingleton();
  object->count = 2;
  auto* dial = static_cast<Widget*>(widgets->NewObject("dial", object));
  // Marks the dial as coming from another file. It gets no block of its own; its changes, count 5
  // instead of 1 and a label, are written in the holder's block as dial.count and dial.label.
  dial->flags |= kObjSingleton | kObjOtherFile;
  dial->count = 5;
  dial->label = NewString("t");
  std::string text;
  {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    int lines = 0;
    object->WriteToFile("/apps/demo/main.yobj", host.Root(), f, lines, 0, kWriteHeader | kWriteChangedOnly);
    std::fclose(f);
    text.assign(buffer, size);
    std::free(buffer);
  }
  EXPECT_EQ(text, "object k:Knob\n{\n\tdial.count=5;\n\tdial.label=\"t\";\n};\n")
      << "count equals the class file's; the dial lives in the class file";
}

TEST_F(ObjectWriterTest, ALineCounterCountsOnlyWhenStarted) {
  ASSERT_TRUE(Compile("object panel: Widget { object button: Widget { } }"));
  // 0 means that lines are not counted, and the counter stays 0. Started at 1 it moves on by the 7
  // lines written, which are the comment line and a heading, an opening and a closing brace for
  // each of the two blocks, and ends at 8.
  for (int start : {0, 1}) {
    int lines = start;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    At("panel")->WriteToFile(nullptr, At("panel"), f, lines, 0, kWriteHeader | kWriteChangedOnly);
    std::fclose(f);
    std::free(buffer);
    EXPECT_EQ(lines, start ? 1 + 7 : 0) << "the header comment, two blocks of three lines and a closing line";
  }
}

TEST_F(ObjectWriterTest, AMapWritesItsCompactFormOnlyWhenAsked) {
  ObjType* mapClass = host.Context().GetObjectClass("MapDictionary");
  auto* map = new MapDictionary("fonts", host.Root());
  (new MapNode("a", map))->value = NewString("x");
  // A node without a key is left out of the compact form.
  new MapNode(nullptr, map);
  map->SetSingleton();
  EXPECT_EQ(ObjectText(map, kWriteHeader | kWriteCompactMap),
            "//by ULM3.00\nobject fonts:MapDictionary\n{\n\t\"a\"    \"x\"\n};\n");
  EXPECT_EQ(map->MyClass(), mapClass);
  EXPECT_EQ(ObjectText(map, kWriteHeader).find("\"a\""), std::string::npos);
}

// ---- The plain form ---------------------------------------------------------------------------

TEST_F(ObjectWriterTest, QuotedTextQuotesWhatIsNoIdentifier) {
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, ""}, {"", ""}, {"a_1", "a_1"}, {"_x", "_x"}, {"1a", "\"1a\""}, {"a b", "\"a b\""}, {"a.b", "\"a.b\""},
  };
  // Null and empty texts write nothing, not even quotes. A leading digit, a blank or a dot makes
  // quotes necessary, because such a text is not one identifier.
  for (const auto& [text, expected] : cases) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    WriteQuotedText(text, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, size), expected) << (text ? text : "null");
    std::free(buffer);
  }
}

TEST_F(ObjectWriterTest, ThePlainFormNestsChildrenAndReferencedObjects) {
  ASSERT_TRUE(
      Compile("object panel: Widget { count = 3; object button: Widget { label = \"a b\"; } }"
              " object list: Widget { }"));
  // The plain form does not write this as a reference: panel is written out once more inside list,
  // under the field's name partner and with its own child.
  Refer(At("list"), At("panel"));
  EXPECT_EQ(ObjectFileText(host.Root(), "Main", 1),
            "Main: Object\n{\n"
            "\tobject panel: Widget\n\t{\n"
            "\t\tcount = 3;\n"
            "\t\tobject button: Widget\n\t\t{\n\t\t\tlabel = \"a b\";\n\t\t}\n"
            "\t}\n"
            "\tobject list: Widget\n\t{\n"
            "\t\tobject partner: Widget\n\t\t{\n"
            "\t\t\tcount = 3;\n"
            "\t\t\tobject button: Widget\n\t\t\t{\n\t\t\t\tlabel = \"a b\";\n\t\t\t}\n"
            "\t\t}\n"
            "\t}\n"
            "};\n");
  EXPECT_EQ(ObjectFileText(host.Root(), "Main", 0), "Main: Object\n{\n};\n") << "no children without values";
}

TEST_F(ObjectWriterTest, ReferencesBackToAnObjectBeingWrittenEndTheNesting) {
  ASSERT_TRUE(Compile("object a: Widget { } object b: Widget { }"));
  Refer(At("a"), At("b"));
  Refer(At("b"), At("a"));
  // The last argument 0 leaves out children, yet a referenced object is still nested. b is written
  // inside a; its reference back to a, which is still open, is dropped, or the nesting would never
  // end.
  const std::string text = ObjectFileText(At("a"), "a", 0);
  EXPECT_EQ(text, "a: Widget\n{\n\tobject partner: Widget\n\t{\n\t}\n};\n");
}

TEST_F(ObjectWriterTest, SaveObjectWritesClassFilesAndRefusesUnsafeNames) {
  TempFolder folder;
  ASSERT_TRUE(Compile("object panel: Widget { count = 3; }"));
  // The extension goes with the keyword in the heading: ycls gives a class, yobj an object. With a
  // null name the file and the heading take the object's own, as for panel.yobj below.
  ASSERT_TRUE(SaveObject(At("panel"), "a", folder.Path().c_str(), "ycls", 1));
  EXPECT_EQ(ReadFileText(folder / "a.ycls"), "class a: Widget\n{\n\tcount = 3;\n};\n");
  ASSERT_TRUE(SaveObject(At("panel"), nullptr, folder.Path().c_str(), "yobj", 1));
  EXPECT_EQ(ReadFileText(folder / "panel.yobj").rfind("object panel: Widget\n", 0), 0u);
  std::ofstream(folder / "whole.txt") << "old";
  // Without an extension the path is the file itself, and its old text is replaced. The name "
  // skipped" does not reach the heading, which stays nameless.
  ASSERT_TRUE(SaveObject(At("panel"), " skipped", (folder / "whole.txt").c_str(), nullptr, 0));
  EXPECT_EQ(ReadFileText(folder / "whole.txt"), "object : Widget\n{\n\tcount = 3;\n};\n");
  // Names that are empty, are one or two dots or contain a slash of either kind are refused, and
  // so is an extension with a slash. "../escape" would have landed beside the folder.
  for (const char* unsafe : {"..", ".", "../escape", "a/b", "a\\b", ""})
    EXPECT_FALSE(SaveObject(At("panel"), unsafe, folder.Path().c_str(), "ycls", 1)) << unsafe;
  EXPECT_FALSE(SaveObject(At("panel"), "a", folder.Path().c_str(), "../x", 1));
  EXPECT_EQ(FilesIn(folder.Path()), 3) << "no temporary file is left and nothing else is written";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "escape.ycls"));
}

TEST_F(ObjectWriterTest, SaveToClassWritesTheEditingFormAsAClass) {
  TempFolder folder;
  ASSERT_TRUE(Compile("object panel: Widget { count = 3; }"));
  EXPECT_FALSE(SaveToClass(At("panel"), nullptr, folder.Path().c_str(), "ycls", false)) << "an extension needs a name";
  EXPECT_FALSE(SaveToClass(At("panel"), "../up", folder.Path().c_str(), "ycls", false));
  ASSERT_TRUE(SaveToClass(At("panel"), "Knob", folder.Path().c_str(), "ycls", false));
  EXPECT_EQ(ReadFileText(folder / "Knob.ycls"), "//by ULM3.00\nclass Knob:Widget\n{\n\tcount=3;\n};\n");
  ASSERT_NE(At("panel"), nullptr) << "the object keeps its name";
  EXPECT_EQ(At("panel")->MyClass()->ClassID(), widgets->ClassID()) << "and its class";
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST_F(ObjectWriterTest, WriteObjects4TeskWritesTheGraph) {
  TempFolder folder;
  ASSERT_TRUE(Compile("object panel: Widget { count = 3; } object a: Widget { } object b: Widget { label = \"t\"; }"));
  // The heading takes the name graph from the file, not from panel. a is the first object nested
  // in it, and b follows as a's next sibling. The closing brace has neither semicolon nor line
  // break.
  ASSERT_TRUE(WriteObjects4Tesk((folder / "graph.txt").c_str(), At("panel"), At("a")));
  EXPECT_EQ(ReadFileText(folder / "graph.txt"),
            "object graph:Widget\n{\n\tcount = 3;\n"
            "\tobject a: Widget\n\t{\n\t}\n"
            "\tobject b: Widget\n\t{\n\t\tlabel = \"t\";\n\t}\n"
            "}");
}

// ---- Persistent objects -------------------------------------------------------------------------

class PersistentObjectTest : public ObjectWriterTest {
 protected:
  void SetUp() override {
    ObjectWriterTest::SetUp();
    host.Context().workFolder = folder.Path();
  }
  TempFolder folder;
};

TEST_F(PersistentObjectTest, PersistentObjectsAndTheirChildrenGetFilesOfTheirOwn) {
  ASSERT_TRUE(
      Compile("persistent object settings: Widget { count = 4; object inner: Widget { label = \"x\"; } }"
              " object plain: Widget { }"));
  // The root answers false although files are written below it. Their paths follow the owners:
  // persistent/Main/settings.yspc, and the child's file in a folder named settings. inner is
  // written although only settings is declared persistent.
  EXPECT_TRUE(host.Root()->SavePersistentObj(0) == false);
  EXPECT_EQ(ReadFileText(folder / "persistent/Main/settings.yspc"), "settings: Widget\n{\n\tcount = 4;\n};\n");
  EXPECT_EQ(ReadFileText(folder / "persistent/Main/settings/inner.yspc"), "inner: Widget\n{\n\tlabel = \"x\";\n};\n");
  EXPECT_EQ(FilesIn(folder.Path()), 2);
}

TEST_F(PersistentObjectTest, UnsafeOrAnonymousPlacesWriteNothing) {
  ASSERT_TRUE(
      Compile("object : Widget { persistent object lost: Widget { } }"
              " persistent object \"..\": Widget { } persistent object \"a.yspc/../b\": Widget { }"));
  // This is the object lost: it has a name, but its parent is anonymous, so no path is built. The
  // other two have ".." in their names, which would step out of their folder.
  EXPECT_TRUE(PersistentFilePath(NamedObjectOf(host.Root()->firstChild->firstChild)).empty());
  host.Root()->SavePersistentObj(0);
  EXPECT_FALSE(std::filesystem::exists(folder / "persistent")) << "nothing written";
  host.Context().workFolder.clear();
  ASSERT_TRUE(Compile("persistent object fine: Widget { }"));
  EXPECT_FALSE(At("fine")->SavePersistentObj(0)) << "no work folder, no file";
}

TEST_F(PersistentObjectTest, APersistentObjectReadsItsValuesBackAfterItsBody) {
  std::filesystem::create_directories(folder / "persistent/Main");
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Compile reads it. It says 7 and 9 where the body says 1 and 5, and the file wins because it is
  // read after the body.
  std::ofstream(folder / "persistent/Main/settings.yspc") << "settings: Widget\n{\n\tcount = 7;\n\ttotal = 9;\n};\n";
  ASSERT_TRUE(
      Compile("persistent object settings: Widget { count = 1; total: Int = 5; }"
              " object after: Widget { count = 2; }"));
  EXPECT_EQ(At("settings")->count, 7);
  EXPECT_EQ(ObjectFileText(At("settings"), "s", 1), "s: Widget\n{\n\tcount = 7;\n\ttotal = 9;\n};\n");
  ASSERT_NE(At("after"), nullptr) << "compiling goes on in the object's own source";
  EXPECT_EQ(At("after")->count, 2);
}

TEST_F(PersistentObjectTest, ScriptMembersComeBackThroughTheClassBodyReader) {
  ASSERT_TRUE(Compile("persistent object settings: Widget { total: Int = 5; name: String = \"a\"; }"));
  Widget* settings = At("settings");
  settings->count = 7;
  ASSERT_TRUE(Compile("object saved: Widget { total: Int = 9; name: String = \"b c\"; }"));
  // Only a persistent file may assign a member that the object's script
  // declares; elsewhere such members take their values from declarations.
  EXPECT_FALSE(Compile("total = 9;", settings));
  for (const char* member : {"total", "name"}) {
    TaggedValue value;
    ASSERT_TRUE(At("saved")->GetAttributeValue(member, value));
    EXPECT_TRUE(settings->SetAttributeValue(member, value)) << member;
    value.Clearance();
  }
  ASSERT_TRUE(settings->SavePersistentObj(0));
  EXPECT_EQ(ReadFileText(folder / "persistent/Main/settings.yspc"),
            "settings: Widget\n{\n\tcount = 7;\n\ttotal = 9;\n\tname = \"b c\";\n};\n");

  ASSERT_TRUE(Compile("persistent object restored: Widget { total: Int = 5; name: String = \"a\"; }"));
  // restored was compiled before its file existed and still has its declared values. The file's
  // heading says settings, but the file is found by its own name, so its values go to restored.
  std::filesystem::copy_file(folder / "persistent/Main/settings.yspc", folder / "persistent/Main/restored.yspc");
  SYCompiler compiler;
  At("restored")->ReadPersistentObj(&compiler);
  // The mode that lets a file assign declared members must end with the reading, or later bodies
  // could assign them too.
  EXPECT_FALSE(compiler.readingPersistentValues);
  EXPECT_EQ(ObjectFileText(At("restored"), "r", 1),
            "r: Widget\n{\n\tcount = 7;\n\ttotal = 9;\n\tname = \"b c\";\n};\n");
}

// ---- File indexes ---------------------------------------------------------------------------------

// A context that records the file index entries asked for.
class IndexingContext : public ScriptContext {
 public:
  // Answers the position of the new entry, so the first registration gives 0 and the next 1.
  int RegisterNewFileIndex(const char* folder, const char* site, const char* webFolder) override {
    entries.push_back(std::string(folder) + "|" + site + "|" + webFolder);
    return int(entries.size()) - 1;
  }
  std::vector<std::string> entries;
};

TEST(ObjectFileIndex, AFetchedFileRegistersItsLocalFolderSiteAndWebFolder) {
  auto owned = std::make_unique<IndexingContext>();
  // Taken before the context moves into the host; it stays valid as long as the host keeps the
  // context.
  IndexingContext* context = owned.get();
  ScriptHost host(std::move(owned));
  int unused = 0;
  // The rows depend on their order, because an index counts the entries before it. In the first
  // row the site is the address up to the host, /apps/demo the folder on it and /tmp/dl/demo the
  // local folder. Backslashes count as slashes, and a file at the top has an empty web folder. A
  // local path and an address without a host register nothing and give -1.
  const struct {
    const char* url;
    const char* path;
    int index;
    const char* entry;
  } table[] = {
      {"http://site.org/apps/demo/main.yobj", "/tmp/dl/demo/main.yobj", 0, "/tmp/dl/demo|http://site.org|/apps/demo"},
      {"FTP://site.org\\a\\b.ycls", "/tmp/dl/b.ycls", 1, "/tmp/dl|FTP://site.org|/a"},
      {"http://site.org/top.yobj", "/tmp/dl/top.yobj", 2, "/tmp/dl|http://site.org|"},
      {"/local/file.yobj", "/tmp/dl/file.yobj", -1, nullptr},
      {"http:///no/host", "/tmp/dl/x.yobj", -1, nullptr},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(host.Root()->GetNewFileIndex(row.url, row.path, unused), row.index);
    if (row.entry) {
      EXPECT_EQ(context->entries.back(), row.entry);
    }
  }
  EXPECT_EQ(context->entries.size(), 3u);
}

}  // namespace
