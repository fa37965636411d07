// One fuzz input through the compiled-file loader: the bytes become a
// compiled file in the folder `work`, which the loader reads as the player
// does (file type check, log-on, passwords, the zipped and coded bodies)
// and compiles under the host's root; nothing is run. The first byte
// chooses: bit 0 set, the rest follows a valid 36-byte header (with the
// flags of the second byte) so that the body is reached; clear, the rest is
// the whole file. Bits 1-2 choose how it is loaded (an object file, the
// application file, a class file). Shared by the libFuzzer target and the
// test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "fuzz/compile_fuzz_entry.h"

namespace compiled_fuzz {

inline std::vector<uint8_t> CompiledFile(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file;
  if (data[0] & 1) {
    const char tag[8] = {'@', 'W', '@', 'Y', '@', 'M', '@', 0};
    file.assign(tag, tag + 8);
    file.resize(kCompiledHeaderSize);
    file[12] = data[1];
    file[20] = file[21] = 4;
    file.insert(file.end(), data + 2, data + size);
  } else {
    file.assign(data + 1, data + size);
  }
  return file;
}

// Loads the file as an object of the root, its start-up scripts dropped.
inline void LoadObjectFile(const std::string& path, NamedObject* root) {
  List<ObjScript*> scripts;
  LoadObjFromSpec(path.c_str(), root, 0, nullptr, 0, nullptr, &scripts);
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
}

inline int RunCompiledFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                size_t size) {
  if (size < 2) return 0;
  const std::vector<uint8_t> file = CompiledFile(data, size);
  enum : uint8_t { kObjectFile, kApplicationFile, kClassFile };
  const uint8_t way = ((data[0] >> 1) & 3) % 3;
  const std::string path = work + (way == kClassFile ? "/input.ybin" : "/input.yexe");
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  SetScriptStepBudget(100000);
  if (way == kApplicationFile) {
    unsigned char failed = 0;
    LoadEnvironment(path.c_str(), host.Root(), failed);
  } else {
    LoadObjectFile(path, host.Root());
  }
  host.Clear();
  return 0;
}

}  // namespace compiled_fuzz
