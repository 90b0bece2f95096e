// Builds the user manual, a PDF file, from the help pages: the chapters named in chapters.txt,
// a title page and a table of contents with page numbers.
//   make_manual HELP_FOLDER OUTPUT.pdf VERSION_TEXT
// Runs at build time on Qt's offscreen platform.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "manual_pages.hpp"

namespace {

// One line of the table of contents. The anchor is the key by which HeadingPages finds the heading
// again in the laid-out document, so it must be unique in the whole manual.
struct Heading {
  int level;  // 1 a chapter, 2 a section
  QString title;
  QString anchor;
};

// An unreadable file and an empty one both give an empty string; AddPage and AddHelpChapter report
// either as a failure.
QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The greedy match runs to the last </body>; a page without a body element is taken whole.
QString Body(const QString& page) {
  static const QRegularExpression body("<body[^>]*>(.*)</body>", QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = body.match(page);
  QString text = m.hasMatch() ? m.captured(1) : page;
  // Links lead to other pages of the help, which are chapters here: their words stay.
  text.remove(QRegularExpression("<p class=\"nav\">.*?</p>", QRegularExpression::DotMatchesEverythingOption));
  // The \b keeps other tags that begin with a, such as <abbr>. Named anchors of the page go too,
  // so they cannot clash with those the manual adds later.
  text.remove(QRegularExpression("</?a\\b[^>]*>"));
  return text;
}

// The page's pictures (img src relative to the page's folder) from their files, at three quarters
// of their size on the screen (a CSS pixel is a 96th of an inch), at most the width of the page;
// a picture that cannot be read is added to `missing`.
QString Pictures(QString body, const QString& folder, qreal page_width, QStringList& missing) {
  // The match ends at the closing quote of src, so the attributes after it are still in the body
  // and get copied with the text that follows.
  static const QRegularExpression img("<img\\b([^>]*?)\\bsrc=\"([^\"]+)\"");
  QString out;
  int from = 0;
  for (auto it = img.globalMatch(body); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString path = QFileInfo(folder + "/" + m.captured(2)).absoluteFilePath();
    const QImage picture(path);
    out += body.mid(from, m.capturedStart() - from);
    from = m.capturedEnd();
    if (picture.isNull()) {
      missing << path;
      continue;
    }
    // A picture 800 pixels wide gets 600. One of 1000 would get 750 and is cut to the page's
    // width, about 642 on A4 with margins of 20 mm.
    const int width = static_cast<int>(std::min<qreal>(picture.width() * 0.75, page_width));
    out += QString("<img%1src=\"%2\" width=\"%3\"").arg(m.captured(1), QUrl::fromLocalFile(path).toString()).arg(width);
  }
  return out + body.mid(from);
}

// A page of a help file becomes a section: each heading one level down, the page's own with the
// anchor that the contents lead to.
QString AsSection(QString body, const QString& anchor, QString* title) {
  // The deepest level moves first: with h2 done before h3, an old h2 would become h3 and then h4.
  // The page's h1 comes last for the same reason, so that its new h2 is not moved again. Only tags
  // without attributes match.
  body.replace("<h3>", "<h4>").replace("</h3>", "</h4>");
  body.replace("<h2>", "<h3>").replace("</h2>", "</h3>");
  static const QRegularExpression h1("<h1>(.*?)</h1>", QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = h1.match(body);
  if (m.hasMatch()) {
    *title = m.captured(1);
    // Both values go in with one arg call, so a percent sign and digit in the title is not taken
    // for a place marker.
    body.replace(m.capturedStart(), m.capturedLength(), QString("<h2><a name=\"%1\">%2</a></h2>").arg(anchor, *title));
  }
  return body;
}

// Qt's HTML reader drops the tags and turns entities into characters: "Loads &amp;
// <i>supports</i>" gives "Loads & supports". Contents escapes the text again.
QString PlainTitle(const QString& html) {
  QTextDocument d;
  d.setHtml(html);
  return d.toPlainText().trimmed();
}

// The manual as it grows. Text and headings are added in the same order, as the contents list the
// headings in the order of this list.
struct Manual {
  QString html;
  QList<Heading> headings;
  // Must be set before the first page is added, because Pictures limits the widths while the pages
  // are read.
  qreal picture_width = 0;  // the page's width in CSS pixels
  QStringList missing;      // pictures that cannot be read
};

// Adds a chapter from a help folder: the introduction of its contents page, then each page linked
// there as a section, in link order. `done` is shared by all chapters, so a page linked from two
// of them appears only in the first.
bool AddHelpChapter(const QString& help, const QString& file, const QString& title, Manual& m, QSet<QString>& done) {
  const QString folder = help + "/" + file + "/html";
  const QString contents = ReadText(folder + "/contents.htm");
  if (contents.isEmpty()) {
    std::fprintf(stderr, "make_manual: no contents page in %s\n", qPrintable(folder));
    return false;
  }
  // The size of the list before the push is the number, counted over both levels: a first chapter
  // is c0 and its first section s1.
  const QString anchor = "c" + QString::number(m.headings.size());
  m.headings.push_back({1, title, anchor});
  QString intro = Pictures(Body(contents), folder, m.picture_width, m.missing);
  // The title given by the caller replaces the page's own h1, and the sections that follow take
  // the place of the topic list.
  intro.remove(QRegularExpression("<h1>.*?</h1>", QRegularExpression::DotMatchesEverythingOption));
  intro.remove(QRegularExpression("<ul class=\"topics\">.*?</ul>", QRegularExpression::DotMatchesEverythingOption));
  m.html += QString("<h1 style=\"page-break-before: always\"><a name=\"%1\">%2</a></h1>\n").arg(anchor, title.toHtmlEscaped());
  m.html += intro;
  // Searches the page as read, since Body has removed the links from the introduction. A link with
  // a # part does not match.
  static const QRegularExpression link("href=\"([^\"#]+\\.htm)\"");
  for (auto it = link.globalMatch(contents); it.hasNext();) {
    const QString page = QFileInfo(folder + "/" + it.next().captured(1)).canonicalFilePath();
    // The canonical path is empty for a file that does not exist, and it is the same for every
    // spelling of one file, which makes it fit as the key.
    if (page.isEmpty() || done.contains(page)) continue;
    done.insert(page);
    const QString section_anchor = "s" + QString::number(m.headings.size());
    QString section_title;
    // Pictures are resolved against the folder of the page itself, which a link may place outside
    // the chapter's folder.
    const QString body = AsSection(Pictures(Body(ReadText(page)), QFileInfo(page).absolutePath(), m.picture_width, m.missing),
                                   section_anchor, &section_title);
    m.headings.push_back({2, PlainTitle(section_title), section_anchor});
    m.html += body + "\n";
  }
  return true;
}

// Adds a page written for the manual. Unlike a help page it keeps its heading levels: each h1
// starts a chapter on a new page and each h2 a section, so one file can hold several chapters.
bool AddPage(const QString& path, Manual& m) {
  const QString page = ReadText(path);
  if (page.isEmpty()) {
    std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(path));
    return false;
  }
  QString body = Pictures(Body(page), QFileInfo(path).absolutePath(), m.picture_width, m.missing);
  // The \1 makes the closing tag match the level of the opening one.
  static const QRegularExpression heading("<h([12])>(.*?)</h\\1>", QRegularExpression::DotMatchesEverythingOption);
  QString out;
  int from = 0;
  for (auto it = heading.globalMatch(body); it.hasNext();) {
    const QRegularExpressionMatch h = it.next();
    const int level = h.captured(1).toInt();
    const QString anchor = (level == 1 ? "c" : "s") + QString::number(m.headings.size());
    m.headings.push_back({level, PlainTitle(h.captured(2)), anchor});
    out += body.mid(from, h.capturedStart() - from);
    out += level == 1 ? QString("<h1 style=\"page-break-before: always\"><a name=\"%1\">%2</a></h1>").arg(anchor, h.captured(2))
                      : QString("<h2><a name=\"%1\">%2</a></h2>").arg(anchor, h.captured(2));
    from = h.capturedEnd();
  }
  m.html += out + body.mid(from) + "\n";
  return true;
}

const char* kStyle =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; }"
    "h1 { font-size: 18pt; margin-top: 0; margin-bottom: 12pt; }"
    "h2 { font-size: 13pt; margin-top: 16pt; margin-bottom: 6pt; }"
    "h3 { font-size: 11pt; margin-top: 10pt; margin-bottom: 4pt; }"
    "h4 { font-size: 10pt; margin-top: 8pt; }"
    "p { margin-top: 3pt; margin-bottom: 5pt; }"
    "li { margin-top: 1pt; margin-bottom: 1pt; }"
    "p.caption { font-size: 9pt; font-style: italic; margin-top: 2pt; margin-bottom: 8pt; }"
    "pre, code { font-family: 'DejaVu Sans Mono', monospace; font-size: 9pt; }"
    "table.toc td { padding: 1pt 4pt; }"
    "td.toc1 { font-weight: bold; padding-top: 6pt; }";

// The title page needs no break after it, because the heading of the contents starts a new page.
QString TitlePage(const QString& version) {
  return QString(
             "<p style=\"font-size: 150pt\">&nbsp;</p>"
             "<p align=\"center\"><span style=\"font-size: 30pt; font-weight: bold\">TALV</span></p>"
             "<p align=\"center\"><span style=\"font-size: 20pt\">User Manual</span></p>"
             "<p style=\"font-size: 20pt\">&nbsp;</p><p align=\"center\">Pipe stress analysis: the model editor, the analysis, "
             "the results program and the other programs of the suite</p>"
             "<p style=\"font-size: 20pt\">&nbsp;</p><p align=\"center\">Version %1</p>")
      .arg(version.toHtmlEscaped());
}

QString Contents(const QList<Heading>& headings, const QList<int>& pages) {
  QString t = "<h1 style=\"page-break-before: always\">Contents</h1><table class=\"toc\" width=\"100%\">";
  for (int i = 0; i < headings.size(); ++i) {
    const Heading& h = headings[i];
    // pages[i] belongs to headings[i]. The list is empty on the first pass, yet each heading still
    // gets its row, so the table has as many rows as on the second.
    const QString page = i < pages.size() ? QString::number(pages[i]) : QString("000");
    t += h.level == 1 ? QString("<tr><td class=\"toc1\">%1</td><td class=\"toc1\" align=\"right\">%2</td></tr>")
                            .arg(h.title.toHtmlEscaped(), page)
                      : QString("<tr><td>&nbsp;&nbsp;&nbsp;&nbsp;%1</td><td align=\"right\">%2</td></tr>")
                            .arg(h.title.toHtmlEscaped(), page);
  }
  return t + "</table>";
}

// The page (from 1) of each heading's anchor in the laid-out document.
QList<int> HeadingPages(QTextDocument& doc, const QList<Heading>& headings) {
  QList<int> pages(headings.size(), 0);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // An anchor name is part of the character format, so it is looked for in the fragments of each
    // block.
    for (QTextBlock::iterator f = b.begin(); !f.atEnd(); ++f) {
      const QStringList names = f.fragment().charFormat().anchorNames();
      for (const QString& name : names)
        for (int i = 0; i < headings.size(); ++i)
          if (headings[i].anchor == name)
            pages[i] = manual::PageOf(doc, b);
    }
  }
  return pages;
}

}  // namespace

