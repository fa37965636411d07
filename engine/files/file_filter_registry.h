// The file-filter registry: the filter classes that plug-ins of the system
// folder's "plugin/filefilter" register, the table of the extensions they
// name, and the file-filter map "plugin/filefilter/_filters.yspc", which
// keeps the user's choice of class per extension. Each context keeps its
// own, made on first use. Every call takes the global lock: workers that
// load pictures look filters up too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/system/file_filters.h"

class FileFilterSpec;
class NamedObject;
class ObjType;
class TaggedValue;

// Loads the filter plug-ins and builds the extension table and the map
// (the map file's entries that name a registered class, and the first
// class of every other extension); without `reload` only the first call
// does. A reload saves the map, then drops the registered classes, the
// table and the map and loads again.
void LoadFileFilters(bool reload);
// Writes the map's entries read from its file into "_filters.yspc" of the
// system folder's (else the working folder's) "plugin/filefilter".
void SaveFileFilterMap();
// The class the map chooses for the extension (any case); null when none.
FileFilterClass* ChooseFileFilterClass(const char* extension);

// Frees a filter object once its one call is done.
struct FileFilterDeleter {
  void operator()(FileFilter* filter) const;
};
using FileFilterHandle = std::unique_ptr<FileFilter, FileFilterDeleter>;
// A new filter object of the class chosen for the extension; null without
// one, or when the class makes none.
FileFilterHandle CreateFileFilter(const char* extension);
// Reads the file through the extension's filter: its answer, -1 without a
// filter.
int ImportFileByFilter(const char* path, const char* extension, TaggedValue& result, NamedObject* owner);
// Writes `value` through the extension's filter: its answer, -1 without a
// filter.
int ExportFileByFilter(const char* path, const char* extension, TaggedValue& value, NamedObject* owner);

// Appends the map entries whose chosen class is registered and derives
// from the class `className`, in map order: their number.
int GetFileFiltersByFilterType(std::vector<FileFilterSpec*>& entries, const char* className);
// The filter texts a file dialogue offers for values of `type` (those it
// can write with `forWriting`), in map order, then "All Files(.*)"; none
// without a map.
std::optional<std::vector<std::string>> ListSupportedFileTypes(ObjType* type, bool forWriting);
// The comma-separated image extensions that can be read.
std::string ListSupportedImageFile();

// Under the user's registry key "Software\Corlund\WYM", "ApplicationPlugins"
// set to "1" lets an application's own "plugin/filefilter" folder supply the
// filters in place of the system folder's.
inline constexpr char kApplicationPluginsKey[] = "HKEY_CURRENT_USER\\Software\\Corlund\\WYM\\ApplicationPlugins";
