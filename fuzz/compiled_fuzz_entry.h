// One fuzz input through the compiled-file reader. The first byte chooses:
// bit 0 set, the rest follows a valid 36-byte header (with the flags of the
// second byte) so that the body is reached; clear, the rest is the whole
// file. Bits 1-2 choose the layout (object, application, class file). A
// body that reads is compiled as the text it stands for, under a fresh
// root; nothing is run. Shared by the libFuzzer target and the test that
// replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/script/load/compiled_file.h"
#include "fuzz/compile_fuzz_entry.h"

namespace compiled_fuzz {

inline int RunCompiledFuzzInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> file;
  if (mode & 1) {
    const char tag[8] = {'@', 'W', '@', 'Y', '@', 'M', '@', 0};
    file.assign(tag, tag + 8);
    file.resize(kCompiledHeaderSize);
    file[12] = data[1];
    file[20] = file[21] = 4;
    file.insert(file.end(), data + 2, data + size);
  } else {
    file.assign(data + 1, data + size);
  }
  static const CompiledLayout layouts[] = {CompiledLayout::kObject, CompiledLayout::kApplication,
                                           CompiledLayout::kClass, CompiledLayout::kObject};
  CompiledSource source;
  if (!ReadCompiledBytes(file, layouts[(mode >> 1) & 3], source)) return 0;
  SetScriptStepBudget(100000);
  testing_support::ScriptHost host;
  compile_fuzz::CompileBody(source.text, host.Root());
  return 0;
}

}  // namespace compiled_fuzz
