#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "temp_folder.hpp"
#include "uilib/filename.hpp"
#include "plat/ui_services.hpp"

using namespace uilib;

namespace {

struct ParseCase {
  const char* path;
  const char* folder;  // "<cwd>" stands for the current folder with its "/"
  const char* name;
  const char* extension;
};

class FileNameParse : public ::testing::Test {
 protected:
  TempFolder dir;
  CurrentFolder cwd{dir.path()};
  std::string Expand(const std::string& folder) const {
    return folder == "<cwd>" ? std::filesystem::current_path().string() + "/" : folder;
  }
};

}  // namespace

TEST_F(FileNameParse, SplitsFolderNameAndExtension) {
  const ParseCase cases[] = {
      {"  /jobs/pipe1.inp  ", "/jobs/", "pipe1", ".inp"},
      {"\t/jobs/pipe1.inp\r\n", "/jobs/", "pipe1", ".inp"},
      {"pipe1.INP", "<cwd>", "pipe1", ".INP"},
      {"/jobs/pipe1", "/jobs/", "pipe1", ""},
      {"/jobs/pipe1.tar.gz", "/jobs/", "pipe1.tar", ".gz"},
      {"/jobs/pipe1.", "/jobs/", "pipe1", "."},
      {"/pipe1.inp", "/", "pipe1", ".inp"},
      {"/jobs/", "/jobs/", "", ""},
      // A backslash is an ordinary character of a name here.
      {"C:\\Jobs\\pipe1.inp", "<cwd>", "C:\\Jobs\\pipe1", ".inp"},
      // A dot in a folder name is not the file's extension.
      {"/dir.old/file", "/dir.old/", "file", ""},
      {"/a.b/c.d/pipe1", "/a.b/c.d/", "pipe1", ""},
      {"../jobs/pipe1.inp", "../jobs/", "pipe1", ".inp"},
      {"./pipe1", "./", "pipe1", ""},
      {"", "<cwd>", "", ""},
  };
  for (const auto& c : cases) {
    const FileName f(c.path);
    EXPECT_EQ(f.GetFolder(), Expand(c.folder)) << c.path;
    EXPECT_EQ(f.GetName(), c.name) << c.path;
    EXPECT_EQ(f.GetExtension(), c.extension) << c.path;
    EXPECT_EQ(f.GetFullName(), f.GetFolder() + f.GetName() + f.GetExtension());
  }
  EXPECT_EQ(FileName("  /jobs/pipe1.inp ").GetFullName(), "/jobs/pipe1.inp");
}

TEST(FileName, EqualityIgnoresAsciiCase) {
  EXPECT_TRUE(FileName("/Jobs/A.INP") == FileName("/jobs/a.inp"));
  EXPECT_FALSE(FileName("/jobs/a.inp") == FileName("/jobs/a.inq"));
  EXPECT_FALSE(FileName("/jobs/a.inp") == FileName("/jobs/a.inp2"));
  EXPECT_FALSE(FileName("/jobs/\xC3\xA9.inp") == FileName("/jobs/\xC3\x89.inp"));
}

TEST(FileName, ClearEmptiesAllParts) {
  FileName f("/jobs/a.inp");
  f.Clear();
  EXPECT_EQ(f.GetFullName(), "");
  EXPECT_EQ(FileName().GetFullName(), "");
}

TEST(FileFunctions, QuotedAndFolderOfPath) {
  EXPECT_EQ(Quoted("/opt/talv suite/x"), "\"/opt/talv suite/x\"");
  EXPECT_EQ(FolderOfPath("/suite/bin/vorm"), "/suite/bin");
  EXPECT_EQ(FolderOfPath("vorm"), "vorm");
  EXPECT_EQ(FolderOfPath("C:\\Suite\\vorm.exe"), "C:\\Suite");
}

TEST(FileFunctions, ProgramFolderHoldsTheRunningProgram) {
  const std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "/uilib_tests"));
}

class FileFunctionsOnDisk : public ::testing::Test {
 protected:

  // Another holder of the file, as another program would be.
  int HoldLocked(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    return fd;
  }

  TempFolder dir;
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scoped{ui};
};

TEST_F(FileFunctionsOnDisk, SafeDeleteFile) {
  EXPECT_TRUE(SafeDeleteFile(dir.file("missing.tl2")));
  dir.write("a.tl2", "x");
  EXPECT_TRUE(SafeDeleteFile(dir.file("a.tl2")));
  EXPECT_FALSE(FileExists(dir.file("a.tl2")));

  dir.write("held.tl2", "x");
  const int fd = HoldLocked(dir.file("held.tl2"));
  EXPECT_FALSE(SafeDeleteFile(dir.file("held.tl2")));
  EXPECT_TRUE(FileExists(dir.file("held.tl2")));
  ::close(fd);
  EXPECT_TRUE(SafeDeleteFile(dir.file("held.tl2")));
}

