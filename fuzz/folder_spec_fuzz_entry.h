// One fuzz input as a folder's presentation file in a folder outside the
// application's content: the first byte chooses "_dir.yspc" (read as the
// folder's DirSpec, its entries, folder entries and image sizes asked) or
// "_view.yspc" (read for the frame that receives the listing). Such a file
// is data: whatever it holds, nothing of it may be registered to run.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/dir_spec.h"
#include "engine/files/view_spec.h"
#include "engine/script/eval/eval_context.h"
#include "fuzz/compile_fuzz_entry.h"
#include "fuzz/fuzz_fail.h"

namespace folder_spec_fuzz {

enum : uint8_t { kDirSpecFile, kViewSpecFile, kWays };

inline void Fail(const char* what) { FuzzFail("folder description", what); }

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

// `work` holds the application's folders and the browsed folder beside
// them.
inline int RunFolderSpecFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                  size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string folder = work + "/browsed";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  host.Context().workingPath = work + "/app";
  host.Context().systemPath = work + "/system";
  const bool view = data[0] % kWays == kViewSpecFile;
  std::filesystem::remove(folder + (view ? "/_dir.yspc" : "/_view.yspc"), error);
  WriteFile(folder + (view ? "/_view.yspc" : "/_dir.yspc"), text);
  // Nothing runs on purpose; should anything, a budget ends it.
  SetScriptStepBudget(100000);
  if (view) {
    if (!ListingReceiver(folder.c_str(), host.Root())) Fail("a listing with a target went nowhere");
  } else if (DirSpec* dirSpec = LoadFolderDirSpec(folder.c_str(), host.Root())) {
    HasFolderEntries(dirSpec);
    for (const std::string& entry : DirSpecEntries(dirSpec)) DirSpecEntryInfo(dirSpec, entry.c_str());
    DirSpecImageLength(dirSpec->icon_width);
    DirSpecImageLength(dirSpec->icon_height);
  }
  if (!host.Context().RunningScripts.Empty()) Fail("a script of the browsed folder was registered to run");
  host.Clear();
  return 0;
}

}  // namespace folder_spec_fuzz
