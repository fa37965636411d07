/*
 * Works out which keys apply at a section's current step and how far the step lies between them,
 * and walks an actor's children in the order the effect asks for. PickKey either spreads the steps
 * over the keys by the velocity curve or looks the step up among the keyframes. The walk is state
 * kept between calls: GetControlledChild starts it on demand and GetNextChild moves it on. Held
 * children are registered as references, so a slot that lets go of a living child must give up its
 * reference too. KPTiming turns the same kind of velocity curve into waits.
 */
#include "engine/animation/keyframe/interpolator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"

namespace {

// Truncates, then rounds up a remainder of one half or more.
int Nearest(double value) {
  const int whole = int(value);
  return value - whole >= 0.5 ? whole + 1 : whole;
}

std::vector<NamedDrawingObject*> DrawableChildren(NamedDrawingObject* actor) {
  std::vector<NamedDrawingObject*> children;
  if (!actor) return children;
  for (TreeNode* node : ChildrenOf(actor))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

// The drawable sibling after or before `child`.
NamedDrawingObject* Beside(NamedDrawingObject* child, bool after) {
  // Siblings that are not drawable are stepped over, so null means that no drawable one is left on
  // that side.
  if (!child) return nullptr;
  for (TreeNode* node = SiblingBeside(child, after); node; node = SiblingBeside(node, after))
    if (NamedDrawingObject* sibling = DrawableOf(node)) return sibling;
  return nullptr;
}

}  // namespace

TreeNode* SiblingBeside(TreeNode* node, bool after) {
  // The ends are recognised through the parent's first and last child, so the result there is null
  // whatever Next and Prev would give.
  if (!node || !node->parent) return nullptr;
  if (after) return node == node->parent->LastChild() ? nullptr : node->Next();
  return node == node->parent->firstChild ? nullptr : node->Prev();
}

// Splits a position from 0 to 1 into a key index, returned, and the rest of the way to the next
// key, left in position. With 5 keys, 0.6 gives 2.4: index 2 and a rest of 0.4. Position 1 gives
// index 4 and rest 0, so the caller must not expect a key after it.
int GetDistributionDelta(float& position, int count) {
  const float p = float(count - 1) * position;
  const int whole = int(p);
  position = p - float(whole);
  return whole;
}

// ---- Interpolator ------------------------------------------------------------------------------

Interpolator::Interpolator(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

KPSection* Interpolator::ParentSection() { return dynamic_cast<KPSection*>(ParentObject()); }

void Interpolator::Initialize() {
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  // Positions that are already there are kept; otherwise the curve is sampled for as many steps as
  // the section has.
  if (KPSection* section = ParentSection(); section && !velocity.positions) {
    velocity.steps = section->steps;
    velocity.SetVelocityPoints();
  }
  if (mode == kModeUndetermined) mode = keyframes ? kKeyframeMode : kDistributionMode;
  NamedObject::Initialize();
}

void Interpolator::SetModeFromKeyframes() {
  mode = StreamElements<int32_t>(keyframes).empty() ? kDistributionMode : kKeyframeMode;
}

void Interpolator::WhenAttributeChanged(void* field) {
  if (field == &keyframes) SetModeFromKeyframes();
  // The held children and the turned bits belong to the old effect's order, so the walk has to
  // start afresh.
  if (field == &effect) ClearCurrentChild();
  if (field == &velocity.curvePoints || field == &velocity) velocity.SetVelocityPoints();
  NamedObject::WhenAttributeChanged(field);
}

void Interpolator::Clearance() {
  MemFree(keyframes);
  keyframes = nullptr;
  velocity.Clearance();
  NamedObject::Clearance();
}

void Interpolator::BeforeChildClearance() {
  ClearCurrentChild();
  NamedObject::BeforeChildClearance();
}

// The object is going away, so the slot is just emptied, without the SubRefObject that Release
// would call. One call empties one slot, the first that matches, and returns its address.
void* Interpolator::RefObjectDeleted(NamedObject* deleted) {
  for (NamedDrawingObject** slot : {&currentChild_, &nextChild_, &middleChild_})
    if (*slot && static_cast<NamedObject*>(*slot) == deleted) {
      *slot = nullptr;
      return slot;
    }
  return NamedObject::RefObjectDeleted(deleted);
}

void Interpolator::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedDrawingObject** slot : {&currentChild_, &nextChild_, &middleChild_})
    if (*slot && static_cast<NamedObject*>(*slot) == old) *slot = DrawableOf(now);
  NamedObject::RefObjectChanged(old, now);
}

