// The context's dictionaries: the open ones whose names scripts see, the
// dictionary files it loads and the application's variable dictionary.
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/core/paths.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"

namespace {

constexpr unsigned long kDictionaryLoadFlags = kLoadReport | kLoadInitialize;

// For the working path "/w" this is "/w/supp/dictionary/variables". Loading and saving both go
// through here, so they meet at the same file.
std::string VariablesPath(const std::string& workingPath) { return workingPath + "/supp/dictionary/variables"; }

}  // namespace

void AppContext::OpenDictionary(Dictionary* dictionary, bool expand) {
  if (!dictionary || dictionary->Empty()) return;
  // Only the first child is tested. If it is a dictionary, this one just holds others, and its
  // children are opened in its place. A child of another type becomes null in the cast and is
  // dropped by the test above.
  if (expand && dynamic_cast<Dictionary*>(NamedObjectOf(static_cast<NamedNode*>(dictionary->firstChild)))) {
    for (TreeNode* child : ChildrenOf(dictionary))
      OpenDictionary(dynamic_cast<Dictionary*>(NamedObjectOf(static_cast<NamedNode*>(child))), true);
    return;
  }
  // The front is searched first, so the dictionary opened last hides equal names in earlier ones.
  // Opening A and then B gives the order B, A.
  openDictionaries.insert(openDictionaries.begin(), dictionary);
}

// Removes every entry of this dictionary, if it was opened more than once, and doesn't free it.
void AppContext::CloseDictionary(Dictionary* dictionary) { std::erase(openDictionaries, dictionary); }

void AppContext::SearchOpenDictionaries(const char* name, SearchResult& result) {
  if (!name) return;
  for (Dictionary* dictionary : openDictionaries) {
    if (NamedObject* item = dictionary->Lookup(name)) {
      result.AddName(item, dictionary);
      return;
    }
  }
}

Dictionary* AppContext::LoadDictionary(const char* name) {
  if (!name || !name[0]) return nullptr;
  const std::string working = workingPath;
  std::vector<std::string> candidates = {working + "/" + name, working + "/supp/" + name,
                                         working + "/supp/dictionary/" + name};
  if (!systemPath.empty() && systemPath != working) {
    candidates.push_back(systemPath + "/supp/" + name);
    candidates.push_back(systemPath + "/supp/dictionary/" + name);
  }
  // When no candidate exists, the last one is used all the same: the system path's dictionary
  // folder if it was added, else the working path's.
  std::string path = candidates.back();
  for (const std::string& candidate : candidates) {
    if (FilePathAvailable(candidate.c_str(), false)) {
      path = candidate;
      break;
    }
  }
  // A dot anywhere in the name, even in a folder part, selects the script loader instead.
  if (!std::strchr(name, '.')) return LoadKeyValueDictionary(path.c_str(), appModel);
  NamedObject* loaded = LoadObjFromSpec(path.c_str(), nullptr, -1, nullptr, kDictionaryLoadFlags);
  if (auto* dictionary = dynamic_cast<Dictionary*>(loaded)) return dictionary;
  // Not a dictionary: nothing would own it.
  if (loaded) TreeNode::Free(loaded);
  return nullptr;
}

MapDictionary* AppContext::GetAppVariableDic() {
  if (variableDictionary) return variableDictionary;
  variableDictionary = LoadKeyValueDictionary(VariablesPath(workingPath).c_str(), nullptr);
  if (!variableDictionary) {
    // When loading gives nothing an empty dictionary stands in, so callers don't get null.
    variableDictionary = new MapDictionary(nullptr, nullptr);
    variableDictionary->Initialize();
  }
  return variableDictionary;
}

void AppContext::SaveAppVariableDic() {
  if (!variableDictionary) return;
  // Saving has to come before the free. Pointers got from GetAppVariableDic end here, and its next
  // call reads the file again.
  SaveKeyValueDictionary(variableDictionary, VariablesPath(workingPath).c_str());
  TreeNode::Free(variableDictionary);
  variableDictionary = nullptr;
}