// Makes deletions in a folder fail: read-only for an ordinary user, immutable for root (who may
// delete in read-only folders). Undone on destruction.
class UndeletableFolder {
 public:
  explicit UndeletableFolder(const std::string& path) : path_(path) {
    if (::geteuid() != 0) {
      ok_ = ::chmod(path_.c_str(), 0555) == 0;
      return;
    }
    fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    ok_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
          (flags |= FS_IMMUTABLE_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
  }
  ~UndeletableFolder() {
    if (fd_ >= 0) {
      int flags = 0;
      if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
      }
      ::close(fd_);
    } else {
      ::chmod(path_.c_str(), 0755);
    }
  }
  bool ok() const { return ok_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool ok_ = false;
};

TEST_F(FileFunctionsOnDisk, SafeDeleteFileReportsAFailedDeletion) {
  std::filesystem::create_directory(dir.file("ro"));
  dir.write("ro/a.sv1", "x");
  UndeletableFolder guard(dir.file("ro"));
  if (!guard.ok()) GTEST_SKIP() << "cannot make the folder undeletable here";
  EXPECT_FALSE(SafeDeleteFile(dir.file("ro/a.sv1")));
  EXPECT_TRUE(FileExists(dir.file("ro/a.sv1")));
}

TEST_F(FileFunctionsOnDisk, IsFileLocked) {
  EXPECT_TRUE(IsFileLocked(dir.file("missing")));
  dir.write("a", "x");
  EXPECT_FALSE(IsFileLocked(dir.file("a")));
  const int fd = HoldLocked(dir.file("a"));
  EXPECT_TRUE(IsFileLocked(dir.file("a")));
  ::close(fd);
  EXPECT_FALSE(IsFileLocked(dir.file("a")));
}

TEST_F(FileFunctionsOnDisk, OpenOrCreateFile) {
  EXPECT_EQ(OpenOrCreateFile(dir.file("new.dat"), true), InvalidFileHandle);
  EXPECT_FALSE(FileExists(dir.file("new.dat")));
  EXPECT_TRUE(ui.shown().empty());

  FileHandle h = OpenOrCreateFile(dir.file("new.dat"), false);
  ASSERT_NE(h, InvalidFileHandle);
  EXPECT_TRUE(FileExists(dir.file("new.dat")));
  // Held by this handle: nobody else gets it.
  EXPECT_TRUE(IsFileLocked(dir.file("new.dat")));
  EXPECT_TRUE(FileClose(h));

  h = OpenOrCreateFile(dir.file("new.dat"), true);
  ASSERT_NE(h, InvalidFileHandle);
  EXPECT_TRUE(FileClose(h));

  EXPECT_EQ(OpenOrCreateFile(dir.file("no/such/folder.dat"), false), InvalidFileHandle);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "File Create");
  EXPECT_EQ(ui.shown()[0].text, dir.file("no/such/folder.dat"));
  EXPECT_EQ(ui.shown()[0].style, static_cast<unsigned>(plat::MB_OK));
}

TEST_F(FileFunctionsOnDisk, ReadWriteLengthAndCopy) {
  FileHandle h = OpenOrCreateFile(dir.file("a.bin"), false);
  ASSERT_NE(h, InvalidFileHandle);
  std::uint32_t written = 77;
  EXPECT_TRUE(FileWrite(h, "", 0, &written));
  EXPECT_EQ(written, 77u) << "a count of 0 leaves the count written untouched";
  EXPECT_TRUE(FileWrite(h, "hello", 5, &written));
  EXPECT_EQ(written, 5u);
  EXPECT_TRUE(FileClose(h));
  EXPECT_EQ(GetFileLength(dir.file("a.bin")), 5u);
  EXPECT_EQ(GetFileLength(dir.file("missing")), 0u);

  h = OpenOrCreateFile(dir.file("a.bin"), true);
  char buf[16] = {};
  std::uint32_t read = 0;
  EXPECT_TRUE(FileRead(h, buf, sizeof buf, &read));
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(std::string(buf, read), "hello");
  EXPECT_TRUE(FileRead(h, buf, sizeof buf, &read));
  EXPECT_EQ(read, 0u);
  FileClose(h);

  EXPECT_TRUE(CopyFileTo(dir.file("a.bin"), dir.file("b.bin"), true));
  EXPECT_EQ(dir.read("b.bin"), "hello");
  dir.write("c.bin", "old");
  EXPECT_FALSE(CopyFileTo(dir.file("a.bin"), dir.file("c.bin"), true));
  EXPECT_EQ(dir.read("c.bin"), "old");
  EXPECT_TRUE(CopyFileTo(dir.file("a.bin"), dir.file("c.bin"), false));
  EXPECT_EQ(dir.read("c.bin"), "hello");
  EXPECT_FALSE(CopyFileTo(dir.file("missing"), dir.file("d.bin"), false));
}

TEST_F(FileFunctionsOnDisk, ModifiedTime) {
  std::int64_t t = -1;
  EXPECT_FALSE(GetFileModifiedTime(dir.file("missing"), t));
  EXPECT_EQ(t, -1);
  dir.write("a", "x");
  // 2001-09-09 01:46:40 UTC is 1000000000 seconds after the epoch.
  std::filesystem::last_write_time(
      dir.file("a"), std::filesystem::file_time_type::clock::from_sys(
                         std::chrono::system_clock::time_point(std::chrono::seconds(1000000000))));
  ASSERT_TRUE(GetFileModifiedTime(dir.file("a"), t));
  EXPECT_EQ(t, 1000000000);
  // Before 1970 the time is negative, not an error: 1969-12-31 23:59:00 UTC.
  std::filesystem::last_write_time(
      dir.file("a"), std::filesystem::file_time_type::clock::from_sys(
                         std::chrono::system_clock::time_point(std::chrono::seconds(-60))));
  ASSERT_TRUE(GetFileModifiedTime(dir.file("a"), t));
  EXPECT_EQ(t, -60);
}

TEST_F(FileFunctionsOnDisk, SelectFolder) {
  ui.QueueFile(dir.path());
  EXPECT_EQ(SelectFolder(), dir.path());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].file.kind, plat::FileDialogRequest::Kind::Folder);
  EXPECT_EQ(ui.shown()[0].file.title, "Select Folder");
  ui.QueueFile(std::nullopt);
  EXPECT_EQ(SelectFolder(), "") << "cancelled";
}
