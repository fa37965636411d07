#include "engine/script/objects/map_dictionary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/memory.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

class MapDictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override { TreeNode::Free(root); }

  MapNode* Entry(const char* key, const char* text) {
    auto* node = new MapNode(key, map);
    node->value = text ? NewString(text) : nullptr;
    return node;
  }

  // The compact body as written to a file.
  std::string Written(int& lines, int indent) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    map->WriteCompactBody(file, lines, indent);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }

  ScriptContext context;
  KernelTypes kernel;
  ObjClass* mapClass = new ObjClass("MapDictionary", KernelType(kKernelDictionary));
  ObjClass* nodeClass = new ObjClass("MapNode", KernelType(kKernelObject));
  NamedObject* root = new NamedObject(0, "root");
  MapDictionary* map = new MapDictionary("fonts", root);
};

TEST_F(MapDictionaryTest, ClassesAndControlNodes) {
  EXPECT_EQ(map->MyClass(), mapClass);
  EXPECT_TRUE(map->IsObjectOf(KernelType(kKernelDictionary)->ClassID()));
  MapNode* node = Entry("Arial", "Liberation Sans");
  EXPECT_EQ(node->MyClass(), nodeClass);
  EXPECT_EQ(node->ObjTag2(), 14u);
  EXPECT_TRUE(node->flags & kObjControlNode) << "registered with its parent";
  node->Initialize();
  EXPECT_TRUE(node->IsSingleton());

  auto* loose = new MapNode("loose", nullptr);
  EXPECT_FALSE(loose->flags & kObjControlNode);
  TreeNode::Free(loose);
}

TEST_F(MapDictionaryTest, MapAnswersTheTextOfMapNodesOnly) {
  Entry("Arial", "Liberation Sans");
  Entry("Empty", nullptr);
  new NamedObject(0, "Plain", static_cast<NamedNode*>(map));
  EXPECT_STREQ(map->Map("Arial"), "Liberation Sans");
  EXPECT_EQ(map->Map("Empty"), nullptr);
  EXPECT_EQ(map->Map("Plain"), nullptr) << "not a MapNode";
  EXPECT_EQ(map->Map("Missing"), nullptr);
  EXPECT_EQ(map->Map(nullptr), nullptr);
}

TEST_F(MapDictionaryTest, CompactBodyWritesNamedNodesWithQuotedTexts) {
  Entry("a", "x");
  Entry(nullptr, "anonymous");
  Entry("quote", "say \"hi\"\tnow");
  Entry("none", nullptr);
  Entry("empty", "");
  new NamedObject(0, "plain", static_cast<NamedNode*>(map));
  int lines = 1;
  EXPECT_EQ(Written(lines, 1),
            "\t\t\"a\"    \"x\"\n"
            "\t\t\"quote\"    \"say \\\"hi\\\"\\tnow\"\n"
            "\t\t\"none\"    \"\"\n"
            "\t\t\"empty\"    \"\"\n"
            "\t};\n");
  EXPECT_EQ(lines, 6) << "five lines counted";

  int off = 0;
  Written(off, 0);
  EXPECT_EQ(off, 0) << "a counter at 0 stays off";
}

TEST_F(MapDictionaryTest, AnEmptyMapWritesOnlyItsEnd) {
  int lines = 0;
  EXPECT_EQ(Written(lines, 0), "};\n");
}

}  // namespace