void Interpolator::Current(KPSection*, TaggedValue& out) {
  out.Clearance();
  out = TaggedValue(KernelType(kKernelVoid), ZeroValue());
}

void Interpolator::SetToGroup(bool toGroup) {
  if (toGroup)
    interpolatorFlags |= kInterpolatorToGroup;
  else
    interpolatorFlags &= ~kInterpolatorToGroup;
}

// The base class has no path of its own; this is a fixed answer with no turn.
XYZ Interpolator::PointAt(KPSectionInterface*, XYZ& orientation) {
  orientation = XYZ{0, 0, 0};
  return XYZ{100000.0f, 100000.0f, 100000.0f};
}

bool Interpolator::ValueAt(KPSectionInterface* section, TaggedValue& value) {
  // Only a real KPSection will do, as Current reads the value at that section's step; any other
  // kind of section yields no value.
  auto* own = dynamic_cast<KPSection*>(section);
  if (!own || !KPAttrType()) return false;
  Current(own, value);
  return value.Type() != nullptr;
}

std::vector<NamedDrawingObject*> Interpolator::ControlledChildren(NamedDrawingObject* object) {
  NamedDrawingObject* current = nullptr;
  NamedDrawingObject* second = nullptr;
  std::vector<NamedDrawingObject*> named;
  // This call may start the walk and so take references, although the method looks like a plain
  // query.
  if (!GetControlledChild(object, current, second)) return named;
  if (current) named.push_back(current);
  // Both ends of the walk can stand on the same child, for instance under an end-to-middle effect
  // with a single child; it is then listed once.
  if (second && second != current) named.push_back(second);
  return named;
}

const char* Interpolator::KeyframeFault() {
  // Starting from 0 makes 1 the lowest frame allowed. Frames 3, 7 pass, while 0, 4 and 1, 5, 5 are
  // refused.
  int previous = 0;
  for (int32_t frame : StreamElements<int32_t>(keyframes)) {
    if (frame <= previous) return "has keyframes that do not ascend from 1";
    previous = frame;
  }
  return nullptr;
}

// ---- Distribution of the steps over the keys ---------------------------------------------------

void Interpolator::GetDistributionDelta(const FloatStream* positions, int step, int steps, int keys, int& index,
                                        float& fraction) {
  const int count = ElementCount(positions);
  float t = 1.0f;
  // The unsigned comparison catches negative steps as well as those past the end; both count as
  // the end of the curve. Without a curve the steps are spread evenly, and a single step lands on
  // the end.
  if (positions)
    t = unsigned(step) < unsigned(count) ? (*positions)[step] : 1.0f;
  else if (steps > 1)
    t = float(step) / float(steps - 1);
  const long double d = (long double)(keys - 1) * t;
  index = int(d);
  // The last key is expressed as the whole way through the interval before it. With a single key
  // this makes the index -1, which PickKey clamps to 0.
  if (index >= keys - 1) {
    fraction = 1.0f;
    index -= 1;
    return;
  }
  if (!positions || count < 1) {
    fraction = float(d) - float(index);
    return;
  }
  // The velocity within the key interval decides how far the step is.
  const double h = double(steps) / double(keys - 1);
  const int last = count - 1;
  const int i0 = std::min(int(index * h), last);
  const int o = std::min(Nearest(i0 + h * double(d - index)), last);
  const int r = std::min(Nearest(h + i0), last);
  const float span = (*positions)[r] - (*positions)[i0];
  fraction = span > 0 ? ((*positions)[o] - (*positions)[i0]) / span : 1.0f;
}

