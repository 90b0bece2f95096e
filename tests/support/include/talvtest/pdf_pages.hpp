// The number of pages of a PDF file written by Qt (its page objects), and its text as pdftotext
// (poppler-utils, installed by tools/setup) lays it out.
#pragma once
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <string>

#include "run_program.hpp"

namespace talvtest {

inline int PdfPageCount(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
}

// The text of the PDF file, laid out as on its pages (pdftotext -layout), written beside it,
// with the fi and fl ligatures of the fonts as two letters; empty, with a test failure, when
// pdftotext is missing or fails.
inline std::string PdfText(const std::string& pdf) {
  const std::string tool = "/usr/bin/pdftotext";
  if (!std::filesystem::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: tools/setup installs poppler-utils";
    return "";
  }
  const std::string out = pdf + ".txt";
  const RunResult r = run({tool, "-layout", pdf, out}, {std::filesystem::path(pdf).parent_path().string(), pdf + ".log"});
  EXPECT_TRUE(r.exited && r.status == 0) << "pdftotext: " << r.out;
  std::string text = read_file(out);
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}})
    for (std::size_t p; (p = text.find(ligature)) != std::string::npos;) text.replace(p, ligature.size(), letters);
  return text;
}

}  // namespace talvtest
