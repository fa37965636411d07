// Reading text files for the editors: the bytes as they are; a missing
// file answers nothing quietly, a directory, a pipe or a device nothing
// after the "fileopen" warning (never a hang); a file at the limit asks
// "txtsize" and Trim keeps limit - 1 bytes; an empty file is an empty text.
#include "engine/text/editor/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class EditorTextFileRead : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("wym_text_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    std::filesystem::remove_all(folder_);
  }
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // What reading answered ("(none)" for nothing) and what it showed.
  std::pair<std::string, std::string> Read(const std::string& path, size_t limit, const char* answer) {
    if (answer)
      setenv("WYM_DIALOG_ANSWER", answer, 1);
    else
      unsetenv("WYM_DIALOG_ANSWER");
    testing::internal::CaptureStderr();
    const std::optional<std::string> bytes = ReadTextFile(path.c_str(), limit);
    const std::string shown = testing::internal::GetCapturedStderr();
    return {bytes ? *bytes : "(none)", shown};
  }

  std::filesystem::path folder_;
};

TEST_F(EditorTextFileRead, TheLimitAsksAndTrimKeepsTheBytesBeforeIt) {
  const std::string hundred(100, 'x');
  const std::string path = Write("hundred.txt", hundred);
  const struct {
    size_t limit;
    const char* answer;
    std::string bytes;
    bool asked;
  } cases[] = {
      {100, "0", std::string(99, 'x'), true},
      {100, "1", "(none)", true},
      {100, nullptr, "(none)", true},  // nobody answers: Cancel
      {101, nullptr, hundred, false},
      {0, nullptr, hundred, false},
  };
  for (const auto& c : cases) {
    const auto [bytes, shown] = Read(path, c.limit, c.answer);
    EXPECT_EQ(bytes, c.bytes) << c.limit;
    EXPECT_EQ(shown.find("@Warning: The file") != std::string::npos, c.asked) << shown;
  }
}

TEST_F(EditorTextFileRead, BytesComeAsTheyAre) {
  const std::string bytes = std::string("a\r\nb\0c\xff", 7);
  EXPECT_EQ(Read(Write("raw.txt", bytes), 0, nullptr).first, bytes);
  const auto [empty, shown] = Read(Write("empty.txt", ""), 0, nullptr);
  EXPECT_EQ(empty, "") << "an empty text, not nothing";
  EXPECT_EQ(shown, "");
}

TEST_F(EditorTextFileRead, WhatCannotBeReadAnswersNothing) {
  const std::string fifo = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    bool warned;
  } cases[] = {
      {(folder_ / "missing.txt").string(), false},
      {folder_.string(), true},
      {fifo, true},
      {"/dev/zero", true},
  };
  for (const auto& c : cases) {
    const auto [bytes, shown] = Read(c.path, 0, nullptr);
    EXPECT_EQ(bytes, "(none)") << c.path;
    EXPECT_EQ(shown.find("Cannot open the file <b>" + c.path + "</b>") != std::string::npos, c.warned) << shown;
  }
  EXPECT_FALSE(ReadTextFile(nullptr, 0));
}

}  // namespace
