// The fixture of the primitive kind tests: the drawing and vector modules
// registered, kinds made by class name as a script makes them, and fields
// set as a script sets them.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/primitives/primitive_kinds.h"
#include "engine/vector/vector_module.h"

class PrimitiveKindTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule};
    RegisterModules(kModules);
  }

  template <class T>
  T* Make(const char* className) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(nullptr, nullptr));
    made->Initialize();
    return made;
  }

  template <class T, class V>
  static void Set(Outline* p, T& field, V value) {
    field = value;
    p->WhenAttributeChanged(&field);
  }

  static int Points(Outline* o) { return PointCount(o->GetInterPoints(), o->Dimension()); }
  static XYZ At(Outline* o, int i) { return PathPoint(o->GetInterPoints(), o->Dimension(), i); }

  AppContext context_;
};