// Exit code 2 means wrong arguments, 1 any other failure. The application object comes first
// because fonts and text layout need it.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_manual HELP_FOLDER OUTPUT.pdf VERSION\n");
    return 2;
  }
  const QString help = QString::fromLocal8Bit(argv[1]), output = QString::fromLocal8Bit(argv[2]);
  const QString version = QString::fromLocal8Bit(argv[3]);

  QPdfWriter pdf(output);
  pdf.setTitle("TALV User Manual");
  pdf.setCreator("TALV");
  pdf.setResolution(300);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                QPageLayout::Millimeter));
  const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
  const int footer = pdf.resolution() / 3;  // a third of an inch for the page number
  // Text pages are shorter than the printable area by the footer, 100 pixels at 300 dpi, so the
  // text stays clear of the page number.
  const QSizeF page(paint.width(), paint.height() - footer);

  Manual m;
  // From device pixels to CSS pixels: 2008 at 300 dpi are about 642 at 96.
  m.picture_width = page.width() * 96 / pdf.resolution();
  QSet<QString> done;
  const QString list = ReadText(help + "/manual/chapters.txt");
  for (const QString& raw : list.split('\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    // Two forms are known: "page FILE" and "help FOLDER TITLE", where the title may have several
    // words. Anything else leaves ok false and stops the build with the line named.
    bool ok = false;
    if (words.size() == 2 && words[0] == "page") ok = AddPage(help + "/manual/" + words[1], m);
    if (words.size() >= 3 && words[0] == "help")
      ok = AddHelpChapter(help, words[1], words.mid(2).join(' '), m, done);
    if (!ok) {
      std::fprintf(stderr, "make_manual: chapters.txt: cannot use \"%s\"\n", qPrintable(line));
      return 1;
    }
  }
  if (m.headings.isEmpty()) {
    std::fprintf(stderr, "make_manual: no chapters\n");
    return 1;
  }
  // Every unreadable picture is listed before the stop, so that one run shows them all.
  for (const QString& path : m.missing) std::fprintf(stderr, "make_manual: cannot read the picture %s\n", qPrintable(path));
  if (!m.missing.isEmpty()) return 1;

  QTextDocument doc;
  // Makes the layout measure fonts at the PDF's resolution, where 10pt is about 42 pixels. The
  // page size below is in the same pixels.
  doc.documentLayout()->setPaintDevice(&pdf);
  // Must come before setHtml, which applies the style sheet while it reads the text.
  doc.setDefaultStyleSheet(kStyle);
  doc.setPageSize(page);
  // The margins are already in the PDF's page layout; one here would narrow the text a second
  // time.
  doc.setDocumentMargin(0);
  // The contents' page numbers come from a first layout with place holders of the same width.
  QList<int> pages;
  // The first pass finds the pages with "000" in the contents, the second builds the document anew
  // with the real numbers.
  for (int pass = 0; pass < 2; ++pass) {
    doc.setHtml("<html><body>" + TitlePage(version) + Contents(m.headings, pages) + m.html + "</body></html>");
    pages = HeadingPages(doc, m.headings);
  }

  QPainter painter;
  if (!painter.begin(&pdf)) {
    std::fprintf(stderr, "make_manual: cannot write %s\n", qPrintable(output));
    return 1;
  }
  // The function given here supplies the footer text; it is empty for page 1, the title page.
  if (!manual::PaintPages(doc, painter, pdf, footer,
                          [](int p) { return p > 1 ? QString("TALV User Manual  %1").arg(p) : QString(); })) {
    std::fprintf(stderr, "make_manual: a paragraph split at a page break would move its lines\n");
    return 1;
  }
  // Ending the painter completes the PDF, so it comes before the success message.
  painter.end();
  std::printf("make_manual: %s, %d pages\n", qPrintable(QFileInfo(output).fileName()), doc.pageCount());
  return 0;
}