bool Interpolator::PickKey(KPSection* section, int keyCount, KeyPick& pick) {
  if (!section || keyCount < 1) return false;
  const int a = section->counter;
  if (mode != kKeyframeMode) {
    int index = 0;
    float fraction = 0;
    GetDistributionDelta(velocity.GetVelocityPoints(section->steps), a, section->steps, keyCount, index, fraction);
    pick.from = std::clamp(index, 0, keyCount - 1);
    // -1 says that there is no key to blend towards.
    pick.to = pick.from + 1 < keyCount ? pick.from + 1 : -1;
    pick.fraction = fraction;
    return true;
  }
  const std::span<const int32_t> frames = StreamElements<int32_t>(keyframes);
  if (frames.empty()) return false;
  pick.keyframed = true;
  // The counter runs from 0, keyframes from 1.
  const int32_t s = a + 1;
  // Keys without a frame, or frames without a key, are left out.
  const int walk = std::min<int>(keyCount, int(frames.size()));
  for (int i = 0; i < walk; ++i) {
    // On an exact hit, and before the first or after the last frame, only the from key is set; the
    // other key and the fraction stay as the caller passed them in.
    if (frames[i] == s) {
      pick.from = i;
      return true;
    }
    if (s < frames[i]) {
      if (i == 0) {
        pick.from = 0;
        return true;
      }
      // Getting here means frames[i - 1] < s < frames[i], so the denominator is at least 2. With
      // frames 1, 5, 13 and counter 6, s is 7: from 1, to 2, and a fraction of 2/8 = 0.25.
      pick.from = i - 1;
      pick.to = i;
      pick.numerator = s - frames[i - 1];
      pick.denominator = frames[i] - frames[i - 1];
      pick.fraction = float(pick.numerator) / float(pick.denominator);
      return true;
    }
  }
  pick.from = walk - 1;
  return true;
}

// ---- The walk over the actor's children ---------------------------------------------------------

void Interpolator::Hold(NamedDrawingObject*& slot, NamedDrawingObject* child) {
  slot = child;
  if (child) child->AddRefObject(this);
}

void Interpolator::Release(NamedDrawingObject*& slot) {
  if (slot) slot->SubRefObject(this);
  slot = nullptr;
}

void Interpolator::ClearCurrentChild() {
  Release(currentChild_);
  Release(nextChild_);
  Release(middleChild_);
  interpolatorFlags &= ~(kInterpolatorCurrentTurned | kInterpolatorNextTurned);
}

NamedDrawingObject* Interpolator::GetStartChild(NamedDrawingObject* actor) {
  ClearCurrentChild();
  const std::vector<NamedDrawingObject*> children = DrawableChildren(actor);
  if (children.empty()) return nullptr;
  // Of six children this is the third, of five the second. A lone child has no middle, so the
  // effects that start there then hold nothing.
  NamedDrawingObject* middle = children.size() >= 2 ? children[children.size() / 2 - 1] : nullptr;
  switch (effect) {
    case kEffectLastFirst:
    case kEffectLastFirstLast:
      Hold(currentChild_, children.back());
      break;
    case kEffectMidEnd:
    case kEffectMidEndMid:
      Hold(middleChild_, middle);
      Hold(currentChild_, middle);
      Hold(nextChild_, Beside(middle, true));
      break;
    case kEffectEndMid:
    case kEffectEndMidEnd:
      Hold(middleChild_, middle);
      Hold(currentChild_, children.front());
      Hold(nextChild_, children.back());
      break;
    case kEffectFirstLast:
    case kEffectFirstLastFirst:
      Hold(currentChild_, children.front());
      break;
    default:
      break;
  }
  return currentChild_;
}

bool Interpolator::GetControlledChild(NamedDrawingObject* actor, NamedDrawingObject*& current,
                                      NamedDrawingObject*& next) {
  current = next = nullptr;
  if (effect <= kEffectOnChild) return false;
  // Both slots are also empty once a walk has run off its end, so the next query starts it over
  // from the beginning.
  if (!currentChild_ && !nextChild_) GetStartChild(actor);
  if (!currentChild_ && !nextChild_) return false;
  current = currentChild_;
  next = nextChild_;
  return true;
}

