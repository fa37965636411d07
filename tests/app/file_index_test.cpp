/*
 * Checks the numbered table of file origins and how an object's number is turned back into a
 * folder and internet paths. Registering a known combination returns its old number, so objects
 * can share one entry. The context adds a fallback to the application's own paths for objects
 * whose number has no entry.
 */
#include "engine/app/file_index.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/script/objects/named_object.h"

namespace {

TEST(FileIndex, EntriesMatchIgnoringCaseAndMissingTextsOnlyMatchMissingOnes) {
  FileIndex index;
  // Numbers start at 0. The second call differs only in case and gets 0 again; the next two differ
  // in a path and get 1 and 2, so three entries remain from four calls.
  EXPECT_EQ(index.Register("/apps/Demo", nullptr, nullptr), 0);
  EXPECT_EQ(index.Register("/APPS/demo", nullptr, nullptr), 0);
  EXPECT_EQ(index.Register("/apps/demo", "", nullptr), 1) << "an empty path is not a missing one";
  EXPECT_EQ(index.Register("/apps/demo", nullptr, "web"), 2);
  EXPECT_EQ(index.Count(), 3u);
  ASSERT_NE(index.Entry(1), nullptr);
  EXPECT_EQ(index.Entry(1)->internetPath, "");
  EXPECT_EQ(index.Entry(3), nullptr);
  EXPECT_EQ(index.Entry(-1), nullptr);
}

TEST(FileIndex, ObjectsWithoutAnEntryBelongToTheApplicationsFolder) {
  AppContext context;
  context.workingPath = "/apps";
  context.internetPath = "site/demo";
  const int entry = context.RegisterNewFileIndex("/apps/parts", "net", nullptr);
  NamedObject* object = new NamedObject(0, "o");
  const char* folder = nullptr;
  const char* internet = nullptr;
  const char* web = nullptr;
  object->fileIndex = entry;
  context.GetObjFileIndexContent(object, folder, internet, web);
  EXPECT_STREQ(folder, "/apps/parts");
  EXPECT_STREQ(internet, "net");
  EXPECT_EQ(web, nullptr);
  // This number was not given out, so the object falls back to the application's folder, with the
  // application's internet path delivered in the last slot.
  object->fileIndex = entry + 1;
  context.GetObjFileIndexContent(object, folder, internet, web);
  EXPECT_STREQ(folder, "/apps");
  EXPECT_EQ(internet, nullptr);
  EXPECT_STREQ(web, "site/demo");
  // The lookup by number has no such fallback. It overwrites the "/apps" left over from the call
  // before with null.
  context.GetFileIndexContent(entry + 5, folder, internet, web);
  EXPECT_EQ(folder, nullptr) << "a number never given names nothing";
  context.ClearAppPathAndName();
  EXPECT_EQ(context.fileIndex.Count(), 0u);
  TreeNode::Free(object);
}

}  // namespace
