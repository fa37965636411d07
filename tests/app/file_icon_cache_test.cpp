/*
 * Checks which files share an icon and which get their own. Files are tied to a type found through
 * a MIME database and share the picture of that type, while programs are kept by their full path.
 * The tests reach the cache directly through FindFileIcon and RegiterFileIcon, or through the
 * context's GetFileIcon, which does the lookup and fills the cache. A small desktop written into a
 * temporary folder replaces the one of the machine.
 */
#include "engine/app/file_icon_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/os/file_type_icons.h"
#include "tests/support/temp_folder.h"

namespace {

std::unique_ptr<os::Surface> SmallIcon() { return os::Surface::Create(16, 16); }

TEST(FileIconCache, ExtensionsShareTheIconOfTheirProgram) {
  AppContext context;
  FileIconCache& cache = context.fileIconCache;
  // Starts with the opposite of the expected answer, so the check below proves that the call wrote
  // it even though it found no icon.
  bool isProgram = true;
  EXPECT_EQ(cache.FindFileIcon("/docs/a.txt", "txt", isProgram), nullptr);
  EXPECT_FALSE(isProgram);
  // The returned entry is the program's, which holds the icon. The extension gets an entry of its
  // own that points to it as its owner, so "txt" and later "log" lead to the same picture.
  FileIconEntry* editor = cache.RegiterFileIcon("/usr/bin/editor", "txt", SmallIcon());
  ASSERT_NE(editor->Icon(), nullptr);
  FileIconEntry* text = cache.FindFileIcon("/docs/b.txt", "txt", isProgram);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Owner(), editor);
  EXPECT_EQ(text->Icon(), editor->Icon()) << "two text files share one icon";
  // The same program keeps its first icon; another program gets its own.
  EXPECT_EQ(cache.RegiterFileIcon("/usr/bin/editor", "log", SmallIcon()), editor);
  EXPECT_EQ(cache.FindFileIcon("x.log", "log", isProgram)->Icon(), editor->Icon());
  FileIconEntry* viewer = cache.RegiterFileIcon("/usr/bin/viewer", "png", SmallIcon());
  EXPECT_NE(viewer, editor);
  EXPECT_NE(viewer->Icon(), editor->Icon());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The desktop of a test: a MIME database and a "hicolor" theme in `folder`.
void UseDesktop(AppContext& context, const TempFolder& folder) {
  // A line holds a weight, a type and a file name pattern. It turns "a.txt" into text/plain, the
  // name under which the icon is then looked for.
  WriteFile(folder / "mime/globs2",
            "50:application/msword:*.doc\n50:application/x-ms-dos-executable:*.exe\n50:text/plain:*.txt\n"
            "50:text/x-log:*.log\n50:image/png:*.png\n");
  // Gives a type a fallback picture name. A log file has no picture of its own and so ends up with
  // "text-plain", the one text files use.
  WriteFile(folder / "mime/generic-icons",
            "text/x-log:text-plain\napplication/x-ms-dos-executable:application-x-executable\n");
  WriteFile(folder / "icons/hicolor/index.theme", "[Icon Theme]\nDirectories=16\n[16]\nSize=16\nType=Fixed\n");
  // The first list names the folders that hold a "mime" folder, the second those that hold icon
  // themes. The cache takes ownership of the new lookup.
  context.fileIconCache.SetFileTypes(std::make_unique<os::FileTypeIcons>(
      os::FileTypeIconPlaces{{folder.Path()}, {folder / "icons"}}, std::string()));
}

// A 2 by 1 RGBA picture: opaque red, then blue at half alpha.
const std::string kTinyPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03\x7e\x77"
    "\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

// No picture is written here, so each icon comes back null. What is tested is that the cache still
// gets an entry, which spares the next file of that type a new search.
TEST(FileIconCache, ProgramsAreCachedByPathAndFilesWithoutIconOnce) {
  AppContext context;
  TempFolder folder;
  UseDesktop(context, folder);
  bool isProgram = false;
  EXPECT_EQ(context.GetFileIcon("/games/run.EXE", isProgram), nullptr);
  EXPECT_TRUE(isProgram);
  // The program's entry is found by its path, in its original spelling, although the type was
  // recognised from ".EXE" against the pattern "*.exe".
  FileIconEntry* program = context.fileIconCache.FindFileIcon("/games/run.EXE", "exe", isProgram);
  ASSERT_NE(program, nullptr);
  EXPECT_STREQ(program->Name(), "/games/run.EXE");
  EXPECT_EQ(context.GetFileIcon("/docs/a.Doc", isProgram), nullptr);
  EXPECT_FALSE(isProgram);
  // A different file is asked for than the one looked up before. Its entry can only come from the
  // shared type, since "b.doc" itself was not seen until now.
  ASSERT_NE(context.fileIconCache.FindFileIcon("/docs/b.doc", "application/msword", isProgram), nullptr)
      << "the type is known to have no icon";
  EXPECT_EQ(context.GetFileIcon("no_extension", isProgram), nullptr);
  EXPECT_EQ(context.GetFileIcon(nullptr, isProgram), nullptr);
}

TEST(FileIconCache, FilesShareThePictureOfTheirTypeFromTheIconTheme) {
  AppContext context;
  TempFolder folder;
  UseDesktop(context, folder);
  WriteFile(folder / "icons/hicolor/16/text-plain.png", kTinyPng);
  WriteFile(folder / "icons/hicolor/16/application-x-executable.png", kTinyPng);
  // Only the first 40 of the picture's 71 bytes are written, so the file exists but cannot be
  // decoded.
  WriteFile(folder / "icons/hicolor/16/image-png.png", kTinyPng.substr(0, 40));  // damaged
  bool isProgram = true;
  os::Surface* text = context.GetFileIcon((folder / "a.txt").c_str(), isProgram);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(isProgram);
  // The theme folder is declared for size 16, yet the surface keeps the picture's own 2 by 1
  // pixels.
  ASSERT_EQ(text->Width(), 2);
  ASSERT_EQ(text->Height(), 1);
  EXPECT_EQ(text->GetPixel(0, 0), os::Color32::FromRGB(255, 0, 0, 255));
  EXPECT_EQ(text->GetPixel(1, 0), os::Color32::FromRGB(0, 0, 255, 128)) << "straight alpha for blending";
  // The path and the case of the extension differ, but the same surface is returned, not an equal
  // copy.
  EXPECT_EQ(context.GetFileIcon("/elsewhere/b.TXT", isProgram), text);
  EXPECT_EQ(context.GetFileIcon("/logs/c.log", isProgram), text) << "another type with the same picture";
  EXPECT_EQ(context.GetFileIcon("/pictures/d.png", isProgram), nullptr) << "a damaged picture: the engine's images";
  os::Surface* program = context.GetFileIcon("/games/one.exe", isProgram);
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(isProgram);
  EXPECT_EQ(context.GetFileIcon("/games/one.exe", isProgram), program);
  os::Surface* other = context.GetFileIcon("/games/two.exe", isProgram);
  EXPECT_NE(other, nullptr);
  // Both programs take their picture from the same file, so only the comparison of the pointers
  // shows that they are cached separately.
  EXPECT_NE(other, program) << "each program keeps its own icon";
}

}  // namespace
