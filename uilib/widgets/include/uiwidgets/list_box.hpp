// The coloured output list of the run windows: the list holds its lines as records (text,
// colour, bold, heading) and draws them itself; its items are placeholders whose own text is
// never shown. Lines cannot be selected.
#pragma once
#include <QColor>
#include <QFont>
#include <QListWidget>
#include <string>
#include <vector>

namespace uilib {

struct SListBoxLine {
  std::string text;
  QColor colour;
  bool bold = false;
  bool heading = false;  // large font, 30 pixels high; wins over bold
};

class SListBox : public QListWidget {
 public:
  inline static constexpr int kHeadingHeight = 30;
  inline static constexpr int kLineHeight = 20;

  explicit SListBox(QWidget* parent = nullptr);
  ~SListBox() override;

  // Appends the line, scrolls it into view and repaints at once, so that each output line of a
  // running child shows while the calling thread is busy.
  void AddLine(const std::string& text, QColor colour, bool bold = false, bool heading = false);
  const std::vector<SListBoxLine>& Lines() const { return lines_; }
  // Height of an item: 30 for a heading line, 20 for any other (also one without a record).
  int ItemHeight(int item) const;
  // The font a line is drawn in (the fonts are made on the first drawing).
  const QFont& FontOf(const SListBoxLine& line) const;
  bool FontsPending() const { return fonts_pending_; }
  // Removes the last line and its item (the progress line that the next line replaces).
  void RemoveLastLine();

 private:
  class Delegate;
  friend class Delegate;
  void MakeFonts() const;

  mutable bool fonts_pending_ = true;
  std::vector<SListBoxLine> lines_;
  mutable QFont normal_;
  mutable QFont bold_;
  mutable QFont large_;
};

// Adds a text to an ordinary list; returns its index.
int AddListBoxString(QListWidget* list, const std::string& text);

}  // namespace uilib
