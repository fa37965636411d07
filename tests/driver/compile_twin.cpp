// Writes the compiled twin of a script file: compile_twin <in> <out>.
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/compiled_encoder.h"

int main(int argc, char** argv) {
  if (argc != 3) return 3;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const std::vector<uint8_t> bytes = compiled_encoder::EncodeScriptFile(text);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out ? 0 : 1;
}
