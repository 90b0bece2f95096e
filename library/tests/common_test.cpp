#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "libfiles/common.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

TEST(ParseLeadingNumber, ReadsTheLongestNumberPrefix) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"1.5IN", 1.5}, {"  10IN", 10},  {"abc", 0},      {"-3x", -3},  {".5MM", 0.5},
               {"2e3MM", 2000}, {"2eMM", 2},    {"", 0},         {"+4", 4},    {"1/2IN", 1},
               {"PN16", 0},     {"300#", 300},  {"1.25.5", 1.25}, {"-", 0},    {"7.", 7}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.value) << c.text;
}

TEST(IsUnset, AcceptsTheDoubleAndTheWidenedFloatForm) {
  double wide = static_cast<double>(static_cast<float>(UnsetValue));
  EXPECT_EQ(test::Bits(UnsetValue), 0xBFD4D30E42C1793AULL);
  EXPECT_EQ(test::Bits(wide), 0xBFD4D30E40000000ULL);
  EXPECT_TRUE(IsUnset(UnsetValue));
  EXPECT_TRUE(IsUnset(wide));
  EXPECT_FALSE(IsUnset(0.0));
  EXPECT_FALSE(IsUnset(-0.3254));
}

TEST(CompareTolerant, TreatsValuesWithinHalfATolerancePlusNoiseAsEqual) {
  EXPECT_EQ(CompareTolerant(1000.0, 1000.0 + 5e-11, 1e10), 0);
  EXPECT_LT(CompareTolerant(1000.0, 1000.001, 1e10), 0);
  EXPECT_EQ(CompareTolerant(168.3, 168.30005, 1e4), 0);
  EXPECT_EQ(CompareTolerant(6.625 * 25.4, 168.275, 1e4), 0);  // rounding noise of a unit conversion
  EXPECT_LT(CompareTolerant(50.0, 50.001, 1e4), 0);
  EXPECT_GT(CompareTolerant(50.001, 50.0, 1e4), 0);
}

// The equivalence of a strict weak order is transitive; "|a-b| <= tol" is not. A chain of
// values each within the tolerance of the next must not make its ends equal while ordering
// them apart elsewhere.
TEST(CompareTolerant, IsAStrictWeakOrder) {
  std::vector<double> v;
  for (int i = 0; i < 400; ++i) v.push_back(100.0 + i * 0.00003);
  v.push_back(std::nan(""));
  for (double a : v)
    for (double b : v) {
      EXPECT_EQ(CompareTolerant(a, b, 1e4), -CompareTolerant(b, a, 1e4));
      for (double c : {v[0], v[137], v[399], v[400]})
        if (CompareTolerant(a, b, 1e4) == 0 && CompareTolerant(b, c, 1e4) == 0) {
          EXPECT_EQ(CompareTolerant(a, c, 1e4), 0);
        }
    }
  EXPECT_GT(CompareExact(std::nan(""), 1e300), 0);
  EXPECT_EQ(CompareExact(std::nan(""), std::nan("")), 0);
}

TEST(CText, KeepsAllBytesAndCutsTypedTextAtACharacterBoundary) {
  CText<16> t(std::string(8, '\0'));
  EXPECT_TRUE(t.empty());
  std::string umlauts;
  for (int i = 0; i < 8; ++i) umlauts += "\xC3\x84";  // 16 bytes of two-byte characters
  t = umlauts;
  EXPECT_EQ(t.view().size(), 14u);  // 15 bytes would split the eighth character
  EXPECT_EQ(t.data()[15], '\0');
  CText<4> full;
  full.assign_field("ABCDEFG");
  EXPECT_EQ(full.view(), "ABCD");  // a full field has no terminator
}

TEST(ResolveLibraryFile, FindsTheExactNameFirstThenIgnoringCase) {
  TempDir dir;
  EXPECT_EQ(ResolveLibraryFile(dir.path(), "usrbnd.dat"), dir / "usrbnd.dat");  // nothing there
  test::WriteBytes(dir / "USRBND.DAT", {'x'});
  EXPECT_EQ(ResolveLibraryFile(dir.path(), "usrbnd.dat"), dir / "USRBND.DAT");
  test::WriteBytes(dir / "usrbnd.dat", {'y'});
  EXPECT_EQ(ResolveLibraryFile(dir.path(), "usrbnd.dat"), dir / "usrbnd.dat");
  EXPECT_EQ(ResolveLibraryFile(dir / "missing", "a.dat"), dir / "missing" / "a.dat");
}

