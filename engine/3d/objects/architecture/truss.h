// Lattice girders of 3D worlds, built from line geometry.
//
// Truss (script class "Truss"): a straight girder along the first segment of
// its guide "Line". At the first draw or bound-box query it builds two
// built-in LineSet children: "main_frame", the chords (and the end rings),
// and "sub_frame", the zig-zag web between the chords. The girder runs
// along +y in its own frame with the cross-section in the x-z plane; the
// placement turns +y onto the guide segment and moves it to its start.
//
// CurvedTruss (script class "CurvedTruss"): a girder between two outlines;
// the outlines are its chords, bars may join their ends and a web zig-zags
// from one to the other. With a cross-section the chords and bars become
// unnamed built-in LineSet children sweeping that profile.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/scene/geometry_3d.h"

class LineSet;
class Outline;

// The cross-section shapes (the enumeration "TrussStyle").
enum TrussStyle : uint16_t {
  kTrussRect = 0,
  kTrussTriangle = 1,
  kTrussLShape = 2,
  kTrussUShape = 3,
  kTrussIShape = 4,
};

// The web patterns (the enumeration "TrussPattern").
enum TrussPattern : uint16_t {
  kTrussPatternDefault = 10,
  kTrussPatternN = 11,
  kTrussPatternX = 12,
};

// The most sections a girder is built with; a count beyond it (given, or
// derived from a tiny section length) builds nothing and is logged.
constexpr int32_t kMaxTrussSections = 100000;

// The sections of a girder of length L: the count n, the points per chord
// c and the step s.
struct TrussSections {
  int32_t n = 0;
  int32_t c = 2;
  float s = 0;
};

// The line set gets colour c as its single colour when c has any byte set;
// a zero colour drops its colours.
void SetLineSetColor(LineSet* lines, RGBA c);

class Truss : public Outline3D {
 public:
  Truss(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A new size or thick must be greater than 0.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Scene node
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  using NamedDrawingObject::DrawSelf;
  // The frames (the guide line itself is not drawn).
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;

  // ---- The truss's own operations
  // Colour, web colour and the frames' colours all become c.
  void SetTrussColor(RGBA c);
  // Builds the frames once; nothing while the guide is not a "Line" of two
  // points or more.
  void BuildTrussFrames();
  // Removes the frames; the next draw builds them again.
  void RemoveTrussFrames();
  // The section count, points per chord and step for a girder of length L
  // (every shape but Triangle).
  TrussSections GetTrussSections(float length) const;
  // The generated frame of that name, or null.
  LineSet* Frame(const char* name);

  // Script fields.
  float size = 5.0f;
  float sub_thick = 0.5f;
  float section_length = 2.0f;
  uint16_t top_bar = 1;
  uint16_t bottom_bar = 1;
  uint16_t truss_shape = kTrussRect;
  uint16_t pattern = kTrussPatternDefault;
  NamedObject* cross_section = nullptr;  // an Outline, referenced
  int32_t section_num = -1;
  RGBA sub_color{255, 255, 255, 255};
  uint8_t built = 0;

 private:
  // The chords, rings and webs in the girder's own frame.
  struct Layout {
    std::vector<XYZ> points;
    std::vector<int32_t> frame;  // rings and chords
    std::vector<int32_t> web;    // empty without sections
  };
  bool LayOut(float length, Layout& out);
  void LayOutTriangle(float length, Layout& out);
  void MakeFrames(Layout& layout, const Matrix4* placement);
  void UpdateMainFrame();
  void UpdateSubFrame();

  // The guide's shape when the frames were built.
  uint64_t builtGeneration_ = 0;
};

class CurvedTruss : public Geometry3D {
 public:
  CurvedTruss(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;

  // ---- The curved truss's own operations
  void SetCurvedTrussColor(RGBA c);
  // The chord and bar line sets for a cross-section, once.
  void BuildCurvedTrussLines();
  // The web points, once until reset: p1[0], p2[0], p1[1], p2[1], ...
  void ComputeCurvedTrussWeb();
  // Removes the line sets and the web.
  void RemoveCurvedTrussLines();
  const std::vector<XYZ>& WebPoints() const { return web_; }

  // Script fields.
  NamedObject* outline1 = nullptr;  // referenced
  NamedObject* outline2 = nullptr;  // referenced
  float thick = 4.0f;
  float sub_thick = 0.5f;
  float section_length = 2.0f;
  uint16_t top_bar = 1;
  uint16_t bottom_bar = 1;
  int32_t section_num = -1;
  RGBA color{255, 255, 255, 255};
  RGBA sub_color{255, 255, 255, 255};
  NamedObject* cross_section = nullptr;  // referenced
  uint8_t built = 0;

 private:
  void DrawChords();
  void AddLines(std::vector<XYZ> points);
  // The outlines' shapes when the lines and the web were made.
  bool ShapesChanged();

  std::vector<XYZ> web_;
  bool webComputed_ = false;
  uint64_t generation1_ = 0;
  uint64_t generation2_ = 0;
};

// The enumerations "TrussPattern" and "TrussStyle", the set "StairStyle",
// "Thumb3DStyle" and the classes "CurvedTruss", "Truss", "Stair",
// "SpiralStair", "Thumb3D" and "Door", in that order, once.
void InitializeTrussAndStairClasses();
