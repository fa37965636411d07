// MapDictionary: a dictionary whose items are MapNodes, each mapping its
// name to a text. Maps are written in a compact form of their own: one
// line per named key with its text.
#pragma once

#include <cstdio>

#include "engine/script/objects/dictionary.h"

// One entry of a map: its name is the key, `value` the owned text.
class MapNode : public NamedObject {
 public:
  // Of the script class "MapNode"; a node with a parent is one of its
  // control nodes.
  MapNode(const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 14; }
  void Initialize() override;
  void Clearance() override;

  char* value = nullptr;
};

class MapDictionary : public Dictionary {
 public:
  // Of the script class "MapDictionary".
  MapDictionary(const char* name, NamedObject* parent);

  // The text mapped to `name`; null when there is none or the item is not
  // a MapNode.
  const char* Map(const char* name);

  // The body of the compact form: for each named MapNode in child order,
  // indent + 1 tabs, the quoted key, four blanks and the text as a String
  // value ("" without text); then indent tabs and "};". `lines` counts the
  // lines written unless it is 0.
  void WriteCompactBody(FILE* file, int& lines, int indent);
  // The lines of the class text of a map: for each named MapNode that has a
  // text, two tabs, the quoted key, four blanks and the text as a String
  // value ("" when that form is empty).
  void WriteClassLines(FILE* file);
};

// The script class "MapNode" (under the kernel class "Object"): it hides the
// inherited "route_spec" and declares "map_string", the node's text.
void RegisterMapNodeClass();
