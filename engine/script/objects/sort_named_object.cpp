/*
 * Orders objects by name and builds text keys in which numbers sort by size. SortNamedObject
 * copies the items out of the circular list, sorts them and writes them back into the same nodes.
 */
#include "engine/script/objects/sort_named_object.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/script/objects/named_object.h"

namespace {

// A null entry sorts as an anonymous one.
bool Unnamed(NamedObject* o) { return !o || o->IsAnonymous(); }

// Names compare as unsigned bytes.
bool NameBefore(NamedObject* a, NamedObject* b) { return std::strcmp(a->Name(), b->Name()) < 0; }

// Whether the entry at a later position j takes the place of the one at i.
bool TakesPlace(NamedObject* atI, NamedObject* atJ, bool ascending) {
  // Equal names and two unnamed entries never trade places.
  if (ascending) return !Unnamed(atI) && (Unnamed(atJ) || NameBefore(atJ, atI));
  if (Unnamed(atJ)) return false;
  return Unnamed(atI) || NameBefore(atI, atJ);
}

}  // namespace

void SortNamedObject(List<NamedObject*>& list, unsigned char ascending) {
  auto* head = list.Head();
  // An empty list or a single node is already sorted.
  if (!head || head->Next() == head) return;
  std::vector<LinkNode<NamedObject*>*> nodes;
  auto* n = head;
  do {
    nodes.push_back(n);
    n = n->Next();
  } while (n != head);
  std::vector<NamedObject*> entries;
  entries.reserve(nodes.size());
  for (auto* node : nodes) entries.push_back(node->item);
  // Exchange sort with quadratic cost, and not stable: b1, b2, a with equal names b1 and b2 ends
  // as a, b2, b1.
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    for (size_t j = i + 1; j < entries.size(); ++j)
      if (TakesPlace(entries[i], entries[j], ascending)) std::swap(entries[i], entries[j]);
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->item = entries[i];
}

std::string MakeTextSortKey(const char* text) {
  std::string key;
  const char* p = text;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (*p && !isDigit(*p) && *p != '.') key += *p++;
  std::string digits;
  while (isDigit(*p) && digits.size() < 255) digits += *p++;
  // "Photo9" gives "Photo000009". Without digits nothing is padded, and runs of six or more stay
  // as they are.
  if (!digits.empty() && digits.size() < 6) key.append(6 - digits.size(), '0');
  key += digits;
  key += p;
  return key;
}
