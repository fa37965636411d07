// Finding the files an application names: images, sounds, hypertexts,
// object files. A relative name is looked for in a fixed order of folders,
// language files ('@' names) and interface-style files ('#' names) first in
// their own folders, and once more under the packed form of its extension
// ("pic.bmp" may ship as "pic.yd01").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Where the relative names of one object are looked for.
struct FileSearchPlaces {
  // The folder of the object's source file, then the engine's system
  // folder; either may be empty.
  std::string indexFolder;
  std::string systemFolder;
  // The application's internet location; empty for a local application.
  std::string internetAddress;
  std::string internetPath;
  // The folders under "lang" for '@' names, the native language first.
  std::vector<std::string> languageFolders;
  // The folders under "icon" for '#' names.
  std::vector<std::string> styleFolders;
};

struct FileSearchRequest {
  const char* name = nullptr;
  // Tried first in every place, then without it; may be null.
  const char* subFolder = nullptr;
  // Tried before the places; may be null.
  const char* firstFolder = nullptr;
  const char* baseFolder = nullptr;
};

// The packed form of an extension (without the dot, case ignored):
// "bmp" gives "yd01", "yobj" "yexe" and back; null when there is none.
const char* GetRelativeExt(const char* extension);

// The local copy of an internet path, fetched by the registered download
// hook: true with its path in `localPath`; false without the hook or when
// the path cannot be had.
bool FetchInternetCopy(const char* url, std::string& localPath);

// Opens the file for reading ("rb"); `found` receives the path opened,
// empty when nothing opened. An internet address opens as its local copy,
// fetched by the registered download hook (none: not found). A name with ':' or beginning with "//" or
// "\\", or an absolute path, opens as it is; "./name" lies in the base
// folder; "%name" in the system folder.
FILE* SearchFile(const FileSearchRequest& request, const FileSearchPlaces& places, std::string& found);
