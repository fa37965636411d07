/*
 * Loads scripts from files and texts in a temporary folder and checks what is left behind: the
 * objects below the root, the error log and the queue of running scripts. A test writes object or
 * class files, hands a path or a text to a load function, then reads members back through the
 * tree. Tree, context and log last for the whole test, so a later load meets what an earlier one
 * left, such as classes already known. A changed class file counts from the next loop pass on, so
 * a test either moves the pass on after writing or stays in the pass deliberately. The data tests
 * add a host object whose member shows whether loaded code has run.
 */
#include "engine/script/load/script_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/work_counts.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/eval/block.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

namespace {

// Gives each test its own folder and script host. GoogleTest builds a new fixture object for every
// test, so files, objects and log text do not pass from one test to the next through these
// members.
class ScriptLoader : public ::testing::Test {
 protected:
  // Runs after both members are built. Files written under app/ lie in the working path, where
  // classes are searched, and Log reads below the system path set here.
  ScriptLoader() {
    host_.Context().systemPath = folder_ / "sys";
    host_.Context().workingPath = folder_ / "app";
  }

  // Answers the full path, ready for a load function. Missing parent folders are made, and a file
  // that exists is replaced as a whole, which lets a loop reuse one name for all its cases.
  std::string Write(const std::string& relative, const std::string& text) {
    const std::string path = folder_ / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the caller loads it.
    std::ofstream(path) << text;
    return path;
  }
  // A change of a file made between two passes of the main loop, where a
  // user's edit is seen.
  void Edit(const std::string& relative, const std::string& text) {
    // The file changes first and the pass moves on after it, so the next object made meets the new
    // text. Write alone leaves the pass as it is.
    Write(relative, text);
    Context().NextLoopPass();
  }
  // Reads the whole log anew at each call. Messages of earlier loads in the same test are still in
  // it, so a check that a message is absent has to come before the load that writes it. A log that
  // does not exist reads as empty text.
  std::string Log() const {
    std::ifstream in(folder_ / "sys/work/error.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Answers -999 for a null object or a member that cannot be read, a value no test expects. A
  // lookup can therefore be passed in unchecked and fails as a plain mismatch. The kind of the
  // value is not checked, so the member must be an Int.
  int IntOf(NamedObject* object, const char* member) {
    TaggedValue value;
    if (!object || !object->GetAttributeValue(member, value)) return -999;
    return value.value.i;
  }
  // Counts the direct children of the root that are named objects and not expressions. Other nodes
  // below the root do not count, so 0 means that a load left no object, not that the root has no
  // nodes.
  int Children() {
    int count = 0;
    for (TreeNode* child : ChildrenOf(Root()))
      if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) ++count;
    return count;
  }
  NamedObject* Root() { return host_.Root(); }
  ScriptContext& Context() { return host_.Context(); }

  // Declared before host_, so it is built first and destroyed last: the host goes while its folder
  // object still exists.
  TempFolder folder_;
  testing_support::ScriptHost host_;
};

// ---- Object files -------------------------------------------------------------------------

TEST_F(ScriptLoader, AFirstTokenOtherThanObjectOrClassLoadsNothing) {
  const std::string path = Write("app/value.yobj", "value Demo { x : Int = 1; };");
  // The silent load comes first. With the order turned round, the message of the reporting load
  // would still be in the log when its absence is checked.
  for (unsigned long options : {0ul, static_cast<unsigned long>(kLoadReport)}) {
    EXPECT_EQ(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, options), nullptr);
    EXPECT_EQ(Children(), 0);
    EXPECT_EQ(Log().find("ObjectExpected") != std::string::npos, options == kLoadReport) << options;
  }
}

// A file of many object declarations loads, and goes again, with list work
// in proportion to the number of objects: no pass of the compiler or the
// loader searches a list that grows with them once per object.
TEST_F(ScriptLoader, ManyObjectDeclarationsLoadInLinearListWork) {
  constexpr unsigned long kObjects = 4000;
  std::string text = "object Data : Object\n{\n";
  for (unsigned long i = 0; i < kObjects; ++i)
    text += "  object o" + std::to_string(i) + " : Object { x : Int = " + std::to_string(i) + "; label : String = \"n" +
            std::to_string(i) + "\"; };\n";
  text += "};\n";
  const std::string path = Write("app/data.yobj", text);
  // The counter is a running total, so the difference from here covers compiling, loading and the
  // deletion below together.
  const uint64_t before = ListItemsScanned();
  unsigned char failed = 0;
  NamedObject* loaded = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(failed);
  EXPECT_EQ(loaded->ChildNumber(), kObjects);
  Root()->DeleteChild(loaded, 0, 1);
  // The limit is 50 * 4000 = 200,000 items. One search per object through a list that grows with
  // them would scan about 4000 * 3999 / 2, nearly 8 million, and fail clearly.
  EXPECT_LT(ListItemsScanned() - before, 50 * kObjects);
}

TEST_F(ScriptLoader, TextWithAnErrorLeavesNothingAndRunsNothing) {
  // The faulty line stands after the enter block, so the block has been read by the time the error
  // is met and must still be dropped.
  const std::string path = Write("app/broken.yobj", "object Demo\n{\n  x : Int = 1;\n  enter { x = 2; }\n  ~~;\n};\n");
  List<ObjScript*> scripts;
  // Loaded once with a list and once without, because a start script has two ways out: into the
  // caller's list, or being run by the load itself.
  EXPECT_EQ(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, nullptr, &scripts), nullptr);
  EXPECT_TRUE(scripts.Empty());
  EXPECT_EQ(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0), nullptr);
  EXPECT_EQ(Children(), 0);
  EXPECT_TRUE(Context().RunningScripts.Empty());
}

