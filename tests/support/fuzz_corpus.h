// The inputs of a fuzzer's corpus, kept under the test data folder, for the
// tests that replay them through the fuzz entries.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The files of the corpus folder `name`, sorted by path.
inline std::vector<std::filesystem::path> FuzzCorpusInputs(const char* name) {
  const std::filesystem::path corpus = std::filesystem::path(WYM_TEST_DATA) / name;
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

inline std::string ReadFuzzCorpusInput(const std::filesystem::path& input) {
  std::ifstream file(input, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
