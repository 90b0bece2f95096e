// The number of pages of a PDF file written by Qt (its page objects), and its text as pdftotext
// (poppler-utils, installed by tools/setup) lays it out.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "temp_dir.hpp"

namespace talvtest {

inline int PdfPageCount(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

// The text of the PDF file, laid out as on its pages (pdftotext -layout), made in a folder of its
// own (the file read may be the installed manual, beside the programs), with the fi and fl ligatures of the fonts as two letters; empty, with a test failure, when
// pdftotext is missing or fails.
inline std::string PdfText(const std::string& pdf) {
  const std::string tool = "/usr/bin/pdftotext";
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: tools/setup installs poppler-utils";
    return "";
  }
  const TempDir work("pdftext");
  const std::string out = work.file("text.txt");
  const RunResult r = run({tool, "-layout", pdf, out}, {work.str(), work.file("text.log")});
  EXPECT_TRUE(r.exited && r.status == 0) << "pdftotext: " << r.out;
  std::string text = read_file(out);
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}})
    for (std::size_t p; (p = text.find(ligature)) != std::string::npos;) text.replace(p, ligature.size(), letters);
  return text;
}

// Page `page` (from 1) of the PDF file as pdftoppm (poppler-utils) paints it at `dpi` pixels per
// inch, written beside it as a PNG file: what a reader sees, clips and all. Empty, with a test
// failure, when pdftoppm is missing or fails.
inline std::string PdfPagePicture(const std::string& pdf, int page, int dpi) {
  const std::string tool = "/usr/bin/pdftoppm";
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: tools/setup installs poppler-utils";
    return "";
  }
  const std::string out = pdf + ".page" + std::to_string(page);
  const RunResult r = run({tool, "-png", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l", std::to_string(page),
                           "-singlefile", pdf, out},
                          {std::filesystem::path(pdf).parent_path().string(), pdf + ".ppm.log"});
  EXPECT_TRUE(r.exited && r.status == 0) << "pdftoppm: " << r.out;
  return r.exited && r.status == 0 ? out + ".png" : std::string();
}

// The text of each page of the PDF file (pdftotext puts a form feed after every page).
inline std::vector<std::string> PdfPageTexts(const std::string& pdf) {
  const std::string text = PdfText(pdf);
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t p; (p = text.find('\f', start)) != std::string::npos; start = p + 1) pages.push_back(text.substr(start, p - start));
  if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos) pages.push_back(text.substr(start));
  return pages;
}

// Whether every page of the PDF file is upright (taller than wide), as pdfinfo reports the sizes.
inline bool PdfPagesUpright(const std::string& pdf, bool& upright) {
  const std::string tool = "/usr/bin/pdfinfo";
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: tools/setup installs poppler-utils";
    return false;
  }
  const TempDir work("pdfinfo");
  const RunResult r = run({tool, "-f", "1", "-l", "9999", pdf}, {work.str(), work.file("info.txt")});
  if (!r.exited || r.status != 0) return false;
  const QRegularExpression size("Page\\s+\\d+\\s+size:\\s+([0-9.]+) x ([0-9.]+) pts");
  int pages = 0;
  upright = true;
  for (auto it = size.globalMatch(QString::fromStdString(r.out)); it.hasNext();) {
    const auto m = it.next();
    upright = upright && m.captured(1).toDouble() < m.captured(2).toDouble();
    ++pages;
  }
  return pages > 0;
}

// A word of a PDF page and its box in points from the page's upper left corner, as
// pdftotext -bbox gives it, and the page's size.
struct PdfWord {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  double Height() const { return y_max - y_min; }
};
struct PdfPageWords {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

// The words of every page of the PDF file (pdftotext -bbox); empty, with a test failure, when
// pdftotext is missing or fails.
inline std::vector<PdfPageWords> PdfWords(const std::string& pdf) {
  const std::string tool = "/usr/bin/pdftotext";
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: tools/setup installs poppler-utils";
    return {};
  }
  const std::string out = pdf + ".bbox.html";
  const RunResult r = run({tool, "-bbox", pdf, out}, {std::filesystem::path(pdf).parent_path().string(), pdf + ".log"});
  EXPECT_TRUE(r.exited && r.status == 0) << "pdftotext: " << r.out;
  const QString html = QString::fromStdString(read_file(out));
  std::vector<PdfPageWords> pages;
  const QRegularExpression page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const QRegularExpression word(
      R"re(<word xMin="([0-9.-]+)" yMin="([0-9.-]+)" xMax="([0-9.-]+)" yMax="([0-9.-]+)">([^<]*)</word>)re");
  const QStringList parts = html.split("</page>");
  for (const QString& part : parts) {
    const auto m = page.match(part);
    if (!m.hasMatch()) continue;
    PdfPageWords p;
    p.width = m.captured(1).toDouble();
    p.height = m.captured(2).toDouble();
    for (auto it = word.globalMatch(part); it.hasNext();) {
      const auto w = it.next();
      p.words.push_back({w.captured(5).toStdString(), w.captured(1).toDouble(), w.captured(2).toDouble(),
                         w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
    pages.push_back(std::move(p));
  }
  return pages;
}

}  // namespace talvtest
