#include "manual_pages.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>

namespace manual {

namespace {

int PageAt(const QTextDocument& doc, qreal y) { return static_cast<int>(y / doc.pageSize().height()) + 1; }

bool InTable(const QTextDocument& doc, const QTextBlock& block) {
  QTextCursor c(const_cast<QTextDocument*>(&doc));
  c.setPosition(block.position());
  return c.currentTable() != nullptr;
}

}  // namespace

int PageOf(const QTextDocument& doc, const QTextBlock& block) {
  qreal top = doc.documentLayout()->blockBoundingRect(block).top();
  if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) top += layout->lineAt(0).y();
  return PageAt(doc, top);
}

std::vector<PageLine> PageLines(const QTextDocument& doc) {
  doc.documentLayout()->documentSize();  // the whole document laid out
  std::vector<PageLine> lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    if (!layout) continue;
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    const QString text = b.text();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QString words = text.mid(line.textStart(), line.textLength());
      words.replace(QChar::LineSeparator, ' ');
      lines.push_back({PageAt(doc, top + line.y()), words.trimmed()});
    }
  }
  return lines;
}

bool SplitBlocksAtPageBreaks(QTextDocument& doc) {
  // Where a line starts a page that the line before it in its block does not.
  std::vector<int> splits;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() < 2 || InTable(doc, b)) continue;
    const qreal top = doc.documentLayout()->blockBoundingRect(b).top();
    for (int i = 1; i < layout->lineCount(); ++i)
      if (PageAt(doc, top + layout->lineAt(i).y()) != PageAt(doc, top + layout->lineAt(i - 1).y()))
        splits.push_back(b.position() + layout->lineAt(i).textStart());
  }
  if (splits.empty()) return true;
  const std::vector<PageLine> before = PageLines(doc);
  // Each split an edit of its own: the layout takes the changes of one edit block as a single
  // range and leaves a block made at its far end without lines.
  QTextCursor c(&doc);
  std::sort(splits.rbegin(), splits.rend());  // from the end, so that the earlier places hold
  for (int at : splits) {
    c.setPosition(at);
    // A line break ending the earlier part would leave an empty line at its end.
    if (doc.characterAt(at - 1) == QChar::LineSeparator) c.deletePreviousChar();
    QTextBlockFormat later = c.blockFormat();
    later.setTopMargin(0);
    c.insertBlock(later);
    if (QTextList* list = c.block().textList()) list->remove(c.block());  // keeps the list's indent
    QTextCursor earlier(c.block().previous());
    QTextBlockFormat first = earlier.blockFormat();
    first.setBottomMargin(0);
    earlier.setBlockFormat(first);
  }
  return PageLines(doc) == before;
}

bool PaintPages(QTextDocument& doc, QPainter& painter, QPagedPaintDevice& device, int foot_height,
                const std::function<QString(int)>& foot) {
  if (!SplitBlocksAtPageBreaks(doc)) return false;
  const QSizeF page = doc.pageSize();
  // The layout paints every block that touches the clip it is given, at its edges too: a quarter of
  // a device pixel inside the page's band leaves out the blocks that end at its top or begin at its
  // foot (those of the neighbouring pages).
  constexpr qreal kInside = 0.25;
  QFont small("DejaVu Sans");
  small.setPointSizeF(8);
  const int count = doc.pageCount();
  for (int p = 0; p < count; ++p) {
    if (p > 0) device.newPage();
    const QRectF band(0, p * page.height(), page.width(), page.height());
    painter.save();
    painter.translate(0, -band.top());
    painter.setClipRect(band);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = band.adjusted(0, kInside, 0, -kInside);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
    const QString text = foot(p + 1);
    if (!text.isEmpty()) {
      painter.setFont(small);
      painter.drawText(QRectF(0, page.height(), page.width(), foot_height), Qt::AlignRight | Qt::AlignBottom, text);
    }
  }
  return true;
}

}  // namespace manual
