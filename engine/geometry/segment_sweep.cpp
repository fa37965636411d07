/*
 * Moves a front over the segments from left to right, keeping those it currently cuts in a set
 * ordered from bottom to top. Run groups the sorted end events by point, takes out the segments
 * ending there, puts in those starting there and derives each newcomer's region bits from the
 * segment beneath. The set holds indices only, so its order rests on coordinates in the shared
 * vector, which must not change during a sweep. With stopAtCrossing set, segments that become
 * neighbours are tested and a crossing ends the run early.
 */
#include "engine/geometry/segment_sweep.h"

#include <algorithm>

namespace {

int SideSign(double v) { return (v > 0) - (v < 0); }

// Whether p, known to lie on the line of s, lies strictly between its ends.
bool StrictlyInside(const SweepSegment& s, SweepPoint p) {
  return SweepBefore(s.left, p) && SweepBefore(p, s.right);
}

}  // namespace

bool SegmentsMeetInside(const SweepSegment& a, const SweepSegment& b) {
  const int o1 = SideSign(Orientation(a.left, a.right, b.left));
  const int o2 = SideSign(Orientation(a.left, a.right, b.right));
  const int o3 = SideSign(Orientation(b.left, b.right, a.left));
  const int o4 = SideSign(Orientation(b.left, b.right, a.right));
  // Both segments lie on one line: an overlap counts, a shared end alone does not. (0,0)-(4,0) and
  // (2,0)-(6,0) give true, (0,0)-(2,0) and (2,0)-(4,0) false.
  if (o1 == 0 && o2 == 0)
    return StrictlyInside(a, b.left) || StrictlyInside(a, b.right) || StrictlyInside(b, a.left) ||
           StrictlyInside(b, a.right) || (a.left == b.left && a.right == b.right);
  if ((o1 == 0 && StrictlyInside(a, b.left)) || (o2 == 0 && StrictlyInside(a, b.right)) ||
      (o3 == 0 && StrictlyInside(b, a.left)) || (o4 == 0 && StrictlyInside(b, a.right)))
    return true;
  // A proper crossing has each segment's ends on opposite sides of the other's line; a zero sign
  // makes its product 0, so touching at a common end gives false.
  return o1 * o2 < 0 && o3 * o4 < 0;
}

bool SegmentSweep::Below::operator()(int a, int b) const {
  if (a == b) return false;
  const SweepSegment& s = (*segments)[size_t(a)];
  const SweepSegment& t = (*segments)[size_t(b)];
  // Test the segment that starts later against the line of the other.
  if (!SweepBefore(t.left, s.left)) {
    // A positive orientation puts t above s. With a shared left end the right end decides;
    // segments on one line fall back to their indices, since the set would drop one of two that
    // compared equal.
    double o = t.left == s.left ? 0 : Orientation(s.left, s.right, t.left);
    if (o == 0) o = Orientation(s.left, s.right, t.right);
    return o != 0 ? o > 0 : a < b;
  }
  // The roles are swapped: s is measured against t, so a negative sign puts s below.
  double o = Orientation(t.left, t.right, s.left);
  if (o == 0) o = Orientation(t.left, t.right, s.right);
  return o != 0 ? o < 0 : a < b;
}

// status_ allocates from pool_ and where_ is filled with status_.end(), so the members depend on
// their declaration order.
SegmentSweep::SegmentSweep(std::vector<SweepSegment>& segments)
    : segments_(segments), status_(Below{&segments}, &pool_), where_(segments.size(), status_.end()) {}

int SegmentSweep::Above(int segment) const {
  auto it = where_[size_t(segment)];
  if (it == status_.end() || ++it == status_.end()) return -1;
  return *it;
}

bool SegmentSweep::Neighbours(Status::iterator a, Status::iterator b) const {
  if (!stopAtCrossing || a == status_.end() || b == status_.end()) return true;
  return !SegmentsMeetInside(segments_[size_t(*a)], segments_[size_t(*b)]);
}

