/*
 * Checks how picture values arise from script text, converted strings and binary data, and which
 * shared entry they end up naming. Script bodies are compiled into new objects whose member is
 * read back as a DataShared pointer; other tests call the type's conversion and binary read, or
 * the two colour key parsers, directly. Text and compiled words hold a colour with its outer bytes
 * the other way round from the parsed key, so 0x0000FF is expected back as 0xFF0000. The pool
 * belongs to the fixture, so entries are shared within a test but not between tests.
 */
#include "engine/platform/image/files/picture_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/byte_reader.h"
#include "engine/core/memory.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/compile_body.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::ImageFilesTest;

class PictureValues : public ImageFilesTest {
 protected:
  PictureValues() : pic(Write("pic.bmp", BmpBytes(2, 2, 0, 255, 0))) {}

  // Compiles the body into a new object under the root; its entry of
  // member `name`.
  DataShared* CompiledEntry(const std::string& body, const char* name, NamedObject** object = nullptr) {
    auto* owner = new NamedObject(KernelType(kKernelObject)->ClassID(), nullptr, host.Root());
    if (object) *object = owner;
    // A fatal assertion cannot be used in a function that returns a value, so a failed compile is
    // recorded and the lookup still runs.
    EXPECT_EQ(CompileBodyInto(owner, body, texts.emplace_back()), 0) << body;
    return EntryOf(owner, name);
  }
  // Both picture kinds keep a DataShared pointer in the value, so one cast serves either. A
  // missing member gives null, which callers must check before using the entry.
  static DataShared* EntryOf(NamedObject* owner, const char* name) {
    TaggedValue value;
    if (!owner->GetAttributeValue(name, value)) return nullptr;
    EXPECT_TRUE(value.Type() == KernelType(kKernelImageStruct) || value.Type() == KernelType(kKernelImageStream));
    return static_cast<DataShared*>(value.value.p);
  }
  // The entry must not be null and must hold a single picture; a stream entry needs a cast to
  // ImageStream instead. The result is null while the entry has no data.
  static ImageStruct* Picture(DataShared* entry) { return static_cast<ImageStruct*>(entry->data); }
  // Callers pass text from temporaries and use the value in later statements, so it has to hold a
  // string of its own.
  static TaggedValue Text(const char* text) {
    Value v = ZeroValue();
    v.s = NewString(text);
    return TaggedValue(KernelTag(kKernelString), v);
  }
  ObjType* PictureType() { return KernelType(kKernelImageStruct); }

  std::string pic;
  // A deque keeps references to earlier texts valid when another compile appends one; a vector
  // could move them.
  std::deque<std::string> texts;
};

TEST_F(PictureValues, AFileNameInScriptTextLoadsOneSharedEntry) {
  NamedObject* first = nullptr;
  NamedObject* second = nullptr;
  DataShared* a = CompiledEntry("pic: ImageStruct = \"" + pic + "\";", "pic", &first);
  DataShared* b = CompiledEntry("other: ImageStruct = \"" + pic + "\";", "other", &second);
  ASSERT_NE(a, nullptr);
  // Owner and member names differ but the path is the same, so equal pointers show that sharing
  // goes by file.
  EXPECT_EQ(a, b);
  ASSERT_NE(Picture(a), nullptr);
  EXPECT_EQ(Picture(a)->Width(), 2);
  EXPECT_EQ(Picture(a)->TransparentColor(), 0u);
}

TEST_F(PictureValues, TheListFormSetsTheColourKeyWithItsTolerances) {
  DataShared* entry = CompiledEntry("pic: ImageStruct = (\"" + pic + "\", 0x00FF00, 3);", "pic");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(Picture(entry), nullptr);
  // Comparing under the mask ignores whatever else the stored key carries. Green reads the same in
  // both byte orders, so the order is not tested here.
  EXPECT_EQ(Picture(entry)->TransparentColor() & kColorMarkerMask, 0x00FF00u);
  EXPECT_EQ(Picture(entry)->toleranceLow, 3);
  EXPECT_EQ(Picture(entry)->toleranceHigh, 0);
}

