/*
 * Checks which environment variable decides the system folder, by setting three of them for each
 * case and reading the result. The fixture saves their values on construction and puts them back
 * on destruction, so other tests in the process keep their environment.
 */
#include "engine/app/system_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

class SystemFolderTest : public ::testing::Test {
 protected:
  // The order matters: saved and the values array of the test are matched to these names by index.
  static constexpr const char* kNames[] = {"WYM_WORKDIR", "XDG_DATA_HOME", "HOME"};
  SystemFolderTest() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The flag keeps unset apart from empty, since an unset variable has to be removed again and
      // not set to an empty text.
      saved.emplace_back(value != nullptr, value ? value : "");
    }
  }
  ~SystemFolderTest() override {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i].first)
        setenv(kNames[i], saved[i].second.c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  std::vector<std::pair<bool, std::string>> saved;
};

TEST_F(SystemFolderTest, TheWorkDirVariableComesFirstThenTheDataFolders) {
  // A null member means the variable is unset. An empty work folder counts as unset, a relative
  // data folder is passed over for HOME, and a trailing slash is not doubled.
  struct Case {
    const char* workDir;
    const char* dataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/opt/wym", "/data", "/home/u", "/opt/wym"},
      {nullptr, "/data", "/home/u", "/data/wym"},
      {"", "/data/", "/home/u", "/data/wym"},
      {nullptr, "relative", "/home/u", "/home/u/.local/share/wym"},
      {nullptr, nullptr, "/home/u", "/home/u/.local/share/wym"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const char* values[] = {c.workDir, c.dataHome, c.home};
    for (size_t i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kNames[i], values[i], 1);
      else
        unsetenv(kNames[i]);
    }
    EXPECT_EQ(SystemFolderSetting(), c.expected);
  }
}

}  // namespace
