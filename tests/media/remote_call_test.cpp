// The text of a remote call: literals are its only arguments.
#include "engine/media/remote_call.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a text with the outcome expected of it. Refused rows leave method and arguments
// empty, since these are compared only once a text has been read as a call.
TEST(RemoteCallText, OnlyANameAndALiteralListMakeACall) {
  struct Case {
    const char* text;
    bool call;
    const char* method;
    // The alternative held counts as well as the value: 3 must arrive as int32_t, while 3000000000
    // does not fit in 32 signed bits and must arrive as a double, as must 1e3.
    std::vector<RemoteLiteral> arguments;
  };
  const Case cases[] = {
      {"Greet()", true, "Greet", {}},
      {" Greet ( \"ann\" , 3 ) ", true, "Greet", {std::string("ann"), int32_t(3)}},
      {"Move(-2, 1.5, True, False, null)", true, "Move", {int32_t(-2), 1.5, true, false, RemoteNull{}}},
      {"Say(\"a \\\"quoted\\\" word\\n\")", true, "Say", {std::string("a \"quoted\" word\n")}},
      {"Big(3000000000, 1e3)", true, "Big", {3000000000.0, 1000.0}},
      {"Say(\"(not) a call, \")", true, "Say", {std::string("(not) a call, ")}},
      // Anything evaluated is refused.
      {"Greet(\"ann\" + Secret())", false, "", {}},
      {"Greet(Secret())", false, "", {}},
      {"Greet(1 + 2)", false, "", {}},
      {"Greet(x)", false, "", {}},
      {"Greet(Trueish)", false, "", {}},
      {"Greet(1) ; Quit()", false, "", {}},
      {"Greet(1)(2)", false, "", {}},
      {"Greet \"ann\"", false, "", {}},
      {"Greet(\"open", false, "", {}},
      {"Greet(\"bad \\q escape\")", false, "", {}},
      {"Greet(1,)", false, "", {}},
      {"Greet(,1)", false, "", {}},
      {"Greet(1 2)", false, "", {}},
      {"Gr eet(1)", false, "", {}},
      {"(1)", false, "", {}},
      {"9Lives(1)", false, "", {}},
      {"Greet(1.2.3)", false, "", {}},
      {"Greet(-)", false, "", {}},
  };
  for (const Case& c : cases) {
    const auto call = ReadRemoteCall(c.text);
    ASSERT_EQ(call.has_value(), c.call) << c.text;
    // A refused text yields an empty optional, which must not be dereferenced below.
    if (!call) continue;
    EXPECT_EQ(call->method, c.method) << c.text;
    EXPECT_EQ(call->arguments, c.arguments) << c.text;
  }
}

TEST(RemoteCallText, ALongListIsRefused) {
  std::string text = "Many(";
  // The first pass adds "1" and the other 64 add ",1", which makes 65 well-formed arguments, so
  // their number is the only ground for refusal.
  for (int i = 0; i < 65; ++i) text += i ? ",1" : "1";
  EXPECT_FALSE(ReadRemoteCall(text + ")"));
}

}  // namespace