TEST_F(PictureValues, AColourThatReadsAsZeroSetsNoKey) {
  // Tolerances are given as well, to show that they do not make a key without a colour.
  DataShared* entry = CompiledEntry("pic: ImageStruct = (\"" + pic + "\", 0, 3, 4);", "pic");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Picture(entry)->TransparentColor(), 0u);
}

TEST_F(PictureValues, ConvertedTextsLoadTheirFileAndEmptyOnesGiveNoEntry) {
  TaggedValue out;
  TaggedValue in = Text(("(\"" + pic + "\", 0x00FF00, 2, 9)").c_str());
  EXPECT_EQ(PictureType()->InstanceConvertFrom(out, in, nullptr), 1);
  // The conversion takes the string out of its input, so the caller has nothing left to release.
  EXPECT_EQ(in.value.s, nullptr);
  auto* entry = static_cast<DataShared*>(out.value.p);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Picture(entry)->toleranceHigh, 9);

  const std::string missing = folder / "missing.png";
  TaggedValue gone = Text(missing.c_str());
  // A missing file still counts as converted: the entry keeps the requested name and has null
  // data, so users of an entry must check its data.
  EXPECT_EQ(PictureType()->InstanceConvertFrom(out, gone, nullptr), 1);
  entry = static_cast<DataShared*>(out.value.p);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->Name(), missing.c_str());
  EXPECT_EQ(entry->data, nullptr);

  TaggedValue empty = Text("");
  // Empty text converts too, but to a null pointer that still has the picture type.
  EXPECT_EQ(PictureType()->InstanceConvertFrom(out, empty, nullptr), 1);
  EXPECT_EQ(out.Type(), PictureType());
  EXPECT_EQ(out.value.p, nullptr);

  TaggedValue number(KernelTag(kKernelInt), ZeroValue());
  // A source that is not text is told apart from these cases by a negative result.
  EXPECT_EQ(PictureType()->InstanceConvertFrom(out, number, nullptr), -2);
}

TEST_F(PictureValues, StreamValuesHoldEveryFrameFromScriptTextAndCompiledFiles) {
  const std::string gif = Write("two.gif", image_files_testing::GifBytes(2));
  DataShared* entry = CompiledEntry("frames: ImageStream = (\"" + gif + "\", 0x0000FF);", "frames");
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->type, KernelType(kKernelImageStream));
  auto* stream = static_cast<ImageStream*>(entry->data);
  ASSERT_EQ(stream->FrameCount(), 2);
  // The key given once for the value must reach both frames.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stream->Frame(i)->TransparentColor() & kColorMarkerMask, 0xFF0000u);

  // A compiled file stores a stream value in its script form.
  ObjType* streamType = KernelType(kKernelImageStream);
  SYCompiler compiler;
  FILE* unused = nullptr;
  Value v = ZeroValue();
  v.s = NewString(("\"" + gif + "\"").c_str());
  TaggedValue value(streamType, v);
  // The file handle is null, so the value must come from the text alone. On success the string in
  // the value gives way to the entry pointer, here the one the script already loaded.
  EXPECT_TRUE(streamType->ReadBinary(&compiler, unused, value, nullptr));
  EXPECT_EQ(value.value.p, entry);
  TaggedValue none(streamType, ZeroValue());
  EXPECT_FALSE(streamType->ReadBinary(&compiler, unused, none, nullptr));
}

TEST_F(PictureValues, TheDataSharedTypeNamesAnEntryByItsDataAndTakesOtherTypes) {
  ObjType* shared = host.Context().GetObjectClass("DataShared");
  ASSERT_NE(shared, nullptr);
  EXPECT_FALSE(shared->AcceptType(shared));
  EXPECT_TRUE(shared->AcceptType(KernelType(kKernelInt)));
  DataShared* entry = CompiledEntry("pic: ImageStruct = \"" + pic + "\";", "pic");
  ASSERT_NE(entry, nullptr);
  DynamicString text;
  shared->ValueName(text, entry, nullptr);
  // Looking for the file name leaves the rest of the wording open.
  EXPECT_NE(std::string(text.Text()).find("pic.bmp"), std::string::npos) << text.Text();
  DynamicString nothing;
  shared->ValueName(nothing, nullptr, nullptr);
  EXPECT_STREQ(nothing.Text(), "");
}