// The ends in sweep order, ends before starts at one point. Segments
// often come sorted by their left ends: their starts then need no sort.
std::vector<SegmentSweep::Event> SegmentSweep::SortedEvents() const {
  const auto before = [](const Event& a, const Event& b) {
    if (a.at != b.at) return SweepBefore(a.at, b.at);
    return a.starts < b.starts;
  };
  const size_t n = segments_.size();
  std::vector<Event> starts, ends;
  starts.reserve(n);
  ends.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    starts.push_back({segments_[i].left, int(i), true});
    ends.push_back({segments_[i].right, int(i), false});
  }
  if (!std::is_sorted(starts.begin(), starts.end(), before)) std::sort(starts.begin(), starts.end(), before);
  std::sort(ends.begin(), ends.end(), before);
  std::vector<Event> events(2 * n);
  std::merge(ends.begin(), ends.end(), starts.begin(), starts.end(), events.begin(), before);
  return events;
}

bool SegmentSweep::Run() {
  const std::vector<Event> events = SortedEvents();
  std::vector<int> ending;
  std::vector<int> starting;
  for (size_t first = 0; first < events.size();) {
    const SweepPoint at = events[first].at;
    size_t last = first;
    ending.clear();
    starting.clear();
    for (; last < events.size() && events[last].at == at; ++last)
      (events[last].starts ? starting : ending).push_back(events[last].segment);
    first = last;
    // The ending segments lie next to each other; order them bottom up.
    std::sort(ending.begin(), ending.end(), Below{&segments_});
    int lower = -1;
    // Where the starting segments go: right above `lower`.
    Status::iterator place = status_.end();
    if (!ending.empty()) {
      auto it = where_[size_t(ending.front())];
      if (it != status_.begin()) lower = *std::prev(it);
    } else {
      // The segment below the point: the last one whose line passes below it.
      SweepSegment probe{at, at, 0, 0, 0};
      // The first starting segment lends the probe its direction, which decides when the point
      // lies on the line of a segment in the set.
      for (int s : starting) {
        probe.right = segments_[size_t(s)].right;
        break;
      }
      // The comparator takes indices, so the probe needs a slot in the vector for the search; it
      // is gone before a callback runs.
      segments_.push_back(probe);
      const int probeIndex = int(segments_.size() - 1);
      auto it = status_.lower_bound(probeIndex);
      segments_.pop_back();
      if (it != status_.begin()) lower = *std::prev(it);
      place = it;
    }
    if (beforeChange) beforeChange(at, lower, ending);
    for (int s : ending) {
      auto it = where_[size_t(s)];
      auto next = std::next(it);
      const bool hasPrev = it != status_.begin();
      auto prev = hasPrev ? std::prev(it) : status_.end();
      status_.erase(it);
      where_[size_t(s)] = status_.end();
      place = next;
      // Taking s out makes the segments around it adjacent, so that pair is tested now.
      if (hasPrev && next != status_.end() && !Neighbours(prev, next)) return false;
    }
    std::sort(starting.begin(), starting.end(), Below{&segments_});
    uint32_t state = lower >= 0 ? segments_[size_t(lower)].above : 0;
    for (int s : starting) {
      SweepSegment& segment = segments_[size_t(s)];
      // The place found above spares the search (the set checks it).
      auto it = status_.insert(place, s);
      place = std::next(it);
      where_[size_t(s)] = it;
      if (it != status_.begin()) state = segments_[size_t(*std::prev(it))].above;
      segment.below = state;
      // With state 1 and regions 3, above is 1 ^ 3 = 2: the lowest bit goes off and the next comes
      // on.
      segment.above = state ^ segment.regions;
      state = segment.above;
      if (it != status_.begin() && !Neighbours(std::prev(it), it)) return false;
      if (std::next(it) != status_.end() && !Neighbours(it, std::next(it))) return false;
    }
    if (afterChange) afterChange(at, lower, starting);
  }
  return true;
}
