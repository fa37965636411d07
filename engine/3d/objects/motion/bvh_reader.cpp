#include "engine/3d/objects/motion/bvh_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Skeletons nest a few dozen joints; deeper nesting is refused before the
// recursive walks over the tree could exhaust the stack.
constexpr size_t kMaxJointDepth = 256;
// Longest joint name kept and longest channel name taken.
constexpr size_t kMaxNameLength = 255;
constexpr size_t kMaxChannelNameLength = 31;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

enum class HierarchyKeyword { kJoint, kEnd, kClose, kEndOfText };

class BvhReader {
 public:
  explicit BvhReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Read(int32_t currentFrames, BvhMotion& motion, std::string& fault);

 private:
  // The next word, empty at the end of the text.
  std::string_view NextWord();
  bool NextIs(std::string_view word) { return NextWord() == word; }
  void SkipSpace() {
    while (at_ < end_ && IsSpace(*at_)) ++at_;
  }
  // A number at the next word's start, as C's scanf reads it; false, with
  // nothing consumed, when none begins there.
  bool NextNumber(double& value);
  bool NextNumber(float& value);
  bool NextInteger(int64_t& value);
  size_t BytesLeft() const { return size_t(end_ - at_); }

  bool ReadHierarchy(BvhJoint& root, std::string& fault);
  HierarchyKeyword NextHierarchyKeyword();
  bool SkipToWord(std::string_view target);
  void ReadOffset(BvhJoint& joint);
  void ReadJointChannels(BvhJoint& joint);
  void ReadFrames(int32_t currentFrames, BvhMotion& motion);

  const char* at_;
  const char* end_;
};

std::string_view BvhReader::NextWord() {
  SkipSpace();
  const char* start = at_;
  while (at_ < end_ && !IsSpace(*at_)) ++at_;
  return std::string_view(start, size_t(at_ - start));
}

bool BvhReader::NextNumber(double& value) {
  SkipSpace();
  const char* start = at_ < end_ && *at_ == '+' ? at_ + 1 : at_;
  double parsed = 0;
  const auto [stop, error] = std::from_chars(start, end_, parsed);
  if (stop == start) return false;
  at_ = stop;
  // A number beyond the range of doubles reads as 0.
  value = error == std::errc::result_out_of_range ? 0 : parsed;
  return true;
}

bool BvhReader::NextNumber(float& value) {
  double parsed = 0;
  if (!NextNumber(parsed)) return false;
  value = std::isnan(parsed) ? std::numeric_limits<float>::quiet_NaN()
                             : float(std::clamp(parsed, double(std::numeric_limits<float>::lowest()),
                                                double(std::numeric_limits<float>::max())));
  return true;
}

bool BvhReader::NextInteger(int64_t& value) {
  SkipSpace();
  const char* start = at_ < end_ && *at_ == '+' ? at_ + 1 : at_;
  int64_t parsed = 0;
  const auto [stop, error] = std::from_chars(start, end_, parsed);
  if (stop == start) return false;
  at_ = stop;
  value = error == std::errc::result_out_of_range ? (*start == '-' ? std::numeric_limits<int64_t>::min()
                                                                   : std::numeric_limits<int64_t>::max())
                                                  : parsed;
  return true;
}

HierarchyKeyword BvhReader::NextHierarchyKeyword() {
  for (;;) {
    const std::string_view word = NextWord();
    if (word.empty()) return HierarchyKeyword::kEndOfText;
    if (word == "JOINT") return HierarchyKeyword::kJoint;
    if (word == "End") return HierarchyKeyword::kEnd;
    if (word == "}") return HierarchyKeyword::kClose;
  }
}

bool BvhReader::SkipToWord(std::string_view target) {
  for (;;) {
    const std::string_view word = NextWord();
    if (word.empty() || word == "}") return false;
    if (word == target) return true;
  }
}

void BvhReader::ReadOffset(BvhJoint& joint) {
  NextNumber(joint.offset.x) && NextNumber(joint.offset.y) && NextNumber(joint.offset.z);
}

void BvhReader::ReadJointChannels(BvhJoint& joint) {
  ReadOffset(joint);
  if (!SkipToWord("CHANNELS")) return;
  int64_t count = 0;
  if (!NextInteger(count)) return;
  if (count == 6) {
    joint.hasPosition = joint.hasRotation = true;
  } else if (count == 3) {
    const std::string_view first = NextWord();
    if (first.size() > kMaxChannelNameLength) return;
    joint.hasRotation = first == "Zrotation";
    joint.hasPosition = first == "Xposition";
  }
}

