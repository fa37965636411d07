/*
 * Checks how scalar, dimension and angle types turn text into stored numbers and back. One float
 * carries either a plain length in inches or, from around 100000 up, a code for a named position,
 * a pixel count or a percentage; angles are doubles in radians. Literals go in through
 * ReadLiteral, which fills in an answer, a value and the next token, and stored values come back
 * as text through TextOf. The last tests leave text aside and move values between types, instances
 * and attributes.
 */
#include "engine/script/types/type_geo_scalar.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/object_literal.h"
#include "tests/script/types/literal_test_util.h"

namespace {

using literal_testing::Read;
using literal_testing::ReadLiteral;
using literal_testing::TextOf;

// An object whose sizes are transformed (kept as written).
class TransformedObject : public NamedObject {
 public:
  TransformedObject() : NamedObject(0, "shape") {}
  bool SupportTransform() override { return true; }
};

class GeoScalarTypesTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the host has to stay first: KernelType runs
  // while the pointers below it are being set.
  testing_support::ScriptHost host;
  ObjType* scalar = KernelType(kKernelGeoScalar);
  ObjType* dimension = KernelType(kKernelGeoDimension);
  ObjType* angle = KernelType(kKernelAngle);

  // A default argument cannot name a member, so null stands for the scalar type. The parameter v
  // is a local copy whose address serves as the instance.
  std::string ScalarText(float v, ObjType* type = nullptr, NamedObject* owner = nullptr) {
    return TextOf(type ? type : scalar, &v, owner);
  }
  std::string AngleTextOf(double v) { return TextOf(angle, &v); }
};

TEST_F(GeoScalarTypesTest, ScalarTextsNameCodesPixelsPercentagesAndDefaults) {
  // Percentages are stored as 600000 + 100 * percent and pixels as 120000 + count: 605000 is 50%,
  // 200000 is (200000 - 600000) / 100 = -4000%, and 119990 is -10 pixels. Both kinds reach below
  // their base, so comparing with the base alone does not class a code.
  EXPECT_EQ(ScalarText(605000), "50%");
  EXPECT_EQ(ScalarText(120012), "12p");
  EXPECT_EQ(ScalarText(100010), "Default");
  EXPECT_EQ(ScalarText(119990), "-10p");
  EXPECT_EQ(ScalarText(200000), "-4000%");
  EXPECT_EQ(ScalarText(100006), "AtRight");
  EXPECT_EQ(ScalarText(100021), "ScreenHeight");
}

TEST_F(GeoScalarTypesTest, PlainLengthsAreWrittenInTheApplicationsUnit) {
  // Lengths are held in inches, so 1 becomes 2.54 cm. Unit number 7 leaves the figures unconverted
  // and without a suffix.
  EXPECT_EQ(GetGeoXYString(kUnitCentimetre, 1.0f, 2.0f), "2.54x5.08 cm");
  EXPECT_EQ(GetGeoXYString(7, 1.0f, 2.0f), "1x2");
  // The float nearest to 1.005 lies slightly below it, so plain two-decimal formatting would give
  // 1.00. The expected 1.01 pins down a writer that still rounds it up.
  EXPECT_EQ(GetGeoXYZString(nullptr, 1.005f, 2, 3), "x=1.01 y=2 z=3");
  EXPECT_EQ(GetGeoXYZString("p", 1, 2, 3), "p(x=1 y=2 z=3)");
  DynamicString millimetres;
  AppendGeoScalarText(millimetres, 1.0f, kUnitMillimetre);
  EXPECT_STREQ(millimetres.Text(), "25.4 mm");
  // A negative size is "Default", unless the owner keeps its sizes as written.
  float negative = -3.0f;
  EXPECT_EQ(TextOf(dimension, &negative), "Default");
  NamedObject* shape = new TransformedObject;
  EXPECT_EQ(TextOf(dimension, &negative, shape).substr(0, 1), "-");
  TreeNode::Free(shape);
  // No type or owner is involved here, so the negative length is written as it is: -3 * 25.4 =
  // -76.2.
  DynamicString kept;
  AppendGeoScalarText(kept, negative, kUnitMillimetre);
  EXPECT_STREQ(kept.Text(), "-76.2 mm");
}

TEST_F(GeoScalarTypesTest, ScalarLiteralsReadUnitsCodesAndWords) {
  // Physical units become inches: 5 mm is 5 / 25.4 = 0.19685, and -2 pt is -2 / 72.27, not -2 /
  // 72. Pixels, percentages and words become codes, and LEFT and left give the same one.
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"50%", 605000.0f},    {"+5mm", 0.19685039f},  {"12 mm", 0.47244096f}, {"5 pixel", 120005.0f},
      {"-2 pt", -0.027674f}, {"AtRight", 100006.0f}, {"LEFT", 100003.0f},    {"left", 100003.0f},
      {"1 cm", 0.39370078f}, {"2.5", 2.5f},          {"asis", 100000.0f},
  };
  for (const auto& c : cases) {
    Read read;
    ReadLiteral(scalar, c.text, read);
    EXPECT_EQ(read.answer, 4) << c.text;
    EXPECT_FLOAT_EQ(read.value.value.f, c.value) << c.text;
    EXPECT_EQ(read.next, "") << c.text;
  }
  // Answer 0 means the text is no literal of this type. A number followed by an unknown word or an
  // operator is refused as a whole instead of being read as 5.
  Read notLiteral;
  ReadLiteral(scalar, "5 foo", notLiteral);
  EXPECT_EQ(notLiteral.answer, 0);
  Read expression;
  ReadLiteral(scalar, "5 + 3", expression);
  EXPECT_EQ(expression.answer, 0);
  Read dimensionDefault;
  ReadLiteral(dimension, "Default", dimensionDefault);
  EXPECT_EQ(dimensionDefault.answer, 4);
  // The dimension type reads the word as -1, a negative size, which it writes as "Default" again.
  // The scalar type writes that word for the code 100010 instead.
  EXPECT_FLOAT_EQ(dimensionDefault.value.value.f, -1.0f);
}

