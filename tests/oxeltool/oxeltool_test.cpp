// The results program's paper outputs of the sample job, made by oxeltool and measured as a
// reader would see them: the printed view's words on the PDF page (pdftotext -bbox), the Word
// document's pictures at the size the document gives them (its XML) with their text measured in
// the pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "talvtest/pdf_pages.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

const std::string kBin = TALV_BIN_DIR;

class OxelTool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new talvtest::TempDir("oxeltool");
    dir_->write("SAMPLE.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
    for (const std::string program : {"free", "statics", "DSGC13"}) {
      const talvtest::RunResult r = talvtest::run({kBin + "/" + program, "SAMPLE"}, {dir_->path(), dir_->file(program + ".out")});
      ran_ = ran_ && r.exited && r.status == 0;
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ran_) << "the sample job did not run"; }

  static talvtest::RunResult Tool(const std::vector<std::string>& args) {
    std::vector<std::string> all{kBin + "/oxeltool"};
    all.insert(all.end(), args.begin(), args.end());
    return talvtest::run(all, {dir_->path(), dir_->file("oxeltool.out")});
  }
  static std::string File(const std::string& name) { return dir_->file(name); }

  static inline talvtest::TempDir* dir_ = nullptr;
  static inline bool ran_ = true;
};

// Whether the words of `page` hold `phrase` as consecutive words.
bool HasPhrase(const talvtest::PdfPageWords& page, const std::vector<std::string>& phrase) {
  for (std::size_t k = 0; k + phrase.size() <= page.words.size(); ++k) {
    bool all = true;
    for (std::size_t i = 0; i < phrase.size() && all; ++i) all = page.words[k + i].text == phrase[i];
    if (all) return true;
  }
  return false;
}

const talvtest::PdfWord* FindWord(const talvtest::PdfPageWords& page, const std::string& text) {
  for (const talvtest::PdfWord& w : page.words)
    if (w.text == text) return &w;
  return nullptr;
}

// File > Print view with the high table's colour model of Total Stress: every word on the page
// within the frame of the default margins (1 inch left, 0.75 inch elsewhere, 72 points an
// inch), none smaller than 5 points; the legend names the quantity with its unit and says that
// its bands are relative; the axes indicator's letters stand in the view, above the grids; every
// column of the stress grid is printed.
TEST_F(OxelTool, ThePrintedViewInTheColoursOfTotalStress) {
  const std::string pdf = File("view.pdf");
  const talvtest::RunResult r = Tool({"print-view", "SAMPLE", pdf, "--colour", "Total Stress"});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
  ASSERT_FALSE(pages.empty());
  for (std::size_t n = 0; n < pages.size(); ++n) {
    const talvtest::PdfPageWords& page = pages[n];
    for (const talvtest::PdfWord& w : page.words) {
      EXPECT_GE(w.x_min, 72.0 - 0.5) << "page " << n + 1 << ": " << w.text;
      EXPECT_LE(w.x_max, page.width - 54.0 + 0.5) << "page " << n + 1 << ": " << w.text;
      EXPECT_GE(w.y_min, 54.0 - 0.5) << "page " << n + 1 << ": " << w.text;
      EXPECT_LE(w.y_max, page.height - 54.0 + 0.5) << "page " << n + 1 << ": " << w.text;
      EXPECT_GE(w.Height(), 5.0) << "page " << n + 1 << ": " << w.text;
    }
  }
  const talvtest::PdfPageWords& first = pages[0];
  EXPECT_TRUE(HasPhrase(first, {"Total", "Stress", "(kN/m2)"}));
  EXPECT_TRUE(HasPhrase(first, {"Bands", "relative", "to", "the", "largest", "value"}));
  EXPECT_TRUE(HasPhrase(first, {"Not", "ranked"}));
  const talvtest::PdfWord* grids = FindWord(first, "Pipe/Point");
  ASSERT_NE(grids, nullptr);
  for (const std::string letter : {"X", "Y", "Z"}) {
    const talvtest::PdfWord* w = FindWord(first, letter);
    ASSERT_NE(w, nullptr) << letter;
    EXPECT_LT(w->y_max, grids->y_min) << letter;
  }
  // The stress grid's last columns: "Sus+Occ Total" and "Sus+Occ Stress Ratio"; the high
  // table's title whole.
  int susOcc = 0, highTitle = 0;
  for (const talvtest::PdfPageWords& page : pages) {
    for (const talvtest::PdfWord& w : page.words) susOcc += w.text == "Sus+Occ";
    highTitle += HasPhrase(page, {"High", "Table:", "B31.3", "Results:", "(All", "categories)"});
  }
  EXPECT_GE(susOcc, 2);
  EXPECT_EQ(highTitle, 1);
}

