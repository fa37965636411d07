#include "engine/script/load/compiled_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "tests/support/compiled_encoder.h"
#include "tests/support/script_host.h"
#include "tests/support/temp_folder.h"

namespace {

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
  };
  const Case cases[] = {
      {"a body cut short", {200, 1}, "CompiledFileDamaged"},
      {"a string longer than the file", {200, 0xFF, 0xFF, 'v'}, "CompiledFileDamaged"},
      {"a name that is no name", {200, 3, 0, 'a', ';', 'b', 18, 217, 57}, "CompiledFileDamaged"},
      {"an array count past the cap",
       {200, 1, 0, 'v', 18, 89, 0xFF, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 57},
       "CompiledFileTooLarge"},
      {"a with block", {147, 129, 56, 57, 57}, "CompiledCodeNotRead"},
      {"a switch statement", {122, 0, 56, 56, 0, 0, 0, 0, 0, 0, 145, 0, 0}, "CompiledCodeNotRead"},
  };
  for (const Case& c : cases) {
    ByteWriter file = ApplicationHead("Demo", "Object");
    file.Bytes(c.body);
    CompiledSource source;
    EXPECT_FALSE(ReadCompiledBytes(file.Data(), CompiledLayout::kApplication, source)) << c.what;
    EXPECT_EQ(source.errorKey, c.key) << c.what;
    EXPECT_TRUE(source.text.empty()) << c.what;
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