TEST_F(ScriptLoader, SuccessComesFromTheLoadsOwnErrorsNotFromTheWordInTheLog) {
  // The word stands in the object's name, in a member's name and in a string, so a load that
  // judged itself by finding it in some text would fail here.
  const std::string path =
      Write("app/words.yobj", "object error\n{\n  message : String = \"error: none\";\n  errors : Int = 3;\n};\n");
  NamedObject* object = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0);
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->Name(), "error");
  EXPECT_EQ(IntOf(object, "errors"), 3);
}

TEST_F(ScriptLoader, StartScriptsRunAtTheEndOrGoToTheCallersList) {
  const std::string path = Write("app/demo.yobj",
                                 "object Demo\n{\n  x : Int = 1;\n  enter { x = x + 1; }\n"
                                 "  object inner : Object { y : Int = 1; enter { y = y + 1; } };\n};\n");
  List<ObjScript*> scripts;
  // With a list passed in, the load hands its start scripts over instead of running them, so x
  // keeps its start value 1.
  NamedObject* listed = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, "listed", &scripts);
  ASSERT_NE(listed, nullptr);
  int count = 0;
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) ++count;
  EXPECT_EQ(count, 2) << "each \"enter\" block once";
  EXPECT_EQ(IntOf(listed, "x"), 1) << "nothing ran";
  // The scripts handed over belong to the caller, who deletes each one before clearing the list.
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();

  // The same file without a list: the load runs the blocks itself before it returns. x goes from 1
  // to 2; a block run twice would give 3.
  NamedObject* run = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, "run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(IntOf(run, "x"), 2) << "each block runs once";
  EXPECT_EQ(IntOf(NamedObjectOf(run->MyChild("inner")), "y"), 2);
  EXPECT_TRUE(Context().RunningScripts.Empty());
}

// An object's "enter" block may come after the object's declaration: from
// a declaration of the object again, or from its class's file. It runs once,
// at the end of the load, after every object of the file has been read.
TEST_F(ScriptLoader, EnterBlocksFoundAfterTheirObjectsDeclarationRunOnce) {
  Write("app/Ball.ycls", "class Ball : Object { radius : Int = 2; enter { radius = radius + 1; } };");
  struct Case {
    const char* body;
    const char* object;
    // Null stands for the nested case: the object looked at is then the child k of the named
    // object, and its member y is read.
    const char* member;
    int expected;
  };
  // The numbers tell no run, one run and two runs apart. For y * 3 from 1 they give 1, 3 and 9;
  // for y + 4 they give 1, 5 and 9; for the radius of Ball, which starts at 2, they give 2, 3 and
  // 4.
  const Case cases[] = {
      {"  object a : Object { y : Int = 1; };\n  object a : Object { enter { y = y + 1; } };\n", "a", "y", 2},
      {"  object a : Object { y : Int = 1; enter { y = y + 1; } };\n  object a : Object { z : Int = 5; };\n", "a", "y", 2},
      {"  object a : Object { y : Int = 1; };\n  object b : Object { };\n  object a : Object { enter { y = y * 3; } };\n",
       "a", "y", 3},
      {"  object a : Object { object k : Object { y : Int = 1; }; };\n"
       "  object a : Object { object k : Object { enter { y = y + 4; } }; };\n",
       "a", nullptr, 5},
      {"  object b : Ball { };\n  object b : Ball { size : Int = 7; };\n", "b", "radius", 3},
  };
  for (const Case& c : cases) {
    const std::string path = Write("app/again.yobj", std::string("object Demo\n{\n") + c.body + "};\n");
    NamedObject* demo = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0);
    ASSERT_NE(demo, nullptr) << c.body << Log();
    NamedObject* object = NamedObjectOf(demo->MyChild(c.object));
    if (!c.member) object = object ? NamedObjectOf(object->MyChild("k")) : nullptr;
    EXPECT_EQ(IntOf(object, c.member ? c.member : "y"), c.expected) << c.body;
    EXPECT_TRUE(Context().RunningScripts.Empty()) << c.body;
    // The next case loads another Demo below the same root, so this one is taken out of the tree
    // and freed first.
    demo->RemoveForDelete();
    TreeNode::Free(demo);
  }
}