// The document's picture `k` (1 on): its PNG.
QImage Picture(const std::string& docx, int k) {
  const std::string png = docx + "." + std::to_string(k) + ".png";
  talvtest::run({"/usr/bin/unzip", "-p", docx, "word/media/image" + std::to_string(k) + ".png"},
                {std::filesystem::path(docx).parent_path().string(), png});
  return QImage(QString::fromStdString(png));
}

// The height in pixels of the digits of the picture's text below row `top`: the glyphs are the
// groups of black pixels (grid lines and frames are long, headings are blue), and the most
// common glyph height is that of the digits, which fill the cells ("0.000" in every cell of the
// displacements), where the letters of a title vary in height.
int DigitHeight(const QImage& image, int top) {
  const int w = image.width(), h = image.height();
  std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
  const auto black = [&](int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qGray(c) < 110 && std::abs(qRed(c) - qBlue(c)) < 40;
  };
  std::map<int, int> heights;
  std::vector<std::pair<int, int>> stack;
  for (int y = top; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[static_cast<std::size_t>(y) * w + x] || !black(x, y)) continue;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      stack.assign(1, {x, y});
      seen[static_cast<std::size_t>(y) * w + x] = 1;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < top || nx >= w || ny >= h) continue;
          char& s = seen[static_cast<std::size_t>(ny) * w + nx];
          if (s || !black(nx, ny)) continue;
          s = 1;
          stack.push_back({nx, ny});
        }
      }
      const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
      if (gh >= 3 && gw <= 2 * gh && gh <= 400) ++heights[gh];
    }
  int best = 0, count = 0;
  for (const auto& [height, n] : heights)
    if (n > count) best = height, count = n;
  return best;
}

