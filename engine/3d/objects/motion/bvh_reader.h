// The reader of motion files in the Biovision hierarchy format (BVH), a pure
// function over the file's text: the skeleton's joints with their rest
// offsets and channel layouts, then one value triple per channel stream and
// frame.
//
// The text is read as words separated by white space and as numbers in C
// notation, read without the process locale. Per joint three channel
// layouts are taken: six channels (Xposition Yposition Zposition Zrotation
// Xrotation Yrotation), three rotations beginning with Zrotation, three
// positions beginning with Xposition; any other layout gets no stream and
// its values are skipped over. Rotation triples come as Z, X, Y in a frame
// line and are stored as X, Y, Z.
//
// The files come from outside: reading stops at the end of the text (a
// hierarchy cut short is refused), the frame count is held to what the
// bytes after it could hold (a negative count reads as 0), and frame values
// end at the first word that is not a number, the frames then being those
// read whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geo_types.h"

struct BvhJoint {
  std::string name;
  XYZ offset{0, 0, 0};
  // Which channel streams the joint has, and their points, one per frame.
  bool hasPosition = false;
  bool hasRotation = false;
  std::vector<XYZ> positions;
  std::vector<XYZ> rotations;
  std::vector<BvhJoint> children;
};

struct BvhMotion {
  // The root joint; none when the word after "HIERARCHY" is not "ROOT".
  std::optional<BvhJoint> root;
  // The frame count and the milliseconds per frame, each when the file
  // gives it.
  std::optional<int32_t> frames;
  std::optional<int32_t> interval;
};

// Reads a BVH text. `currentFrames` is the frame count the channel streams
// take when the file's motion part gives none. False, with the reason in
// `fault`, when the text does not begin with "HIERARCHY" or its hierarchy is
// cut short or places a joint outside every joint.
bool ReadBvhMotion(std::string_view text, int32_t currentFrames, BvhMotion& motion, std::string& fault);