// The user files live in the user's own data folder; an older installation's user file beside
// the system files is read while the user folder has none, and carried over on the first write.
TEST(UserLibraryFiles, AreReadFromTheUserFolderFirstAndWrittenOnlyThere) {
  TempDir dir;
  const LibraryFolders folders{dir / "share", dir / "home" / "TALV_608"};
  std::filesystem::create_directories(folders.system);
  // Neither holds one: the name in the user folder.
  EXPECT_EQ(UserFileToRead(folders, "usrmat.dat"), folders.user / "usrmat.dat");
  test::WriteBytes(folders.system / "USRMAT.DAT", {'o', 'l', 'd'});
  EXPECT_EQ(UserFileToRead(folders, "usrmat.dat"), folders.system / "USRMAT.DAT");

  // Writing goes to the user folder (made when missing), starting from the older file's bytes;
  // the older file stays as it was.
  const auto target = UserFileToWrite(folders, "usrmat.dat");
  EXPECT_EQ(target, folders.user / "usrmat.dat");
  EXPECT_EQ(ReadFileBytes(target), (std::vector<char>{'o', 'l', 'd'}));
  WriteFileReplacing(target, {'n', 'e', 'w'});
  EXPECT_EQ(UserFileToRead(folders, "usrmat.dat"), target);
  EXPECT_EQ(ReadFileBytes(folders.system / "USRMAT.DAT"), (std::vector<char>{'o', 'l', 'd'}));
  // Once the user folder holds the file it is not copied over again.
  EXPECT_EQ(UserFileToWrite(folders, "usrmat.dat"), target);
  EXPECT_EQ(ReadFileBytes(target), (std::vector<char>{'n', 'e', 'w'}));

  // One folder for both (a data folder that holds everything).
  const LibraryFolders one{folders.system, folders.system};
  EXPECT_EQ(UserFileToWrite(one, "usrmat.dat"), folders.system / "USRMAT.DAT");
  // No user folder: nothing can be written.
  EXPECT_THROW(UserFileToWrite(LibraryFolders{folders.system, {}}, "usrpip.dat"), LibraryFileError);
}

TEST(UserLibraryFiles, AppendingToAnOlderUserFileKeepsItsRecords) {
  TempDir dir;
  const LibraryFolders folders{dir / "share", dir / "user"};
  std::filesystem::create_directories(folders.system);
  test::WriteBytes(folders.system / "usrpip.dat", std::vector<char>(72, 'a'));
  std::string note;
  ASSERT_TRUE(AppendLibraryRecord(UserFileToWrite(folders, "usrpip.dat"), std::vector<char>(72, 'b'), &note));
  const auto bytes = ReadFileBytes(folders.user / "usrpip.dat");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 144u);
  EXPECT_EQ((*bytes)[0], 'a');
  EXPECT_EQ((*bytes)[72], 'b');
  EXPECT_EQ(ReadFileBytes(folders.system / "usrpip.dat")->size(), 72u);
}

class WriteFileReplacingTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path target = dir / "usrmat.dat";
  std::vector<char> old_bytes = std::vector<char>(100, 'o');
  void SetUp() override { test::WriteBytes(target, old_bytes); }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
  }
};

TEST_F(WriteFileReplacingTest, ReplacesTheFileAndKeepsItsMode) {
  ::chmod(target.c_str(), 0640);
  WriteFileReplacing(target, std::vector<char>(10, 'n'));
  EXPECT_EQ(test::ReadBytes(target), std::vector<char>(10, 'n'));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

// A write that fails half way (here: the file size limit, which holds for every user) must leave
// the old library as it was, remove its temporary file and say so.
TEST_F(WriteFileReplacingTest, AFailedWriteLeavesTheOldFile) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteFileReplacing(target, std::vector<char>(5000, 'n'));
  } catch (const LibraryFileError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_NE(message.find(target.string()), std::string::npos) << message;
  EXPECT_EQ(test::ReadBytes(target), old_bytes);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(WriteFileReplacingTest, ALinkedLibraryFileIsReplacedWhereTheLinkPoints) {
  std::filesystem::path link = dir / "usrpip.dat";
  std::filesystem::create_symlink(target, link);
  WriteFileReplacing(link, {'n'});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(test::ReadBytes(target), std::vector<char>{'n'});
}

TEST_F(WriteFileReplacingTest, AFailedRenameIsReportedAndCleansUp) {
  std::filesystem::path blocked = dir / "blocked";
  std::filesystem::create_directory(blocked);
  test::WriteBytes(blocked / "inside", {'x'});
  EXPECT_THROW(WriteFileReplacing(blocked, {'n'}), LibraryFileError);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_EQ(FilesInFolder(), 2u);
  EXPECT_THROW(WriteFileReplacing(dir / "no" / "such" / "folder.dat", {'n'}), LibraryFileError);
}

}  // namespace
}  // namespace libfiles