// The pictures of a Word document made by oxeltool, each shown as wide as the document says (its
// extent, 12700 EMU a point). Below the title block (under the lowest rule drawn across the whole
// picture; a picture that continues the grids of the one before carries the same title block and
// location line, the date of its making on the right left out) the grids' digits stand at
// least 7 points high on the page (the height of their glyphs, as a reader measures them on the
// page; about 0.7 of the text's size), no grid runs into the picture's right edge, where a grid
// wider than the picture would be cut, and no picture is shrunk by its height (it keeps the
// shape of its pixels at the page's width). Gives the number of pictures that continue grids
// and, in `continuing`, each one's number (from 1) and the lowest row of its title block.
int CheckWordPictures(const std::string& docx, const std::string& dir, std::size_t& pictures,
                      std::vector<std::pair<int, int>>* continuing = nullptr) {
  const talvtest::RunResult xml = talvtest::run({"/usr/bin/unzip", "-p", docx, "word/document.xml"}, {dir, docx + ".xml"});
  EXPECT_TRUE(xml.exited && xml.status == 0);
  const QRegularExpression extent(R"re(<wp:extent cx="(\d+)" cy="(\d+)")re");
  std::vector<std::pair<double, double>> sizes;
  for (auto it = extent.globalMatch(QString::fromStdString(xml.out)); it.hasNext();) {
    const auto m = it.next();
    sizes.emplace_back(m.captured(1).toDouble() / 12700.0, m.captured(2).toDouble() / 12700.0);
  }
  pictures = sizes.size();
  int continued = 0;
  QImage previousTitle;
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    const QImage picture = Picture(docx, static_cast<int>(k + 1));
    if (picture.isNull()) {
      ADD_FAILURE() << "picture " << k + 1 << " missing";
      continue;
    }
    // The page's width between its margins: 451 points of the A4 page.
    EXPECT_NEAR(sizes[k].first, 451.0, 1.0) << "picture " << k + 1;
    EXPECT_NEAR(sizes[k].second / sizes[k].first, static_cast<double>(picture.height()) / picture.width(), 0.002)
        << "picture " << k + 1;
    const double pointsPerPixel = sizes[k].first / picture.width();
    // The lowest rule across the picture: the title block's rules stand above the view. The title
    // block ends at its third rule (under the heading, the calculation and the location line),
    // whose lower half the view may cover.
    int rule = -1, rules = 0, titleEnd = -1;
    for (int y = 0; y < picture.height(); ++y) {
      int n = 0;
      for (int x = 0; x < picture.width(); ++x) n += qGray(picture.pixel(x, y)) < 110;
      if (n <= picture.width() * 95 / 100) continue;
      if (rule != y - 1 && ++rules == 3) titleEnd = y;
      rule = y;
    }
    EXPECT_GE(rules, 3) << "picture " << k + 1 << " without its title block";
    const QImage title = titleEnd < 0 ? QImage() : picture.copy(0, 0, picture.width() * 6 / 10, titleEnd + 1);
    if (!title.isNull() && title == previousTitle) {
      ++continued;
      if (continuing) continuing->emplace_back(static_cast<int>(k + 1), rule);
    }
    previousTitle = title;
    const int below = rule < 0 ? 0 : rule + 6;
    const double digits = DigitHeight(picture, below) * pointsPerPixel;
    EXPECT_GE(digits, 7.0) << "picture " << k + 1;
    int atEdge = 0;
    for (int y = below; y < picture.height(); ++y)
      for (int x = picture.width() - 4; x < picture.width(); ++x) atEdge += qGray(picture.pixel(x, y)) < 200;
    EXPECT_EQ(atEdge, 0) << "picture " << k + 1;
  }
  return continued;
}

// File > Save all anchors to Word: one picture a page for each of the sample's anchors A10 and
// C60, with its grids whole and readable.
TEST_F(OxelTool, TheWordPicturesOfTheAnchorsHoldWholeReadableGrids) {
  const std::string docx = File("anchors.docx");
  const talvtest::RunResult r = Tool({"word-anchors", "SAMPLE", docx});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  std::size_t pictures = 0;
  EXPECT_EQ(CheckWordPictures(docx, dir_->path(), pictures), 0);
  EXPECT_EQ(pictures, 2u);
}