TEST_F(ScriptLoader, HeaderLinesNameTheWriter) {
  struct Case {
    const char* text;
    const char* name;
  };
  // The word "by" has to come first after the two slashes, with or without a space between. The
  // name ends before the dot, so "ULM3.00" gives "ULM3", and the digits behind it do not become a
  // version. Any other first comment leaves the name null, and the object loads all the same.
  const Case cases[] = {
      {"//by ULM3.00\nobject A { };", "ULM3"},
      {"// by hand\nobject A { };", "hand"},
      {"// written by hand\nobject A { };", nullptr},
      {"/* one slash */\nobject A { };", nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = Write("app/header.yobj", c.text);
    // Made anew for each case, so a name found in one file cannot be taken for the result of the
    // next.
    SYHeader header;
    NamedObject* object = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, nullptr, nullptr, &header);
    ASSERT_NE(object, nullptr) << c.text;
    EXPECT_STREQ(object->Name(), "A") << "no character of the file is lost";
    // EXPECT_STREQ takes two null pointers as equal and a null and a text as different, so the
    // rows with nullptr check that no name was set.
    EXPECT_STREQ(header.name, c.name) << c.text;
    EXPECT_EQ(header.version, 0.0f);
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
}

TEST_F(ScriptLoader, ADetachedLoadKnowsItsParentButIsNotItsChild) {
  const std::string path = Write("app/content.yobj", "object Content { x : Int = 5; };");
  List<ObjScript*> scripts;
  // A detached load sets the parent pointer but leaves the object out of the parent's children,
  // which is why the count below stays 0 until Attach.
  NamedObject* object = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, kLoadDetached, nullptr, &scripts);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->parent, Root());
  EXPECT_EQ(Children(), 0);
  EXPECT_TRUE(object->flags & kObjLoadedDetached);
  EXPECT_EQ(IntOf(object, "x"), 5);
  object->Attach(Root());
  EXPECT_EQ(Root()->MyChild("Content"), object);
}

TEST_F(ScriptLoader, SeveralObjectsOfOneFile) {
  // The declarations are separated once by a line break and once by a space, and c names no class:
  // neither may end the reading early.
  const std::string path = Write("app/two.yobj", "object a : Object { };\nobject b : Object { }; object c { };");
  LoadObjsFromSpec(path.c_str(), Root(), 0, nullptr, 0);
  EXPECT_NE(Root()->MyChild("a"), nullptr);
  EXPECT_NE(Root()->MyChild("b"), nullptr);
  EXPECT_NE(Root()->MyChild("c"), nullptr);
}

TEST_F(ScriptLoader, CompiledFilesWithoutTagAndInternetFilesAreNotRead) {
  // The content is plain object text, and the file is refused for its missing tag. The ending of
  // the name decides how it is read, not what the text looks like.
  const std::string compiled = Write("app/main.ybin", "object A { };");
  EXPECT_EQ(LoadObjFromSpec(compiled.c_str(), Root(), 0, nullptr, 0), nullptr);
  EXPECT_NE(Log().find("CompiledFileTag"), std::string::npos);
  EXPECT_EQ(LoadObjFromSpec("http://example.org/main.yobj", Root(), 0, nullptr, 0), nullptr);
  EXPECT_EQ(LoadObjFromSpec(nullptr, Root(), 0, nullptr, 0), nullptr);
  EXPECT_EQ(Children(), 0);
}

// ---- The application file -----------------------------------------------------------------

TEST_F(ScriptLoader, AnApplicationFileWithErrorsFailsAndHandsOverNothing) {
  const std::string path = Write("app/main.yobj", "object Demo\n{\n  x : Int = 1;\n  enter { x = 2; }\n  ~~;\n};\n");
  unsigned char failed = 0;
  // Unlike LoadObjFromSpec, which answers null for such a text, this load answers the object it
  // made. A caller has to look at failed, or at the flag on the root, to learn that the load went
  // wrong.
  NamedObject* object = LoadEnvironment(path.c_str(), Root(), failed);
  EXPECT_EQ(failed, kLoadFailedCompileErrors) << "a ScriptY file that did not compile";
  EXPECT_NE(object, nullptr) << "the object made is answered";
  EXPECT_TRUE(Root()->flags & kObjLoadFailed);
  EXPECT_TRUE(Context().RunningScripts.Empty());
}

