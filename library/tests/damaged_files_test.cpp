// The library readers on damaged copies of the shipped system library: every cut (sampled for
// the larger files) and corrupted words, counts above all. A reader takes what whole records
// there are and never crashes, overruns or reserves by a count it has not checked.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "libfiles/bend.hpp"
#include "libfiles/editor_libraries.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "libfiles/reducer.hpp"
#include "libfiles/support_catalogue.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

const std::filesystem::path kDamagedShare = LIBFILES_SHARE_DIR;

struct Reader {
  const char* file;
  std::size_t smallest;  // bytes of the smallest entry the reader can return
  std::function<std::size_t(const std::filesystem::path&)> read;  // entries read
};

std::size_t Entries(const FittingCatalogue& cat) { return FlattenCatalogue(cat).size(); }

const Reader kReaders[] = {
    {"sysmat.dat", kMaterialRecordSize, [](const auto& p) { return ReadMaterialFile(p).size(); }},
    {"syspip.dat", kPipeRecordSize, [](const auto& p) { return ReadPipeFile(p).size(); }},
    {"sysflg.dat", kFittingRecordSize,
     [](const auto& p) {
       FittingCatalogue cat;
       ReadFittingFile(p, cat);
       return Entries(cat);
     }},
    {"sysval.dat", kFittingRecordSize,
     [](const auto& p) {
       FittingCatalogue cat;
       ReadFittingFile(p, cat);
       return Entries(cat);
     }},
    {"sysbnd.dat", kBendShortRecordSize,
     [](const auto& p) {
       std::vector<CBend> list;
       ReadBendFile(p, list);
       return list.size();
     }},
    {"SYSRED.DAT", 40,
     [](const auto& p) {
       ReducerLibrary lib;
       LoadReducerLibrary(p, lib);
       return lib.size();
     }},
    {"syscls.dat", 65 + 4,  // a manufacturer without travel codes
     [](const auto& p) { return ReadCLSFile(p, false).size(); }},
    {"sysvls.dat", 65 + 8, [](const auto& p) { return ReadVLSFile(p).size(); }},
};

TEST(DamagedLibraryFiles, CutsReadWholeRecordsOnly) {
  TempDir dir;
  for (const Reader& r : kReaders) {
    const std::vector<char> b = test::ReadBytes(kDamagedShare / r.file);
    ASSERT_FALSE(b.empty()) << r.file;
    const std::size_t whole = r.read(kDamagedShare / r.file);
    ASSERT_GT(whole, 0u) << r.file;
    const std::size_t step = b.size() / 37 + 1;  // some 40 cuts, at odd places in the records
    const auto cut = dir / r.file;
    for (std::size_t n = 0; n < b.size(); n += step) {
      test::WriteBytes(cut, std::vector<char>(b.begin(), b.begin() + static_cast<long>(n)));
      const std::size_t got = r.read(cut);
      EXPECT_LE(got, whole) << r.file << " cut at " << n;
      EXPECT_LE(got * r.smallest, n) << r.file << " cut at " << n;
    }
  }
}

// The files that hold counts (bends, support catalogues): a huge or negative word at every byte
// of their heads.
TEST(DamagedLibraryFiles, CorruptedCountsReadNoMoreThanTheFileHolds) {
  TempDir dir;
  const std::int32_t words[] = {0x7FFFFFFF, -1, static_cast<std::int32_t>(0x80000000), 1000000};
  for (const Reader& r : kReaders) {
    const std::string name = r.file;
    if (name != "sysbnd.dat" && name != "syscls.dat" && name != "sysvls.dat") continue;
    const std::vector<char> b = test::ReadBytes(kDamagedShare / r.file);
    const auto bad = dir / r.file;
    for (std::size_t off = 0; off + 4 <= std::min<std::size_t>(b.size(), 100); ++off) {
      std::vector<char> c = b;
      std::memcpy(c.data() + off, &words[off % 4], 4);
      test::WriteBytes(bad, c);
      EXPECT_LE(r.read(bad) * r.smallest, c.size()) << r.file << " word at " << off;
    }
  }
}

// The support catalogues read from a stream: every cut and every corrupted byte of the shipped
// files, in memory.
TEST(DamagedLibraryFiles, SupportCatalogueRecordsFromStreams) {
  for (const char* name : {"syscls.dat", "sysvls.dat"}) {
    const std::vector<char> b = test::ReadBytes(kDamagedShare / name);
    const bool cls = std::string(name) == "syscls.dat";
    auto read = [&](const std::string& bytes) {
      std::istringstream in(bytes, std::ios::binary);
      std::size_t n = 0;
      while (in.good() && in.peek() != std::char_traits<char>::eof()) {
        if (cls) {
          CCLSManufac m;
          ReadCLSManufac(in, m);
          for (const auto& t : m.travel_codes) n += 1 + t.size_codes.size();
        } else {
          CVLSManufac m;
          ReadVLSManufac(in, m);
          n += 1 + m.size_codes.size() + m.support_codes.size();
        }
      }
      return n;
    };
    const std::string all(b.begin(), b.end());
    for (std::size_t n = 0; n <= all.size(); ++n) EXPECT_LE(read(all.substr(0, n)) * 25, n + 25 * 8) << name << n;
    for (std::size_t off = 0; off < all.size(); ++off) {
      for (char v : {'\xFF', '\x7F', '\x80'}) {
        std::string c = all;
        c[off] = v;
        EXPECT_LE(read(c) * 25, c.size() + 25 * 8) << name << " byte " << off;
      }
    }
  }
}

// A folder of damaged files loads what it can, or says it cannot.
TEST(DamagedLibraryFiles, ComponentLibrariesFromCutFiles) {
  TempDir dir;
  for (const auto& e : std::filesystem::directory_iterator(kDamagedShare)) {
    if (!e.is_regular_file()) continue;  // the help pages' folders
    const std::vector<char> b = test::ReadBytes(e.path());
    test::WriteBytes(dir / e.path().filename().string(), std::vector<char>(b.begin(), b.begin() + static_cast<long>(b.size() / 3)));
  }
  ComponentLibraries libs;
  std::string error;
  if (!LoadComponentLibraries(dir.path(), libs, &error)) {
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace libfiles