// With a high table of 60 entries open the grids below the view are taller than a page: they go
// on in further pictures, each a page at most and at the same text size, rather than the page
// shrinking one tall picture (and its digits to about a point).
TEST_F(OxelTool, GridsTallerThanAPageContinueInFurtherPictures) {
  const std::string docx = File("anchors60.docx");
  const talvtest::RunResult r = Tool({"word-anchors", "SAMPLE", docx, "--colour", "Total Stress", "--entries", "60"});
  ASSERT_TRUE(r.exited && r.status == 0) << r.out;
  std::size_t pictures = 0;
  std::vector<std::pair<int, int>> continuing;
  const int continued = CheckWordPictures(docx, dir_->path(), pictures, &continuing);
  EXPECT_GE(continued, 2);  // at least one for each anchor
  ASSERT_EQ(pictures, 2u + static_cast<std::size_t>(continued));

  // Every filled position reaches the document. The printed view of the same table tells how many
  // there are (its rank row headings, words left of "Branch" on the PDF pages).
  const std::string pdf = File("high60.pdf");
  const talvtest::RunResult p = Tool({"print-view", "SAMPLE", pdf, "--colour", "Total Stress", "--entries", "60"});
  ASSERT_TRUE(p.exited && p.status == 0) << p.out;
  int filled = 0;
  for (const talvtest::PdfPageWords& page : talvtest::PdfWords(pdf)) {
    double branch = -1;
    for (const talvtest::PdfWord& w : page.words)
      if (w.text == "Branch") branch = w.x_min;
    for (const talvtest::PdfWord& w : page.words)
      if (branch > 0 && w.x_max < branch && !w.text.empty() && w.text.find_first_not_of("0123456789") == std::string::npos)
        filled = std::max(filled, std::stoi(w.text));
  }
  ASSERT_GT(filled, 20);
  // The pictures after each anchor's first hold the high table alone, in two bands of columns.
  // A band of r rows is drawn with r + 2 lines across it: the frame's top, the line under the
  // column headings, r - 1 lines between the rows and the frame's bottom. Counted over a strip
  // near the left, which every band spans and no text fills, below the picture's title block.
  int lines = 0, chunks = 0;
  for (const auto& [k, titleBottom] : continuing) {
    const QImage picture = Picture(docx, k);
    ++chunks;
    bool inLine = false;
    for (int y = titleBottom + 1; y < picture.height(); ++y) {
      int ink = 0;
      const int x0 = 30, x1 = picture.width() / 5;
      for (int x = x0; x < x1; ++x) ink += qGray(picture.pixel(x, y)) < 250;
      const bool line = ink >= (x1 - x0) * 98 / 100;
      if (line && !inLine) ++lines;
      inLine = line;
    }
  }
  EXPECT_EQ(lines, 2 * 2 * filled + 2 * 2 * chunks) << chunks << " pictures continue the grids";
}

// A job that cannot be drawn: a damaged results file, and a colour model asked of a job whose
// file holds no code-check results. The tool ends non-zero with the program's message and
// leaves no file.
TEST_F(OxelTool, AJobThatCannotBeDrawnLeavesNoFile) {
  std::string bytes = talvtest::read_file(File("SAMPLE.SV1"));
  ASSERT_GT(bytes.size(), 4096u);
  dir_->write("BROKEN.SV1", bytes.substr(0, 3000));
  const std::string pdf = File("broken.pdf");
  talvtest::RunResult r = Tool({"print-view", "BROKEN", pdf});
  EXPECT_TRUE(r.exited && r.status != 0);
  EXPECT_FALSE(r.out.empty());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  r = Tool({"word-anchors", "BROKEN", File("broken.docx")});
  EXPECT_TRUE(r.exited && r.status != 0);
  EXPECT_FALSE(std::filesystem::exists(File("broken.docx")));

  // The sample run through the statics alone: no B31.3 check.
  talvtest::TempDir plain("oxeltool_plain");
  plain.write("PLAIN.INP", talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP"));
  for (const std::string program : {"free", "statics"})
    ASSERT_EQ(talvtest::run({kBin + "/" + program, "PLAIN"}, {plain.path(), plain.file(program + ".out")}).status, 0);
  const std::string colours = plain.file("colours.pdf");
  r = talvtest::run({kBin + "/oxeltool", "print-view", plain.file("PLAIN.SV1"), colours, "--colour", "Total Stress"},
                    {plain.path(), plain.file("oxeltool.out")});
  EXPECT_TRUE(r.exited && r.status != 0);
  EXPECT_NE(r.out.find("holds no B31.3 code-check results"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(colours));
  // An output folder that is not there: a message of the tool's own naming it.
  const std::string lost = File("no such folder") + "/view.pdf";
  r = Tool({"print-view", "SAMPLE", lost});
  EXPECT_TRUE(r.exited && r.status != 0);
  EXPECT_NE(r.out.find("no such folder"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("does not exist"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(lost));
  // A quantity no table ranks.
  r = Tool({"print-view", "SAMPLE", File("none.pdf"), "--colour", "Colour of the sky"});
  EXPECT_TRUE(r.exited && r.status != 0);
  EXPECT_NE(r.out.find("\"Total Stress\""), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(File("none.pdf")));
}

}  // namespace
