#include "engine/vector/primitives/primitive_kinds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/geometry/screen_metrics.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"
#include "engine/vector/primitives/outline_char.h"

namespace {

// A sweep this close to a whole turn closes the ring.
bool IsFullTurn(double sweep) { return sweep == 0 || (sweep > 6.2831 && sweep < 6.2832); }

bool Among(const void* field, std::initializer_list<const void*> fields) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

}  // namespace

// ---- Circle --------------------------------------------------------------------------------

OutlineCircle::OutlineCircle(const char* name, NamedObject* parent)
    : OutlineCircle(ClassIdByName("Circle"), name, parent) {}

OutlineCircle::OutlineCircle(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlineCircle::WhenAttributeChanged(void* field) {
  if (Among(field, {&r, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

float OutlineCircle::ResolvedRadius() const {
  if (r >= 110000 && r < 200000) return (r - 120000) * GetScreenMetrics().pixelUnit[0];
  return r >= 100000 ? 0 : r;
}

float OutlineCircle::BasicCurveLength() { return std::fabs(ResolvedRadius() * float(sweepAngle)); }

int OutlineCircle::GetNum() {
  const float length = cachedLength > 0 ? cachedLength : r * float(sweepAngle);
  return AutomaticPointCount(length);
}

OwnedGeoStream OutlineCircle::GetBasicPoints() {
  const float radius = ResolvedRadius();
  if (radius == 0 || !std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
    return nullptr;
  const int n = std::max(GetNum(), 2);
  const bool full = IsFullTurn(sweepAngle);
  const int extra = full ? 0 : (style & kOutlineClosePath) ? 1 : (style & kOutlinePie) ? 2 : 0;
  OwnedGeoStream points(NewGeoStream(2 * (n + extra)));
  if (!points) return nullptr;
  const float turn = full ? 6.2831852f : float(sweepAngle);
  const float by = turn / float(n - 1);
  float* p = points->Elements();
  for (int i = 0; i < n; ++i) {
    const double theta = startAngle + double(i) * double(by);
    *p++ = radius * float(std::cos(theta));
    *p++ = radius * float(std::sin(theta));
  }
  if (extra == 2) {
    *p++ = 0;
    *p++ = 0;
  }
  if (extra > 0) {
    *p++ = (*points)[0];
    *p++ = (*points)[1];
  }
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

// ---- Kinds that keep their parameters --------------------------------------------------------

OutlineEllipse::OutlineEllipse(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlineEllipse::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

OutlineSpiral::OutlineSpiral(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlineSpiral::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &sweepAngle, &startAngle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

OutlinePolygon::OutlinePolygon(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlinePolygon::WhenAttributeChanged(void* field) {
  if (Among(field, {&r1, &r2, &r1Angle, &r2Angle, &edges})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

OutlineRect::OutlineRect(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

void OutlineRect::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &roundness, &cornerStyle})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

OutlineMesh::OutlineMesh(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive(classId, name, parent) {}

void OutlineMesh::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &aNum, &bNum})) ParametersChanged();
  OutlinePrimitive::WhenAttributeChanged(field);
}

// ---- Registration --------------------------------------------------------------------------

namespace primitive_classes {

Value DoubleValue(double d) {
  Value v = ZeroValue();
  v.d = d;
  return v;
}

ObjType* Kernel(KernelSlot code) { return KernelType(code); }

// "OutlinePrimitive" makes no objects: scripts make the kinds.
ObjClass* RegisterBase(ObjType* outline) {
  auto* cls = new ObjClass("OutlinePrimitive", outline);
  cls->DisableMember("step");
  SampleFields<OutlinePrimitive> fields(cls);
  fields.Add("step", Kernel(kKernelInt), &Outline::step, IntValue(-1));
  fields.Add("center", Kernel(kKernelXYScale), &OutlinePrimitive::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("scale", Kernel(kKernelXYScale), &OutlinePrimitive::scale, FloatPairValue(1, 1));
  fields.Add("angle", Kernel(kKernelAngle), &OutlinePrimitive::angle);
  fields.Add("shear", Kernel(kKernelXYScale), &OutlinePrimitive::shear, FloatPairValue(0, 0));
  fields.Add("reverse", Kernel(kKernelBool), &OutlinePrimitive::reverse);
  return cls;
}

void RegisterRect(ObjClass* base) {
  auto* cls = new MakingClass<OutlineRect>("Rect", base);
  SampleFields<OutlineRect> fields(cls);
  fields.Add("a", Kernel(kKernelFloat), &OutlineRect::a, FloatValue(0.5f));
  fields.Add("b", Kernel(kKernelFloat), &OutlineRect::b, FloatValue(0.5f));
  fields.Add("roundness", Kernel(kKernelFloat), &OutlineRect::roundness);
  fields.Add("corner_style", g_scriptContext->GetObjectClass("RectCornerStyle"), &OutlineRect::cornerStyle);
}

void RegisterMesh(ObjClass* base) {
  auto* cls = new MakingClass<OutlineMesh>("Mesh", base);
  SampleFields<OutlineMesh> fields(cls);
  fields.Add("a", Kernel(kKernelFloat), &OutlineMesh::a, FloatValue(0.5f));
  fields.Add("b", Kernel(kKernelFloat), &OutlineMesh::b, FloatValue(0.4f));
  fields.Add("a_num", Kernel(kKernelInt), &OutlineMesh::aNum, IntValue(9));
  fields.Add("b_num", Kernel(kKernelInt), &OutlineMesh::bNum, IntValue(9));
}

void RegisterCircle(ObjClass* base) {
  auto* cls = new MakingClass<OutlineCircle>("Circle", base);
  SampleFields<OutlineCircle> fields(cls);
  fields.Add("r", Kernel(kKernelFloat), &OutlineCircle::r, FloatValue(0.5f));
  fields.Add("sweep_angle", Kernel(kKernelAngle), &OutlineCircle::sweepAngle, DoubleValue(6.2831852));
  fields.Add("start_angle", Kernel(kKernelAngle360), &OutlineCircle::startAngle);
}

void RegisterSpiral(ObjClass* base) {
  auto* cls = new MakingClass<OutlineSpiral>("Spiral", base);
  SampleFields<OutlineSpiral> fields(cls);
  fields.Add("a", Kernel(kKernelFloat), &OutlineSpiral::a, FloatValue(0.1f));
  fields.Add("sweep_angle", Kernel(kKernelAngle), &OutlineSpiral::sweepAngle, DoubleValue(12.5663704));
  fields.Add("start_angle", Kernel(kKernelAngle), &OutlineSpiral::startAngle);
}

void RegisterPolygon(ObjClass* base) {
  auto* cls = new MakingClass<OutlinePolygon>("Polygon", base);
  SampleFields<OutlinePolygon> fields(cls);
  fields.Add("r1", Kernel(kKernelFloat), &OutlinePolygon::r1, FloatValue(0.5f));
  fields.Add("r2", Kernel(kKernelFloat), &OutlinePolygon::r2, FloatValue(0.4045f));
  fields.Add("r1_angle", Kernel(kKernelAngle360), &OutlinePolygon::r1Angle);
  fields.Add("r2_angle", Kernel(kKernelAngle360), &OutlinePolygon::r2Angle, DoubleValue(0.62831852));
  fields.Add("edges", Kernel(kKernelInt), &OutlinePolygon::edges, IntValue(5));
}

void RegisterEllipse(ObjClass* base) {
  auto* cls = new MakingClass<OutlineEllipse>("Ellipse", base);
  SampleFields<OutlineEllipse> fields(cls);
  fields.Add("a", Kernel(kKernelFloat), &OutlineEllipse::a, FloatValue(0.5f));
  fields.Add("b", Kernel(kKernelFloat), &OutlineEllipse::b, FloatValue(0.3f));
  fields.Add("sweep_angle", Kernel(kKernelAngle), &OutlineEllipse::sweepAngle, DoubleValue(6.2831852));
  fields.Add("start_angle", Kernel(kKernelAngle360), &OutlineEllipse::startAngle);
}

}  // namespace primitive_classes

void InitializeOutlinePrimitiveClasses() {
  using namespace primitive_classes;
  ObjType* outline = g_scriptContext ? g_scriptContext->GetObjectClass("Outline") : nullptr;
  if (!outline || outline == KernelType(kKernelVoid)) return;
  ObjClass* base = RegisterBase(outline);
  auto* corners = new TypeEnum("RectCornerStyle");
  corners->AddName("Round", 0);
  corners->AddName("CurveIn", 1);
  corners->AddName("Cross", 2);
  corners->AddName("Bevel", 3);
  RegisterRect(base);
  RegisterMesh(base);
  RegisterCircle(base);
  RegisterSpiral(base);
  RegisterPolygon(base);
  RegisterEllipse(base);
  RegisterOutlineCharClass(base);
}