TEST_F(ScriptLoader, AMissingFileOrOneWithoutAnObjectIsNoScriptYFile) {
  const std::string words = Write("app/words.yobj", "just some words\n");
  const std::string absent = folder_ / "app/absent.yobj";
  for (const std::string& path : {words, absent}) {
    // Set to 0 before each load, so the code checked below must come from this call and not from
    // the path before it.
    unsigned char failed = 0;
    EXPECT_EQ(LoadEnvironment(path.c_str(), Root(), failed), nullptr) << path;
    EXPECT_EQ(failed, kLoadFailedNotScript) << path;
  }
}

TEST_F(ScriptLoader, AnApplicationFileHandsItsStartScriptsOverOnce) {
  const std::string path = Write("app/main.yobj",
                                 "object Demo\n{\n  x : Int = 1;\n  enter { x = x + 1; }\n"
                                 "  object a : Object { y : Int = 1; enter { y = 7; } };\n};\n");
  // Starts as a failure, so the 0 expected below shows that a good load writes the result itself.
  unsigned char failed = 1;
  NamedObject* object = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(Root()->flags & kObjLoadFailed);
  int count = 0;
  // The scripts wait in the context's queue at this point. Two entries, one per enter block, show
  // that neither was queued twice.
  for (ObjScript* script = Context().RunningScripts.First(); script; script = Context().RunningScripts.Next()) ++count;
  EXPECT_EQ(count, 2);
  // The queued blocks run here, not during the load: x goes from 1 to 2, and y is set to 7.
  Context().DoScript(nullptr);
  EXPECT_EQ(IntOf(object, "x"), 2);
  EXPECT_EQ(IntOf(NamedObjectOf(object->MyChild("a")), "y"), 7);
}

// A persistent application object reads the values saved for it after its
// body, as a persistent object declared in a body does.
TEST_F(ScriptLoader, APersistentApplicationFileReadsItsSavedValuesBack) {
  Context().workFolder = folder_ / "work";
  const std::string path = Write("app/main.yobj", "persistent object Demo : Object\n{\n  x : Int = 1;\n};\n");
  unsigned char failed = 1;
  NamedObject* first = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(first->flags & kObjPersistent);
  EXPECT_EQ(IntOf(first, "x"), 1) << "nothing saved yet";
  Value number = ZeroValue();
  // 9 differs from the 1 in the file, so the value read after the second load tells whether the
  // saved one or the file's was used.
  number.i = 9;
  TaggedValue nine(KernelType(kKernelInt), number);
  ASSERT_TRUE(first->SetAttributeValue("x", nine));
  ASSERT_TRUE(first->SavePersistentObj(0));
  // The first object goes before the file is loaded again, so the 9 can reach the new object only
  // through what was saved.
  first->Remove();
  TreeNode::Free(first);

  NamedObject* again = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(IntOf(again, "x"), 9);
}

// The application object that exists before its file is loaded takes the
// file's values, then the ones saved for it.
TEST_F(ScriptLoader, TheExistingApplicationObjectReadsItsSavedValuesBack) {
  Context().workFolder = folder_ / "work";
  const std::string path = Write("app/main.yobj", "persistent object Demo : AnyObject\n{\n  x : Int = 1;\n};\n");
  NamedObject* app = CreateObject("App", Root(), "Object { }", 0);
  ASSERT_NE(app, nullptr);
  // With an application object set in the context, the load fills that object instead of making
  // one. It answers the same pointer, and the object takes the name Demo from the file in place of
  // App.
  Context().appModel = app;
  unsigned char failed = 1;
  NamedObject* first = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_EQ(first, app);
  EXPECT_EQ(IntOf(first, "x"), 1);
  EXPECT_EQ(std::string(first->Name()), "Demo");
  Value number = ZeroValue();
  number.i = 9;
  TaggedValue nine(KernelType(kKernelInt), number);
  ASSERT_TRUE(first->SetAttributeValue("x", nine));
  ASSERT_TRUE(first->SavePersistentObj(0));
  // The object is still in place for this load and must be reused again. The saved 9 has to win
  // over the 1 that the body gives.
  NamedObject* again = LoadEnvironment(path.c_str(), Root(), failed);
  ASSERT_EQ(again, app);
  EXPECT_EQ(failed, 0) << Log();
  EXPECT_EQ(IntOf(again, "x"), 9) << Log();
  // Takes back the pointer set above before the fixture destroys the host.
  Context().appModel = nullptr;
}

TEST_F(ScriptLoader, MissingOrUnusableApplicationFilesFail) {
  unsigned char failed = 0;
  EXPECT_EQ(LoadEnvironment((folder_ / "app/none.yobj").c_str(), Root(), failed), nullptr);
  EXPECT_EQ(failed, 1);
  // The file exists but its declaration is not an object. The message is logged without any
  // option, whereas LoadObjFromSpec wrote it only with kLoadReport.
  const std::string path = Write("app/main.yobj", "value Demo { };");
  failed = 0;
  EXPECT_EQ(LoadEnvironment(path.c_str(), Root(), failed), nullptr);
  EXPECT_EQ(failed, 1);
  EXPECT_NE(Log().find("ObjectExpected"), std::string::npos);
}

