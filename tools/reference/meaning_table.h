// The one-line meanings of the reference's entries, kept in text files of
// lines "Class: meaning" (the class) and "Class.entry: meaning" (an
// attribute, a method or an event); blank lines and lines starting with '#' say
// nothing.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class MeaningTable {
 public:
  // Reads every ".txt" file of `folder`; the faults (a line without ": ",
  // an entry given twice) go to `faults`.
  void ReadFolder(const std::filesystem::path& folder, std::vector<std::string>& faults);

  // The meaning of an entry; empty when none is written. The entry counts
  // as asked for.
  std::string Of(const std::string& key);
  // The entries given a meaning that nobody asked for: no such class or
  // member is registered.
  std::vector<std::string> Unasked() const;

 private:
  struct Meaning {
    std::string text;
    std::string where;  // file and line
    bool asked = false;
  };
  std::map<std::string, Meaning> meanings_;
};
