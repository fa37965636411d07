// wym_reference: writes the class reference from the running engine.
//
//   wym_reference <meanings folder> <output folder>
//     writes README.md and a page per module into the output folder;
//   wym_reference --missing <meanings folder>
//     lists the entries without a meaning and the meanings of no entry,
//     and fails when there is one;
//   wym_reference --handlers <source folder>
//     fails when the sources call a handler ("On...") that no class
//     declares as an event, or a class declares an event they never name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "tools/reference/called_handlers.h"
#include "tools/reference/class_census.h"
#include "tools/reference/meaning_table.h"
#include "tools/reference/reference_pages.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: wym_reference <meanings folder> <output folder>\n"
               "       wym_reference --missing <meanings folder>\n"
               "       wym_reference --handlers <source folder>\n");
  return 2;
}

ClassCensus EngineCensus() {
  RegisterEngineModules();
  AppContext context;
  return TakeClassCensus();
}

// The pages of the engine made now; false with the faults told when the
// meanings cannot be read or a class belongs to no page.
bool MakePages(const std::filesystem::path& meaningsFolder, ReferencePages& pages) {
  std::vector<std::string> faults;
  MeaningTable meanings;
  meanings.ReadFolder(meaningsFolder, faults);
  const ClassCensus census = EngineCensus();
  for (const std::string& name : census.withoutModule) faults.push_back(name + ": registered outside every module");
  for (const std::string& entry : census.unknownTypes) faults.push_back(entry + ": no such type");
  pages = WriteReferencePages(census, meanings);
  for (const std::string& unasked : meanings.Unasked()) faults.push_back(unasked + ": no such class or member");
  for (const std::string& fault : faults) std::fprintf(stderr, "wym_reference: %s\n", fault.c_str());
  return faults.empty();
}

bool WriteFiles(const std::filesystem::path& folder, const ReferencePages& pages) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& [name, text] : pages.files) {
    std::ofstream out(folder / name, std::ios::binary);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "wym_reference: cannot write %s\n", (folder / name).c_str());
      return false;
    }
  }
  return true;
}

int ListMissing(const std::filesystem::path& meaningsFolder) {
  ReferencePages pages;
  const bool sound = MakePages(meaningsFolder, pages);
  for (const std::string& key : pages.withoutMeaning) std::printf("no meaning: %s\n", key.c_str());
  if (!pages.withoutMeaning.empty())
    std::printf("%zu entries have no meaning: write one per line \"Class.entry: meaning\" in %s\n",
                pages.withoutMeaning.size(), meaningsFolder.c_str());
  return sound && pages.withoutMeaning.empty() ? 0 : 1;
}

int WriteReference(const std::filesystem::path& meaningsFolder, const std::filesystem::path& output) {
  ReferencePages pages;
  const bool sound = MakePages(meaningsFolder, pages);
  if (!WriteFiles(output, pages)) return 1;
  std::printf("%zu classes, %zu attributes, %zu methods, %zu events; %zu entries without a meaning\n",
              pages.counts.classes, pages.counts.attributes, pages.counts.methods, pages.counts.events,
              pages.withoutMeaning.size());
  return sound ? 0 : 1;
}

int CheckHandlers(const std::filesystem::path& sources) {
  const ClassCensus census = EngineCensus();
  const std::map<std::string, std::string> called = HandlerNamesInSources(sources);
  std::set<std::string> declared;
  int faults = 0;
  for (const ClassRecord& record : census.classes)
    for (const EventRecord& event : record.events) {
      declared.insert(event.name);
      if (!called.count(event.name)) {
        std::fprintf(stderr, "wym_reference: %s.%s: declared, but the engine never calls it\n", record.name.c_str(),
                     event.name.c_str());
        ++faults;
      }
    }
  for (const auto& [name, where] : called)
    if (!declared.count(name) && !census.valueNames.count(name)) {
      std::fprintf(stderr,
                   "wym_reference: %s: the handler \"%s\" is called, but no class declares it: add it to the "
                   "events of the class that sends it\n",
                   where.c_str(), name.c_str());
      ++faults;
    }
  std::printf("%zu handlers called, %zu events declared; %d faults\n", called.size(), declared.size(), faults);
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  if (std::string_view(argv[1]) == "--missing") return ListMissing(argv[2]);
  if (std::string_view(argv[1]) == "--handlers") return CheckHandlers(argv[2]);
  return WriteReference(argv[1], argv[2]);
}