// ---- Object texts and commands ------------------------------------------------------------

TEST_F(ScriptLoader, ObjectTexts) {
  NamedObject* made = CreateObject("made", Root(), "Object { x : Int = 4; }", 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(IntOf(made, "x"), 4);
  // A taken name makes the call fail. The first object is neither replaced nor changed into the
  // new one, and the count at the end is still 1.
  EXPECT_EQ(CreateObject("made", Root(), "Object { }", 0), nullptr) << "the name is taken";
  EXPECT_EQ(CreateObjectFromDynamicSpec("Object { y : Int = 1; ~~; }", Root(), "broken", 0), nullptr);
  EXPECT_EQ(Root()->MyChild("broken"), nullptr);
  EXPECT_EQ(CreateObjectFromDynamicSpec(nullptr, Root(), "none", 0), nullptr);
  EXPECT_EQ(Children(), 1);
}

TEST_F(ScriptLoader, ObjectTextsNameTheirClassFolder) {
  Write("lib folder/Ball.ycls", "class Ball : Object { radius : Int = 3; };");
  Write("plain/Cube.ycls", "class Cube : Object { side : Int = 2; };");
  // A text may begin with a colon and the folder of the class file. Quotes hold a folder with a
  // space together; without them the folder ends at the space before the class name. Both folders
  // lie outside app/, so the class is found through the text.
  const std::string quoted = ": \"" + (folder_ / "lib folder") + "\" Ball";
  NamedObject* ball = CreateObjectFromDynamicSpec(quoted.c_str(), Root(), "ball", 0);
  EXPECT_EQ(IntOf(ball, "radius"), 3);
  const std::string plain = ":" + (folder_ / "plain") + " Cube { }";
  EXPECT_EQ(IntOf(CreateObjectFromDynamicSpec(plain.c_str(), Root(), "cube", 0), "side"), 2);
}

TEST_F(ScriptLoader, ObjectsOfAClassFileFollowTheFileWhenItChanges) {
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 1; };");
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 3; };");
  NamedObject* first = CreateObjectFromDynamicSpec("Ball", Root(), "first", 0);
  NamedObject* second = CreateObjectFromDynamicSpec("Ball", Root(), "second", 0);
  ASSERT_NE(second, nullptr) << Log();
  EXPECT_EQ(IntOf(second, "radius"), 3);
  EXPECT_EQ(IntOf(second, "sides"), 1);
  // Changes the first object before a third is made. If objects shared the start value of their
  // class, the third would read 40 instead of 3.
  TaggedValue changed(KernelType(kKernelInt), ZeroValue());
  changed.value.i = 40;
  ASSERT_TRUE(first->SetAttributeValue("radius", changed));
  EXPECT_EQ(IntOf(CreateObjectFromDynamicSpec("Ball", Root(), "third", 0), "radius"), 3)
      << "each object has its own start value";
  // A new start value and a new member in the class's file, then in its
  // super class's file.
  Edit("app/Ball.ycls", "class Ball : Figure { radius : Int = 7; spin : Int = 2; };");
  NamedObject* fourth = CreateObjectFromDynamicSpec("Ball", Root(), "fourth", 0);
  EXPECT_EQ(IntOf(fourth, "radius"), 7);
  EXPECT_EQ(IntOf(fourth, "spin"), 2);
  // Ball.ycls is not touched this time. A check of the named class's own file alone would miss the
  // change and still give 1.
  Edit("app/Figure.ycls", "class Figure : Object { sides : Int = 12; };");
  EXPECT_EQ(IntOf(CreateObjectFromDynamicSpec("Ball", Root(), "fifth", 0), "sides"), 12);
}

// Making an object looks at its class files at most once a pass of the main
// loop: an edit is taken at the next pass, not in the middle of one.
TEST_F(ScriptLoader, AClassFileEditedDuringAPassIsTakenAtTheNextPass) {
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 1; };");
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 3; };");
  ASSERT_NE(CreateObjectFromDynamicSpec("Ball", Root(), "first", 0), nullptr) << Log();
  EXPECT_EQ(IntOf(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), "radius"), 3);
  // Written without moving the pass on, so both files differ from the classes in use while the
  // pass is still the same.
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 17; };");
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 12; };");
  // Even the way through the compiler keeps the old values within the pass: 3 and 1, not 17 and
  // 12. Objects made in one pass therefore agree with each other.
  NamedObject* sameMoment = CreateObjectFromDynamicSpec("Ball", Root(), "second", 0);
  EXPECT_EQ(IntOf(sameMoment, "radius"), 3);
  EXPECT_EQ(IntOf(sameMoment, "sides"), 1);
  EXPECT_NE(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), nullptr) << "still copied in this pass";
  Context().NextLoopPass();
  // Asked before the next object is compiled, because that call reads the changed files. Null here
  // means that the copy is not possible and the caller has to go through the compiler.
  EXPECT_EQ(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), nullptr) << "the files changed";
  NamedObject* nextPass = CreateObjectFromDynamicSpec("Ball", Root(), "third", 0);
  EXPECT_EQ(IntOf(nextPass, "radius"), 17);
  EXPECT_EQ(IntOf(nextPass, "sides"), 12);
}

