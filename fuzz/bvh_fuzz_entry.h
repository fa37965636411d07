// One fuzz input through the BVH motion reader. The first two bytes give
// the frame count the streams take when the file states none; the rest is
// the file's text. Whatever the text, a refused file gives nothing, the
// joints nest within the reader's bound, and every channel stream holds one
// point per frame read, never more than the bytes could hold. Shared by the
// libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/3d/objects/motion/bvh_reader.h"
#include "fuzz/fuzz_fail.h"

namespace bvh_fuzz {

inline void Fail(const char* what) { FuzzFail("bvh", what); }

// Checks the joint and its children; answers how many joints there are.
inline size_t CheckJoint(const BvhJoint& joint, size_t depth, size_t frames, size_t textSize) {
  if (depth > 256) Fail("joints nested beyond the bound");
  if (joint.name.size() > 255) Fail("a joint name longer than a word");
  for (const auto* stream : {&joint.positions, &joint.rotations}) {
    if (stream->size() != frames && !stream->empty()) Fail("a stream not of the frame count");
    if (stream->size() > textSize) Fail("more points than the bytes could hold");
  }
  if (!joint.hasPosition && !joint.positions.empty()) Fail("points in a stream the joint lacks");
  if (!joint.hasRotation && !joint.rotations.empty()) Fail("points in a stream the joint lacks");
  size_t joints = 1;
  for (const BvhJoint& child : joint.children) joints += CheckJoint(child, depth + 1, frames, textSize);
  return joints;
}

inline int RunBvhFuzzInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t currentFrames = int32_t(data[0]) | int32_t(data[1]) << 8;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  BvhMotion motion;
  std::string fault;
  const bool accepted = ReadBvhMotion(text, currentFrames, motion, fault);
  if (!accepted) {
    if (fault.empty() || motion.root || motion.frames || motion.interval) Fail("a refused file without a reason or kept");
    return 0;
  }
  if (!motion.root) {
    if (motion.frames || motion.interval) Fail("frames without a skeleton");
    return 0;
  }
  if (motion.frames && *motion.frames < 0) Fail("a negative frame count");
  const size_t frames = size_t(motion.frames.value_or(currentFrames));
  if (CheckJoint(*motion.root, 0, frames, text.size()) > text.size()) Fail("more joints than the bytes could hold");
  return 0;
}

}  // namespace bvh_fuzz
