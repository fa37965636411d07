// Objects written back as script text. The editing form (the virtual
// Write* operations of NamedObject) keeps an application's object files as
// the authoring tool does; the plain form below writes saved objects,
// persistent objects and object graphs: "name = value;" lines, referenced
// objects inline as nested blocks. Every file is written to a temporary
// file beside it and renamed into place, so that a failed write keeps the
// old file; names taken from objects or scripts that become file names must
// be single, safe path components, otherwise nothing is written.
#pragma once

#include <cstdio>
#include <string>

class NamedObject;

// Option bits of the editing writer.
enum : unsigned long {
  kWriteHeader = 0x1,        // the keyword and the name in the header
  kWritePredefines = 0x2,    // the predefinitions of the root, flagged and anonymous objects
  kWriteChangedOnly = 0x4,   // only attributes that differ from the class file or the default
  kWriteClassKeyword = 0x8,  // "class " instead of "object "
  kWriteAlwaysAt = 0x10,     // always the " at" clause with the class file's folder
  kWriteCompactMap = 0x80,   // the compact form of a MapDictionary
};

// Option bit of a native attribute (ObjFrozenName::options): never written.
enum : unsigned long { kFieldNotSaved = 0x10000 };

// `count` tab characters.
void WriteIndent(FILE* f, int count);
// Nothing for a null or empty text; an identifier as it is; any other text
// in double quotes.
void WriteQuotedText(const char* text, FILE* f);

// The plain form.
// The saved native attributes of the object's classes (root class first)
// that do not hold their default: values as `depth` tabs, "[prefix.]name =
// text;", objects inline as blocks named after the field.
void WriteClassAttributes(FILE* f, int depth, NamedObject* object, const char* prefix);
// One nested block "object name: Class { ... }" at `depth`; `name` replaces
// the object's own name.
void WriteChildObjects(FILE* f, int depth, NamedObject* object, const char* prefix, const char* name);
// The body of a saved object: "name: Class\n{\n" ... "};\n"; with
// `withValues` also its variables and its singleton children.
void WriteObjectFile(FILE* f, NamedObject* object, const char* name, unsigned char withValues);
// The object (under `name`, else its own) into "<folder>/<name>.<extension>",
// or into `folder` itself without extension. The text begins with "class "
// for the extension "ycls", else "object ". False when nothing was written.
bool SaveObject(NamedObject* object, const char* name, const char* folder, const char* extension,
                unsigned char withValues);
// The object-graph file: "object graph:Class { attributes, `others` and its
// siblings as blocks }". False when nothing was written.
bool WriteObjects4Tesk(const char* path, NamedObject* object, NamedObject* others);
// What the "SaveToClass" native of "Object" does: with `simple`, SaveObject
// with values; otherwise the editing form (options 7) into
// "<path>/<name>.<ext>" (or `path` without `ext`), the object written as a
// class object for the extension "ycls". False when nothing was written.
bool SaveToClass(NamedObject* object, const char* name, const char* path, const char* ext, bool simple);
// The file SaveToClass writes with these arguments; empty when it writes
// none.
std::string SaveToClassPath(NamedObject* object, const char* name, const char* path, const char* ext, bool simple);

// The editing form of an object as text, with `options` (kWrite*); the
// object is the root of the text.
std::string ObjectText(NamedObject* object, unsigned long options);
// The plain form of WriteObjectFile as text.
std::string ObjectFileText(NamedObject* object, const char* name, unsigned char withValues);

// The persistent file of an object: "<work folder>/persistent/<outer
// enclosers>/.../<name>.yspc"; empty when the object or an encloser on the
// way is anonymous or has a name that is no safe path component, or when
// the context has no work folder.
std::string PersistentFilePath(NamedObject* object);
