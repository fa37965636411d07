#include "engine/script/load/compiled_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <sstream>
#include <string>

#include "engine/core/paths.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "tests/support/compiled_encoder.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

namespace {

using compiled_encoder::EncodeClassFile;
using compiled_encoder::EncodeScriptFile;
using compiled_encoder::kTagUlm;
using compiled_encoder::kTagWym;
using compiled_encoder::WriteCompiledHeader;
using compiled_encoder::WriteCompiledString;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class CompiledFile : public ::testing::Test {
 protected:
  CompiledFile() {
    host_.Context().systemPath = folder_ / "sys";
    host_.Context().workingPath = folder_ / "app";
    std::filesystem::create_directories(folder_ / "app");
  }
  ~CompiledFile() override {
    unsetenv("WYM_DIALOG_ANSWER");
    CompiledPasswords::Get().Clear();
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder_ / ("app/" + name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::string Log() const {
    std::ifstream in(folder_ / "sys/work/error.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The text of a member's value, as the object holds it.
  std::string ValueText(NamedObject* object, const char* member) {
    TaggedValue value;
    if (!object || !object->GetAttributeValue(member, value)) return "<none>";
    DynamicString text;
    value.ValueName(text, object);
    std::string shown = text.Text() ? text.Text() : "";
    value.Clearance();
    return shown;
  }
  NamedObject* Root() { return host_.Root(); }

  TempFolder folder_;
  testing_support::ScriptHost host_;
};

// A zip archive holding one entry, made with minizip in the test folder.
std::vector<uint8_t> Zip(const TempFolder& folder, const std::vector<uint8_t>& entry) {
  const std::string path = folder / "body.zip";
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  zip_fileinfo info{};
  zipOpenNewFileInZip(zip, "body.ybin", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
  zipWriteInFileInZip(zip, entry.data(), unsigned(entry.size()));
  zipCloseFileInZip(zip);
  zipClose(zip, nullptr);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  return bytes;
}

// ---- Header -------------------------------------------------------------------------------

TEST_F(CompiledFile, BothTagsReadAlikeAndAnyOtherTagRejectsTheFile) {
  const std::string script = "object Demo : Object { count : Int = 3; };";
  CompiledSource wym, ulm, other;
  ASSERT_TRUE(ReadCompiledBytes(EncodeScriptFile(script, kTagWym), CompiledLayout::kObject, wym));
  ASSERT_TRUE(ReadCompiledBytes(EncodeScriptFile(script, kTagUlm), CompiledLayout::kObject, ulm));
  EXPECT_EQ(wym.text, ulm.text);
  EXPECT_FALSE(ReadCompiledBytes(EncodeScriptFile(script, "@W@Y@M!"), CompiledLayout::kObject, other));
  EXPECT_EQ(other.errorKey, "CompiledFileTag");

  for (const char* tag : {kTagWym, kTagUlm}) {
    NamedObject* object =
        LoadObjFromSpec(Write("demo.yexe", EncodeScriptFile(script, tag)).c_str(), Root(), 0, nullptr, 0);
    ASSERT_NE(object, nullptr) << tag << "\n" << Log();
    EXPECT_EQ(ValueText(object, "count"), "3");
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
  EXPECT_EQ(LoadObjFromSpec(Write("bad.yexe", EncodeScriptFile(script, "@X@Y@M@")).c_str(), Root(), 0, nullptr, 0),
            nullptr);
  EXPECT_NE(Log().find("CompiledFileTag"), std::string::npos);
}

TEST_F(CompiledFile, ZippedBodiesAreUnpackedInMemoryAndAWrongInnerTagRejectsThem) {
  // Unpacking writes nothing: the temporary folder stays empty.
  const std::string temporary = folder_ / "tmp";
  std::filesystem::create_directories(temporary);
  const char* savedTemporary = std::getenv("TMPDIR");
  const std::string saved = savedTemporary ? savedTemporary : "";
  setenv("TMPDIR", temporary.c_str(), 1);

  const std::vector<uint8_t> inner = EncodeScriptFile("object Demo : Object { count : Int = 4; };");
  for (const bool goodTag : {true, false}) {
    std::vector<uint8_t> entry = inner;
    if (!goodTag) entry[1] = 'X';
    ByteWriter file;
    WriteCompiledHeader(file, kTagWym, kCompiledZipped);
    file.Bytes(Zip(folder_, entry));
    NamedObject* object = LoadObjFromSpec(Write("zipped.yexe", file.Data()).c_str(), Root(), 0, nullptr, 0);
    EXPECT_EQ(object != nullptr, goodTag) << Log();
    if (object) {
      EXPECT_EQ(ValueText(object, "count"), "4");
      object->RemoveForDelete();
      TreeNode::Free(object);
    }
  }
  EXPECT_NE(Log().find("CompiledFileTag"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
  if (savedTemporary)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  // A body that is no archive is refused as well.
  ByteWriter broken;
  WriteCompiledHeader(broken, kTagWym, kCompiledZipped);
  broken.Bytes(Bytes("PK not an archive"));
  CompiledSource source;
  EXPECT_FALSE(ReadCompiledBytes(broken.Data(), CompiledLayout::kObject, source));
  EXPECT_EQ(source.errorKey, "CompiledUnpackFailed");
}

// ---- Bodies -------------------------------------------------------------------------------

// The head of an application file "object <name> : <class>" with a coded
// class body to follow.
ByteWriter ApplicationHead(const std::string& name, const std::string& className) {
  ByteWriter out;
  WriteCompiledHeader(out, kTagWym, 0);
  out.U8(102);
  WriteCompiledString(out, name);
  WriteCompiledString(out, className);
  out.U8(56);
  return out;
}

TEST_F(CompiledFile, AnArrayOfThreeWrittenAsOneElementRepeatedThreeTimesFillsAllThree) {
  ByteWriter file = ApplicationHead("Demo", "Object");
  // v : Int[3] = (7 repeated three times);
  file.U8(233);
  file.U32(0);
  WriteCompiledString(file, "v");
  file.U8(10);
  WriteCompiledString(file, "");
  file.U8(200);
  WriteCompiledString(file, "Int");
  file.U8(201);
  file.U32(3);
  file.U8(60);
  file.U8(18);
  file.U8(223);
  file.U8(89);
  file.U32(3);
  file.U32(4);
  file.U8(201);
  file.U32(3);
  file.U8(201);
  file.I32(7);
  file.U8(57);
  file.U8(57);

  unsigned char failed = 0;
  NamedObject* compiled = LoadEnvironment(Write("array.yexe", file.Data()).c_str(), Root(), failed);
  ASSERT_NE(compiled, nullptr) << Log();
  EXPECT_EQ(failed, 0);
  const std::string source = folder_ / "app/array.yobj";
  std::ofstream(source) << "object Text : Object { v : Int[3] = (7, 7, 7); };";
  NamedObject* text = LoadEnvironment(source.c_str(), Root(), failed);
  ASSERT_NE(text, nullptr) << Log();
  EXPECT_EQ(ValueText(compiled, "v"), ValueText(text, "v"));
  EXPECT_NE(ValueText(compiled, "v").find("7"), std::string::npos);

  // A repeat count that reaches past the last element is a damaged file.
  std::vector<uint8_t> damaged = file.Data();
  damaged[damaged.size() - 11] = 4;
  CompiledSource refused;
  EXPECT_FALSE(ReadCompiledBytes(damaged, CompiledLayout::kApplication, refused));
  EXPECT_EQ(refused.errorKey, "CompiledFileDamaged");
}

TEST_F(CompiledFile, AnApplicationFileWhoseClassIsVoidFillsTheApplicationObject) {
  host_.Context().appModel = Root();
  ByteWriter file = ApplicationHead("Shown", "Void");
  // count : Int = 5;
  file.U8(233);
  file.U32(0);
  WriteCompiledString(file, "count");
  file.U8(200);
  WriteCompiledString(file, "Int");
  file.U8(18);
  file.U8(223);
  file.U8(201);
  file.I32(5);
  file.U8(241);
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("void.yexe", file.Data()).c_str(), Root(), failed);
  host_.Context().appModel = nullptr;
  EXPECT_EQ(object, Root()) << Log();
  EXPECT_STREQ(Root()->Name(), "Shown");
  EXPECT_EQ(ValueText(Root(), "count"), "5");
}

// Damaged and refused bodies: each case's body follows "object Demo :
// Object {" in an application file.
TEST_F(CompiledFile, DamagedBodiesAndCodesNotReadAreRefusedByName) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    const char* key;
    // A code this reader does not know is named in the log.
    const char* detail = nullptr;
  };
  const Case cases[] = {
      {"a body cut short", {200, 1}, "CompiledFileDamaged"},
      {"a string longer than the file", {200, 0xFF, 0xFF, 'v'}, "CompiledFileDamaged"},
      {"a name that is no name", {200, 3, 0, 'a', ';', 'b', 18, 217, 57}, "CompiledFileDamaged"},
      {"an array count past the cap",
       {200, 1, 0, 'v', 18, 89, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 57},
       "CompiledFileTooLarge"},
      {"a nested class without its class tag", {101, 101, 57}, "CompiledFileDamaged"},
      {"a typed constant of no type",
       {200, 1, 0, 'v', 18, 31, 0, 201, 0, 0, 0, 0, 57},
       "CompiledCodeNotRead",
       "type 0"},
      {"an image constant cut short", {200, 1, 0, 'v', 18, 214, 0, 0, 57}, "CompiledFileDamaged"},
  };
  for (const Case& c : cases) {
    ByteWriter file = ApplicationHead("Demo", "Object");
    file.Bytes(c.body);
    CompiledSource source;
    EXPECT_FALSE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, source)) << c.what;
    EXPECT_EQ(source.errorKey, c.key) << c.what;
    EXPECT_TRUE(source.text.empty()) << c.what;
    if (c.detail) {
      EXPECT_EQ(source.errorDetail, c.detail) << c.what;
    }
  }
  // Nesting past the cap: a compound inside a compound, 100 deep.
  ByteWriter deep = ApplicationHead("Demo", "Object");
  deep.U8(122);
  deep.U8(0);
  deep.U8(56);
  for (int i = 0; i < 100; ++i) {
    deep.U8(56);
    WriteCompiledString(deep, "");
    deep.U32(0);
  }
  CompiledSource source;
  EXPECT_FALSE(ReadCompiledBytes(deep.Data(), CompiledLayout::kApplication, source));
  EXPECT_EQ(source.errorKey, "CompiledNestingTooDeep");
}

TEST_F(CompiledFile, MethodsAndBlocksReadAsTheirSourceWouldCompile) {
  // func Twice(x : Int) : Int { return (x * 2); }  enter { n = Twice(21); }
  ByteWriter file = ApplicationHead("Demo", "Object");
  file.U8(233);
  file.U32(0);
  WriteCompiledString(file, "n");
  file.U8(200);
  WriteCompiledString(file, "Int");
  file.U8(60);
  file.U8(106);
  file.U8(0);
  WriteCompiledString(file, "Twice");
  file.U8(54);
  WriteCompiledString(file, "");
  file.U8(63);
  WriteCompiledString(file, "x");
  file.U8(200);
  WriteCompiledString(file, "Int");
  file.U8(55);
  file.U8(50);
  file.U8(200);
  WriteCompiledString(file, "Int");
  file.U8(60);
  file.U8(56);
  file.U8(56);  // the body: a compound
  WriteCompiledString(file, "");
  file.U32(0);
  file.U8(154);  // return (x * 2)
  file.U8(56);
  file.U8(229);
  file.U8(54);
  file.U8(235);
  WriteCompiledString(file, "x");
  file.U8(103);
  WriteCompiledString(file, "*");
  file.U8(55);
  file.U8(201);
  file.I32(2);
  file.U8(0);
  file.U8(60);
  file.U8(57);  // end of compound
  file.U8(60);
  file.U8(122);  // enter { n = Twice(21); }
  file.U8(0);
  file.U8(56);
  file.U8(56);
  WriteCompiledString(file, "");
  file.U32(0);
  file.U8(222);
  file.U8(206);
  WriteCompiledString(file, "n");
  WriteCompiledString(file, "");
  file.U8(18);
  file.U8(223);
  file.U8(60);  // no target
  WriteCompiledString(file, "Twice");
  file.U32(0);
  WriteCompiledString(file, "");
  file.U8(54);
  file.U8(54);
  file.U8(0);
  file.U8(63);
  file.U8(201);
  file.I32(21);
  file.U8(55);
  file.U8(60);
  file.U8(60);
  file.U8(57);
  file.U8(57);
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("method.yexe", file.Data()).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  host_.Context().DoScript(nullptr);
  EXPECT_EQ(ValueText(object, "n"), "42");
}

// ---- Codes read into the text they stand for ----------------------------------------------

// Writes coded items; each call appends to the file.
class Coder {
 public:
  explicit Coder(ByteWriter& out) : out_(out) {}
  Coder& B(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) out_.U8(b);
    return *this;
  }
  Coder& S(const std::string& text) {
    WriteCompiledString(out_, text);
    return *this;
  }
  Coder& U(uint32_t value) {
    out_.U32(value);
    return *this;
  }
  Coder& Int(int32_t value) {
    out_.U8(201);
    out_.I32(value);
    return *this;
  }
  Coder& Name(const std::string& name) { return B({206}).S(name); }
  Coder& Local(const std::string& name) { return B({235}).S(name); }
  // target op= value
  Coder& Assign(const std::string& target, const std::string& op, const std::function<void()>& value) {
    B({222}).Name(target).S(op).B({0});
    value();
    return B({0});
  }
  // (left op right)
  Coder& Binary(const std::string& left, const std::string& op, int32_t right) {
    B({229, 54}).Name(left).B({103}).S(op).B({55}).Int(right).B({0});
    return *this;
  }
  Coder& Compound(const std::string& label, const std::function<void()>& items) {
    B({56}).S(label).U(0);
    items();
    return B({57});
  }

 private:
  ByteWriter& out_;
};

// Statements coded in an "enter" block run as their source does: each case
// is read from a compiled application file and from its source, and the
// member "n" that the block sets must agree.
TEST_F(CompiledFile, CodedStatementsRunAsTheirSource) {
  struct Case {
    const char* what;
    std::function<void(Coder&)> items;
    const char* source;
    const char* text;  // a piece of the text the codes are read into
    int n;
  };
  const Case cases[] = {
      {"a do loop",
       [](Coder& c) {
         c.B({140}).S("").B({56}).Assign("n", "+=", [&] { c.Int(1); }).B({54}).Binary("n", "<", 5).B({0});
       },
       "do n += 1; while (n < 5)", "do n += 1; while ((n < 5))", 5},
      {"a for loop",
       [](Coder& c) {
         c.B({141}).S("").B({54, 63}).Assign("n", "", [&] { c.Int(0); });
         c.B({55}).Binary("n", "<", 6).B({50, 63}).Assign("n", "+=", [&] { c.Int(2); });
         c.B({56}).Compound("", [] {}).B({0});
       },
       "for (n = 0; n < 6; n += 2) {}", "for (n = 0; (n < 6); n += 2) {", 6},
      {"a foreach loop",
       [](Coder& c) {
         c.B({142}).S("").B({54}).S("x").B({50}).Name("v").B({56});
         c.Assign("n", "+=", [&] { c.Local("x"); }).B({0});
       },
       "foreach (x in v) n += x", "foreach (x in v) n += x;", 6},
      {"a labelled compound left by break",
       [](Coder& c) {
         c.Compound("early", [&] {
           c.Assign("n", "", [&] { c.Int(1); });
           c.B({148}).S("early").B({0});
           c.Assign("n", "", [&] { c.Int(2); });
         });
       },
       "early: { n = 1; break early; n = 2; }", "early: {", 1},
      {"a constant local",
       [](Coder& c) {
         c.B({233}).U(2).S("k").B({200}).S("Int").B({18}).Int(3).B({0});
         c.Assign("n", "", [&] { c.Local("k"); });
       },
       "const k : Int = 3; n = k", "const k : Int = 3", 3},
      {"a with statement",
       [](Coder& c) {
         c.B({147}).S("").B({50, 124, 217, 56}).Compound("", [] {}).B({0});
         c.Assign("n", "", [&] { c.Int(7); });
       },
       "with (self) {}; n = 7", "with (self) {\n}", 7},
      {"an inspect statement",
       [](Coder& c) {
         c.B({144}).S("").B({50, 124, 217, 160}).S("Object").U(0).B({56});
         c.Compound("", [&] { c.Assign("n", "", [&] { c.Int(5); }); });
         c.B({160}).S("default").U(0).B({56}).Compound("", [&] { c.Assign("n", "", [&] { c.Int(6); }); }).B({0});
       },
       "inspect (self) { case Object: n = 5; default: n = 6; }", "case Object: \nn = 5;\n", 5},
      {"a switch with a case list",
       [](Coder& c) {
         c.B({145}).S("").B({54}).Name("n").B({160}).S("0").U(0).B({56});
         c.Compound("", [&] { c.Assign("n", "", [&] { c.Int(10); }); });
         c.B({160}).S("1").U(1).B({0}).S("0");
         c.B({160}).S("default").U(0).B({56}).Compound("", [&] { c.Assign("n", "", [&] { c.Int(20); }); }).B({0});
       },
       "switch (n) { case 0, 1: n = 10; default: n = 20; }", "case 0, 1: \nn = 10;\n", 10},
      {"a labelled if left by break",
       [](Coder& c) {
         c.B({143}).S("skip").B({54}).Binary("n", "<", 5).B({56});
         c.Compound("", [&] {
           c.Assign("n", "", [&] { c.Int(1); });
           c.B({148}).S("skip").B({0});
           c.Assign("n", "", [&] { c.Int(2); });
         });
         c.B({0});
       },
       "skip: { if (n < 5) { n = 1; break skip; n = 2; } }", "skip: { if (", 1},
      {"an assume statement",
       [](Coder& c) {
         c.B({150}).S("it").B({50, 124, 217, 0}).U(0).S("Object").B({56});
         c.Assign("n", "", [&] { c.Int(8); }).B({164}).Assign("n", "", [&] { c.Int(9); }).B({0});
       },
       "assume (it: self is Object) n = 8; else n = 9", "assume (it: self is Object) n = 8; else n = 9;", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter coded = ApplicationHead("Coded", "Object");
    Coder body(coded);
    // n : Int; v : Int[3] = (1, 2, 3); enter { <the case> }
    body.B({233}).U(0).S("n").B({200}).S("Int").B({60});
    body.B({233}).U(0).S("v").B({10}).S("").B({200}).S("Int").B({201}).U(3).B({60, 18, 223, 89}).U(3).U(4);
    body.B({63}).Int(1).B({63}).Int(2).B({63}).Int(3).B({0});
    body.B({122, 0, 56}).Compound("", [&] { c.items(body); }).B({57});

    CompiledSource read;
    ASSERT_TRUE(ReadCompiledBytes(coded.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
    EXPECT_NE(read.text.find(c.text), std::string::npos) << read.text;

    unsigned char failed = 0;
    NamedObject* compiled = LoadEnvironment(Write("coded.yexe", coded.Data()).c_str(), Root(), failed);
    ASSERT_NE(compiled, nullptr) << Log();
    EXPECT_EQ(failed, 0) << Log();
    const std::string source = folder_ / "app/source.yobj";
    std::ofstream(source) << "object Source : Object\n{\n  n : Int;\n  v : Int[3] = (1, 2, 3);\n  enter { " << c.source
                          << "; }\n};\n";
    NamedObject* text = LoadEnvironment(source.c_str(), Root(), failed);
    ASSERT_NE(text, nullptr) << Log();
    host_.Context().DoScript(nullptr);
    EXPECT_EQ(ValueText(compiled, "n"), std::to_string(c.n));
    EXPECT_EQ(ValueText(text, "n"), std::to_string(c.n));
    for (NamedObject* made : {compiled, text}) {
      made->Remove();
      TreeNode::Free(made);
    }
  }
}

// Named arguments and a member's modifiers read into their text and run as
// their source does.
TEST_F(CompiledFile, NamedArgumentsAndMemberModifiersRunAsTheirSource) {
  ByteWriter coded = ApplicationHead("Coded", "Object");
  Coder body(coded);
  // n : Int; const k : Int = 2;
  body.B({233}).U(0).S("n").B({200}).S("Int").B({60});
  body.B({233}).U(2).S("k").B({200}).S("Int").B({18, 223}).Int(2).B({0});
  // func Sub(a : Int, b : Int) : Int { return a - b; }
  body.B({106, 0}).S("Sub").B({54}).S("").B({63}).S("a").B({200}).S("Int").B({63}).S("b").B({200}).S("Int");
  body.B({55, 50, 200}).S("Int").B({60, 56});
  body.Compound("", [&] { body.B({154, 56, 229, 54}).Local("a").B({103}).S("-").B({55}).Local("b").B({0, 60}); });
  body.B({60});
  // enter { n = Sub(b = k, a = 9); }
  body.B({122, 0, 56}).Compound("", [&] {
    body.Assign("n", "", [&] {
      body.B({223, 60}).S("Sub").U(0).S("").B({54, 54, 1, 63}).S("b").Name("k").B({63}).S("a").Int(9).B({55, 60});
    });
  });
  body.B({57});

  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(coded.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  EXPECT_NE(read.text.find("Sub(b = k, a = 9)"), std::string::npos) << read.text;
  EXPECT_NE(read.text.find("const k : Int = 2;"), std::string::npos) << read.text;
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("named.yexe", coded.Data()).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  host_.Context().DoScript(nullptr);
  EXPECT_EQ(ValueText(object, "n"), "7");
  ObjName* constant = object->MyClass()->SearchMember("k");
  ASSERT_NE(constant, nullptr);
  EXPECT_TRUE(constant->nameFlags & 0x4) << "a constant member";

  // Source text gives members no modifiers.
  const std::string source = folder_ / "app/modifier.yobj";
  std::ofstream(source) << "object Modifier : Object\n{\n  const k : Int = 2;\n};\n";
  LoadEnvironment(source.c_str(), Root(), failed);
  EXPECT_NE(Log().find("Syntax"), std::string::npos) << Log();
}

// Types declared in a body or written in place read into their source text
// and compile as it does.
TEST_F(CompiledFile, DeclaredTypesReadAsTheirSource) {
  ByteWriter coded = ApplicationHead("Typed", "Object");
  Coder body(coded);
  body.B({101, 180}).S("Mode").B({63}).S("off").B({63}).S("on").B({180});
  body.B({185, 101, 181}).S("Flags").B({63}).S("bold").B({63}).S("wide").B({181});
  body.B({101, 182}).S("Pair").B({63}).S("x").B({200}).S("Int").B({18}).Int(4).B({63}).S("y").B({200}).S("Int");
  body.B({55});
  body.B({233}).U(0).S("m").B({200}).S("Mode").B({60});
  body.B({233}).U(0).S("p").B({200}).S("Pair").B({60});
  body.B({233}).U(0).S("q").B({182}).S("").B({63}).S("a").B({200}).S("Int").B({55, 60});
  body.B({233}).U(0).S("s").B({175, 63, 200}).S("Int").B({63, 200}).S("String").B({55, 60});
  body.B({233}).U(0).S("t").B({127}).Name("m").B({0, 60});
  body.B({57});

  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(coded.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  for (const char* text : {"class Mode : enum(off, on);", "predefine class Flags : set(bold, wide);",
                           "class Pair : tuple(x : Int = 4, y : Int);", "q : tuple(a : Int);",
                           "s : super(Int, String);", "t : typeof(m);"})
    EXPECT_NE(read.text.find(text), std::string::npos) << text << "\n" << read.text;
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("typed.yexe", coded.Data()).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  // Without a value an aggregate member is zero-filled, defaults aside.
  EXPECT_EQ(ValueText(object, "p"), "(0,0)");
}

// A typed constant is read with its own type as the expected type, and the
// value keeps that type where another one is wanted: enumeration values or
// a length in a stream whose element type is Any.
TEST_F(CompiledFile, TypedConstantsKeepTheirOwnType) {
  ByteWriter coded = ApplicationHead("Typed", "Object");
  Coder body(coded);
  body.B({101, 180}).S("Mode").B({63}).S("off").B({63}).S("on").B({180});
  // m : Any[] = (const Mode (on), const Mode (off)); g : Any[] = (GeoScalar(AtRight),)
  body.B({233}).U(0).S("m").B({10}).S("").B({200}).S("Any").B({60, 18, 223, 90}).U(2).U(8);
  for (const char* mode : {"on", "off"}) body.B({63, 31, 200}).S("Mode").B({216}).S(mode);
  body.B({0});
  body.B({233}).U(0).S("g").B({10}).S("").B({200}).S("Any").B({60, 18, 223, 90}).U(1).U(8);
  body.B({63, 31, 200}).S("GeoScalar").B({211});
  coded.Float(100006.0f);
  body.B({0});
  // An attribute setting: w = const Word (7);
  body.B({200}).S("w").B({18, 31, 200}).S("Word").Int(7);
  body.B({57});

  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(coded.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  for (const char* text : {"m : Any[] = (const Mode (on), const Mode (off));",
                           "g : Any[] = (const GeoScalar ((1.000060000e+05)),);", "w = const Word (7);"})
    EXPECT_NE(read.text.find(text), std::string::npos) << text << "\n" << read.text;

  // Without the setting, which needs a native attribute.
  ByteWriter loaded = ApplicationHead("Typed", "Object");
  const std::vector<uint8_t>& all = coded.Data();
  const size_t head = loaded.Data().size();
  loaded.Bytes(std::span(all).subspan(head, all.size() - head - 19));
  loaded.U8(57);
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("typed.yexe", loaded.Data()).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  EXPECT_EQ(ValueText(object, "m"), "(on,off)");
  EXPECT_EQ(ValueText(object, "g"), "(AtRight)");

  // Source text has no such form.
  const std::string source = folder_ / "app/typed.yobj";
  std::ofstream(source) << "object Text : Object { class Mode : enum(off, on); w : Any = const Mode (on); };";
  NamedObject* fromText = LoadEnvironment(source.c_str(), Root(), failed);
  EXPECT_TRUE(fromText == nullptr || failed != 0);
}

// A value of the script class "CursorNode" names an object of that class;
// the class is looked up when the value is met, so a file that holds one
// loads only in an application that defines the class.
TEST_F(CompiledFile, CursorNodeValuesNeedTheClassOfThatName) {
  auto file = [](bool withClass, bool withConstant) {
    ByteWriter coded = ApplicationHead(withClass ? "Pointer" : "Plain", "Object");
    Coder body(coded);
    body.B({102}).S("arrow").S(withClass ? "CursorNode" : "Object").B({60});
    // current : Any = <the value in an expression>; list : Any[] = (<a constant>,)
    body.B({233}).U(0).S("current").B({200}).S("Any").B({18, 223, 215}).S("arrow");
    if (withConstant) {
      body.B({233}).U(0).S("list").B({10}).S("").B({200}).S("Any").B({60, 18, 223, 90}).U(1).U(8);
      body.B({63, 215}).S("arrow").B({0});
    }
    body.B({57});
    return coded.Data();
  };
  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(file(true, true), CompiledLayout::kApplication, read)) << read.errorKey;
  EXPECT_NE(read.text.find("current : Any = const CursorNode (arrow);"), std::string::npos) << read.text;
  EXPECT_NE(read.text.find("list : Any[] = (const CursorNode (arrow),);"), std::string::npos) << read.text;

  // Without a class of that name the load fails, naming the class.
  unsigned char failed = 0;
  NamedObject* refused = LoadEnvironment(Write("nocursor.yexe", file(false, false)).c_str(), Root(), failed);
  EXPECT_TRUE(refused == nullptr || failed != 0);
  EXPECT_NE(Log().find("NameNotDefined"), std::string::npos) << Log();

  // The application's class file defines it.
  Write("CursorNode.ycls", Bytes("class CursorNode : Object { };"));

  NamedObject* object = LoadEnvironment(Write("cursor.yexe", file(true, false)).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  TaggedValue value;
  ASSERT_TRUE(object->GetAttributeValue("current", value));
  ASSERT_NE(value.Type(), nullptr);
  EXPECT_STREQ(value.Type()->Name(), "CursorNode");
  EXPECT_EQ(value.value.p, static_cast<void*>(NamedObjectOf(object->MyChild("arrow"))));
  value.Clearance();
}

// A picture value reads as the text the picture type reads: the file name,
// or the list of the file name, the transparent colour (the number
// 0xRRGGBB) and its low and high tolerances. The colour word's top byte
// tells how many tolerance words follow.
TEST_F(CompiledFile, ImageValuesReadAsThePictureTypeReadsThem) {
  struct Case {
    const char* what;
    uint32_t colour;
    std::vector<uint32_t> tolerances;
    const char* text;
  };
  const Case cases[] = {
      {"no colour key", 0, {}, "const ImageStruct (\"pic.bmp\")"},
      {"a key and its low tolerance", 0x80FF00FF, {3}, "const ImageStruct ((\"pic.bmp\", 16711935, 3, 0))"},
      {"a key and both tolerances", 0x8100FF00, {3, 4}, "const ImageStruct ((\"pic.bmp\", 65280, 3, 4))"},
      {"a top byte that names no tolerance", 0x1200FF00, {}, "const ImageStruct ((\"pic.bmp\", 65280, 0, 0))"},
      {"no colour but a tolerance", 0x80000000, {9}, "const ImageStruct (\"pic.bmp\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter file = ApplicationHead("Pictures", "Object");
    Coder body(file);
    auto value = [&] {
      body.B({214}).S("pic.bmp").U(c.colour);
      for (const uint32_t tolerance : c.tolerances) body.U(tolerance);
    };
    // p : ImageStruct = <the value in an expression>; q = <a constant>;
    body.B({233}).U(0).S("p").B({200}).S("ImageStruct").B({18, 223});
    value();
    body.B({200}).S("q").B({18});
    value();
    body.B({57});
    CompiledSource read;
    ASSERT_TRUE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
    EXPECT_NE(read.text.find(std::string("p : ImageStruct = ") + c.text + ";"), std::string::npos) << read.text;
    EXPECT_NE(read.text.find(std::string("q = ") + c.text + ";"), std::string::npos) << read.text;
  }
  // Tolerance words that the colour word names but the file lacks.
  ByteWriter cut = ApplicationHead("Pictures", "Object");
  Coder(cut).B({200}).S("q").B({18, 214}).S("pic.bmp").U(0x81FF0000u).U(3);
  CompiledSource refused;
  EXPECT_FALSE(ReadCompiledBytes(cut.Data(), CompiledLayout::kApplication, refused));
  EXPECT_EQ(refused.errorKey, "CompiledFileDamaged");
}

// Named array types, arrays of arrays and "Type" types read into the types
// their source declares; a named array type is declared before its first
// use and once only.
TEST_F(CompiledFile, ArrayAndTypeNameTypesReadAsTheirSource) {
  ByteWriter coded = ApplicationHead("Typed", "Object");
  Coder body(coded);
  auto intType = [&] { body.B({200}).S("Int"); };
  // v : Vec = Int[3] named "Vec"; w : Vec; grid : Int[2][3]; list : Int[]
  body.B({233}).U(0).S("v").B({10}).S("Vec");
  intType();
  body.B({201}).U(3).B({60, 60});
  body.B({233}).U(0).S("w").B({200}).S("Vec").B({60});
  body.B({233}).U(0).S("grid").B({10}).S("").B({10}).S("");
  intType();
  body.B({201}).U(3).B({60, 201}).U(2).B({60, 60});
  body.B({233}).U(0).S("list").B({10}).S("Ignored");
  intType();
  body.B({60, 60});
  // The same named type coded again, in a body entry of its own.
  body.B({101, 10}).S("Vec");
  intType();
  body.B({201}).U(3).B({60});
  // kind : Type of Object; any : Type (of a tuple, which names no class)
  body.B({233}).U(0).S("kind").B({183, 200}).S("Object").B({60, 60});
  body.B({233}).U(0).S("any").B({183, 182}).S("").B({55, 60, 60});
  body.B({57});

  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(coded.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  const std::string& text = read.text;
  const size_t declared = text.find("class Vec : Int[3];\nv : Vec;");
  EXPECT_NE(declared, std::string::npos) << text;
  EXPECT_EQ(text.find("class Vec", declared + 1), std::string::npos) << text;
  for (const char* piece :
       {"w : Vec;", "grid : Int[2][3];", "list : Int[];", "kind : Type of Object;", "any : Type of Any;"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

  unsigned char failed = 0;
  NamedObject* compiled = LoadEnvironment(Write("typed.yexe", coded.Data()).c_str(), Root(), failed);
  ASSERT_NE(compiled, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  const std::string source = folder_ / "app/typed.yobj";
  std::ofstream(source) << "object Text : Object { v : Int[3]; grid : Int[2][3]; kind : Type of Object; };";
  NamedObject* fromText = LoadEnvironment(source.c_str(), Root(), failed);
  ASSERT_NE(fromText, nullptr) << Log();
  EXPECT_EQ(ValueText(compiled, "w"), ValueText(fromText, "v"));
  EXPECT_EQ(ValueText(compiled, "grid"), ValueText(fromText, "grid"));
  // Two arrays of three.
  EXPECT_EQ(ValueText(compiled, "grid"), "((0;3);2)");

  // Named types whose declarations together would pass the cap of the
  // text: each is an array of the type of a large repeated constant.
  ByteWriter large = ApplicationHead("Demo", "Object");
  Coder coder(large);
  coder.B({233}).U(0).S("s").B({175});
  for (int i = 0; i < 100; ++i) {
    coder.B({63, 10}).S("Big" + std::to_string(i)).B({127, 89}).U(65536).U(4).B({201}).U(65536).Int(0).B({0, 0});
    coder.B({201}).U(1).B({60});
  }
  coder.B({60, 60, 57});
  CompiledSource tooLarge;
  EXPECT_FALSE(ReadCompiledBytes(large.Data(), CompiledLayout::kApplication, tooLarge));
  EXPECT_EQ(tooLarge.errorKey, "CompiledFileTooLarge");
}

// A class with a body of its own, declared inside a body, has no source
// form in an object file: it reads as the same class in a class file would,
// its members and methods reaching the objects made of it.
TEST_F(CompiledFile, AClassDeclaredInABodyReadsAsItsClassFile) {
  ByteWriter file = ApplicationHead("Demo", "Object");
  Coder c(file);
  // class Inner : Object { radius : Int = 5; func Area() : Int { return (radius * 3); } }
  c.B({101, 101, 101}).S("Inner").S("Object").B({56});
  c.B({233}).U(0).S("radius").B({200}).S("Int").B({18, 223}).Int(5);
  c.B({106, 0}).S("Area").B({54}).S("").B({55, 50, 200}).S("Int").B({60, 56});
  c.Compound("", [&] { c.B({154, 56}).Binary("radius", "*", 3).B({0}); }).B({60});
  c.B({57});
  // object kid : Inner {};  area : Int;  enter { area = kid.Area(); }
  c.B({102}).S("kid").S("Inner").B({56, 57});
  c.B({233}).U(0).S("area").B({200}).S("Int").B({60});
  c.B({122, 0, 56}).Compound("", [&] {
    c.Assign("area", "", [&] { c.B({223}).Name("kid").S("Area").U(0).S("").B({54, 54, 0, 55, 60}); });
  });
  c.B({57});

  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  EXPECT_LT(read.text.find("class Inner : Object\n{\nradius : Int = 5;"), read.text.find("object \"kid\" : Inner"))
      << read.text;
  unsigned char failed = 0;
  NamedObject* object = LoadEnvironment(Write("nested.yexe", file.Data()).c_str(), Root(), failed);
  ASSERT_NE(object, nullptr) << Log();
  EXPECT_EQ(failed, 0) << Log();
  host_.Context().DoScript(nullptr);
  EXPECT_EQ(ValueText(object, "area"), "15") << Log();
  NamedObject* kid = NamedObjectOf(object->MyChild("kid"));
  ASSERT_NE(kid, nullptr);
  EXPECT_STREQ(kid->MyClass()->Name(), "Inner");
  EXPECT_EQ(ValueText(kid, "radius"), "5");
  // The object that gave the class its members is no child of the body.
  int children = 0;
  for (TreeNode* child : ChildrenOf(object))
    if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr() && !named->IsName()) ++children;
  EXPECT_EQ(children, 1);

  // A class whose body makes objects of itself is refused as a class file
  // that imports itself would be, rather than read without end.
  ByteWriter looping = ApplicationHead("Looping", "Object");
  Coder l(looping);
  l.B({101, 101, 101}).S("Loop").S("Object").B({56});
  l.B({102}).S("a").S("Loop").B({56, 57, 102}).S("b").S("Loop").B({56, 57});
  l.B({57, 102}).S("x").S("Loop").B({56, 57, 57});
  failed = 0;
  LoadEnvironment(Write("loop.yexe", looping.Data()).c_str(), Root(), failed);
  EXPECT_NE(failed, 0);
  EXPECT_NE(Log().find("CircularImporting"), std::string::npos);

  // Without its super class's name the class cannot be read.
  ByteWriter damaged = ApplicationHead("Demo", "Object");
  Coder(damaged).B({101, 101, 101}).S("Inner").S("").B({56, 57, 57});
  CompiledSource refused;
  EXPECT_FALSE(ReadCompiledBytes(damaged.Data(), CompiledLayout::kApplication, refused));
  EXPECT_EQ(refused.errorKey, "CompiledFileDamaged");
}

// Body entries, constants and operands read into the source text they
// stand for.
TEST_F(CompiledFile, EntriesAndConstantsReadIntoTheirSourceText) {
  struct Case {
    const char* what;
    std::function<void(Coder&)> entries;
    const char* text;
  };
  const Case cases[] = {
      {"an operator method",
       [](Coder& c) {
         c.B({106, 103, 0}).S("+").B({0}).S("").B({63}).S("other").B({200}).S("Int").B({55, 60, 60});
       },
       "func operator + (other : Int);"},
      {"a constructor with parameters",
       [](Coder& c) {
         c.B({122, 182}).S("").B({63}).S("a").B({200}).S("Int").B({55, 60, 56}).Compound("", [] {}).B({240});
       },
       "enter(a : Int) {\n}"},
      {"a predefined member",
       [](Coder& c) {
         c.B({185, 233}).U(0).S("p").B({200}).S("Int").B({60});
       },
       "predefine p : Int;"},
      {"a with block",
       [](Coder& c) {
         c.B({147, 200}).S("kid").B({56, 200}).S("m").B({18}).Int(4).B({57, 0});
       },
       "with (kid)\n{\nm = 4;\n}\n"},
      {"a with path and one item",
       [](Coder& c) {
         c.B({147, 129, 20}).S("a").B({54}).Assign("x", "", [&] { c.Int(1); }).B({0});
       },
       "with (owner.a) x = 1;"},
      {"a tuple constant",
       [](Coder& c) {
         c.B({200}).S("pos").B({18, 88}).U(8).B({63}).Int(1).B({63}).Int(2).B({0});
       },
       "pos = (1, 2);"},
      {"an object reference",
       [](Coder& c) {
         c.B({200}).S("target").B({18, 207}).S("panel.button").S("");
       },
       "target = panel.button;"},
      {"a null reference",
       [](Coder& c) {
         c.B({200}).S("target").B({18, 207}).S("").S("Object");
       },
       "target = null;"},
      {"a name text",
       [](Coder& c) {
         c.B({200}).S("style").B({18, 216}).S("Horizontal");
       },
       "style = Horizontal;"},
      {"a reference literal",
       [](Coder& c) {
         c.B({122, 0, 56}).Compound("", [&] { c.Assign("t", "", [&] { c.B({232}).U(0).B({0}).S("panel.button"); }); });
       },
       "t = panel.button;"},
      {"a scope selector and a dynamic name",
       [](Coder& c) {
         c.B({122, 0, 56}).Compound("", [&] {
           c.Assign("t", "", [&] { c.B({225}).U(0).B({227}).S("Panel").B({217}).Name("k"); });
           c.Assign("u", "", [&] { c.B({225}).U(0).B({234, 60}).U(1).S("panel").Name("k"); });
         });
       },
       "t = Panel::k;\nu = panel.k;"},
      {"a name text in an expression",
       [](Coder& c) {
         c.B({122, 0, 56}).Compound("", [&] {
           c.Assign("t", "", [&] { c.B({216}).S("Object"); });
           c.Assign("u", "", [&] { c.B({216}).S("null"); });
         });
       },
       "t = Object;\nu = null;"},
      {"the owner in an expression",
       [](Coder& c) {
         c.B({122, 0, 56}).Compound("", [&] { c.Assign("n", "", [&] { c.B({225}).U(0).B({129, 217}).Name("k"); }); });
       },
       "n = owner.k;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter file = ApplicationHead("Demo", "Object");
    Coder coder(file);
    c.entries(coder);
    coder.B({57});
    CompiledSource read;
    ASSERT_TRUE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
    EXPECT_NE(read.text.find(c.text), std::string::npos) << read.text;
  }
  // A name text that is no name is a damaged file.
  ByteWriter damaged = ApplicationHead("Demo", "Object");
  Coder(damaged).B({200}).S("style").B({18, 216}).S("two words").B({57});
  CompiledSource refused;
  EXPECT_FALSE(ReadCompiledBytes(damaged.Data(), CompiledLayout::kApplication, refused));
  EXPECT_EQ(refused.errorKey, "CompiledFileDamaged");

  // A file name relative to the file names the file's folder.
  ByteWriter relative = ApplicationHead("Demo", "Object");
  Coder(relative).B({200}).S("img").B({18, 239}).S("pic.png").B({57});
  CompiledSource read;
  ASSERT_TRUE(ReadCompiledFile(Write("relative.yexe", relative.Data()).c_str(), CompiledLayout::kApplication, read));
  const std::string app = folder_ / "app";
  EXPECT_NE(read.text.find("img = \": \\\"" + app + "\\\" pic.png\";"), std::string::npos) << read.text;

  // In an expression the name stays as it is when no folder is known.
  ByteWriter inExpression = ApplicationHead("Demo", "Object");
  Coder coder(inExpression);
  coder.B({122, 0, 56}).Compound("", [&] { coder.Assign("f", "", [&] { coder.B({239}).S("pic.png"); }); }).B({57});
  CompiledSource withoutFolder;
  ASSERT_TRUE(ReadCompiledBytes(inExpression.Data(), CompiledLayout::kApplication, withoutFolder));
  EXPECT_NE(withoutFolder.text.find("f = \"pic.png\";"), std::string::npos) << withoutFolder.text;
}

// A matrix constant with a run reads as the literal the source writes: the
// run gives how often its element stands there in all.
TEST_F(CompiledFile, AMatrixWithARunReadsAsItsLiteral) {
  ByteWriter file = ApplicationHead("Grid", "Object");
  Coder coder(file);
  coder.B({200}).S("m").B({18, 218}).U(1).U(3);
  file.I32(5);
  coder.B({59}).U(2);
  file.I32(7);
  coder.B({0, 200}).S("p").B({18, 208}).U(1).U(1);
  file.Float(1.5f);
  file.Float(-2.0f);
  coder.B({0, 57});
  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  EXPECT_NE(read.text.find("m = [1, 3] (5;2, 7, );"), std::string::npos) << read.text;
  EXPECT_NE(read.text.find("p = [1, 1] ((1.500000000e+00, (-2.000000000e+00)), );"), std::string::npos) << read.text;

  // A run past the last element, or a matrix without elements, is damaged.
  for (const uint32_t rows : {1u, 0u}) {
    ByteWriter damaged = ApplicationHead("Grid", "Object");
    Coder(damaged).B({200}).S("m").B({18, 218}).U(rows).U(3).Int(0).B({59}).U(4).B({57});
    CompiledSource refused;
    EXPECT_FALSE(ReadCompiledBytes(damaged.Data(), CompiledLayout::kApplication, refused));
    EXPECT_EQ(refused.errorKey, "CompiledFileDamaged");
  }
}

// Colour matrices, geometric scalars, font measures, languages and file
// names relative to the file read from a compiled file hold the values their
// source literals give. A constant and an operand of these codes read into
// the same text, so a declaration's initial value shows both.
TEST_F(CompiledFile, ConstantsOfValueTypesHoldTheValuesOfTheirSource) {
  struct Case {
    const char* what;
    const char* type;
    std::function<void(ByteWriter&)> value;  // the constant, code first
    std::string source;
  };
  const std::string folder = GetFilePath((folder_ / "app/values.yexe").c_str());
  // The Language type, and FontSize and FontWeight as the numbers they hold.
  InitializeLanguageClasses();
  auto word = [](uint8_t code, int32_t v) { return [code, v](ByteWriter& out) { out.U8(code), out.I32(v); }; };
  auto scalar = [](float v) { return [v](ByteWriter& out) { out.U8(211), out.Float(v); }; };
  const Case cases[] = {
      {"a length", "GeoScalar", scalar(12.5f), "12.5"},
      {"a negative length", "GeoScalar", scalar(-3.25f), "-3.25"},
      {"a position code", "GeoScalar", scalar(100006.0f), "AtRight"},
      {"a pixel count", "GeoScalar", scalar(120012.0f), "12p"},
      {"a percentage", "GeoScalar", scalar(605000.0f), "50%"},
      {"a colour matrix with a run", "ColorMatrix",
       [](ByteWriter& out) {
         out.U8(210), out.U32(1), out.U32(3);
         out.I32(0x00FF0000), out.U8(59), out.U32(2);
         // A colour whose alpha byte is high is a negative word.
         out.I32(int32_t(0xFF0000FFu)), out.U8(0);
       },
       "[1, 3] (16711680;2, (-16776961))"},
      {"a font size", "FontSize", word(213, -65575), "-65575"},
      {"a font weight", "FontWeight", word(212, 700), "700"},
      {"a language", "Language", [](ByteWriter& out) { out.U8(219), WriteCompiledString(out, "English"); },
       "\"English\""},
      {"a file name relative to the file", "String",
       [](ByteWriter& out) { out.U8(239), WriteCompiledString(out, "pic.png"); },
       "\": \\\"" + folder + "\\\" pic.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // w : T = value;
    ByteWriter file = ApplicationHead("Compiled", "Object");
    Coder coder(file);
    coder.B({233}).U(0).S("w").B({200}).S(c.type).B({18, 223});
    c.value(file);
    coder.B({57});
    unsigned char failed = 0;
    NamedObject* compiled = LoadEnvironment(Write("values.yexe", file.Data()).c_str(), Root(), failed);
    ASSERT_NE(compiled, nullptr) << Log();
    EXPECT_EQ(failed, 0) << Log();
    const std::string source = folder_ / "app/values.yobj";
    std::ofstream(source) << "object Text : Object { w : " << c.type << " = " << c.source << "; };";
    NamedObject* text = LoadEnvironment(source.c_str(), Root(), failed);
    ASSERT_NE(text, nullptr) << Log();
    TaggedValue fromFile, fromText;
    ASSERT_TRUE(compiled->GetAttributeValue("w", fromFile));
    ASSERT_TRUE(text->GetAttributeValue("w", fromText));
    if (std::string(c.type) == "GeoScalar") {
      EXPECT_EQ(fromFile.value.f, fromText.value.f);
      EXPECT_NE(fromFile.value.f, 0.0f);
    }
    fromFile.Clearance();
    fromText.Clearance();
    EXPECT_EQ(ValueText(compiled, "w"), ValueText(text, "w"));
    EXPECT_FALSE(ValueText(compiled, "w").empty());
    for (NamedObject* made : {compiled, text}) {
      made->Remove();
      TreeNode::Free(made);
    }
  }

  // Font sizes and weights are the 32-bit numbers their types read back.
  ByteWriter fonts = ApplicationHead("Fonts", "Object");
  Coder(fonts).B({200}).S("size").B({18, 213}).U(uint32_t(-65575)).B({200}).S("weight").B({18, 212}).U(700).B({57});
  CompiledSource read;
  ASSERT_TRUE(ReadCompiledBytes(fonts.Data(), CompiledLayout::kApplication, read)) << read.errorKey;
  EXPECT_NE(read.text.find("size = (-65575);\nweight = 700;"), std::string::npos) << read.text;

  // A scalar that is not finite has no text to read back.
  ByteWriter infinite = ApplicationHead("Scalars", "Object");
  Coder(infinite).B({200}).S("v").B({18, 211}).U(0x7F800000u).B({57});
  CompiledSource refused;
  EXPECT_FALSE(ReadCompiledBytes(infinite.Data(), CompiledLayout::kApplication, refused));
  EXPECT_EQ(refused.errorKey, "CompiledCodeNotRead");
}

// ---- Applications of compiled files ---------------------------------------------------------

// An application read from a compiled file marks what it made; later loads
// then read the compiled forms of object and class files first, and the
// source forms where there is no compiled one.
TEST_F(CompiledFile, AnApplicationOfCompiledFilesReadsCompiledFormsFirst) {
  host_.Context().appModel = Root();
  unsigned char failed = 0;
  const std::string main = Write("main.yexe", EncodeScriptFile("object Main { object inner : Object { }; };"));
  ASSERT_EQ(LoadEnvironment(main.c_str(), Root(), failed), Root()) << Log();
  EXPECT_TRUE(Root()->flags & kObjCompiledForm);
  EXPECT_TRUE(NamedObjectOf(Root()->MyChild("inner"))->flags & kObjCompiledForm);

  Write("Ball.ybin", EncodeClassFile("class Ball : Object { radius : Int = 7; }"));
  std::ofstream(folder_ / "app/Ball.ycls") << "class Ball : Object { radius : Int = 3; };";
  std::ofstream(folder_ / "app/toy.yobj") << "object toy : Ball { side : Int = 1; };";
  Write("toy.yexe", EncodeScriptFile("object toy : Ball { side : Int = 2; };"));
  std::ofstream(folder_ / "app/plain.yobj") << "object plain : Object { side : Int = 3; };";
  NamedObject* toy = LoadObjFromSpec((folder_ / "app/toy.yobj").c_str(), Root(), 0, nullptr, 0);
  ASSERT_NE(toy, nullptr) << Log();
  EXPECT_EQ(ValueText(toy, "side"), "2");
  EXPECT_EQ(ValueText(toy, "radius"), "7");
  EXPECT_TRUE(toy->flags & kObjCompiledForm);
  NamedObject* plain = LoadObjFromSpec((folder_ / "app/plain.yobj").c_str(), Root(), 0, nullptr, 0);
  ASSERT_NE(plain, nullptr) << Log();
  EXPECT_EQ(ValueText(plain, "side"), "3");
  EXPECT_FALSE(plain->flags & kObjCompiledForm);

  // Compiled class files that import each other end the import.
  Write("Loop1.ybin", EncodeClassFile("class Loop1 : Loop2 { }"));
  Write("Loop2.ybin", EncodeClassFile("class Loop2 : Loop1 { }"));
  std::ofstream(folder_ / "app/loop.yobj") << "object loop : Loop1 { };";
  EXPECT_EQ(LoadObjFromSpec((folder_ / "app/loop.yobj").c_str(), Root(), 0, nullptr, 0), nullptr);
  EXPECT_NE(Log().find("CircularImporting"), std::string::npos) << Log();
  host_.Context().appModel = nullptr;
}

// A body longer than a text of the format holds (65,535 bytes) is written
// coded, entry by entry; one that cannot be coded gives no file.
TEST_F(CompiledFile, BodiesLongerThanATextAreWrittenCodedOrNotAtAll) {
  std::string members;
  for (int i = 0; i < 6000; ++i) members += "member" + std::to_string(i) + " : Int = " + std::to_string(i) + "; ";
  ASSERT_GT(members.size(), compiled_encoder::kMaxCompiledString);
  host_.Context().appModel = Root();
  unsigned char failed = 0;
  const std::string main = Write("main.yexe", EncodeScriptFile("object Main { " + members + "};"));
  ASSERT_EQ(LoadEnvironment(main.c_str(), Root(), failed), Root()) << Log();
  EXPECT_EQ(ValueText(Root(), "member5999"), "5999");

  Write("Wide.ybin", EncodeClassFile("class Wide : Object { " + members + "}"));
  std::ofstream(folder_ / "app/Wide.ycls") << "class Wide : Object { };";
  std::ofstream(folder_ / "app/wide.yobj") << "object wide : Wide { };";
  NamedObject* wide = LoadObjFromSpec((folder_ / "app/wide.yobj").c_str(), Root(), 0, nullptr, 0);
  ASSERT_NE(wide, nullptr) << Log();
  EXPECT_EQ(ValueText(wide, "member0"), "0");
  EXPECT_EQ(ValueText(wide, "member5999"), "5999");

  EXPECT_TRUE(EncodeScriptFile("object busy : Object { " + members + "enter { member0 = 1; }; };").empty());
  EXPECT_TRUE(EncodeClassFile("class Busy : Object { " + members + "enter { member0 = 1; }; }").empty());
  host_.Context().appModel = nullptr;
}

// ---- Protected files ----------------------------------------------------------------------

TEST_F(CompiledFile, AProtectedObjectFileIsAskedForOnceAndItsContentPasswordKept) {
  ByteWriter file;
  WriteCompiledHeader(file, kTagWym, kCompiledLogOn | kCompiledStringBlock, "scrambled", "content");
  const std::vector<uint8_t> body = EncodeScriptFile("object Demo : Object { };");
  file.Bytes(std::span(body).subspan(kCompiledHeaderSize));
  const std::string path = Write("locked.yexe", file.Data());

  // Without an answer the question is cancelled.
  EXPECT_EQ(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0), nullptr);
  EXPECT_NE(Log().find("LogOnRefused"), std::string::npos);
  EXPECT_EQ(Log().find("scrambled"), std::string::npos);
  EXPECT_EQ(CompiledPasswords::Get().ContentPassword(), nullptr);

  setenv("WYM_DIALOG_ANSWER", "0", 1);
  NamedObject* first = LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, "first");
  ASSERT_NE(first, nullptr) << Log();
  EXPECT_STREQ(CompiledPasswords::Get().ContentPassword(), "content");
  // Accepted once: the same file is not asked for again.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  EXPECT_NE(LoadObjFromSpec(path.c_str(), Root(), 0, nullptr, 0, "second"), nullptr) << Log();
}

}  // namespace
