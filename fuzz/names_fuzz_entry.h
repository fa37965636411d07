// One fuzz input through the name table and the named nodes. The input is a
// list of commands, each an operation byte, two node-choice bytes and a name
// that runs to the next zero byte (or the end): names of any length and
// content are created, renamed, searched, linked, moved and turned into path
// texts. Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/name_table.h"
#include "engine/core/named_node.h"
#include "fuzz/fuzz_fail.h"

namespace names_fuzz {

// An operation byte is reduced modulo kOperationCount, so each byte value selects an operation:
// with 12 of them, byte 14 gives 2, kRename. The values are part of the input format, and
// reordering or inserting one changes what stored inputs do.
enum Operation : uint8_t {
  kCreateRoot,
  kCreateChild,
  kRename,
  kSearch,
  kReparent,
  kLink,
  kFree,
  kPathTexts,
  kAnonymous,
  kDetachAttach,
  kSort,
  kLookupPath,
  kOperationCount
};

inline void Fail(const char* what) { FuzzFail("names", what); }

// Gathers node and its descendants, parents before children. Siblings form a ring, so the walk
// ends on returning to firstChild, not at a null. The cast relies on the tree holding only
// NamedNodes.
inline void CollectSubtree(TreeNode* node, std::vector<NamedNode*>& out) {
  out.push_back(static_cast<NamedNode*>(node));
  if (!node->firstChild) return;
  TreeNode* child = node->firstChild;
  do {
    CollectSubtree(child, out);
    child = child->Next();
  } while (child != node->firstChild);
}

inline bool Holds(SearchResult& r, NamedNode* node) {
  bool held = false;
  r.ForEach([&](NamedNode* n) { held = held || n == node; });
  return held;
}

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    // Roots are gathered before any is freed, because freeing a root takes its descendants with it
    // and their parent fields could no longer be read.
    std::vector<NamedNode*> roots;
    for (NamedNode* n : nodes_)
      if (!n->parent) roots.push_back(n);
    for (NamedNode* root : roots) TreeNode::Free(root);
    if (table_.Count() != 0) Fail("entries outlive their nodes");
  }

  // a and b are null only while no node exists, and both choices may pick the same node.
  void Run(uint8_t op, uint8_t first, uint8_t second, const std::string& name) {
    const char* text = name.c_str();
    NamedNode* a = Pick(first);
    NamedNode* b = Pick(second);
    switch (op % kOperationCount) {
      case kCreateRoot:
        nodes_.push_back(new NamedNode(text, &table_));
        break;
      case kCreateChild:
        if (!a) break;
        nodes_.push_back(new NamedNode(text, a));
        // Empty names and names beginning with '|' are created but not looked up. Once any link
        // has been made, the check stays off for the rest of the session.
        if (!linked_ && name[0] && name[0] != '|') {
          SearchResult r;
          a->SearchDown(text, r);
          if (!Holds(r, nodes_.back())) Fail("a new child is not found under its parent");
        }
        break;
      case kRename:
        if (a && a->Rename(text) && !linked_ && a->parent) {
          SearchResult r;
          a->Parent()->SearchDown(text, r);
          if (!Holds(r, a)) Fail("a renamed child is not found under its new name");
        }
        break;
      case kSearch:
        if (a) Search(a, text);
        break;
      case kReparent:
        // Moving a node under itself or its own descendant would make a cycle, so such choices are
        // skipped.
        if (a && b && a != b && !a->IsAncestorOf(b, nullptr)) a->Reparent(b);
        break;
      case kLink:
        if (a && b) {
          a->NewLink(b);
          linked_ = true;
        }
        break;
      case kFree:
        if (a) Free(a);
        break;
      case kPathTexts:
        PathTexts(a, text);
        break;
      case kAnonymous:
        if (a) a->RenameToAnonymous();
        break;
      case kDetachAttach:
        if (a && b && a != b && !a->IsAncestorOf(b, nullptr)) {
          a->Detach();
          a->Attach(b);
        }
        break;
      case kSort:
        if (a) a->SortChild(second & 1);
        break;
      case kLookupPath:
        LookupPath(text);
        break;
    }
  }

 private:
  // The choice wraps round the live nodes: with 3 of them, 7 picks index 1.
  NamedNode* Pick(uint8_t choice) { return nodes_.empty() ? nullptr : nodes_[choice % nodes_.size()]; }

  void Search(NamedNode* a, const char* text) {
    SearchResult r;
    a->Search(text, r);
    a->SearchUp(text, r);
    a->FullNameSearch(text, r);
    // Reading each name touches every node found, so a result pointing at a freed node would be
    // accessed here.
    for (NamedNode* n = r.FirstFound(); n; n = r.NextFound()) (void)n->Name();
    (void)a->MyChild(text);
    (void)a->MyClosestChild(text);
    (void)a->MyOffspring(text);
  }

  void Free(NamedNode* a) {
    std::vector<NamedNode*> gone;
    // The subtree must be listed while it is still alive. After the free, the pointers are only
    // compared, to drop them from nodes_ so that Pick cannot return a dead node.
    CollectSubtree(a, gone);
    if (a->parent) a->Remove();
    TreeNode::Free(a);
    std::erase_if(nodes_, [&](NamedNode* n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); });
  }

  void PathTexts(NamedNode* a, const char* text) {
    std::string out;
    const char* rest = text;
    while (rest) rest = DecomposeFullName(rest, out);
    (void)IsolateQualifier(text, out);
    // MakeQualident takes a writable buffer, so it gets a copy and the command's name stays
    // intact.
    std::string copy = text;
    (void)MakeQualident(copy.data());
    if (!a) return;
    a->FullName(out);
    a->QualifiedName(out);
    int count = 0;
    List<ObjectSearchName*> steps;
    NamedNode* root = a;
    while (root->parent) root = root->Parent();
    root->GetChildNodePathInName(a, count, steps);
    (void)root->MyOffspring(steps);
    // The steps are cleared last, since the MyOffspring call above still reads them.
    steps.DeepClearance();
  }

  void LookupPath(const char* text) {
    std::vector<std::string> parts;
    for (const char* rest = text; rest;) {
      std::string part;
      rest = DecomposeFullName(rest, part);
      parts.push_back(part);
    }
    // Pointers are taken only once parts is complete, since a growing vector may move its strings
    // and invalidate them. A null ends the list.
    std::vector<const char*> names;
    for (const std::string& p : parts) names.push_back(p.c_str());
    names.push_back(nullptr);
    SearchResult r;
    LookupNamedNode(names.data(), &table_, r);
  }

  VNameTable table_{7};
  // Holds roots and children alike, without freeing them itself: the destructor does that through
  // the roots, while table_ still exists.
  std::vector<NamedNode*> nodes_;
  bool linked_ = false;
};

inline int RunNamesFuzzInput(const uint8_t* data, size_t size) {
  Session session;
  size_t at = 0;
  // A command needs its three leading bytes; one or two left over are ignored. The bytes 0 0 0 'a'
  // 0 2 0 0 'b' create a root "a", then rename it "b".
  while (at + 3 <= size) {
    const uint8_t op = data[at], first = data[at + 1], second = data[at + 2];
    at += 3;
    const auto* end = static_cast<const uint8_t*>(std::memchr(data + at, 0, size - at));
    const size_t length = end ? size_t(end - (data + at)) : size - at;
    const std::string name(reinterpret_cast<const char*>(data + at), length);
    // Steps over the ending zero. Without one, at becomes size + 1 and the loop ends.
    at += length + 1;
    session.Run(op, first, second, name);
  }
  return 0;
}

}  // namespace names_fuzz