// Once a class is known, an unnamed object of it is made by copying the
// prototypes of its chain, without compiling; anything the copy cannot give
// (a name, a body, a class file that changed) goes through the compiler.
TEST_F(ScriptLoader, ObjectsOfAKnownClassCopyItsPrototypesWhileItsFilesStay) {
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 1; };");
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 3; };");
  // Null is the normal answer for a class not yet loaded, not an error. The compiled object below
  // makes the class known, and from then on copies work.
  EXPECT_EQ(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), nullptr) << "not known yet";
  NamedObject* compiled = CreateObjectFromDynamicSpec("Ball", Root(), "compiled", 0);
  ASSERT_NE(compiled, nullptr) << Log();
  NamedObject* copied = CreateFromClassPrototypes("Ball", Root(), nullptr, 0);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->MyClass(), compiled->MyClass());
  EXPECT_EQ(copied->parent, static_cast<TreeNode*>(Root()));
  EXPECT_EQ(IntOf(copied, "radius"), 3);
  EXPECT_EQ(IntOf(copied, "sides"), 1);
  TaggedValue changed(KernelType(kKernelInt), ZeroValue());
  changed.value.i = 40;
  ASSERT_TRUE(copied->SetAttributeValue("radius", changed));
  // The copy above was set to 40. Reading 3 here shows that a new object is made from the
  // prototype and not from an earlier copy.
  EXPECT_EQ(IntOf(CreateFromClassPrototypes("Ball", Root(), "", 0), "radius"), 3) << "each object its own value";
  // A body, arguments, a folder and an unknown class each go beyond a plain copy, so each is left
  // to the compiler.
  for (const char* needsTheCompiler : {"Ball { }", "Ball(1)", ": app Ball", "Unknown"})
    EXPECT_EQ(CreateFromClassPrototypes(needsTheCompiler, Root(), nullptr, 0), nullptr) << needsTheCompiler;
  EXPECT_EQ(CreateFromClassPrototypes("Ball", Root(), "named", 0), nullptr);
  // The super class's file alone changes. One changed file anywhere in the chain is enough to stop
  // the copying.
  Edit("app/Figure.ycls", "class Figure : Object { sides : Int = 12; };");
  EXPECT_EQ(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), nullptr) << "the super class's file changed";
  EXPECT_EQ(IntOf(CreateObjectFromDynamicSpec("Ball", Root(), "read", 0), "sides"), 12);
}

// Another thread waits for the global lock once for each object made from
// its class's prototypes and once for each deleted, however many names the
// class and its members read and enter.
TEST_F(ScriptLoader, ObjectsCopiedFromPrototypesTakeTheGlobalLockOnceEachWay) {
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 1; };");
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 3; spin : Int = 0; };");
  ASSERT_NE(CreateObjectFromDynamicSpec("Ball", Root(), "compiled", 0), nullptr) << Log();
  // One copy is made before counting starts, so work done for the first copy alone is not part of
  // the number.
  ASSERT_NE(CreateFromClassPrototypes("Ball", Root(), nullptr, 0), nullptr);
  uint64_t before = GlobalLockAcquisitions();
  NamedObject* copied = CreateFromClassPrototypes("Ball", Root(), nullptr, kLoadInitialize);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(GlobalLockAcquisitions() - before, 1u);
  // Members are read after the count has been checked, so a lock taken by the reading cannot add
  // to it.
  EXPECT_EQ(IntOf(copied, "sides"), 1);
  before = GlobalLockAcquisitions();
  ASSERT_TRUE(Root()->DeleteChild(copied, 0, 0));
  // Both calls lie inside the count, so the one lock covers taking the child out and the work on
  // the queue of deleted objects.
  Context().DeleteObjectInQueue();
  EXPECT_EQ(GlobalLockAcquisitions() - before, 1u);
}

TEST_F(ScriptLoader, Commands) {
  EXPECT_EQ(TranslateCommand(nullptr, Root()), nullptr);
  // The block answered belongs to the caller, who frees it.
  ObjBlock* block = TranslateCommand("x = 1;", Root());
  ASSERT_NE(block, nullptr);
  TreeNode::Free(block);
}

// ---- Class files --------------------------------------------------------------------------

