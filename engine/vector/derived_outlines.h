// Outlines made from other outlines: an in-between of key outlines
// ("OutlineBetween"), an outline offset sideways from a base outline
// ("Contour") and the combination of two outlines ("OutlineBool"). Each builds its generated outline on the first request and
// hands it every geometric operation; a change of its parameters drops it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/outline.h"
#include "engine/vector/outline_boolean.h"

class DerivedOutline : public Outline {
 public:
  using Outline::Outline;

  float CurveLength() override;
  using Outline::CurveLength;
  XYWH BoundRect(int mode) override;
  using Outline::BoundRect;
  void HitTest(float x, float y, unsigned long& status, unsigned long mode) override;
  using Outline::HitTest;
  bool EdgeHitStatus(float, float, float, float& length, XY&, XY&) override;
  std::optional<os::Region> GetClipRegion(float x, float y, const WH& scale) override;
  bool SetClip(float x, float y, const WH& scale, int mode) override;
  void Transform(const Matrix3& m) override;
  using Outline::Transform;
  void Translate(float dx, float dy) override;
  void ScaleAtOrigon(float sx, float sy) override;
  void ScaleAtOrigin(float sx, float sy, float sz) override;
  void ClearInternalPoints() override;
  void Clearance() override;

 protected:
  // The generated outline, built when missing; null when it cannot be.
  Outline* Generated();
  virtual Outline* BuildGenerated() = 0;
  // The outlines the generated one is made from.
  virtual std::vector<Outline*> Sources() = 0;
  OwnedGeoStream BuildInterPoints() override;
  // A source that changed since the generated outline was made drops it.
  void DropStaleCaches() override;

 private:
  struct Free {
    void operator()(Outline* outline) const;
  };
  std::unique_ptr<Outline, Free> generated_;
  // Set while building, so outlines made from each other end the loop.
  bool building_ = false;
  std::vector<uint64_t> sourceGenerations_;
  std::vector<uint64_t> Generations();
};

class OutlineBetween : public DerivedOutline {
 public:
  OutlineBetween(const char* name, NamedObject* parent);
  bool IsSingleStroke() override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  void WhenAttributeChanged(void* field) override;

  float delta = 0.5f;  // script "delta": 0 the first key, 1 the last

 protected:
  Outline* BuildGenerated() override;
  std::vector<Outline*> Sources() override { return OutlineChildren(this); }
};

class Contour : public DerivedOutline {
 public:
  Contour(const char* name, NamedObject* parent);
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  void WhenAttributeChanged(void* field) override;

  NamedObject* base = nullptr;  // script "base": a counted reference
  float displacement = 0;       // script "displacement": along the normals

 protected:
  Outline* BuildGenerated() override;
  std::vector<Outline*> Sources() override;
};

// The intersection, union or difference of two outlines, kept up to date:
// a change of either drops the result, which is made again on the next
// request. With one outline missing, the union and the difference are the
// other one and the intersection is empty.
class OutlineBool : public DerivedOutline {
 public:
  OutlineBool(const char* name, NamedObject* parent);
  void Initialize() override;
  bool IsSingleStroke() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags, float start,
                float end) override;
  void GetFillAreas(std::vector<FillArea>& out) override;
  void WhenAttributeChanged(void* field) override;

  NamedObject* outline1 = nullptr;  // script "outline1": a counted reference
  NamedObject* outline2 = nullptr;  // script "outline2": a counted reference
  int16_t operation = kBoolAnd;     // script "operation", a BoolOperator

 protected:
  Outline* BuildGenerated() override;
  std::vector<Outline*> Sources() override;

 private:
  Outline* Operand(NamedObject* object);
};
