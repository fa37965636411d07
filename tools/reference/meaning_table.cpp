/*
 * Fills a map from entry name to meaning and remembers which entries were looked up. ReadFolder
 * comes first, Of marks what it finds, and Unasked is worth calling only after the last lookup,
 * since entries not yet reached still count as unasked. Faults are collected as text and do not
 * stop the reading.
 */
#include "tools/reference/meaning_table.h"

#include <algorithm>
#include <fstream>

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

void MeaningTable::ReadFolder(const std::filesystem::path& folder, std::vector<std::string>& faults) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  if (error) faults.push_back(folder.string() + ": " + error.message());
  // When two files give the same entry, the one sorting first keeps its meaning and the later one
  // becomes a fault.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      line = Trimmed(line);
      if (line.empty() || line[0] == '#') continue;
      const std::string where = file.filename().string() + ":" + std::to_string(number);
      // The first ": " splits the line, so "A.b: width: height" gives the meaning "width: height".
      // A line "A.b: " with nothing after it was trimmed to "A.b:" and counts as a fault.
      const size_t colon = line.find(": ");
      if (colon == std::string::npos) {
        faults.push_back(where + ": no \": \" after the entry's name");
        continue;
      }
      const std::string key = Trimmed(line.substr(0, colon));
      const auto [kept, added] = meanings_.emplace(key, Meaning{Trimmed(line.substr(colon + 2)), where});
      if (!added) faults.push_back(where + ": " + key + " is given a meaning at " + kept->second.where + " already");
    }
  }
}

std::string MeaningTable::Of(const std::string& key) {
  const auto found = meanings_.find(key);
  if (found == meanings_.end()) return "";
  found->second.asked = true;
  return found->second.text;
}

std::vector<std::string> MeaningTable::Unasked() const {
  std::vector<std::string> unasked;
  for (const auto& [key, meaning] : meanings_)
    if (!meaning.asked) unasked.push_back(meaning.where + ": " + key);
  return unasked;
}