void Interpolator::GetNextChild() {
  NamedDrawingObject* c = currentChild_;
  NamedDrawingObject* x = nextChild_;
  if (!c || !DrawableOf(c->parent)) return;
  // The references go; the pointers stay for the walk below.
  if (c) c->SubRefObject(this);
  if (x) x->SubRefObject(this);
  currentChild_ = nextChild_ = nullptr;
  NamedDrawingObject* middle = middleChild_;
  const bool turned = interpolatorFlags & kInterpolatorCurrentTurned;
  const bool nextTurned = interpolatorFlags & kInterpolatorNextTurned;
  auto turn = [this](uint32_t bit) { interpolatorFlags |= bit; };
  // On the way back the middle child ends the walk instead of being visited a second time.
  auto notMiddle = [middle](NamedDrawingObject* child) { return child == middle ? nullptr : child; };
  NamedDrawingObject* current = nullptr;
  NamedDrawingObject* second = nullptr;
  switch (effect) {
    case kEffectFirstLast:
      current = Beside(c, true);
      break;
    case kEffectLastFirst:
      current = Beside(c, false);
      break;
    case kEffectFirstLastFirst:
    case kEffectLastFirstLast: {
      // The two effects mirror each other. Children A, B, C are visited as A, B, C, B, A, the end
      // where the walk turns being taken once; the last-first-last order gives C, B, A, B, C.
      const bool forward = effect == kEffectFirstLastFirst;
      if (turned) {
        current = Beside(c, !forward);
      } else if (!(current = Beside(c, forward))) {
        turn(kInterpolatorCurrentTurned);
        current = Beside(c, !forward);
      }
      break;
    }
    case kEffectMidEnd:
      // The two slots move apart from the middle: six children numbered from 0 give the pairs 2
      // and 3, 1 and 4, 0 and 5.
      current = Beside(c, false);
      second = Beside(x, true);
      break;
    case kEffectEndMid:
      current = c == middle ? nullptr : Beside(c, true);
      second = x == middle ? nullptr : Beside(x, false);
      break;
    case kEffectMidEndMid:
      if (turned) {
        current = notMiddle(Beside(c, true));
      } else if (!(current = Beside(c, false))) {
        turn(kInterpolatorCurrentTurned);
        current = notMiddle(Beside(c, true));
      }
      if (nextTurned) {
        second = notMiddle(Beside(x, false));
      } else if (!(second = Beside(x, true))) {
        turn(kInterpolatorNextTurned);
      }
      break;
    case kEffectEndMidEnd:
      // The current side runs in to the middle and back out: with six children 0, 1, 2, 1, 0. The
      // turn is made while standing on the middle, which is therefore visited once.
      if (turned) {
        current = Beside(c, false);
      } else if (c == middle) {
        turn(kInterpolatorCurrentTurned);
        current = Beside(c, false);
      } else {
        current = Beside(c, true);
      }
      if (nextTurned) {
        second = Beside(x, true);
      } else if (x == middle) {
        turn(kInterpolatorNextTurned);
      } else {
        second = Beside(x, false);
      }
      break;
    default:
      break;
  }
  Hold(currentChild_, current);
  Hold(nextChild_, second);
}

// ---- KPTiming -----------------------------------------------------------------------------------

KPTiming::KPTiming(unsigned long classID, const char* name, NamedObject* parent)
    : Interpolator(classID, name, parent) {
  // Done in the constructor, so the section knows its timing before Initialize runs.
  if (KPSection* section = ParentSection()) section->SetTiming(this);
}

int32_t KPTiming::WaitBefore(KPSection* section) {
  if (!section) return 0;
  const int n = section->steps;
  int a = section->counter;
  const FloatStream* positions = velocity.GetVelocityPoints(n);
  const int c = ElementCount(positions);
  if (c > 0) {
    // Past the end of the curve, a section with this style bit starts the curve again; others stay
    // on the last sample.
    if (a >= c) a = (section->style & 0x1) ? a % c : c - 1;
    if (a < 0) a = 0;
    // Without a period the samples are themselves the waits, cut to whole numbers.
    if (period <= 0) return int32_t((*positions)[a]);
    if (a >= c - 1) return 0;
    // With a period the samples are shares of it, and the wait is the gap to the next one. Samples
    // 0, 0.25, 1 and a period of 800 give 200, 600 and then 0 for the last step. A curve that runs
    // backwards gives no wait instead of a negative one.
    const int32_t wait = int32_t(((*positions)[a + 1] - (*positions)[a]) * float(period));
    return wait < 0 ? 0 : wait;
  }
  // No curve means equal waits, rounded down: a period of 1000 over 30 steps gives 33.
  return period > 0 && n > 0 ? period / n : 0;
}