TEST(ClassSearch, ClassPathThenItsClassFolderThenTheApplicationThenTheSystem) {
  // The places in search order. Each file's origin is the index of its place, so the value read
  // from the object tells which file was used.
  const char* places[] = {"app/obj/", "app/obj/class/", "app/", "app/class/", "sys/class/"};
  for (int first = 0; first < 5; ++first) {
    // Each round has its own folder and host, so files and context from the round before do not
    // count.
    TempFolder folder;
    testing_support::ScriptHost host;
    host.Context().systemPath = folder / "sys";
    host.Context().workingPath = folder / "app";
    // Fills the place expected to win and all those after it. With first = 2 the files hold 2, 3
    // and 4, and the object must read 2; a search in another order would give 3 or 4.
    for (int place = first; place < 5; ++place) {
      const std::string path = folder / (std::string(places[place]) + "Ball.ycls");
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path) << "class Ball : Object { origin : Int = " << place << "; };";
    }
    // A folder of the class file's name is passed over.
    if (first > 0) std::filesystem::create_directories(folder / (std::string(places[first - 1]) + "Ball.ycls"));
    // From first = 3 on, nothing above has made this folder, and the main file could not be
    // written. Where it exists already, the call changes nothing.
    std::filesystem::create_directories(folder / "app/obj");
    const std::string main = folder / "app/obj/main.yobj";
    std::ofstream(main) << "object one : Ball { };";
    NamedObject* object = LoadObjFromSpec(main.c_str(), host.Root(), 0, nullptr, 0);
    TaggedValue value;
    ASSERT_NE(object, nullptr) << first;
    ASSERT_TRUE(object->GetAttributeValue("origin", value)) << first;
    EXPECT_EQ(value.value.i, first);
  }
}

TEST_F(ScriptLoader, ScriptSuperClassesLoadAgainWithoutALoop) {
  Write("app/Figure.ycls", "class Figure : Object { sides : Int = 1; };");
  Write("app/Ball.ycls", "class Ball : Figure { radius : Int = 2; };");
  Write("app/Cube.ycls", "class Cube : Figure { edge : Int = 3; };");
  // Both classes have Figure as super class, so the load needs it a second time for Cube. Meeting
  // it again after it has been read must not be taken for a loop.
  const std::string path = Write("app/main.yobj",
                                 "object Demo\n{\n  b : Ball;\n  c : Cube;\n"
                                 "  object one : Ball { };\n  object two : Cube { };\n};\n");
  NamedObject* object = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(Log().find("InheritanceLoop"), std::string::npos);
  NamedObject* two = NamedObjectOf(object->MyChild("two"));
  EXPECT_EQ(IntOf(two, "sides"), 1);
  EXPECT_EQ(IntOf(two, "edge"), 3);
}

TEST_F(ScriptLoader, AClassThatImportsItselfIsCircular) {
  // Reading the class calls for its super class, which is the same class while its file is still
  // being read. The load has to stop with a message instead of reading without end.
  Write("app/Loop.ycls", "class Loop : Loop { };");
  const std::string path = Write("app/main.yobj", "object one : Loop { };");
  EXPECT_EQ(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0), nullptr);
  EXPECT_NE(Log().find("CircularImporting"), std::string::npos);
  EXPECT_EQ(Children(), 0);
}

TEST_F(ScriptLoader, ReadClassSpecMakesAnObjectOfTheClass) {
  Write("app/Ball.ycls", "class Ball : Object { radius : Int = 2; enter { radius = 9; } };");
  ObjType* cls = nullptr;
  // The class found comes back through cls, the object through the result. radius is 2 and not 9,
  // so the class's enter block has not run when the call returns.
  NamedObject* ball = ReadClassSpec("Ball", "ball", cls, nullptr, Root(), "ycls", nullptr);
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->Name(), "Ball");
  EXPECT_EQ(IntOf(ball, "radius"), 2);
  NamedObject* unchanged = nullptr;
  EXPECT_EQ(ReadClassSpec(nullptr, "x", cls, unchanged, Root(), "ycls", nullptr), nullptr);
}


// ---- Object files read as data ------------------------------------------------------------

class DataLoad : public ScriptLoader {
 protected:
  // The base fixture has set the paths by now. Counter lies in the working path, where the host's
  // load finds it; Evil lies in the folder the data files are written to, away from that path.
  DataLoad() {
    Write("app/Counter.ycls", "class Counter : Object { n : Int = 0; enter { n = 9; } };");
    Write("outside/Evil.ycls", "class Evil : Object { e : Int = 0; enter { e = 1; } };");
    const std::string host = Write("app/host.yobj",
                                   "object Host\n{\n  ran : Int = 0;\n  func Mark() : Int { ran = 1; return 7; }\n"
                                   "  object known : Counter { };\n};\n");
    // Loaded as the application's own content. Its child makes Counter a known class before any
    // data is read, so a data file can use Counter without its class file being read for it.
    host_object = LoadObjFromSpec(host.c_str(), Root(), 0, nullptr, 0);
    // The ASSERT macros return from the function and cannot be used in a constructor. A failed
    // load is reported here, and each test checks the pointer again before using it.
    if (host_object)
      SetIntOf(host_object, "ran", 0);
    else
      ADD_FAILURE() << Log();
  }
  void SetIntOf(NamedObject* object, const char* member, int value) {
    TaggedValue v(KernelType(kKernelInt), ZeroValue());
    v.value.i = value;
    object->SetAttributeValue(member, v);
  }
  // Belongs to the tree below the root, and is null when its load failed. The data is loaded with
  // it as parent, so "owner" in a data file means this object.
  NamedObject* host_object = nullptr;
};

