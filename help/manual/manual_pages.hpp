// The pages of a laid-out document painted one after the other on a paged device (the user
// manual's PDF writer), each with its foot line.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;

namespace manual {

// The page (from 1) on which the block's first line lies: the one it is painted on. A block whose
// first line the layout moved to the head of a page may begin, with its top margin, on the page before.
int PageOf(const QTextDocument& doc, const QTextBlock& block);

// The text of each line of the laid-out document, trimmed, with the page (from 1) its top lies on.
struct PageLine {
  int page;
  QString text;
  bool operator==(const PageLine&) const = default;
};
std::vector<PageLine> PageLines(const QTextDocument& doc);

// Splits each block whose lines lie on more than one page at every page break: the part on the
// later page a block of its own, without the space between blocks (and out of its list, at the
// list's indent), so that every line keeps its place and page. Qt's text layout paints, with a
// block's lines from a page, the line above them as well (clipped from view, its text in the file):
// a block that lies on one page has no such line from another. False when a line has moved.
bool SplitBlocksAtPageBreaks(QTextDocument& doc);

// Paints every page of `doc` (laid out to its page size, on the device) with `painter`, begun on
// `device`, a new page before each after the first, once its blocks are split at the page breaks;
// a block that only touches a page's top or foot is not painted on it. `foot(page)` (pages from 1)
// is the text at the right of the band of `foot_height` below each page's body; an empty text
// leaves the band blank. False, with nothing painted, when the blocks cannot be split.
bool PaintPages(QTextDocument& doc, QPainter& painter, QPagedPaintDevice& device, int foot_height,
                const std::function<QString(int)>& foot);

}  // namespace manual