TEST_F(PictureValues, PictureTextsSplitIntoPathAndColourKey) {
  // Reading stops at the first tolerance that is not a number: in "pic.png, 0x0000FF, x, 4" the x
  // leaves low at 0, and the 4 behind it is not taken as high either.
  struct Case {
    const char* text;
    const char* path;
    uint32_t color;
    int low;
    int high;
  } cases[] = {
      {"pic.png", "pic.png", 0, 0, 0},
      {"\"pic.png\"", "pic.png", 0, 0, 0},
      {"(\"a b.png\", 0x0000FF, 3, 4)", "a b.png", 0xFF0000, 3, 4},
      {"(\"pic.png\", 0x0000FF, 3)", "pic.png", 0xFF0000, 3, 0},
      {"pic.png, 0x0000FF, x, 4", "pic.png", 0xFF0000, 0, 0},
      {"pic.png, 0x0000FF", "pic.png", 0xFF0000, 0, 0},
  };
  for (const Case& c : cases) {
    std::string path;
    // A fresh key per case keeps values of the previous row from passing for parsed ones.
    PictureColorKey key;
    SplitPictureText(c.text, path, key);
    EXPECT_EQ(path, c.path) << c.text;
    EXPECT_EQ(key.color, c.color) << c.text;
    EXPECT_EQ(key.low, c.low) << c.text;
    EXPECT_EQ(key.high, c.high) << c.text;
  }
}

TEST_F(PictureValues, CompiledColourWordsAnnounceTheirTolerances) {
  // The top byte of the first word tells how many tolerance words follow: 0x00 none, 0x80 one,
  // 0x81 two. With {0x81112233, 7} the second is missing, so the read fails, yet colour 0x332211
  // and low 7 are already stored; callers must go by the result, not by the key.
  struct Case {
    std::vector<uint32_t> words;
    bool read;
    uint32_t color;
    int low;
    int high;
  } cases[] = {
      {{0}, true, 0, 0, 0},
      {{0x00112233}, true, 0x332211, 0, 0},
      {{0x80112233, 7}, true, 0x332211, 7, 0},
      {{0x81112233, 7, 8}, true, 0x332211, 7, 8},
      {{0x81112233, 7}, false, 0x332211, 7, 0},
      {{}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ByteWriter writer;
    for (uint32_t word : c.words) writer.U32(word);
    ByteReader reader(writer.Data().data(), writer.Size());
    PictureColorKey key;
    EXPECT_EQ(ReadPictureColorKey(reader, key), c.read);
    EXPECT_EQ(key.color, c.color);
    EXPECT_EQ(key.low, c.low);
    EXPECT_EQ(key.high, c.high);
  }
}

TEST_F(PictureValues, ACompiledPictureValueReadsItsColourKeyFromTheFile) {
  ByteWriter writer;
  writer.U32(0x8000FF00);  // green, one tolerance
  writer.U32(5);
  writer.U32(0xDEADBEEF);  // what follows the value stays unread
  const std::string path = Write("value.bin", std::string(writer.Data().begin(), writer.Data().end()));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  Value v = ZeroValue();
  // The path arrives as the value's string, while the file supplies just the colour key.
  v.s = NewString(pic.c_str());
  TaggedValue value(PictureType(), v);
  EXPECT_TRUE(PictureType()->ReadBinary(nullptr, file, value, nullptr));
  // Two 4-byte words were used, the colour and its one tolerance. Reading further would put
  // whatever loads the next item out of step.
  EXPECT_EQ(std::ftell(file), 8);
  std::fclose(file);
  auto* entry = static_cast<DataShared*>(value.value.p);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(Picture(entry)->TransparentColor() & kColorMarkerMask, 0x00FF00u);
  EXPECT_EQ(Picture(entry)->toleranceLow, 5);

  TaggedValue none(PictureType(), ZeroValue());
  EXPECT_FALSE(PictureType()->ReadBinary(nullptr, file, none, nullptr));
}

}  // namespace
