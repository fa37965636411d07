// Libraries opened by their soname when first needed: the functions land in
// the table, and a missing library or function is said, naming it, with
// no table given.
#include "engine/os/shared_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// The one list of functions: it yields both the table's fields and its slots, so a name added here
// appears in both.
#define WYM_TEST_LIBC_FUNCTIONS(X) X(strlen) X(atoi)

struct LibcFunctions {
  WYM_TEST_LIBC_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_TEST_LIBC_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

struct AbsentFunction {
  void (*missing)() = nullptr;
  // A slot pairs a symbol's name with the address of the field to fill, so slots are good only
  // while this very object lives.
  auto Slots() { return std::to_array({os::SymbolSlot{"wym_no_such_function", &this->missing}}); }
};

TEST(SharedLibrary, FillsTheTableFromTheLibrary) {
  const os::LibraryFunctions<LibcFunctions> libc("text", {"libc.so.6"});
  ASSERT_NE(libc.Get(), nullptr) << libc.Error();
  EXPECT_TRUE(libc.Error().empty());
  EXPECT_EQ(libc.Get()->strlen("corlund"), 7u);
  EXPECT_EQ(libc.Get()->atoi("119"), 119);
}

// What fails, and the words that must name it.
struct Refusal {
  const char* soname;
  const char* named;
};

TEST(SharedLibrary, RefusesWhatItCannotLoadAndSaysWhy) {
  // Only a bare soname is accepted: a path is refused as a name, whether or not the file exists,
  // and so is an empty string.
  const Refusal refusals[] = {
      {"libwym-absent.so.7", "cannot load libwym-absent.so.7: "},
      {"/usr/lib/x86_64-linux-gnu/libc.so.6", "no library name: \"/usr/lib/x86_64-linux-gnu/libc.so.6\""},
      {"", "no library name: \"\""},
  };
  for (const Refusal& refusal : refusals) {
    LibcFunctions table;
    const auto slots = table.Slots();
    std::string error;
    const char* sonames[] = {refusal.soname};
    EXPECT_FALSE(os::OpenSharedLibraries(sonames, slots, error)) << refusal.soname;
    // Searched for, not compared whole, because the loader's own words follow the colon.
    EXPECT_NE(error.find(refusal.named), std::string::npos) << error;
  }
}

TEST(SharedLibrary, AMissingFunctionGivesNoTable) {
  // The function is looked for in both libraries, and the error lists them in the order given.
  const os::LibraryFunctions<AbsentFunction> absent("testing", {"libm.so.6", "libc.so.6"});
  EXPECT_EQ(absent.Get(), nullptr);
  EXPECT_EQ(absent.Error(), "no function wym_no_such_function in libm.so.6, libc.so.6");
}

TEST(SharedLibrary, TellsOnceWhatIsUnavailable) {
  // Capturing starts before the object is built and ends before Get is called, so the message must
  // come from the constructor.
  testing::internal::CaptureStderr();
  const os::LibraryFunctions<LibcFunctions> absent("sound", {"libwym-absent.so.7"});
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(absent.Get(), nullptr);
  EXPECT_EQ(told.rfind("wym: sound unavailable: cannot load libwym-absent.so.7: ", 0), 0u) << told;
  // The only line break is the last character, so exactly one line was written.
  EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
}

}  // namespace