TEST_F(GeoScalarTypesTest, AnglesReadInDegreesRadiansAndMultiplesOfPi) {
  // A bare number is in degrees, and the text written back is in degrees too: 2 rad gives 2 * 180
  // / pi = 114.59.
  const struct {
    const char* text;
    double radians;
    const char* written;
  } cases[] = {
      {"90", 1.5707963, "90"},    {"2 rad", 2.0, "114.59"},        {"pi", 3.1415925, "180"},
      {"1 pi", 3.1415926, "180"}, {"-45 deg", -0.78539816, "-45"},
  };
  for (const auto& c : cases) {
    Read read;
    ReadLiteral(angle, c.text, read);
    EXPECT_EQ(read.answer, 8) << c.text;
    // The tolerance is tight enough to tell the 3.1415925 of a bare "pi" from the 3.1415926 of "1
    // pi". Exact pi lies about 5.4e-8 above the latter and would fail as well, so widening or
    // replacing these constants changes what is tested.
    EXPECT_NEAR(read.value.value.d, c.radians, 5e-8) << c.text;
    EXPECT_EQ(AngleTextOf(read.value.value.d), c.written) << c.text;
  }
  Read other;
  ReadLiteral(angle, "90 foo", other);
  EXPECT_EQ(other.answer, 0);
  // A refused angle gives its number back, so reading goes on at 90 and not after it.
  EXPECT_EQ(other.next, "90");
}

TEST_F(GeoScalarTypesTest, ScalarsAcceptNumbersAndConvertThroughTheirKind) {
  EXPECT_TRUE(scalar->AcceptType(KernelType(kKernelInt)));
  EXPECT_TRUE(dimension->AcceptType(scalar));
  EXPECT_FALSE(scalar->AcceptType(KernelType(kKernelString)));
  EXPECT_TRUE(KernelType(kKernelAngle360)->AcceptType(angle));
  Value v = ZeroValue();
  v.i = 3;
  TaggedValue in(KernelType(kKernelInt), v);
  TaggedValue out;
  // The integer 3 becomes 3.0 radians unchanged, although a bare number in a literal counts as
  // degrees.
  EXPECT_GE(angle->InstanceConvertFrom(out, in, nullptr), 0);
  EXPECT_EQ(out.tag, angle);
  EXPECT_DOUBLE_EQ(out.value.d, 3.0);
}

TEST_F(GeoScalarTypesTest, AnAngleTakenOutOfAnInstanceKeepsItsFullWidth) {
  // A float cannot hold this many digits, so the exact comparison fails if the angle passes
  // through the float member on its way out.
  double stored = 1.2345678901234;
  TaggedValue out;
  angle->GetInstanceValueAndClearValue(&stored, out, nullptr);
  EXPECT_EQ(out.value.d, 1.2345678901234);
}

// Each scalar type's instance is a literal of that type whose attribute
// "val", of the type itself, reaches the float it holds.
TEST_F(GeoScalarTypesTest, InstancesAreLiteralsWhoseValueIsTheAttributeVal) {
  for (ObjType* type : {scalar, dimension}) {
    SCOPED_TRACE(type->Name());
    ObjName* val = type->SearchMember("val");
    ASSERT_NE(val, nullptr);
    ASSERT_EQ(val->ExprCategory(), kCategoryFrozenName);
    EXPECT_EQ(static_cast<ObjFrozenName*>(val)->type, type);
    EXPECT_TRUE(val->nameFlags & kNameSaved);

    NamedObject* made = type->NewObject("made", host.Root());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MyClass(), type);
    Value half = ZeroValue();
    half.f = 605000;
    TaggedValue in(type, half);
    EXPECT_TRUE(made->SetAttributeValue("val", in));
    // The cast relies on NewObject making a GeoScalarLiteral for both types. Reading the field
    // directly shows that the attribute writes into the object itself.
    EXPECT_EQ(static_cast<GeoScalarLiteral*>(made)->value, 605000.0f);
    TaggedValue out;
    EXPECT_TRUE(made->GetAttributeValue("val", out));
    EXPECT_EQ(out.tag, type);
    EXPECT_EQ(out.value.f, 605000.0f);
    TaggedValue produced;
    EXPECT_EQ(made->Evaluate(nullptr, produced, 0), 0u);
    EXPECT_EQ(produced.tag, type);
    EXPECT_EQ(produced.value.f, 605000.0f);
    // The object was made under the host's root, so it leaves that tree before it is freed.
    made->Remove();
    TreeNode::Free(made);
  }
}

}  // namespace
