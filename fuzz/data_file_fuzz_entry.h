// One fuzz input through the readers of the data files that scripts name
// for stream and matrix values. The first byte chooses the value type and
// whether the rest is the data file ("<work>/class/data/input.dat", named
// by the member's value, its first word the type's name as the file
// carries it) or the literal itself; a member of that type is then
// compiled with that value under the host's root. Whatever the text, the
// value is read within the caps of its type. Shared by the libFuzzer target
// and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/script/eval/eval_context.h"
#include "fuzz/compile_fuzz_entry.h"

namespace data_file_fuzz {

constexpr const char* kTypes[] = {"XYStream",       "XYZStream", "GeoStream", "ColorStream", "XYScaleStream",
                                  "XYZScaleStream", "XYMatrix",  "XYZMatrix", "IntMatrix",   "ColorMatrix"};
constexpr size_t kTypeCount = std::size(kTypes);

// The input's type and way of reading: the type from the first byte, the
// data file when its highest bit is set.
inline const char* TypeOf(uint8_t choice) { return kTypes[(choice & 0x7f) % kTypeCount]; }
inline bool FromFile(uint8_t choice) { return choice & 0x80; }

inline int RunDataFileFuzzInput(compile_fuzz::CompileHost& host, const std::string& work, const uint8_t* data,
                                size_t size) {
  if (size == 0) return 0;
  const std::string type = TypeOf(data[0]);
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string body;
  if (FromFile(data[0])) {
    std::error_code error;
    std::filesystem::create_directories(work + "/class/data", error);
    std::ofstream(work + "/class/data/input.dat", std::ios::binary | std::ios::trunc)
        .write(rest.data(), std::streamsize(rest.size()));
    host.Context().workingPath = work;
    body = "v : " + type + " = \"input.dat\";";
  } else {
    body = "v : " + type + " = " + rest + "\n;";
  }
  SetScriptStepBudget(100000);
  compile_fuzz::CompileBody(body, host.Root());
  host.Clear();
  return 0;
}

}  // namespace data_file_fuzz
