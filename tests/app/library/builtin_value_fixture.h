// Test support of the built-in tests: the value that one script expression
// gives, each compiled into a method of its own on the library test's root.
#pragma once

#include <string>

#include "tests/app/library/library_fixture.h"

class BuiltInValueTest : public LibraryTest {
 protected:
  // The value as a method of result type `type` returns it.
  TaggedValue Value(const std::string& type, const std::string& expression) {
    const std::string name = "f" + std::to_string(methods_++);
    TaggedValue result;
    EXPECT_EQ(Compile("func " + name + "(): " + type + " { return " + expression + "; }"), 0) << expression;
    EXPECT_TRUE(Run(name.c_str(), result)) << expression;
    return result;
  }
  int IntOf(const std::string& expression) {
    TaggedValue v = Value("Int", expression);
    EXPECT_EQ(v.Kind(), kValueInt) << expression;
    return v.value.i;
  }
  double DoubleOf(const std::string& expression) {
    TaggedValue v = Value("Double", expression);
    EXPECT_EQ(v.Kind(), kValueDouble) << expression;
    return v.value.d;
  }
  // The truth of a Bool result.
  bool TruthOf(const std::string& expression) {
    TaggedValue v = Value("Bool", expression);
    EXPECT_EQ(v.Kind(), kValueEnum) << expression;
    return v.value.w != 0;
  }
  // The text of a String result; "(null)" for none.
  std::string TextOf(const std::string& expression) {
    TaggedValue v = Value("String", expression);
    const std::string text = v.value.s ? v.value.s : "(null)";
    v.Clearance();
    return text;
  }

 private:
  int methods_ = 0;
};
