// Persistent objects and registry values: small objects an application keeps
// across runs. Each lives in one object file "<root>/persistent/<name>.yspc"
// and, once loaded, as a child of the context's registry root "$Registry",
// named "group\name" (or just the name). Groups of key/value pairs
// (MapDictionary objects) give scripts and native code a registry on top.
//
// Names taken from scripts never leave the "persistent" folder: a group or
// name holding "..", ":" or beginning with a separator is refused; any other
// separator inside one becomes '_', so that a group is one folder level.
#pragma once

#include <optional>
#include <string>

class Dictionary;
class NamedObject;
class ObjType;

// The object flag of a persistent object that was read from its file
// (bit 0); one made new has it clear.
constexpr unsigned long kObjReadFromFile = 0x1;

// A group, entry or history name made safe for the persistent folder; none
// when the name is refused.
std::optional<std::string> PersistentComponent(const char* name);
// The relative name of a persistent object: "group\name", or the name alone
// without a group; none when a name is missing or refused.
std::optional<std::string> PersistentName(const char* group, const char* name);

// Where the script's global strings are read (the global values of the
// standard library); without a reader no global is set.
using GlobalStringReader = const char* (*)(const char* name);
void SetGlobalStringReader(GlobalStringReader reader);

// The folder under which "persistent" lies: the global string
// "PersistentPath" when set, else the user's application-data folder joined
// with the context's product folder when it has one, else the working
// folder. Empty when there is none.
std::string GetPersistentRoot();
// The same without the global: where histories and persistent files of
// other subsystems are kept.
std::string GetMemoRoot();

// Writes into `result` the plain file of `name` ("<root>/persistent/<name>.yspc",
// separators of the name as folders) or the root itself without a name.
// A root that cannot be written is mapped to a copy below
// "$XDG_STATE_HOME/wym/volumes/": for writing always (true), for reading
// when that copy exists and the plain file is not strictly newer (true).
// False leaves the plain path.
bool RedirectPersistentPath(std::string& result, const std::string& root, const char* name, bool forWriting);

// The persistent object "group\name" of class `type`: found under the
// registry root, else read from its file, else (with `create`) made new.
// Null without a name, for a refused name, or when an object of another
// class holds the name.
NamedObject* LoadRegistry(const char* group, const char* name, ObjType* type, bool create);
// Writes one persistent object to its file (through a temporary file
// renamed into place); false when nothing was written.
bool SavePersistentObject(NamedObject* object);
// Writes every object under the registry root.
void SaveRegistry();
// Sets `key` of the persistent map "group\name" to a copy of `value`; with
// `save` the map is written at once, else by SaveRegistry.
void SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool save);
// The value of `key` in the persistent map "group\name" (made empty when
// missing), else `fallback`; null when the map cannot be had. The text
// belongs to the map.
const char* GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback);
// The path of a per-application persistent file of another subsystem:
// "<memo root>/persistent/<group>/<file>", or "<working folder>/persistent/<file>"
// without a group. Empty without a file or for a refused name.
std::string GetPersistFileName(const char* group, const char* file);
