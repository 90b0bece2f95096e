// The colour maps the build ships in the common data folder, and their generator on bad tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "../../../tests/support/include/talvtest/run_program.hpp"
#include "../../../tests/support/include/talvtest/temp_dir.hpp"
#include "uigraphics/colour_maps.hpp"

namespace uilib {
namespace {

const std::string kShipped = std::string(LIBFILES_SHARE_DIR) + "/colours.dat";
const std::string kTable = std::string(TALV_SOURCE_DIR) + "/library/data/colours.txt";

// Relative luminance and contrast ratio of the WCAG 2 definition (sRGB channels linearised).
double Luminance(ColourRef c) {
  const auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c & 0xFF) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin((c >> 16) & 0xFF);
}
double Contrast(ColourRef a, ColourRef b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// The largest channel difference.
int Distance(ColourRef a, ColourRef b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// "Screen" reads on the views' black, "Print" on white paper: every slot of a colour of its own
// at a contrast of at least 4.5 (the WCAG level for text), the highlight slots far from their
// plain ones.
TEST(ShippedColourMaps, ScreenAndPrintAreReadableAndDistinct) {
  ColourMapList maps(kShipped);
  ASSERT_EQ(maps.GetMapNames(), (std::vector<std::string>{"Print", "Screen"}));
  EXPECT_EQ(maps.Problem(), "");
  const struct {
    const char* map;
    ColourRef background;
  } cases[] = {{kScreenMap, MakeRgb(0, 0, 0)}, {kPrintMap, MakeRgb(255, 255, 255)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    const ColourMapList::SlotMap* m = maps.GetMap(c.map);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->size(), static_cast<std::size_t>(kColourSlots));
    for (const auto& [slot, colour] : *m) {
      EXPECT_GE(Contrast(colour, c.background), 4.5) << ColourSlotNames()[static_cast<std::size_t>(slot)];
      for (const auto& [other, second] : *m) {
        if (other != slot) {
          EXPECT_NE(colour, second) << slot << " " << other;
        }
      }
    }
    EXPECT_GE(Distance(m->at(8), m->at(7)), 128);   // highlighted and plain pipe centre-lines
    EXPECT_GE(Distance(m->at(13), m->at(12)), 128);  // 3D highlight and 3D pipes
  }
  // Rows of the source table: "Screen" pipe centre-lines white, "Print" ones black, both
  // highlights red.
  ASSERT_TRUE(maps.SetCurrentMap(kScreenMap));
  EXPECT_EQ(maps.GetColour(7), MakeRgb(255, 255, 255));
  EXPECT_EQ(maps.GetColour(8), MakeRgb(255, 0, 0));
  ASSERT_TRUE(maps.SetCurrentMap(kPrintMap));
  EXPECT_EQ(maps.GetColour(7), MakeRgb(0, 0, 0));
  EXPECT_EQ(maps.GetColour(13), MakeRgb(200, 0, 0));
  // The file is in the written form: a name line, 21 colour lines, ..., "*".
  const std::string text = talvtest::read_file(kShipped);
  EXPECT_EQ(text.substr(0, 6), "Print\n");
  EXPECT_NE(text.find("\n000000 // Pipe centre-lines\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "*\n");
}

// A bad table stops the generator with the table's file and line, and the old file stays.
TEST(ShippedColourMaps, TheGeneratorRefusesABadTable) {
  talvtest::TempDir dir("colours_gen");
  const std::string good = talvtest::read_file(kTable);
  const std::string out = dir.file("colours.dat");
  const auto run = [&](const std::string& table) {
    talvtest::write_file(dir.file("colours.txt"), table);
    return talvtest::run({std::string(TALV_BIN_DIR) + "/colours_gen", dir.file("colours.txt"), out},
                         {dir.path(), dir.file("gen.out")});
  };
  ASSERT_EQ(run(good).status, 0);
  const std::string built = talvtest::read_file(out);
  EXPECT_EQ(built, talvtest::read_file(kShipped));
  const auto line_of = [&](const std::string& text, const std::string& row) {
    const std::size_t at = text.find(row);
    return std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  };
  const std::string first = "C | Screen | Nozzle labels";
  const std::size_t at = good.find(first), end = good.find('\n', at);
  const std::string row = good.substr(at, end - at);
  const long n = static_cast<long>(line_of(good, first));
  const struct {
    std::string table;
    long line;
    const char* message;
  } cases[] = {
      {good.substr(0, at) + "C | Screen | Nozle labels | 1 | 2 | 3" + good.substr(end), n, "unknown slot"},
      {good.substr(0, at) + "C | Screen | Nozzle labels | 1 | 256 | 3" + good.substr(end), n, "0 to 255"},
      {good.substr(0, at) + "C | Screen | Nozzle labels | 1 | 2" + good.substr(end), n, "expected 6 fields"},
      {good.substr(0, at) + "C | Screen | Nozzle labels | 255 | 255 | 255" + good.substr(end), -1, "the colour of slot"},
      {good.substr(0, end + 1) + row + "\n" + good.substr(end + 1), n + 1, "given twice"},
      {good.substr(0, at) + good.substr(end + 1), -1, "gives 20 of the 21 slots"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto r = run(c.table);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    const std::string where = c.line > 0 ? "colours.txt:" + std::to_string(c.line) + ":" : "colours.txt:";
    EXPECT_NE(r.out.find(where), std::string::npos) << r.out;
    EXPECT_EQ(talvtest::read_file(out), built);
  }
}

}  // namespace
}  // namespace uilib
