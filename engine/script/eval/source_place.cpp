#include "engine/script/eval/source_place.h"

#include <functional>
#include <mutex>
#include <set>

SourcePlace SourcePlace::In(const char* path, int line, int column) {
  // Kept for the run: the nodes of every compiled script point into it.
  static std::mutex guard;
  static std::set<std::string, std::less<>> paths;
  SourcePlace place;
  place.line = line;
  place.column = column;
  if (path && *path) {
    std::lock_guard<std::mutex> lock(guard);
    place.file = paths.emplace(path).first->c_str();
  }
  return place;
}

std::string SourcePlace::Text() const {
  if (line < 0) return {};
  std::string text = "line " + std::to_string(line);
  if (column >= 0) text += ", column " + std::to_string(column);
  if (file) text += std::string(" of \"") + file + "\"";
  return text;
}