TEST_F(DataLoad, DeclarationsThatHoldCodeArePassedOverAndTheDataStays) {
  ASSERT_NE(host_object, nullptr) << Log();
  // Nearly every piece of code in this text sets ran on the owner, so one member of the host shows
  // whether any of them ran. The others would show in x, n and y, which would read 2, 9 and 4
  // instead of 1, 5 and 3.
  const std::string text =
      "object D\n{\n  x : Int = 1;\n  enter { owner.ran = 1; x = 2; }\n  auto enter() { owner.ran = 1; }\n"
      "  exit { owner.ran = 1; }\n  func OnKey(k : Int) : Int { owner.ran = 1; return 1; }\n"
      "  with (owner) { ran = 1; };\n  class Inner : Object { enter { owner.ran = 1; } };\n"
      "  object kid : Counter { n : Int = 5; };\n  object other : Object { y : Int = 3; enter { y = 4; } };\n};\n";
  const std::string path = Write("outside/_dir.yspc", text);
  NamedObject* data = LoadObjAsData(path.c_str(), host_object, nullptr);
  ASSERT_NE(data, nullptr) << Log();
  EXPECT_EQ(IntOf(data, "x"), 1);
  EXPECT_EQ(IntOf(NamedObjectOf(data->MyChild("kid")), "n"), 5) << "its class's enter block did not run";
  EXPECT_EQ(IntOf(NamedObjectOf(data->MyChild("other")), "y"), 3);
  EXPECT_EQ(data->MyClass()->SearchMember("OnKey"), nullptr) << "no handler";
  // The object is freed before ran is checked, so an exit block has had its chance to run.
  data->Remove();
  TreeNode::Free(data);
  EXPECT_EQ(IntOf(host_object, "ran"), 0) << "not even the exit block ran";
  EXPECT_TRUE(Context().RunningScripts.Empty());

  // Loaded as the application's own content, such a block runs.
  const std::string ownPath = Write("app/_dir.yspc", "object D { x : Int = 1; enter { owner.ran = 1; x = 2; } };");
  // The opposite check: the same assignment to owner.ran, loaded as ordinary content, does reach
  // the host. Without it, the 0 above could also mean that owner leads somewhere else.
  NamedObject* own = LoadObjFromSpec(ownPath.c_str(), host_object, 0, nullptr, 0, "own");
  ASSERT_NE(own, nullptr) << Log();
  EXPECT_EQ(IntOf(own, "x"), 2);
  EXPECT_EQ(IntOf(host_object, "ran"), 1);
}

TEST_F(DataLoad, DataThatWouldRunCodeOrReachOutsideDoesNotLoad) {
  ASSERT_NE(host_object, nullptr) << Log();
  // Here the code or the outside reference is part of a value, a statement or the class itself,
  // and the whole load answers null. Declarations such as enter blocks and handlers are left out
  // instead, and the rest of the data is kept.
  const char* refused[] = {
      "object D { x : Int = owner.Mark(); };",          // a call in a start value
      "object D { x : Int = 1; owner.ran = 1; };",     // an assignment outside the tree
      "object D { b : Block = { owner.ran = 1; }; };",  // a block to run later
      "object D { o : Object = owner; };",              // a reference outside the tree
      "object D : Evil { };",                           // a class file beside the data
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    const std::string path = Write("outside/_view.yspc", text);
    EXPECT_EQ(LoadObjAsData(path.c_str(), host_object, nullptr), nullptr);
    // Mark would set ran to 1 before answering, so this also shows that the call in the start
    // value was not made and then thrown away.
    EXPECT_EQ(IntOf(host_object, "ran"), 0);
    EXPECT_TRUE(Context().RunningScripts.Empty());
  }
  // A refused load could still have read and registered the class on its way. No type of that name
  // may exist afterwards.
  EXPECT_EQ(RegisteredType("Evil"), nullptr) << "the class file was not read";
  // Expressions as such are not refused: 2 * 3 + 1 is worked out to 7, since it needs nothing but
  // literals.
  const std::string path = Write("outside/_view.yspc", "object D { x : Int = 2 * 3 + 1; s : String = \"a\"; };");
  EXPECT_EQ(IntOf(LoadObjAsData(path.c_str(), host_object, nullptr), "x"), 7) << "operators on literals are data";
}

}  // namespace
