// The owner-drawn combination lists of the code compliance dialogs: each item is a title in a
// bold font, an optional level text in bold italic, and rows of loadset pieces in the list's own
// font, the pieces of a row at the tab stops t, 2t, ... The fonts come from Qt; the tab width and
// the line height are measured from the job's loadcase names.
#pragma once
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"

class QListWidget;

namespace codedlg {

struct CombinationItem {
  std::string title;
  std::string level;                             // drawn at x = 2t + 2; empty for none
  std::vector<std::vector<std::string>> rows;    // row r drawn at y = top + 2 + r x line height
  int lines = 2;                                 // item height in line heights
  bool tabbed = true;                            // pieces at the tab stops; else one text at x = 0
};

// Item heights in line heights: ASME III lines hold five loadsets a row, BS 806 four items.
inline int Asme3ItemLines(int loadsets) { return (loadsets - 1) / 5 + 2; }

class CombinationList : public QStyledItemDelegate {
 public:
  using Source = std::function<CombinationItem(int)>;
  // Installs itself as the list's delegate; the list's items are placeholders.
  CombinationList(QListWidget* list, Source source);

  // Measures "W:" + name + two blanks in the bold font for every loadcase: tab width the largest
  // width + 4 (0 without loadcases), line height the text height + 4 (20 without loadcases).
  void Measure(const std::vector<vormdoc::CLoadcase>& loadcases);
  int TabWidth() const { return tab_width_; }
  int LineHeight() const { return line_height_; }
  const QFont& TitleFont() const { return bold_; }
  const QFont& LevelFont() const { return bold_italic_; }
  CombinationItem Item(int index) const { return source_(index); }
  // Height of an item in pixels.
  int ItemHeight(int index) const;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QListWidget* list_;
  Source source_;
  QFont bold_;
  QFont bold_italic_;
  int tab_width_ = 0;
  int line_height_ = 20;
};

}  // namespace codedlg