bool BvhReader::ReadHierarchy(BvhJoint& root, std::string& fault) {
  NextWord();  // the root's name in the file
  // The joints that "{" opened, innermost last: new joints are made under
  // the last. Only its children move when one is added, never a joint of
  // the chain.
  std::vector<BvhJoint*> parents;
  if (NextIs("{")) parents.push_back(&root);
  if (NextIs("OFFSET")) ReadJointChannels(root);
  int64_t depth = 0;
  for (;;) {
    const HierarchyKeyword keyword = NextHierarchyKeyword();
    if (keyword == HierarchyKeyword::kEndOfText) {
      fault = "ends inside its hierarchy";
      return false;
    }
    if (keyword == HierarchyKeyword::kClose) {
      if (--depth < 0) return true;
      if (!parents.empty()) parents.pop_back();
      continue;
    }
    const std::string_view name = NextWord();
    if (parents.empty()) {
      fault = "places a joint outside every joint";
      return false;
    }
    if (parents.size() >= kMaxJointDepth) {
      fault = "nests its joints deeper than " + std::to_string(kMaxJointDepth);
      return false;
    }
    BvhJoint& joint = parents.back()->children.emplace_back();
    joint.name = name.substr(0, kMaxNameLength);
    ++depth;
    if (NextIs("{")) parents.push_back(&joint);
    if (NextIs("OFFSET")) keyword == HierarchyKeyword::kJoint ? ReadJointChannels(joint) : ReadOffset(joint);
  }
}

// The channel streams in the order a frame line gives their values: the
// joint's position stream, its rotation stream, then its children's, depth
// first.
void CollectChannelStreams(BvhJoint& joint, std::vector<std::vector<XYZ>*>& list) {
  if (joint.hasPosition) list.push_back(&joint.positions);
  if (joint.hasRotation) list.push_back(&joint.rotations);
  for (BvhJoint& child : joint.children) CollectChannelStreams(child, list);
}

// A frame line gives rotations as Z, X, Y; they are stored as X, Y, Z.
void ReorderRotationTriples(BvhJoint& joint) {
  for (XYZ& r : joint.rotations) r = XYZ{r.y, r.z, r.x};
  for (BvhJoint& child : joint.children) ReorderRotationTriples(child);
}

void BvhReader::ReadFrames(int32_t currentFrames, BvhMotion& motion) {
  if (NextIs("Frames:")) {
    int64_t stated = 0;
    if (NextInteger(stated)) motion.frames = int32_t(std::clamp<int64_t>(stated, 0, INT32_MAX));
  }
  if (NextIs("Frame") && NextIs("Time:")) {
    double seconds = 0;
    if (NextNumber(seconds) && !std::isnan(seconds))
      motion.interval = int32_t(std::clamp(std::trunc(seconds * 1000), double(INT32_MIN), double(INT32_MAX)));
  }
  std::vector<std::vector<XYZ>*> streams;
  CollectChannelStreams(*motion.root, streams);
  if (streams.empty()) return;
  // Each value takes a digit and a separator at least.
  const size_t valuesPerFrame = 3 * streams.size();
  const int64_t fitting = int64_t((BytesLeft() + 1) / (2 * valuesPerFrame));
  const int32_t wanted = std::max(motion.frames.value_or(currentFrames), 0);
  const int32_t frames = int32_t(std::min<int64_t>(wanted, fitting));
  for (std::vector<XYZ>* stream : streams) stream->resize(size_t(frames));
  int32_t whole = 0;
  for (; whole < frames; ++whole) {
    bool read = true;
    for (std::vector<XYZ>* stream : streams) {
      XYZ& p = (*stream)[size_t(whole)];
      read = NextNumber(p.x) && NextNumber(p.y) && NextNumber(p.z);
      if (!read) break;
    }
    if (!read) break;
  }
  // Fewer frames than the count: the count becomes the frames read whole.
  if (whole < wanted) {
    for (std::vector<XYZ>* stream : streams) stream->resize(size_t(whole));
    motion.frames = whole;
  }
  ReorderRotationTriples(*motion.root);
}

bool BvhReader::Read(int32_t currentFrames, BvhMotion& motion, std::string& fault) {
  if (!NextIs("HIERARCHY")) {
    fault = "does not begin with HIERARCHY";
    return false;
  }
  // Without a root the file describes no skeleton, and its frames could
  // not be placed: it gives nothing.
  if (!NextIs("ROOT")) return true;
  BvhJoint root;
  if (!ReadHierarchy(root, fault)) return false;
  motion.root = std::move(root);
  if (NextIs("MOTION")) ReadFrames(currentFrames, motion);
  return true;
}

}  // namespace

bool ReadBvhMotion(std::string_view text, int32_t currentFrames, BvhMotion& motion, std::string& fault) {
  motion = BvhMotion{};
  BvhReader reader(text);
  if (reader.Read(currentFrames, motion, fault)) return true;
  motion = BvhMotion{};
  return false;
}
