// The engine's registry store: string values by registry path in the
// user's key-value file.
#include "engine/app/os_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

class OSRegistry : public ::testing::Test {
 protected:
  // The registry file lies below XDG_CONFIG_HOME, so pointing that at the temporary folder gives
  // each test an empty store and leaves the user's own file alone.
  OSRegistry() { environment.Set("XDG_CONFIG_HOME", folder.Path().c_str()); }

  AppContext context;
  TempFolder folder;
  ScopedEnvironment environment;
};

TEST_F(OSRegistry, ValuesAreStoredByFullPathAndReadBackWithoutCaseInTheKey) {
  const char* path = "HKEY_CURRENT_USER\\Control Panel\\Desktop\\ScreenSaveActive";
  // A value never written answers no value at all, which differs from the empty text that a stored
  // null gives below.
  EXPECT_FALSE(GetOSRegistryString(path));
  ASSERT_TRUE(SetOSRegistryString(path, "1"));
  EXPECT_EQ(UserRegistryFile(), folder / "corlund/registry");
  EXPECT_EQ(GetOSRegistryString(path), "1");
  EXPECT_EQ(GetOSRegistryString("HKEY_CURRENT_USER\\control panel\\DESKTOP\\screensaveactive"), "1");
  ASSERT_TRUE(SetOSRegistryString(path, nullptr));
  EXPECT_EQ(GetOSRegistryString(path), "") << "a null value is stored as the empty text";
  // The key's default value: a path that ends in a backslash.
  ASSERT_TRUE(SetOSRegistryString("HKEY_CLASSES_ROOT\\http\\shell\\open\\command\\", "browser \"%1\""));
  EXPECT_EQ(GetOSRegistryString("HKEY_CLASSES_ROOT\\http\\shell\\open\\command\\"), "browser \"%1\"");
  EXPECT_EQ(GetOSRegistryString(path), "") << "other values stay";
}

TEST_F(OSRegistry, MalformedPathsAndLongValuesFail) {
  // A path needs a known root in capitals, a key and a value name. The second path has one part
  // too few, and the lower-case root fails although keys and value names ignore case.
  for (const char* path : {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\Value", "hkey_current_user\\Control Panel\\x",
                           "HKEY_OTHER\\Key\\Value", ""}) {
    EXPECT_FALSE(SetOSRegistryString(path, "x")) << path;
    EXPECT_FALSE(GetOSRegistryString(path)) << path;
  }
  EXPECT_FALSE(SetOSRegistryString(nullptr, "x"));
  EXPECT_FALSE(GetOSRegistryString(nullptr));
  const char* path = "HKEY_LOCAL_MACHINE\\Software\\Long";
  ASSERT_TRUE(SetOSRegistryString(path, std::string(255, 'a').c_str()));
  EXPECT_EQ(GetOSRegistryString(path)->size(), 255u);
  // Storing 256 characters succeeds and only reading them fails: 255 characters and the zero fill
  // 256 bytes, while 256 would need 257. The value then reads as absent.
  ASSERT_TRUE(SetOSRegistryString(path, std::string(256, 'a').c_str()));
  EXPECT_FALSE(GetOSRegistryString(path)) << "a value and its zero must fit 256 bytes";
}

TEST_F(OSRegistry, AFileThatIsNoKeyValueFileReadsNothing) {
  std::filesystem::create_directories(folder / "corlund");
  std::ofstream(folder / "corlund/registry") << "{ ; = broken";
  EXPECT_FALSE(GetOSRegistryString("HKEY_CURRENT_USER\\Key\\Value"));
  // Writing over the broken file succeeds and makes the store readable again.
  ASSERT_TRUE(SetOSRegistryString("HKEY_CURRENT_USER\\Key\\Value", "v"));
  EXPECT_EQ(GetOSRegistryString("HKEY_CURRENT_USER\\Key\\Value"), "v");
}

}  // namespace
