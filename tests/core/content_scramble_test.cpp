#include "engine/core/content_scramble.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/core/string_scramble.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

class ContentScramble : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempFolder folder;
};

TEST_F(ContentScramble, ScrambledFilesAreToldBySizeAndSignature) {
  const std::string signature("PIXMORA1", 8);
  struct Case {
    std::string head;
    size_t size;
    bool scrambled;
  } cases[] = {
      {signature + '\0', 77, false},                  // not longer than 77 bytes
      {signature + '\0', 78, true},                   //
      {"pixMora1" + std::string(1, '\0'), 78, true},  // any case
      {signature + 'x', 200, false},                  // the signature must end with NUL
      {"PIXMORA2" + std::string(1, '\0'), 200, false},
  };
  for (const Case& c : cases) {
    std::string bytes = c.head;
    bytes.resize(c.size, 'a');
    EXPECT_EQ(IsEncrypted(Write("f", bytes).c_str()), c.scrambled) << c.head << " " << c.size;
  }
  EXPECT_FALSE(IsEncrypted((folder / "missing").c_str()));
  EXPECT_FALSE(IsEncrypted(nullptr));
}

TEST_F(ContentScramble, ScramblingAndUnscramblingGiveTheContentBackWhateverItsSize) {
  for (size_t size : {0, 1, 3, 4, 5, 63, 64, 65, 66, 67, 200}) {
    std::string content;
    for (size_t i = 0; i < size; ++i) content += char(i * 7 + 1);
    const std::string plain = Write("plain.png", content);
    const std::string scrambled = folder / "scrambled.png";
    const std::string back = folder / "back.png";
    ASSERT_TRUE(EncrypteFile(plain.c_str(), scrambled.c_str(), "secret"));
    const std::string stored = ReadFileText(scrambled);
    EXPECT_EQ(stored.size(), 9 + ScrambleFillerLength(psw2key("secret")) + size);
    EXPECT_EQ(stored.substr(0, 9), std::string("PIXMORA1", 9));
    if (size >= 4) {
      EXPECT_NE(stored.substr(stored.size() - size), content);
    }
    ASSERT_TRUE(DencrypteFile(scrambled.c_str(), back.c_str(), "secret"));
    EXPECT_EQ(ReadFileText(back), content) << size;
  }
}

TEST_F(ContentScramble, WithoutPasswordOnlyTheSignatureIsDropped) {
  const std::string body(100, 'q');
  const std::string from = Write("s", std::string("PIXMORA1", 9) + body);
  const std::string to = folder / "t";
  ASSERT_TRUE(DencrypteFile(from.c_str(), to.c_str(), nullptr));
  EXPECT_EQ(ReadFileText(to), body);
  // Too short for its own head, or missing: nothing is written.
  EXPECT_FALSE(DencrypteFile(Write("short", "PIX").c_str(), to.c_str(), "secret"));
  EXPECT_FALSE(EncrypteFile((folder / "none").c_str(), to.c_str(), "secret"));
}

TEST_F(ContentScramble, ReadOnlyContentFilesAreReadToo) {
  const std::string plain = Write("ro.png", std::string(90, 'r'));
  ASSERT_EQ(chmod(plain.c_str(), 0444), 0);
  const std::string scrambled = folder / "ro.scr";
  ASSERT_TRUE(EncrypteFile(plain.c_str(), scrambled.c_str(), "pw"));
  ASSERT_EQ(chmod(scrambled.c_str(), 0444), 0);
  EXPECT_TRUE(IsEncrypted(scrambled.c_str()));
  const std::string back = folder / "back";
  ASSERT_TRUE(DencrypteFile(scrambled.c_str(), back.c_str(), "pw"));
  EXPECT_EQ(ReadFileText(back), std::string(90, 'r'));
}

TEST_F(ContentScramble, CopyImageScramblesOnlyWithAPasswordAndBitsScrambleInPlace) {
  const std::string content = "0123456789";
  const std::string from = Write("c.bmp", content);
  ASSERT_TRUE(CopyImage(from.c_str(), (folder / "plain.bmp").c_str(), nullptr));
  EXPECT_EQ(ReadFileText(folder / "plain.bmp"), content);
  ASSERT_TRUE(CopyImage(from.c_str(), (folder / "locked.bmp").c_str(), "pw"));
  EXPECT_EQ(ReadFileText(folder / "locked.bmp").substr(0, 8), "PIXMORA1");

  std::string bits = content;
  std::span<uint8_t> span(reinterpret_cast<uint8_t*>(bits.data()), bits.size());
  EXPECT_TRUE(EncrypteBits(span, "pw"));
  EXPECT_NE(bits.substr(0, 8), content.substr(0, 8));
  EXPECT_EQ(bits.substr(8), "89");  // no whole word left
  EncrypteBits(span, "pw");
  EXPECT_EQ(bits, content);
}

TEST_F(ContentScramble, ThePasswordAFileWasScrambledWithIsToldFromOthers) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(120, 'p');
  const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4) + std::string(120, 'j');
  for (const std::string& content : {png, jpeg, std::string("GIF89a") + std::string(100, 'g')}) {
    const std::string plain = Write("picture", content);
    const std::string scrambled = folder / "scrambled";
    ASSERT_TRUE(EncrypteFile(plain.c_str(), scrambled.c_str(), "open sesame"));
    EXPECT_TRUE(ComparePassword(scrambled.c_str(), "open sesame"));
    EXPECT_FALSE(ComparePassword(scrambled.c_str(), "open barley"));
    EXPECT_FALSE(ComparePassword(scrambled.c_str(), nullptr));
    // The plain file is no scrambled file, whatever the password.
    EXPECT_FALSE(ComparePassword(plain.c_str(), "open sesame"));
  }
  // A scrambled file whose body is no picture matches no password.
  const std::string text = Write("text", std::string(100, 't'));
  ASSERT_TRUE(EncrypteFile(text.c_str(), (folder / "t.scr").c_str(), "pw"));
  EXPECT_FALSE(ComparePassword((folder / "t.scr").c_str(), "pw"));
  EXPECT_FALSE(ComparePassword((folder / "missing").c_str(), "pw"));
  EXPECT_FALSE(ComparePassword(nullptr, "pw"));
}

}  // namespace
