/*
 * Walks the object tree's sibling links to find paragraphs and elements in either direction.
 * Everything rests on a single step among a parent's children, which a typed search repeats until
 * a child has the wanted class and passes a filter. The paragraph and element functions fill in a
 * direction and a filter, and the whole-text functions add one move into the neighbouring
 * paragraph. Nothing is cached, so an answer holds until the tree changes.
 */
#include "engine/text/hypertext/ht_navigation.h"

#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/hyper_text.h"

namespace {

// The child after (forward) or before `from` among `parent`'s children, or
// the first (last) child when `from` is null; null past the end.
TreeNode* StepChild(TreeNode* parent, TreeNode* from, bool forward) {
  if (!parent || !parent->firstChild) return nullptr;
  if (!from) return forward ? parent->firstChild : parent->LastChild();
  // A node of another parent ends the walk, since the test for the first child below would not
  // recognise the end of a foreign list.
  if (from->parent != parent) return nullptr;
  // The siblings form a ring: with children A, B and C, the step after C meets A again and has to
  // end there.
  if (forward) return from->Next() == parent->firstChild ? nullptr : from->Next();
  return from == parent->firstChild ? nullptr : from->Prev();
}

template <typename T, typename Accept>
T* StepTo(TreeNode* parent, TreeNode* from, bool forward, Accept accept) {
  // Children of other classes are passed over, so a hypertext may hold more than paragraphs.
  for (TreeNode* node = StepChild(parent, from, forward); node; node = StepChild(parent, node, forward))
    if (auto* found = dynamic_cast<T*>(NamedObjectOf(node)); found && accept(found)) return found;
  return nullptr;
}

HTPara* StepPara(HyperText* hypertext, HTPara* from, bool forward) {
  return StepTo<HTPara>(hypertext, from, forward, [](HTPara*) { return true; });
}

HTElement* StepElement(HTPara* paragraph, HTElement* from, bool forward, bool skipGenerated) {
  return StepTo<HTElement>(paragraph, from, forward,
                           [skipGenerated](HTElement* element) { return !skipGenerated || !element->generated; });
}

HTElement* StepAcross(HyperText* hypertext, HTElement* element, bool forward, bool skipGenerated) {
  auto* paragraph = element ? dynamic_cast<HTPara*>(element->ParentObject()) : nullptr;
  if (!hypertext || !paragraph || paragraph->ParentObject() != hypertext) return nullptr;
  if (HTElement* neighbour = StepElement(paragraph, element, forward, skipGenerated)) return neighbour;
  // Starting from null makes the step enter the neighbour at its near edge: its first element
  // going forward, its last going back.
  HTPara* following = StepPara(hypertext, paragraph, forward);
  return following ? StepElement(following, nullptr, forward, skipGenerated) : nullptr;
}

}  // namespace

HTPara* GetFirstPara(HyperText* hypertext) { return StepPara(hypertext, nullptr, true); }
HTPara* GetLastPara(HyperText* hypertext) { return StepPara(hypertext, nullptr, false); }
HTPara* GetNextPara(HyperText* hypertext, HTPara* paragraph) {
  // Null is caught here because StepPara takes it as a request for the first paragraph, which
  // would start a finished walk again.
  return paragraph ? StepPara(hypertext, paragraph, true) : nullptr;
}
HTPara* GetPrevPara(HyperText* hypertext, HTPara* paragraph) {
  return paragraph ? StepPara(hypertext, paragraph, false) : nullptr;
}

HTElement* GetParaFirstElement(HTPara* paragraph, bool skipGenerated) {
  return StepElement(paragraph, nullptr, true, skipGenerated);
}
HTElement* GetParaLastElement(HTPara* paragraph, bool skipGenerated) {
  return StepElement(paragraph, nullptr, false, skipGenerated);
}
HTElement* GetParaNextElement(HTPara* paragraph, HTElement* element, bool skipGenerated) {
  return element ? StepElement(paragraph, element, true, skipGenerated) : nullptr;
}
HTElement* GetParaPrevElement(HTPara* paragraph, HTElement* element, bool skipGenerated) {
  return element ? StepElement(paragraph, element, false, skipGenerated) : nullptr;
}

HTElement* GetFirstElement(HyperText* hypertext, bool skipGenerated) {
  // A text without paragraphs hands null on, and StepChild answers that with null.
  return GetParaFirstElement(GetFirstPara(hypertext), skipGenerated);
}
HTElement* GetLastElement(HyperText* hypertext, bool skipGenerated) {
  return GetParaLastElement(GetLastPara(hypertext), skipGenerated);
}
HTElement* GetNextElement(HyperText* hypertext, HTElement* element, bool skipGenerated) {
  return StepAcross(hypertext, element, true, skipGenerated);
}
HTElement* GetPrevElement(HyperText* hypertext, HTElement* element, bool skipGenerated) {
  return StepAcross(hypertext, element, false, skipGenerated);
}
