/*
 * Checks the type whose values name classes, optionally limited to one class and those derived
 * from it. A tagged value carries the class name as a text, while an instance holds a pointer to
 * the class. Storing therefore looks the name up and reading writes it out again. The fixture puts
 * Box under Figure and leaves Other outside, so the same calls can be tried with admitted and
 * refused classes.
 */
#include "engine/script/types/type_type_name.h"

#include <gtest/gtest.h>

#include "engine/core/memory.h"
#include "tests/support/kernel_types.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

class TypeNameTest : public ::testing::Test {
 protected:
  // Runs after the context and kernel members are constructed, so KernelType can already answer
  // here.
  void SetUp() override {
    shape = new ObjClass("Figure", KernelType(kKernelObject));
    box = new ObjClass("Box", shape);
    other = new ObjClass("Other", KernelType(kKernelObject));
    shapes = new TypeTypeName("ShapeClass");
    shapes->constraint = shape;
  }
  // The value gets its own copy of the name, which the caller has to release with Clearance.
  TaggedValue TypeValue(const char* name) {
    Value v = ZeroValue();
    v.s = NewString(name);
    return TaggedValue(KernelType(kKernelType), v);
  }
  ScriptContext context;
  TypeClassKernel kernel;
  ObjClass* shape;
  ObjClass* box;
  ObjClass* other;
  TypeTypeName* shapes;
};

TEST_F(TypeNameTest, TheKernelTypeNameIsUnconstrained) {
  auto* type = static_cast<TypeTypeName*>(KernelType(kKernelType));
  EXPECT_EQ(type->GetValueType(), ValueType(kValueTypeName));
  EXPECT_EQ(type->SuperClass(), KernelType(kKernelAny));
  EXPECT_EQ(type->constraint, KernelType(kKernelAny));
  EXPECT_EQ(type->ExprCategory(), kCategoryTypeTypeName);
  EXPECT_EQ(type->StaticSize(), sizeof(void*)) << "an instance holds a class pointer";
  // The face type is the constraint itself: Any for the kernel type, Figure for ShapeClass.
  EXPECT_EQ(type->GetFaceType(), KernelType(kKernelAny));
  EXPECT_EQ(shapes->GetFaceType(), shape);
}

TEST_F(TypeNameTest, AcceptsClassesOfTheConstraintAndTexts) {
  EXPECT_TRUE(shapes->AcceptType(box));
  EXPECT_TRUE(shapes->AcceptType(shape));
  // Any text type passes at this stage, because which class it names is not known before the
  // conversion looks at the value.
  EXPECT_TRUE(shapes->AcceptType(KernelType(kKernelString)));
  EXPECT_FALSE(shapes->AcceptType(other));
  EXPECT_FALSE(shapes->AcceptType(KernelType(kKernelInt)));
  EXPECT_FALSE(shapes->AcceptType(nullptr));
}

TEST_F(TypeNameTest, ConversionNamesClassesOfTheConstraint) {
  TaggedValue out;
  TaggedValue untagged;
  EXPECT_EQ(shapes->InstanceConvertFrom(out, untagged, nullptr), 0);
  EXPECT_EQ(out.Type(), shape) << "an empty reference of the constraint";
  // Without a constraint there is no class to make an empty reference of. out still has the Figure
  // tag from the conversion above, so the null tag shows that a failure resets it.
  EXPECT_EQ(KernelType(kKernelType)->InstanceConvertFrom(out, untagged, nullptr), -3);
  EXPECT_EQ(out.tag, nullptr);

  TaggedValue named = TypeValue("Box");
  EXPECT_EQ(shapes->InstanceConvertFrom(out, named, nullptr), 1);
  EXPECT_EQ(out.Type(), KernelType(kKernelType));
  EXPECT_STREQ(out.value.s, "Box");
  EXPECT_NE(out.value.s, named.value.s) << "a copy of its own";
  out.Clearance();
  named.Clearance();

  // Figure itself meets the constraint as well as Box below it. Other is a class outside the
  // constraint and Nothing is no class; both give -1, so the answer does not tell the two failures
  // apart.
  const struct {
    const char* text;
    long answer;
  } texts[] = {{"Box", 1}, {"Figure", 1}, {"Other", -1}, {"Nothing", -1}};
  for (const auto& row : texts) {
    TaggedValue text = TextVal(row.text);
    EXPECT_EQ(shapes->InstanceConvertFrom(out, text, nullptr), row.answer) << row.text;
    if (row.answer == 1) {
      EXPECT_EQ(out.Type(), KernelType(kKernelType));
      EXPECT_STREQ(out.value.s, row.text);
      out.Clearance();
    } else {
      EXPECT_EQ(out.tag, nullptr) << row.text;
    }
    text.Clearance();
  }
  TaggedValue number = IntVal(3);
  EXPECT_EQ(shapes->InstanceConvertFrom(out, number, nullptr), -1);
}

TEST_F(TypeNameTest, InstancesHoldTheClassAndWriteItsName) {
  // One pointer is enough as instance memory, since an instance is just the class pointer. A null
  // class prints as "null", whereas a null instance address prints nothing.
  ObjType* slot = nullptr;
  EXPECT_EQ(TextOf(shapes, &slot), "null");
  TaggedValue text = TextVal("Box");
  shapes->SetInstanceValue(&slot, text, nullptr);
  EXPECT_EQ(slot, box);
  EXPECT_EQ(TextOf(shapes, &slot), "class Box");
  TaggedValue read;
  shapes->GetInstanceValue(&slot, read, 0);
  EXPECT_STREQ(read.value.s, "Box");
  // Cleared although the read asked for no copy: the slot holds a class pointer, not a text the
  // value could share.
  read.Clearance();
  EXPECT_EQ(TextOf(shapes, nullptr), "");
}

}  // namespace
