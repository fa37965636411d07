// The mount table: fields with escapes, optional fields and broken lines;
// the mount that holds a path; the kind of a volume from its file system
// and its block device's "removable" mark.
#include "engine/os/volumes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Five of these seven lines parse: the one without fields and the one with the device "x:y" are
// dropped. The tests index the result, so 0 is the root, 1 the stick, 2 the share, 3 the disc and
// 4 the inner mount; a new line belongs at the end.
constexpr char kMountInfo[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "30 22 8:17 / /media/user/My\\040Stick rw,nosuid shared:7 master:2 - vfat /dev/sdb1 rw\n"
    "31 22 0:45 /export /mnt/share rw - nfs4 server:/export rw\n"
    "32 22 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "broken line without fields\n"
    "33 22 x:y / /bad rw - ext4 /dev/bad rw\n"
    "34 22 8:18 / /media/user/My\\040Stick/inner rw - ext4 /dev/sdb2 rw\n";

TEST(VolumesTest, MountInfoLinesGiveTheirFieldsWithEscapesDecoded) {
  const std::vector<os::MountEntry> mounts = os::ParseMountInfo(kMountInfo);
  ASSERT_EQ(mounts.size(), 5u);
  EXPECT_EQ(mounts[1].point, "/media/user/My Stick");
  EXPECT_EQ(mounts[1].fsType, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[1].major, 8u);
  EXPECT_EQ(mounts[1].minor, 17u);
  EXPECT_EQ(mounts[2].root, "/export");
  EXPECT_EQ(mounts[2].fsType, "nfs4");
}

TEST(VolumesTest, ThePathBelongsToTheDeepestMountThatHoldsIt) {
  const std::vector<os::MountEntry> mounts = os::ParseMountInfo(kMountInfo);
  // "/media/user/My Sticky" begins with the text of the stick's mount point but is not inside it,
  // so a match has to end at a path separator; that path falls back to "/".
  const struct {
    const char* path;
    const char* point;
  } cases[] = {{"/home/user/a.txt", "/"},
               {"/media/user/My Stick/photo.jpg", "/media/user/My Stick"},
               {"/media/user/My Stick/inner/x", "/media/user/My Stick/inner"},
               {"/media/user/My Sticky", "/"},
               {"/mnt/share", "/mnt/share"}};
  for (const auto& c : cases) {
    const os::MountEntry* mount = os::MountHolding(mounts, c.path);
    ASSERT_NE(mount, nullptr) << c.path;
    EXPECT_EQ(mount->point, c.point) << c.path;
  }
  EXPECT_EQ(os::MountHolding(mounts, "relative/path"), nullptr);
}

TEST(VolumesTest, TheKindComesFromTheFileSystemAndTheDevicesRemovableMark) {
  // The process id keeps test runs that happen at the same time out of each other's tree.
  const fs::path sys = fs::temp_directory_path() / ("wym_volumes_" + std::to_string(::getpid()));
  fs::remove_all(sys);
  // A removable disk sdb with its partition 8:17, and a fixed disk 8:0.
  fs::create_directories(sys / "devices/sdb/sdb1");
  fs::create_directories(sys / "devices/sda");
  fs::create_directories(sys / "dev/block");
  std::ofstream(sys / "devices/sdb/removable") << "1\n";
  std::ofstream(sys / "devices/sda/removable") << "0\n";
  // As in sysfs, the link is named by major:minor. The partition's folder has no mark of its own;
  // it lies one level up, in the disk's folder.
  fs::create_directory_symlink(sys / "devices/sdb/sdb1", sys / "dev/block/8:17");
  fs::create_directory_symlink(sys / "devices/sda", sys / "dev/block/8:0");
  const std::vector<os::MountEntry> mounts = os::ParseMountInfo(kMountInfo);
  EXPECT_EQ(os::KindOfVolume(mounts[1], sys.string()), os::VolumeKind::kRemovable);
  // The tree has no entry for 0:45 or 11:0, so this answer and the next cannot come from a
  // removable mark.
  EXPECT_EQ(os::KindOfVolume(mounts[2], sys.string()), os::VolumeKind::kNetwork);
  EXPECT_EQ(os::KindOfVolume(mounts[3], sys.string()), os::VolumeKind::kOptical);
  // The root entry is 8:2, which the tree lacks; minor 0 makes it 8:0, the disk marked 0.
  os::MountEntry fixed = mounts[0];
  fixed.minor = 0;
  EXPECT_EQ(os::KindOfVolume(fixed, sys.string()), os::VolumeKind::kFixed);
  os::MountEntry floppy = mounts[0];
  // Only the major number differs from the root entry here, so it alone makes the volume a floppy.
  floppy.major = 2;
  EXPECT_EQ(os::KindOfVolume(floppy, sys.string()), os::VolumeKind::kFloppy);
  fs::remove_all(sys);
}

TEST(VolumesTest, TheRootIsAMountPointAndAnOrdinaryFolderIsNot) {
  EXPECT_TRUE(os::IsMountPoint("/"));
  // This path does not exist, so a lookup that fails has to answer false.
  EXPECT_FALSE(os::IsMountPoint(fs::current_path().string() + "/no_such_folder"));
  EXPECT_FALSE(os::ReadMountTable().empty());
  EXPECT_FALSE(os::ErrorText(EXDEV).empty());
}

}  // namespace
