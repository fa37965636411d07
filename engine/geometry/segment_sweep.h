// A sweep from left to right over straight segments that meet only at
// their ends. Points are ordered by x, then y, so a vertical segment counts
// as a very steep one. Every segment learns which regions hold the sides
// below and above it: each region whose boundary it is flips as the sweep
// crosses it (even-odd), so `above` is `below` with the segment's own
// region bits flipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory_resource>
#include <set>
#include <span>
#include <vector>

struct SweepPoint {
  double x;
  double y;
  bool operator==(const SweepPoint&) const = default;
};

// Whether a comes before b in the sweep.
inline bool SweepBefore(SweepPoint a, SweepPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Twice the signed area of a, b, c: above 0 when c lies left of a -> b.
inline double Orientation(SweepPoint a, SweepPoint b, SweepPoint c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

struct SweepSegment {
  SweepPoint left;   // the end the sweep meets first
  SweepPoint right;  // the other end
  uint32_t regions = 0;  // the regions whose boundary the segment is
  uint32_t below = 0;    // the regions that hold the side below (set by the sweep)
  uint32_t above = 0;    // the same above
};

// Whether two segments share a point other than a common end.
bool SegmentsMeetInside(const SweepSegment& a, const SweepSegment& b);

class SegmentSweep {
 public:
  explicit SegmentSweep(std::vector<SweepSegment>& segments);

  // Called at each point before the segments ending there leave: the
  // segment below the point (−1 for none) and the ending segments from
  // the bottom up.
  std::function<void(SweepPoint at, int lower, std::span<const int> ending)> beforeChange;
  // Called after the segments starting there came in, bottom up.
  std::function<void(SweepPoint at, int lower, std::span<const int> starting)> afterChange;
  // Stop at the first two neighbours that meet other than at common ends.
  bool stopAtCrossing = false;

  // False when stopped at a crossing.
  bool Run();
  // The segment right above a segment in the sweep, −1 for none.
  int Above(int segment) const;

 private:
  struct Below {
    const std::vector<SweepSegment>* segments;
    bool operator()(int a, int b) const;
  };
  // Its nodes come from the sweep's own pool: a sweep inserts each segment
  // once, and freeing them one by one cost as much as the comparisons.
  using Status = std::pmr::set<int, Below>;
  struct Event {
    SweepPoint at;
    int segment;
    bool starts;
  };

  std::vector<Event> SortedEvents() const;
  bool Neighbours(Status::iterator a, Status::iterator b) const;

  std::vector<SweepSegment>& segments_;
  std::pmr::monotonic_buffer_resource pool_;
  Status status_;
  std::vector<Status::iterator> where_;
};
