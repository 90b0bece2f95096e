// The user manual as the build made it: every chapter in it, and the contents' page numbers
// leading to the pages where the chapters begin; and its pages as the page painter lays them.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <filesystem>
#include <string>
#include <vector>

#include "manual_pages.hpp"
#include "talvtest/pdf_pages.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

void App() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "manual_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// The numbers of the lines "Line NNN" in the text, in the order they stand.
std::vector<int> LineNumbers(const QString& text) {
  std::vector<int> numbers;
  static const QRegularExpression line("Line (\\d{3})");
  for (auto it = line.globalMatch(text); it.hasNext();) numbers.push_back(it.next().captured(1).toInt());
  return numbers;
}

// A paragraph of sixty lines on small pages, then a chapter that a page break starts on a page of
// its own: each line stands on one page only and in order, the chapter's heading once, at the head
// of the page on which its block is said to lie.
TEST(ManualPages, AParagraphSplitAtPageBreaksShowsEachLineOnceAndInOrder) {
  App();
  talvtest::TempDir dir("manual_pages");
  const std::string path = dir.file("split.pdf");
  int chapter_page = 0;
  {
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const int foot = 100;
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(QSizeF(paint.width(), paint.height() - foot));
    doc.setDocumentMargin(0);
    QString html = "<p>";
    for (int i = 1; i <= 60; ++i) html += QString("Line %1<br>").arg(i, 3, 10, QChar('0'));
    html += "</p><h1 style=\"page-break-before: always\">Chapter two</h1><p>Last words</p>";
    doc.setHtml(html);
    ASSERT_GE(doc.pageCount(), 3);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      if (b.text() == "Chapter two") chapter_page = manual::PageOf(doc, b);
    QPainter painter;
    ASSERT_TRUE(painter.begin(&pdf));
    ASSERT_TRUE(manual::PaintPages(doc, painter, pdf, foot, [](int p) { return QString("Foot %1").arg(p); }));
    painter.end();
  }
  const QStringList pages = QString::fromStdString(talvtest::PdfText(path)).split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 3);
  std::vector<int> all, expected;
  int pages_with_lines = 0;
  for (const QString& page : pages) {
    const std::vector<int> here = LineNumbers(page);
    pages_with_lines += here.empty() ? 0 : 1;
    all.insert(all.end(), here.begin(), here.end());
  }
  for (int i = 1; i <= 60; ++i) expected.push_back(i);
  EXPECT_EQ(all, expected);
  EXPECT_GE(pages_with_lines, 2) << "the paragraph is not split";
  EXPECT_EQ(QString(pages.join('\n')).count("Chapter two"), 1);
  ASSERT_GT(chapter_page, 1);
  ASSERT_LE(chapter_page, pages.size());
  EXPECT_TRUE(pages[chapter_page - 1].trimmed().startsWith("Chapter two")) << pages[chapter_page - 1].toStdString();
  for (int p = 1; p <= pages.size(); ++p) EXPECT_EQ(pages[p - 1].count(QString("Foot %1").arg(p)), 1) << p;
}

TEST(UserManual, HoldsEveryChapterAndItsContentsLeadToThem) {
  const std::string pdf = MANUAL_PDF;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  const QStringList pages = QString::fromStdString(talvtest::PdfText(pdf)).split('\f');
  ASSERT_GT(pages.size(), 20);
  ASSERT_GT(talvtest::PdfPageCount(pdf), 20);
  const char* chapters[] = {"Your first job", "Running a job from the console", "The model editor",
                            "The results program", "The output browser", "The library manager",
                            "Thermal transients", "Printing and pictures"};
  // The contents run over the pages after the title page; a chapter's line ends with its page.
  const QString contents = pages.mid(1, 4).join('\n');
  for (const char* chapter : chapters) {
    const QRegularExpression line("^\\s*" + QRegularExpression::escape(chapter) + "\\s+(\\d+)\\s*$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(contents);
    ASSERT_TRUE(m.hasMatch()) << chapter << " is not in the contents:\n" << contents.toStdString();
    const int page = m.captured(1).toInt();
    ASSERT_GT(page, 1);
    ASSERT_LE(page, pages.size());
    EXPECT_TRUE(pages[page - 1].trimmed().startsWith(chapter))
        << chapter << " is not at the head of page " << page << ":\n" << pages[page - 1].left(200).toStdString();
  }
  // Every line of the contents (a section's too) leads to a page on which its heading stands.
  const QRegularExpression entry("^\\s*(\\S.*?)\\s{2,}(\\d+)\\s*$", QRegularExpression::MultilineOption);
  int entries = 0;
  for (auto it = entry.globalMatch(contents); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(1).startsWith("TALV User Manual")) continue;  // a page's number
    const int page = m.captured(2).toInt();
    ++entries;
    ASSERT_GT(page, 1) << m.captured(0).toStdString();
    ASSERT_LE(page, pages.size()) << m.captured(0).toStdString();
    EXPECT_TRUE(pages[page - 1].simplified().contains(m.captured(1).simplified()))
        << m.captured(1).toStdString() << " is not on page " << page;
  }
  EXPECT_GT(entries, 100);
  // Every page after the title ends with its number alone, and no line of the text stands at the
  // foot of one page and again at the head of the next.
  for (int p = 1; p < pages.size(); ++p) {
    QStringList lines = pages[p].split('\n', Qt::SkipEmptyParts);
    if (p + 1 == pages.size() && lines.isEmpty()) continue;  // after the last form feed
    ASSERT_FALSE(lines.isEmpty()) << "page " << p + 1;
    const QRegularExpression number("^TALV User Manual\\s+" + QString::number(p + 1) + "$");
    EXPECT_TRUE(number.match(lines.last().trimmed()).hasMatch()) << "page " << p + 1 << ": " << lines.last().toStdString();
    lines.removeLast();
    const QStringList next = p + 1 < pages.size() ? pages[p + 1].split('\n', Qt::SkipEmptyParts) : QStringList();
    if (!lines.isEmpty() && !next.isEmpty()) {
      EXPECT_NE(lines.last().trimmed(), next.first().trimmed()) << "pages " << p + 1 << " and " << p + 2;
    }
  }
  const QString all = pages.join('\n');
  // The pictures of the main windows, each with its caption: the help pages' (in their chapters)
  // and the first job's, which shows some of them again (a picture is kept in the file once).
  const char* captions[] = {"The model editor with a job open", "Analysis Parameters, the first window of a new job",
                            "Analysis Parameters as the first page of a new job", "Nozzles as a page of a new job",
                            "Loadcase Data as the last page of a new job", "The Add Pipe window.",
                            "The Analysis window at the end of a run", "The results program with the results of a job",
                            "The output browser with the validation", "The thermal transients program: the list of pages",
                            "The materials library of the library manager."};
  for (const char* caption : captions) EXPECT_TRUE(all.contains(caption)) << caption;
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_GE(QString::fromLatin1(file.readAll()).count(QRegularExpression("/Subtype\\s*/Image\\b")), 16);
  // The first job's steps and a window page of each of the first help files.
  for (const char* text : {"File > New...", "Add Pipe", "Support and Constraints", "Run analysis", "datacheck JOB",
                           "tlrun JOB", "Pipe/point results", "Listing browser"})
    EXPECT_TRUE(all.contains(text)) << text;
}

}  // namespace
