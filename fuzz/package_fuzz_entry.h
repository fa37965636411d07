// One fuzz input through the package handling: the bytes are written as a
// package file in `work` and unpacked by ProcessYPKG as its comment says
// (the questions are answered unattended: the destination is "<work>/out",
// no start file is opened; the fresh folders of modes "D" and "E" are made
// in "<work>/temp"), then extracted once more into "<work>/out" with the
// progress counted. Duplicate entries named "dictionary" or "lang.yspc" are
// merged with the ones before them. Whatever the archive holds, nothing may
// be written outside "<work>/out" and the folders made in "<work>/temp":
// anything else found in `work` afterwards aborts, and both are emptied.
// An application context must exist (the merges use it). Shared by the
// libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/app/package.h"
#include "fuzz/fuzz_fail.h"

namespace package_fuzz {

inline void Fail(const char* what) { FuzzFail("package", what); }

// The package questions answered without a user for as long as it lives,
// and the temporary folder moved into `work`.
class UnattendedPackage {
 public:
  explicit UnattendedPackage(const std::string& work) : saved_(GetPackageDialogues()) {
    Destination() = work + "/out";
    GetPackageDialogues() = {[](const std::string&, NamedDrawingObject*) { return std::optional(Destination()); },
                             [](const std::string&) { return false; }, [] {}};
    if (const char* folder = std::getenv("TMPDIR")) savedTemp_ = folder;
    setenv("TMPDIR", (work + "/temp").c_str(), 1);
  }
  ~UnattendedPackage() {
    GetPackageDialogues() = saved_;
    if (savedTemp_)
      setenv("TMPDIR", savedTemp_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  UnattendedPackage(const UnattendedPackage&) = delete;
  UnattendedPackage& operator=(const UnattendedPackage&) = delete;

 private:
  static std::string& Destination() {
    static std::string destination;
    return destination;
  }
  PackageDialogues saved_;
  std::optional<std::string> savedTemp_;
};

inline int RunPackageFuzzInput(const uint8_t* data, size_t size, const std::string& work) {
  namespace fs = std::filesystem;
  const std::string archive = work + "/input.ypkg";
  const std::string out = work + "/out";
  const std::string temp = work + "/temp";
  std::error_code error;
  for (const std::string& folder : {out, temp}) {
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
  }
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    UnattendedPackage unattended(work);
    ProcessYPKG(archive.c_str(), nullptr);
  }
  int done = 0;
  int total = 1;
  UnCompressZip(archive.c_str(), out.c_str(), false, nullptr, size % 2 ? &done : nullptr, size % 2 ? &total : nullptr);
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename();
    if (name != "input.ypkg" && name != "out" && name != "temp") Fail("a file outside the destination");
  }
  for (const auto& entry : fs::directory_iterator(temp))
    if (!entry.is_directory() || entry.path().filename().string().rfind("wym-", 0) != 0)
      Fail("a file outside the fresh folders");
  fs::remove_all(out, error);
  fs::remove_all(temp, error);
  return 0;
}

}  // namespace package_fuzz
