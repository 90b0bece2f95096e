// The view of one listing: lines from a top line, break lines above listing pages and printed
// sheets, margin lines, highlighted and found lines shown inverted, the EOF mark; scrolling by
// line, screen, listing page, wheel and dragging.
#pragma once
#include <QAbstractScrollArea>
#include <QFont>

class QSplitter;
#include <functional>
#include <memory>

#include "logic.hpp"
#include "settings.hpp"

namespace browser {

class CBrowser2Doc;

class CBrowser2View : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // settings: the main frame's record, read at every paint.
  CBrowser2View(std::shared_ptr<CBrowser2Doc> doc, const BrowserSettings* settings, QWidget* parent = nullptr);
  ~CBrowser2View() override;

  CBrowser2Doc& Doc() { return *doc_; }
  std::shared_ptr<CBrowser2Doc> DocPtr() { return doc_; }
  ViewState& State() { return v_; }

  void LoadColours();
  const ViewColours& Colours() const { return colours_; }
  void ComputePrintMetrics();
  // Vertical and horizontal requests as the scroll bars and keys make them.
  void VScrollRequest(VScroll req, std::int32_t thumb = 0);
  void HScrollRequest(int delta, bool absolute);
  // Scroll bar range and position from the state, without moving anything.
  void SyncScrollBars();
  // The status texts of the top line and page.
  std::string LineStatus() const;
  std::string PageStatus() const;
  // The font the listing is drawn with on screen (the listing font at 8 points).
  QFont DrawFont() const;

  void Print(bool direct);
  void Preview();

 signals:
  // The status texts changed (current line, current page).
  void positionChanged(const QString& line, const QString& page);
  // The view took the keyboard focus (the child window's active pane).
  void focused();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void scrollContentsBy(int, int) override {}
  void focusInEvent(QFocusEvent* e) override;

 private:
  void UpdateScreenLines();
  void Announce();
  std::shared_ptr<CBrowser2Doc> doc_;
  const BrowserSettings* settings_;
  ViewState v_;
  ViewColours colours_;
  bool syncing_ = false;
  bool dragging_ = false;
  int dragX_ = 0, dragY_ = 0;
};

// The client of a child window: one view, or after Split up to two rows of up to two views of
// the same listing.
class CChildClient : public QWidget {
  Q_OBJECT
 public:
  // make builds one more view of the listing.
  CChildClient(std::function<CBrowser2View*()> make, QWidget* parent = nullptr);
  // Two panes after the first split, four after the second; false when there is no more room.
  bool Split();
  CBrowser2View* ActiveView() const;
  int PaneCount() const;

 private:
  CBrowser2View* Add(QSplitter* row);
  std::function<CBrowser2View*()> make_;
  QSplitter* rows_;
  CBrowser2View* active_ = nullptr;
};

}  // namespace browser
