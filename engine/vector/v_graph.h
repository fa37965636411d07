// The vector graph: the drawable made to hold vector objects. Its width and
// height give its vector children their graph size; it draws everything
// through a 2D transform of its own (scale, shear and angle about a
// centre), kept as a matrix built on demand and dropped on every change.
#pragma once

#include <memory>

#include "engine/platform/named_drawing_object.h"
#include "engine/vector/v_object.h"

class VGraph : public NamedDrawingObject {
 public:
  VGraph(const char* name, NamedObject* parent);
  VGraph(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindVGraph; }
  unsigned long GetRenderCap() override { return 63; }
  // Refuses sizes that cannot be a graph size (2.0 instead).
  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  bool ConfigureChildren(void* p) override;
  void Clearance() override;
  // The children, then the arrow dictionary as one more child, read back
  // as "__arrows".
  void WriteChildrenToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                           unsigned long options) override;
  // The target graph gets a copy of the arrow dictionary.
  void TransferChildren(Object* target, Dictionary* map) override;

  // ---- Size
  WH MySize() override;
  WH DefaChildrenSize() override { return WH{2, 2}; }
  void DefaSizeSettings() override;
  void StrechChildren(float /*fx*/, float /*fy*/) override {}
  // A new size changes the scale (with `force`, the width and height) and
  // raises "OnSizeChanged"; false when nothing changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  bool PositionConfigure(float x, float y, unsigned char overwrite) override;
  // The union of the vector children's bounds, cached.
  XYWH BoundRect();
  using NamedDrawingObject::BoundRect;
  void EmptyBox() { boundBox = XYWH{0, 0, 0, 0}; }

  // ---- Transform
  XY GetScale() override { return scale; }
  XY GetShear() override { return shear; }
  double GetAngle() override { return angle; }
  void GetCenterPosition(XYZ& c) override { c = XYZ{centre.x, centre.y, 0}; }
  XY GetOriginalCenter() override { return initialCentre; }
  void SetCenterPosition(const XYZ& c) override;
  void SetShear(const XY& s) override;
  void SetRotation(const XYZ& c, double a) override;
  void SetAngle(double a) override { angle = InTurn(a); }
  void ClearTransformMatrix() override { matrix_.reset(); }
  void ResetChildTransformMatrix() override;
  // Builds the matrix at `position` unless there is one or the transform
  // is the identity.
  void SetTransformMatrix(const XY& position) override;
  // The matrix, built when missing; null for the identity.
  Matrix3* GetSelfTransformMatrix() override;
  bool HasTransformMatrix() const { return matrix_ != nullptr; }

  // ---- Children
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  virtual void SetLineColor(RGBA colour, bool whole);
  void SetFillColor(const RGBA& colour, bool whole) override;
  virtual void SetSoftEdge(int edge);
  bool Need3DDrawDevice() override;
  // Offered to every vector child; true when one took it.
  bool SetText(const char* text, unsigned char redraw) override;
  // The front-most vector child hit at (x, y), in the graph's pixels: 0 and
  // the shape, else 100000 and null.
  float CheckHitShape(float x, float y, unsigned long& code, VObject*& shape, Outline*& outline);
  // The graph between this one (t = 0) and `other` (t = 1): the vector
  // children paired in order until either runs out.
  VGraph* MakeInBetween(VGraph* other, float t, NamedDrawingObject* parent);
  // ---- Arrow heads (arrow_heads.cpp)
  // The head graph shared under `name`, one reference more; else a copy of
  // `source` under `name` (none: the first free "A#n") with one reference.
  VGraph* AddArrow(VGraph* source, const char* name);
  // One reference less; the head is freed with its last.
  void RemoveArrow(const char* name);
  VGraph* FindArrow(const char* name);
  // Each head's count becomes the number of names the shapes inside the
  // graph give it, as after reading the graph from a file.
  void RecountArrows();

  // The vector children as the modifiers change them, made under `graph`.
  void CopyShapes(VGraph* graph, std::span<Modifier* const> before, Modifier* extra, std::span<Modifier* const> after);

  float width = 2.0f;   // script "width", a geometric scalar
  float height = 2.0f;  // script "height"
  XYWH boundBox{0, 0, 0, 0};
  XY scale{1, 1};         // script "scale"
  XY shear{0, 0};         // script "shear"
  double angle = 0;       // script "angle", radians
  XY centre{0.5f, 0.5f};  // script "center"
  XY initialCentre{0.5f, 0.5f};
  Dictionary* arrows = nullptr;  // owned: arrow-head graphs by name, none of the children
  int referenceCount = 0;        // as an arrow head of another graph

 private:
  struct OwnMatrix {
    Matrix3 m;
  };
  // One turn added or taken away toward [0, 2π).
  static double InTurn(double a);
  std::vector<VObject*> VectorChildren();
  // The arrow dictionary read with the graph, taken out of its children.
  Dictionary* ReadArrowDictionary();

  std::unique_ptr<OwnMatrix> matrix_;
};
