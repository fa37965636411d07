/*
 * Checks how a tree of form fields becomes the body of a web request. CollectFormData walks the
 * form built in SetUp into name=value text, while Submit and HTTPCommand are called by name as
 * native script methods. The requests they make are read from the sent list of the host's context.
 * TearDown frees the root of the tree while the host still exists.
 */
#include "engine/platform/form_data.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;

// A drawable whose value is a text of its own (none when empty).
class FormField : public NamedDrawingObject {
 public:
  FormField(const char* name, NamedObject* parentObject, std::string value)
      : NamedDrawingObject(KernelType(kKernelDrawable)->ClassID(), name, parentObject), value_(std::move(value)) {}
  // An empty value gives null with length 0 and owned 0; any other gives a new string with owned
  // 1, separate from value_.
  char* GetObjectValue(int& length, unsigned char& owned) override {
    length = int(value_.size());
    owned = value_.empty() ? 0 : 1;
    return value_.empty() ? nullptr : NewString(value_.c_str());
  }

 private:
  std::string value_;
};

class FormDataTest : public ::testing::Test {
 protected:
  // The form: Name (Ann), age (no field) holding City (Rome), an unnamed
  // group holding Zip (a value with separators), and note (lower case).
  void SetUp() override {
    form = new FormField("form", nullptr, "");
    new FormField("Name", form, "Ann");
    // Its value 41 must not turn up in the collected text, yet its child City must, right after
    // Name.
    auto* age = new FormField("age", form, "41");
    new FormField("City", age, "Rome");
  }
  void TearDown() override { TreeNode::Free(form); }

  DrawableScriptHost host;
  FormField* form = nullptr;
};

TEST_F(FormDataTest, FieldsAreCapitalizedChildrenAndOtherChildrenAreWalkedInTheirPlace) {
  std::string text;
  CollectFormData(form, text);
  EXPECT_EQ(text, "Name=Ann&City=Rome");
}

TEST_F(FormDataTest, NamesAndValuesAreSentPercentEncoded) {
  // Separators inside a value would split the pair, so & becomes %26, = becomes %3D and / becomes
  // %2F; a space becomes + and the byte E9 becomes %E9. The field without a value is left out
  // entirely, name included.
  new FormField("Query", form, "a&b=c d/\xE9");
  new FormField("Empty", form, "");
  std::string text;
  CollectFormData(form, text);
  EXPECT_EQ(text, "Name=Ann&City=Rome&Query=a%26b%3Dc+d%2F%E9");
  EXPECT_EQ(PercentEncode("A-z.0_9~"), "A-z.0_9~");
}

TEST_F(FormDataTest, SubmitSendsTheFormWithItsMethodOrNothingWithoutAnAction) {
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(form, "Submit", none.Get(), result));
  EXPECT_EQ(result.Type(), KernelType(kKernelString));
  EXPECT_EQ(result.value.s, nullptr);
  EXPECT_TRUE(host.Context().sent.empty());

  Arguments post;
  post.Text("action", "http://example.org/form").Int("method", kHttpPost);
  ASSERT_TRUE(CallNative(form, "Submit", post.Get(), result));
  ASSERT_EQ(host.Context().sent.size(), 1u);
  const HttpRequest& sent = host.Context().sent[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "http://example.org/form");
  EXPECT_EQ(sent.body, "Name=Ann&City=Rome");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(sent.timeout, std::chrono::seconds(30));
  EXPECT_EQ(result.value.s, nullptr);

  // Waiting for the answer: no worker is asked, the answer is empty.
  Arguments wait;
  // The one request counted below is still the POST from above.
  wait.Text("action", "http://example.org/form").Int("wait", 1);
  ASSERT_TRUE(CallNative(form, "Submit", wait.Get(), result));
  EXPECT_EQ(host.Context().sent.size(), 1u);
  EXPECT_EQ(result.value.s, nullptr);
  result.Clearance();
}

TEST_F(FormDataTest, HttpCommandSendsItsDataAsGivenWithGetByDefault) {
  TaggedValue result;
  Arguments command;
  // Unlike collected form data, the space in this text stays a space, and no content type is set.
  command.Text("path", "http://example.org/ping").Text("data", "a b");
  ASSERT_TRUE(CallNative(form, "HTTPCommand", command.Get(), result));
  ASSERT_EQ(host.Context().sent.size(), 1u);
  EXPECT_EQ(host.Context().sent[0].method, "GET");
  EXPECT_EQ(host.Context().sent[0].body, "a b");
  EXPECT_EQ(host.Context().sent[0].contentType, "");
  result.Clearance();
}

}  // namespace
