// Test support for the decor objects: the texture fixture's application
// context and current rendering context, objects made from script text,
// attributes set the way a script sets them, and matrix comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/scene/texture_test_support.h"

namespace decor_test {

inline const std::string kDecorPictures = std::string(WYM_TEST_DATA) + "/decor/";

class DecorFixture : public texture_test::TextureFixture {
 protected:
  // The direct child of that name.
  template <class T = NamedObject>
  static T* Child(NamedObject* parent, const char* name) {
    for (TreeNode* node : ChildrenOf(parent)) {
      auto* object = dynamic_cast<NamedObject*>(node);
      if (object && object->Name() && std::strcmp(object->Name(), name) == 0) return dynamic_cast<T*>(object);
    }
    return nullptr;
  }

  // Sets an attribute as a script assignment does (the object may refuse).
  static void SetNumber(NamedObject* object, const char* name, double value, KernelSlot type = kKernelInt) {
    Value v = ZeroValue();
    if (type == kKernelInt)
      v.i = int32_t(value);
    else
      v.f = float(value);
    TaggedValue in(KernelType(type), v);
    object->SetAttributeValue(name, in);
  }
};

inline void ExpectMatrixNear(const Matrix4& got, const Matrix4& want, float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[r][c], want[r][c], tolerance) << "element " << r << ", " << c;
}

inline XYZ Through(const Matrix4& m, XYZ p) {
  return XYZ{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
             m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
             m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

inline void ExpectPointNear(XYZ got, XYZ want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace decor_test
