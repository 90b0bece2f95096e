#include "census/census.hpp"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QContextMenuEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <sstream>

#include "grid/sgrid.hpp"
#include "plat/settings.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/list_box.hpp"
#include "uiwidgets/picture_checks.hpp"

namespace census {

void UseCensusScreen() {
  const QString path = QDir::temp().filePath(QStringLiteral("talv_census_screen_%1.json").arg(QCoreApplication::applicationPid()));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    f.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "census", "x": 0, "y": 0,
 "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(kScreenWidth)
                .arg(kScreenHeight)
                .toUtf8());
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

QApplication& App() {
  static QApplication& app = [] () -> QApplication& {
    UseCensusScreen();
    return uilib::dlgtest::App();
  }();
  return app;
}

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

QString Stripped(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

// The keyboard letter of a text ('&' before it), 0 without one.
QChar Accelerator(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Counts the work the event loop hands out while the census waits for a window's deferred work:
// every event but those of timers that wait a while (the census's own look for modal windows, a
// window's periodic upkeep), which are not waited for.
class WorkCounter : public QObject {
 public:
  std::size_t handed_out = 0;

 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::Timer || RunsAtOnce(receiver, static_cast<QTimerEvent*>(e)->timerId())) ++handed_out;
    return false;
  }

 private:
  // A timer of interval 0: work left to the event loop, as a posted event is.
  static bool RunsAtOnce(QObject* receiver, int id) {
    const QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(receiver->thread());
    if (!d) return false;
    for (const QAbstractEventDispatcher::TimerInfo& t : d->registeredTimers(receiver))
      if (t.timerId == id) return t.interval == 0;
    return false;
  }
};

// Qt's widgets made of inner widgets: what lies inside them is theirs, not a control of its own.
bool IsComposite(const QWidget* w) {
  if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QTabBar*>(w) || qobject_cast<const QLineEdit*>(w) ||
      qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w))
    return true;
  return qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w);
}

bool InsideComposite(const QWidget* c, const QWidget* window) {
  for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
    if (IsComposite(p)) return true;
  return false;
}

bool IsControl(const QWidget* c) {
  if (qobject_cast<const QScrollBar*>(c) || qobject_cast<const QMenuBar*>(c) || qobject_cast<const QSizeGrip*>(c))
    return false;
  return qobject_cast<const QLabel*>(c) || qobject_cast<const QAbstractButton*>(c) ||
         qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QGroupBox*>(c) ||
         qobject_cast<const QAbstractSlider*>(c) || qobject_cast<const QProgressBar*>(c) ||
         qobject_cast<const QTabBar*>(c) ||
         (qobject_cast<const QAbstractScrollArea*>(c) && !qobject_cast<const QScrollArea*>(c)) ||
         c->objectName().startsWith(QLatin1String("ctl"));
}

QRect RectIn(const QWidget* c, const QWidget* window) { return {c->mapTo(window, QPoint(0, 0)), c->size()}; }

// The part of the control that shows: clipped by every parent up to the window.
QRect ShownRect(const QWidget* c, const QWidget* window) {
  QRect r = RectIn(c, window);
  for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) r &= RectIn(p, window);
  return r & window->rect();
}

bool IsAncestor(const QWidget* a, const QWidget* b) {
  for (const QWidget* p = b->parentWidget(); p; p = p->parentWidget())
    if (p == a) return true;
  return false;
}

const char* StandardButtonName(const QAbstractButton* b) {
  const QString id = b->objectName();
  if (id == QLatin1String("ctl1")) return "OK";
  if (id == QLatin1String("ctl2")) return "Cancel";
  if (id == QLatin1String("ctl8")) return "Close";
  if (id == QLatin1String("ctl9")) return "Help";
  const QString t = Stripped(b->text());
  for (const char* n : {"OK", "Cancel", "Close", "Help"})
    if (t == QLatin1String(n)) return n;
  return nullptr;
}

// The text of a label or button that does not fit its width (or, wrapped, its height).
bool TextCut(const QWidget* c) {
  if (const auto* l = qobject_cast<const QLabel*>(c)) {
    if (l->text().isEmpty() || (l->pixmap().isNull() == false)) return false;
    const QRect cr = l->contentsRect();
    if (l->wordWrap()) return l->heightForWidth(l->width()) > l->height() + 1;
    return l->sizeHint().width() > l->width() + 1 && cr.width() > 0;
  }
  if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c))
    return !static_cast<const QAbstractButton*>(c)->text().isEmpty() && c->sizeHint().width() > c->width() + 1;
  if (const auto* b = qobject_cast<const QPushButton*>(c)) {
    const QString t = Stripped(b->text());
    return !t.isEmpty() && b->fontMetrics().horizontalAdvance(t) + 6 > b->width();
  }
  return false;
}

// Each column of a grid has its own heading standing over it. In the grid's own heading row every
// column shown has a text; over a grid without one, once labels stand over it, every label stands
// over one column and every column shown has a label over it. A heading shifted by a column leaves
// a column at one end without one.
void CheckGridHeadings(QWidget* window, const std::string& name, const std::vector<QWidget*>& controls,
                       std::vector<Finding>& out) {
  for (QWidget* c : controls) {
    auto* grid = qobject_cast<uilib::SGrid*>(c);
    if (!grid || grid->GetColumnCount() == 0) continue;
    const int columns = grid->GetColumnCount();
    const auto missing = [&](int col, const char* where) {
      out.push_back({name, ControlName(grid), "its column " + std::to_string(col + 1) + " has no heading " + where});
    };
    if (grid->GetHeadingHeight() > 0) {
      for (int col = 0; col < columns; ++col)
        if (grid->ColumnWidth(col) > 0 && QString::fromStdString(grid->GetColumnHeading(col)).trimmed().isEmpty())
          missing(col, "in its heading row");
      continue;
    }
    // A grid without rows on show (a tee type without values) has no columns to head.
    if (grid->GetRowCount() == 0 || grid->viewport()->height() <= 2) continue;
    const QRect g = RectIn(grid->viewport(), window);
    const int h = grid->HorizontalPosition();
    std::vector<bool> headed(static_cast<std::size_t>(columns), false);
    bool labelled = false;
    for (QWidget* o : controls) {
      auto* l = qobject_cast<QLabel*>(o);
      if (!l || l->text().isEmpty()) continue;
      const QRect r = RectIn(l, window);
      if (r.bottom() > g.top() + 2 || r.bottom() < g.top() - 40 || r.right() < g.left() || r.left() > g.right())
        continue;
      labelled = true;
      const int centre = r.center().x();
      bool over = false;
      for (int col = 0; col < columns && !over; ++col) {
        const uilib::GridRect cell = grid->GetCellRectUnscrolled(col, 0);
        const int left = g.left() + cell.left - h, right = g.left() + cell.right - h;
        over = centre >= left && centre <= right && r.left() >= left - 4 && r.right() <= right + 4;
        if (over) headed[static_cast<std::size_t>(col)] = true;
      }
      if (!over)
        out.push_back({name, ControlName(l), "the heading \"" + Utf8(Stripped(l->text())) + "\" does not stand over a column of " + ControlName(grid)});
    }
    // The columns in view (a grid scrolled across shows its labels over those alone).
    for (int col = 0; labelled && col < columns; ++col) {
      const uilib::GridRect cell = grid->GetCellRectUnscrolled(col, 0);
      const bool in_view = g.left() + cell.left - h >= g.left() && g.left() + cell.right - h <= g.right();
      if (in_view && grid->ColumnWidth(col) > 0 && !headed[static_cast<std::size_t>(col)]) missing(col, "over it");
    }
  }
}

// A grid fitted to its rows (a fixed size) must be no taller than its headings and rows: an empty
// band below the last row is a window that did not keep its fitted size.
void CheckGridHeights(const std::string& name, const std::vector<QWidget*>& controls, std::vector<Finding>& out) {
  for (QWidget* c : controls) {
    auto* grid = qobject_cast<uilib::SGrid*>(c);
    if (!grid || grid->GetColumnCount() == 0 || grid->sizePolicy().verticalPolicy() != QSizePolicy::Fixed) continue;
    const int band = grid->viewport()->height() - grid->TotalHeight();
    if (band > 0)
      out.push_back({name, ControlName(grid), "an empty band of " + std::to_string(band) + " pixels stands below its last row"});
  }
}

// The nearest scroll area (a QScrollArea, the scrolled body of a window) that holds the widget.
QScrollArea* EnclosingScrollArea(const QWidget* w, const QWidget* window) {
  for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && IsAncestor(area->widget(), w)) return area;
  return nullptr;
}

// Which ways the body of a scroll area is larger than its view.
struct Scrolling {
  bool across = false, down = false;
  bool Any() const { return across || down; }
};
Scrolling ScrollingOf(const QScrollArea* area) {
  const QWidget* body = area->widget();
  const QSize view = area->viewport()->size();
  return {body->width() > view.width(), body->height() > view.height()};
}

// A scrolled body hides what lies outside its view: every control must be in view, or be brought
// into view whole by the body's scroll when it scrolls one way only. A scrolled body inside
// another scrolled body is a finding of its own: the user scrolls twice to reach its controls.
void CheckScrolledBodies(QWidget* window, const std::string& name, const std::vector<QWidget*>& controls,
                         std::vector<Finding>& out) {
  for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
    if (!area->isVisibleTo(window) || !area->widget() || !area->widget()->isVisibleTo(window)) continue;
    const Scrolling ways = ScrollingOf(area);
    if (!ways.Any()) continue;
    for (QScrollArea* outer = EnclosingScrollArea(area, window); outer; outer = EnclosingScrollArea(outer, window))
      if (ScrollingOf(outer).Any()) {
        out.push_back({name, ControlName(area), "its scrolled body lies in another scrolled body (scroll bars inside scroll bars)"});
        break;
      }
    QWidget* body = area->widget();
    const QSize view = area->viewport()->size();
    const QRect seen(-body->pos(), view);  // the body's part in view, in the body's coordinates
    for (QWidget* c : controls) {
      if (EnclosingScrollArea(c, window) != area) continue;
      const QRect r(c->mapTo(body, QPoint(0, 0)), c->size());
      if (seen.contains(r)) continue;
      std::string why;
      if (ways.across && ways.down)
        why = "it lies out of view in a scrolled body that scrolls both ways";
      else if (ways.across && (r.top() < seen.top() || r.bottom() > seen.bottom() || r.width() > view.width()))
        why = "it lies out of view in a scrolled body, and the body's scroll across does not bring it whole into view";
      else if (ways.down && (r.left() < seen.left() || r.right() > seen.right() || r.height() > view.height()))
        why = "it lies out of view in a scrolled body, and the body's scroll down does not bring it whole into view";
      if (!why.empty()) out.push_back({name, ControlName(c), why});
    }
  }
}

// The headings of a grid's own heading row show whole: each line fits its column's width, and the
// lines fit the heading row's height (as the grid draws them: 2 pixels in, 14 pixels a line).
void CheckGridHeadingTexts(const std::string& name, const std::vector<QWidget*>& controls, std::vector<Finding>& out) {
  for (QWidget* c : controls) {
    auto* grid = qobject_cast<uilib::SGrid*>(c);
    if (!grid || grid->GetHeadingHeight() <= 0) continue;
    const QFontMetrics m(grid->CellFont());
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
      const QStringList lines = QString::fromStdString(grid->GetColumnHeading(col)).split(QLatin1Char('\n'));
      const int room = grid->ColumnWidth(col) - 6;
      for (int k = 0; k < lines.size(); ++k) {
        const bool too_wide = m.horizontalAdvance(lines[k]) > room;
        const bool too_low = !lines[k].trimmed().isEmpty() && 3 + 14 * k + m.ascent() > grid->GetHeadingHeight();
        if (too_wide || too_low)
          out.push_back({name, ControlName(grid), "the heading \"" + Utf8(lines.join(QLatin1Char(' ')).simplified()) +
                                                      "\" of column " + std::to_string(col + 1) + " is cut short"});
        if (too_wide || too_low) break;
      }
    }
  }
}

using uilib::Contrast;
constexpr double kLeastContrast = uilib::kLeastReadableContrast;

// The items of a list are drawn in a colour that stands out from their background; no line of a list
// is cut at its right edge where the list cannot scroll across to it.
void CheckLists(const std::string& name, const std::vector<QWidget*>& controls, std::vector<Finding>& out) {
  for (QWidget* c : controls) {
    auto* list = qobject_cast<QListWidget*>(c);
    if (!list) continue;
    const int reach = list->viewport()->width() +
                      (list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : list->horizontalScrollBar()->maximum());
    if (auto* lines = dynamic_cast<uilib::SListBox*>(list)) {
      for (const uilib::SListBoxLine& line : lines->Lines()) {
        const QString text = QString::fromStdString(line.text);
        if (QFontMetrics(lines->FontOf(line)).horizontalAdvance(text) > reach) {
          out.push_back({name, ControlName(list), "its line \"" + Utf8(text.left(40)) + "\" is cut at the right"});
          break;
        }
      }
      for (const uilib::SListBoxLine& line : lines->Lines())
        if (!line.text.empty() && Contrast(line.colour, list->palette().color(QPalette::Base)) < kLeastContrast) {
          out.push_back({name, ControlName(list), "its line \"" + line.text.substr(0, 40) + "\" hardly stands out from its background"});
          break;
        }
      continue;
    }
    if (!list->isEnabled()) continue;  // a disabled list is greyed on purpose
    for (int i = 0; i < list->count() && i < 500; ++i) {
      const QListWidgetItem* item = list->item(i);
      if (item->isHidden() || item->text().isEmpty()) continue;
      const QBrush fore = item->foreground(), back = item->background();
      const QColor text = fore.style() == Qt::NoBrush ? list->palette().color(QPalette::Text) : fore.color();
      const QColor ground = back.style() == Qt::NoBrush ? list->palette().color(QPalette::Base) : back.color();
      if (Contrast(text, ground) < kLeastContrast) {
        out.push_back({name, ControlName(list), "its item \"" + Utf8(item->text().left(40)) + "\" hardly stands out from its background"});
        break;
      }
    }
  }
}

// Every command of a tool bar that shows must have its button in view on the bar, none left to the
// bar's overflow.
void CheckToolBars(QWidget* window, const std::string& name, std::vector<Finding>& out) {
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (!bar->isVisibleTo(window)) continue;
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      QWidget* button = bar->widgetForAction(a);
      const bool shown = button && button->isVisibleTo(window) && button->parentWidget() == bar &&
                         bar->rect().contains(button->geometry()) && window->rect().contains(RectIn(button, window));
      if (!shown)
        out.push_back({name, "tool bar " + Utf8(bar->windowTitle()),
                       "the command \"" + Utf8(Stripped(a->text()).trimmed()) + "\" is not in view on the bar (in its overflow)"});
    }
  }
}

void CheckAccelerators(const std::string& name, const std::vector<std::pair<QString, std::string>>& texts,
                       std::vector<Finding>& out) {
  std::map<QChar, std::string> seen;
  for (const auto& [text, who] : texts) {
    const QChar k = Accelerator(text);
    if (k.isNull()) continue;
    auto [it, fresh] = seen.emplace(k, who);
    if (!fresh)
      out.push_back({name, who, "the keyboard letter Alt+" + Utf8(QString(k).toUpper()) + " is also that of " + it->second});
  }
}

}  // namespace

std::string ControlName(const QWidget* w) {
  if (!w) return "(none)";
  QString kind = QString::fromLatin1(w->metaObject()->className());
  QString text;
  if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (const auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  text = Stripped(text).simplified();
  if (text.size() > 40) text = text.left(37) + QStringLiteral("...");
  QString out = w->objectName().isEmpty() ? kind : w->objectName() + QLatin1Char(' ') + kind;
  if (!text.isEmpty()) out += QStringLiteral(" \"") + text + QLatin1Char('"');
  return Utf8(out);
}

std::string WindowName(const QWidget* w) {
  QString t = w->windowTitle();
  t.remove(QStringLiteral("[*]"));
  if (t.trimmed().isEmpty()) t = QString::fromLatin1(w->metaObject()->className());
  return Utf8(t.trimmed());
}

std::vector<Finding> CheckWindow(QWidget* window, const std::string& given_name) {
  std::vector<Finding> out;
  const std::string name = given_name.empty() ? WindowName(window) : given_name;
  const QRect screen(0, 0, kScreenWidth, kScreenHeight);
  const QRect frame = window->frameGeometry();
  if (frame.width() > kScreenWidth || frame.height() > kScreenHeight)
    out.push_back({name, "", "the window is " + std::to_string(frame.width()) + " x " + std::to_string(frame.height()) +
                                 ", larger than the 1280 x 800 screen"});
  else if (!screen.contains(frame))
    out.push_back({name, "", "the window lies partly off the screen at " + std::to_string(frame.x()) + ", " + std::to_string(frame.y())});

  std::vector<QWidget*> controls;
  const QList<QWidget*> all = window->findChildren<QWidget*>();
  for (QWidget* c : all) {
    if (c->isWindow() || !c->isVisibleTo(window) || InsideComposite(c, window)) continue;
    if (qobject_cast<QScrollBar*>(c) || qobject_cast<QSizeGrip*>(c)) continue;
    const bool control = IsControl(c);
    bool holds_controls = false;
    if (!control && (c->width() <= 0 || c->height() <= 0)) {
      for (QWidget* d : c->findChildren<QWidget*>())
        if (d->isVisibleTo(window) && IsControl(d)) holds_controls = true;
    }
    if ((control || holds_controls) && (c->width() <= 0 || c->height() <= 0))
      out.push_back({name, ControlName(c), "it has no size (" + std::to_string(c->width()) + " x " + std::to_string(c->height()) + ")"});
    if (!control) continue;
    controls.push_back(c);
    if (QWidget* p = c->parentWidget(); p && p != window->parentWidget() && !p->rect().contains(c->geometry()) && c->width() > 0)
      out.push_back({name, ControlName(c), "it does not lie inside its parent " + ControlName(p) + " (" +
                                               std::to_string(c->x()) + ", " + std::to_string(c->y()) + ", " +
                                               std::to_string(c->width()) + " x " + std::to_string(c->height()) + " in " +
                                               std::to_string(p->width()) + " x " + std::to_string(p->height()) + ")"});
    if (TextCut(c)) out.push_back({name, ControlName(c), "its text is cut short"});
    if (const auto* b = qobject_cast<QAbstractButton*>(c)) {
      if (const char* std_name = StandardButtonName(b)) {
        const QRect r = RectIn(c, window);
        const QRect global(c->mapToGlobal(QPoint(0, 0)), c->size());
        if (!window->rect().contains(r) || !screen.contains(global) || ShownRect(c, window) != r)
          out.push_back({name, ControlName(c), std::string("the ") + std_name + " button does not lie whole inside the window on the screen"});
      }
    }
  }
  // Overlaps between controls that show, a control and the controls inside it aside.
  std::vector<QRect> shown;
  for (QWidget* c : controls) shown.push_back(ShownRect(c, window));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (shown[i].isEmpty()) continue;
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      if (shown[j].isEmpty() || IsAncestor(controls[i], controls[j]) || IsAncestor(controls[j], controls[i])) continue;
      const QRect both = shown[i] & shown[j];
      if (both.width() > 1 && both.height() > 1)
        out.push_back({name, ControlName(controls[i]), "it overlaps " + ControlName(controls[j])});
    }
  }
  CheckGridHeadings(window, name, controls, out);
  CheckGridHeights(name, controls, out);
  CheckGridHeadingTexts(name, controls, out);
  CheckScrolledBodies(window, name, controls, out);
  CheckLists(name, controls, out);
  CheckToolBars(window, name, out);

  std::vector<std::pair<QString, std::string>> texts;
  for (QWidget* c : controls) {
    if (const auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) texts.emplace_back(l->text(), ControlName(c));
    else if (const auto* b = qobject_cast<QAbstractButton*>(c)) texts.emplace_back(b->text(), ControlName(c));
    else if (const auto* g = qobject_cast<QGroupBox*>(c)) texts.emplace_back(g->title(), ControlName(c));
    else if (const auto* t = qobject_cast<QTabBar*>(c))
      for (int i = 0; i < t->count(); ++i) texts.emplace_back(t->tabText(i), "tab \"" + Utf8(Stripped(t->tabText(i))) + "\"");
  }
  for (QMenuBar* bar : window->findChildren<QMenuBar*>())
    for (QAction* a : bar->actions())
      if (a->isVisible()) texts.emplace_back(a->text(), "menu \"" + Utf8(Stripped(a->text())) + "\"");
  CheckAccelerators(name, texts, out);
  return out;
}

std::vector<Finding> CheckViewPicture(const QImage& labelled, const QImage& bare, int labels, const std::string& view) {
  std::vector<Finding> out;
  const uilib::dlgtest::PictureSummary s = uilib::dlgtest::SummarisePicture(labelled);
  const auto percent = [](double share) { return std::to_string(static_cast<int>(share * 100.0 + 0.5)) + "%"; };
  if (std::max(s.widthShare, s.heightShare) < 1.0 / 3.0)
    out.push_back({view, "", "the drawing covers " + percent(s.widthShare) + " of the view's width and " +
                                 percent(s.heightShare) + " of its height, less than a third"});
  if (s.colours < 3)
    out.push_back({view, "", "the drawing uses " + std::to_string(s.colours) + " colours beside the background, fewer than three"});
  const int differing = uilib::dlgtest::DifferingPixels(labelled, bare);
  if (differing <= 60 * labels)
    out.push_back({view, "", "the label texts are not drawn (the pictures with and without labels differ in " +
                                 std::to_string(differing) + " pixels for " + std::to_string(labels) + " labels)"});
  return out;
}

std::vector<Finding> CheckMenu(QMenu* menu, const std::string& name) {
  std::vector<Finding> out;
  std::vector<std::pair<QString, std::string>> texts;
  for (QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator()) texts.emplace_back(a->text(), "item \"" + Utf8(Stripped(a->text())) + "\"");
  CheckAccelerators("menu " + name, texts, out);
  return out;
}

Census::Census(std::string program) : program_(std::move(program)) {
  gallery_ = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gallery/") + QString::fromStdString(program_));
  QDir dir(gallery_);
  if (dir.exists())
    for (const QString& f : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) dir.remove(f);
  else
    QDir().mkpath(gallery_);
}

Census::~Census() {
  polling_ = 0;
  *alive_ = false;
}

void Census::Check(QWidget* window, const std::string& state) {
  ++checked_;
  QApplication::processEvents();
  const std::string name = WindowName(window) + (state.empty() ? "" : " (" + state + ")");
  for (Finding& f : CheckWindow(window, name)) findings_.push_back(std::move(f));
  QString file = QString::fromStdString(name);
  for (QChar& ch : file)
    if (!ch.isLetterOrNumber()) ch = QLatin1Char('_');
  file = QStringLiteral("%1_%2.png").arg(++shots_, 3, 10, QLatin1Char('0')).arg(file.left(60));
  window->grab().save(QDir(gallery_).filePath(file));
}

void Census::CheckPages(QWidget* window, int pages, const std::function<std::string(int)>& show) {
  QPointer<QWidget> guard(window);
  const auto place = [](const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) + ", " +
           std::to_string(r.y());
  };
  QApplication::processEvents();
  QRect before = window->frameGeometry();
  for (int i = 0; i < pages && guard && guard->isVisible(); ++i) {
    const std::string page = show(i);
    QApplication::processEvents();
    if (!guard) return;
    Check(window, "page " + page);
    const QRect now = window->frameGeometry();
    if (now != before)
      findings_.push_back({WindowName(window), "", "the page " + page + " moves or resizes the window from " + place(before) +
                                                        " to " + place(now) + " while the user walks its pages"});
    before = now;
  }
}

std::vector<std::pair<std::string, std::string>>::const_iterator Census::Expected(const std::string& command) const {
  return std::find_if(expected_.begin(), expected_.end(), [&](const auto& e) { return command.find(e.first) != std::string::npos; });
}

void Census::NotReached(const std::string& window, const std::string& reason) {
  if (reached_.count(window)) return;
  // Listed once: the reason found last (in the last state tried) holds.
  for (auto& u : unreached_)
    if (u.first == window) {
      u.second = reason;
      return;
    }
  unreached_.emplace_back(window, reason);
}

void Census::Poll() {
  if (polling_ <= 0) return;
  QTimer::singleShot(10, qApp, [this, alive = alive_] {
    if (*alive) Poll();
  });
  QWidget* w = QApplication::activeModalWidget();
  if (!w || !w->isVisible() || handled_.count(w)) return;
  if (!reopened_) {
    Handle(w, hooks_.empty() ? WindowHook{} : hooks_.back());
    return;
  }
  // A window opened again to judge a switch: the first is the switch's, any other is closed.
  handled_.insert(w);
  QPointer<QWidget> guard(w);
  if (!reopen_taken_) {
    reopen_taken_ = true;
    reopened_(w);
  } else if (answering_) {
    answering_(w);
  }
  if (guard && guard->isVisible() && !CloseWithEscape(w)) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
  }
  handled_.erase(w);
}

int Census::Reach(const std::string& command, const std::function<void()>& trigger, const WindowHook& hook) {
  // A command reached in a later state is no longer one not reached.
  unreached_.erase(std::remove_if(unreached_.begin(), unreached_.end(), [&](const auto& u) { return u.first == command; }),
                   unreached_.end());
  reached_.insert(command);
  // The job as the steps before left it, once their deferred work has run.
  if (job_state_) RunPendingWork();
  baselines_.push_back(job_state_ ? job_state_() : std::string());
  const int opened_before = opened_;
  escapes_.push_back(0);
  hooks_.push_back(hook);
  quiet_.emplace_back();
  // Handling one window may delete another of the list.
  for (const QPointer<QWidget>& t : RunCommand(trigger))
    if (t && t->isVisible() && !handled_.count(t)) Handle(t, hook);
  // What a window leaves to the event loop on Escape (a queued signal, a zero timer, the delete of
  // its window) is its Escape's doing, however many turns of the loop it takes: the job is compared
  // once that has run, so that it never lands in the next command. A window that this work opens
  // is handled as this command's.
  if (job_state_) RunPendingWork();
  --polling_;
  hooks_.pop_back();
  const int opened = opened_ - opened_before;
  // Only Escape is answerable for the job here: a window its hook closed (a modeless window
  // that Escape does not close, by design) may have changed it in its own way.
  const int escaped = escapes_.back();
  escapes_.pop_back();
  const std::string before = baselines_.back();
  baselines_.pop_back();
  const auto expected = Expected(command);
  if (opened == 0 && expected != expected_.end())
    findings_.push_back({command, "", "it opened no window (" + expected->second + " expected)"});
  else if (opened == 0 && std::find(silent_.begin(), silent_.end(), command) == silent_.end())
    silent_.push_back(command);
  const std::string after = job_state_ && (escaped > 0 || opened == 0) ? job_state_() : before;
  if (escaped > 0 && after != before) findings_.push_back({command, "", "closing its window with Escape changed the job"});
  if (opened == 0 && after != before) {
    // A command that acts at once (a button that deletes a record, say): the windows around it
    // are held to the job as it now stands.
    if (std::find(acting_.begin(), acting_.end(), command) == acting_.end()) acting_.push_back(command);
    for (std::string& b : baselines_) b = after;
  }
  // The switches its windows did not show acting, judged at OK once the windows are closed.
  const std::vector<QuietSwitch> quiet = std::move(quiet_.back());
  quiet_.pop_back();
  for (const QuietSwitch& q : quiet) JudgeSwitch(q, trigger);
  return opened;
}

void Census::RunPendingWork() {
  WorkCounter counter;
  qApp->installEventFilter(&counter);
  for (int pass = 0; pass < kMostWorkPasses; ++pass) {
    const std::size_t before = counter.handed_out;
    QApplication::processEvents();
    // Deferred deletes of this loop level, which processEvents leaves to the loop's next turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (counter.handed_out == before) break;
  }
  qApp->removeEventFilter(&counter);
}

bool Census::CloseWithEscape(QWidget* w) {
  QPointer<QWidget> guard(w);
  for (int attempt = 0; attempt < 2; ++attempt) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != w) target = w;
    QTest::keyClick(target, Qt::Key_Escape);
    QApplication::processEvents();
    if (!guard || !guard->isVisible()) return true;
  }
  return false;
}

void Census::CheckBehaviour(QWidget* w) {
  QPointer<QWidget> guard(w);
  const std::string name = WindowName(w);
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!guard || !guard->isVisible()) return;
    if (!c->isVisibleTo(w) || !c->isEnabled() || c->window() != w) continue;
    const auto* plain = qobject_cast<QPlainTextEdit*>(c);
    const auto* rich = qobject_cast<QTextEdit*>(c);
    const bool grid = qobject_cast<uilib::SGrid*>(c) != nullptr;
    if (!grid && !(plain && !plain->isReadOnly()) && !(rich && !rich->isReadOnly())) continue;
    // In a grid, Return is typed into a cell: the first cell that opens its editor. A grid
    // without one passes its keys to the window, as a list does.
    QWidget* target = c;
    if (auto* g = qobject_cast<uilib::SGrid*>(c)) {
      target = nullptr;
      for (int row = 0; row < g->GetRowCount() && !target; ++row)
        for (int col = 0; col < g->GetColumnCount() && !target; ++col) {
          g->EditCell(col, row);
          QApplication::processEvents();
          if (g->Editor() && g->Editor()->isVisible()) target = g->Editor();
        }
      if (!target) continue;
    }
    target->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
    if (!guard || !guard->isVisible()) {
      findings_.push_back({name, ControlName(c), "Return in it ended the window (pressed its default button)"});
      return;
    }
    // Return stored the cell as it stood; the window's Escape comes later, not the cell's.
    if (grid) target->clearFocus();
  }
}

void Census::Handle(QWidget* w, const WindowHook& hook) {
  handled_.insert(w);
  ++opened_;
  QPointer<QWidget> guard(w);
  QApplication::processEvents();
  if (!guard || !guard->isVisible()) {
    handled_.erase(w);
    return;
  }
  Check(w);
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
    if (!guard || !tabs->isVisibleTo(w)) continue;
    const int first = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == first || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      if (guard) Check(w, "tab " + Utf8(Stripped(tabs->tabText(i))));
    }
    if (guard) tabs->setCurrentIndex(first);
  }
  if (guard && guard->isVisible() && hook) hook(w, *this);
  if (guard && guard->isVisible()) CheckBehaviour(w);
  if (guard && guard->isVisible() && walk_buttons_) PressButtons(w, hook);
  if (guard && guard->isVisible()) ClickSwitches(w);
  if (guard && guard->isVisible() && !escapes_.empty()) ++escapes_.back();
  if (guard && guard->isVisible() && !CloseWithEscape(w)) {
    findings_.push_back({WindowName(w), "", "Escape does not close the window"});
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
  }
  // A later window may be made at the same address.
  handled_.erase(w);
}

namespace {

// What names a switch in its window from one opening to the next: its identifier, else its kind
// and text.
std::string SwitchId(const QAbstractButton* b) {
  return b->objectName().isEmpty() ? ControlName(b) : Utf8(b->objectName() + QLatin1Char(' ') + b->metaObject()->className());
}

bool IsSwitch(const QAbstractButton* b) { return qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b); }

// The radio buttons that exclude each other with it (itself too); none for a check box.
std::vector<QAbstractButton*> RadioGroup(QAbstractButton* b) {
  std::vector<QAbstractButton*> out;
  if (!qobject_cast<QRadioButton*>(b)) return out;
  if (QButtonGroup* g = b->group()) {
    for (QAbstractButton* o : g->buttons()) out.push_back(o);
  } else if (b->autoExclusive() && b->parentWidget()) {
    for (QRadioButton* o : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (o->autoExclusive()) out.push_back(o);
  }
  return out;
}

// The window's switch of that name, its page of a tab widget shown; nullptr when the window shows
// none of that name, or it cannot be clicked.
QAbstractButton* FindSwitch(QWidget* w, const std::string& id) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (b->window() != w || !IsSwitch(b) || SwitchId(b) != id) continue;
    for (QWidget* p = b->parentWidget(); p && p != w; p = p->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(p))
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->widget(i) && tabs->widget(i)->isAncestorOf(b)) tabs->setCurrentIndex(i);
    QApplication::processEvents();
    if (b->isVisibleTo(w) && b->isEnabled()) return b;
  }
  return nullptr;
}

// What a button is named by in a command: its text without '&', else its tip, else its identifier.
std::string ButtonLabel(const QAbstractButton& b) {
  QString label = Stripped(b.text()).trimmed();
  if (label.isEmpty()) label = b.toolTip();
  if (label.isEmpty()) label = b.objectName();
  return Utf8(label);
}

// A click on the switch as the user gives it: on its mark.
void ClickSwitch(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2)); }

// The window's OK button, shown and enabled; nullptr for a window without one.
QPushButton* OkButton(QWidget* w) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (const char* name = StandardButtonName(b);
        b->window() == w && b->isVisibleTo(w) && b->isEnabled() && name && name == std::string("OK") &&
        Stripped(b->text()).trimmed() == QLatin1String("OK"))
      return b;
  return nullptr;
}

// The window's picture with the rectangles blacked out: what it shows beside them.
QImage PictureWithout(QWidget* w, const std::vector<QRect>& out) {
  QImage img = w->grab().toImage();
  QPainter p(&img);
  for (const QRect& r : out) p.fillRect(r, Qt::black);
  return img;
}

// The settings as they stand, every value of every key, and putting them back so.
using SettingsImage = std::map<std::pair<plat::KeyPath, std::string>, std::string>;
void ReadSettings(plat::SettingsBackend& s, const plat::KeyPath& key, SettingsImage& out) {
  for (const std::string& name : s.ValueNames(key))
    if (auto v = s.Get(key, name)) out[{key, name}] = *v;
  for (const std::string& sub : s.SubkeyNames(key)) {
    plat::KeyPath k = key;
    k.push_back(sub);
    ReadSettings(s, k, out);
  }
}
SettingsImage Settings() {
  SettingsImage out;
  if (auto s = plat::GetSettingsBackend()) ReadSettings(*s, {}, out);
  return out;
}
void PutBackSettings(const SettingsImage& image) {
  auto s = plat::GetSettingsBackend();
  if (!s) return;
  for (const auto& [at, value] : Settings())
    if (!image.count(at)) s->Remove(at.first, at.second);
  for (const auto& [at, value] : image) s->Set(at.first, at.second, value);
}
std::string SettingsText(const SettingsImage& image) {
  std::string out;
  for (const auto& [at, value] : image) {
    for (const std::string& k : at.first) out += k + "\\";
    out += at.second + "=" + value + "\n";
  }
  return out;
}

}  // namespace

void Census::ClickSwitches(QWidget* w) {
  QPointer<QWidget> guard(w);
  const std::string window = WindowName(w);
  std::set<std::string> clicked;
  std::vector<SwitchClick> done;  // the clicks so far, in order
  std::map<std::string, std::string> disabled;  // switches never enabled in the walk
  const auto click_shown = [&] {
    bool any = true;
    while (any && guard && guard->isVisible()) {
      any = false;
      std::vector<QPointer<QAbstractButton>> shown;
      for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (IsSwitch(b) && b->window() == w && b->isVisibleTo(w) && !clicked.count(SwitchId(b))) shown.emplace_back(b);
      for (const QPointer<QAbstractButton>& b : shown) {
        if (!guard || !guard->isVisible()) return;
        if (!b || !b->isVisibleTo(w) || clicked.count(SwitchId(b))) continue;
        const std::string id = SwitchId(b);
        const std::string key = window + ": " + id;
        if (!b->isEnabled()) {
          disabled[id] = ControlName(b);
          continue;
        }
        // A radio button already chosen is clicked once another of its group is.
        if (qobject_cast<QRadioButton*>(b) && b->isChecked()) continue;
        clicked.insert(id);
        disabled.erase(id);
        any = true;
        SwitchState& state = switches_[key];
        state.window = window;
        state.name = ControlName(b);
        SwitchClick click{id, {}};
        std::vector<QRect> own{RectIn(b, w)};
        for (QAbstractButton* o : RadioGroup(b)) {
          if (o != b && o->isChecked()) click.restore = SwitchId(o);
          if (o != b && o->window() == w) own.push_back(RectIn(o, w));
        }
        b->setFocus(Qt::MouseFocusReason);
        RunPendingWork();
        if (!guard || !guard->isVisible() || !b) return;
        const QImage before = PictureWithout(w, own);
        const std::string job = job_state_ ? job_state_() : std::string();
        const int opened = opened_;
        ClickSwitch(b);
        RunPendingWork();
        if (!guard || !guard->isVisible()) {
          state.acted = true;  // it closed the window
          return;
        }
        const std::string job_now = job_state_ ? job_state_() : std::string();
        if (job_now != job) {
          // Acting at once on the job: the windows around it are held to the job as it now stands.
          state.acted = true;
          for (std::string& base : baselines_) base = job_now;
        }
        if (opened_ != opened || PictureWithout(w, own) != before) state.acted = true;
        if (!state.acted && !quiet_.empty()) quiet_.back().push_back({window, click, state.name, done});
        done.push_back(click);
      }
    }
  };
  click_shown();
  std::vector<QPointer<QTabWidget>> tab_widgets;
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) tab_widgets.emplace_back(tabs);
  for (const QPointer<QTabWidget>& tabs : tab_widgets) {
    if (!guard || !guard->isVisible() || !tabs || !tabs->isVisibleTo(w)) continue;
    for (int i = 0; i < tabs->count() && guard && guard->isVisible() && tabs; ++i) {
      if (!tabs->isTabEnabled(i) || i == tabs->currentIndex()) continue;
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      click_shown();
    }
  }
  // A switch the clicks left disabled (a box that enables others, unticked by its click): each
  // check box clicked is clicked back in turn, once, and the switches that this enables clicked.
  std::set<std::string> clicked_back;
  for (std::size_t k = 0; k < done.size() && !disabled.empty() && guard && guard->isVisible(); ++k) {
    const SwitchClick back = done[k];
    if (!clicked_back.insert(back.id).second) continue;
    auto* box = qobject_cast<QCheckBox*>(FindSwitch(w, back.id));
    if (!box) continue;
    ClickSwitch(box);
    RunPendingWork();
    if (!guard || !guard->isVisible()) return;
    done.push_back(back);
    click_shown();
  }
  if (!guard || !guard->isVisible()) return;
  for (const auto& [id, name] : disabled) {
    SwitchState& state = switches_[window + ": " + id];
    state.window = window;
    state.name = name;
    if (!state.acted && state.judgings == 0 && state.unjudged.empty()) state.unjudged = kNotAvailableHere;
  }
}

std::vector<QPointer<QWidget>> Census::RunCommand(const std::function<void()>& trigger) {
  std::set<QWidget*> tops;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) tops.insert(t);
  ++polling_;
  Poll();
  trigger();
  QApplication::processEvents();
  std::vector<QPointer<QWidget>> fresh;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (!tops.count(t) && !qobject_cast<QMenu*>(t)) fresh.emplace_back(t);
  return fresh;
}

bool Census::Reopen(const std::function<void()>& trigger, const std::function<void(QWidget*)>& act) {
  reopened_ = act;
  reopen_taken_ = false;
  // A window that is not modal: taken (or closed) here.
  for (const QPointer<QWidget>& t : RunCommand(trigger)) {
    if (!t || !t->isVisible() || handled_.count(t)) continue;
    if (!reopen_taken_) {
      reopen_taken_ = true;
      act(t);
    }
    if (t && t->isVisible() && !CloseWithEscape(t)) {
      if (auto* d = qobject_cast<QDialog*>(t.data())) d->done(QDialog::Rejected);
      else t->close();
    }
  }
  RunPendingWork();
  --polling_;
  reopened_ = nullptr;
  return reopen_taken_;
}

void Census::Rebase() {
  if (!job_state_) return;
  RunPendingWork();
  const std::string now = job_state_();
  for (std::string& b : baselines_) b = now;
}

void Census::JudgeSwitch(const QuietSwitch& q, const std::function<void()>& trigger) {
  SwitchState& state = switches_[q.window + ": " + q.click.id];
  if (state.acted || state.judgings >= kMostJudgings) return;
  // Judged again on a job it was not judged on (one with the thing the switch is about).
  if (job_state_ && !state.judged_on.insert(std::hash<std::string>{}(job_state_())).second) return;
  ++state.judgings;
  // A window without OK judged through a button of its own, in the state its census prepares.
  const auto judge = judges_.find(q.window);
  const Judge* by = judge == judges_.end() ? nullptr : &judge->second;
  state.judged_at = by ? by->button : "OK";
  const auto prepare = [&](QWidget* w) {
    if (!by || !by->prepare) return;
    by->prepare(w);
    RunPendingWork();
  };
  // The switch as the walk saw it: shown by the clicks before it, when it is not at once, and a
  // radio button with the one of its group chosen that was chosen before the walk's click.
  const auto find = [&](QWidget* w, bool as_before = true) -> QAbstractButton* {
    QAbstractButton* b = FindSwitch(w, q.click.id);
    if (!b) {
      for (const SwitchClick& c : q.before)
        if (QAbstractButton* o = FindSwitch(w, c.id)) {
          ClickSwitch(o);
          RunPendingWork();
        }
      b = FindSwitch(w, q.click.id);
    }
    if (QAbstractButton* r = b && as_before && !q.click.restore.empty() ? FindSwitch(w, q.click.restore) : nullptr;
        r && !r->isChecked()) {
      ClickSwitch(r);
      RunPendingWork();
    }
    return b;
  };
  // A window whose OK asks for data: its empty fields given 1, its lists their first item (a list
  // of ticks with none ticked its first ticked).
  bool fill = false;
  const auto give_data = [&](QWidget* w) {
    if (!fill) return;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
      if (e->window() == w && e->isVisibleTo(w) && e->isEnabled() && !e->isReadOnly() && e->text().isEmpty() &&
          !qobject_cast<QComboBox*>(e->parentWidget()))
        e->setText(QStringLiteral("1"));
    for (QComboBox* c : w->findChildren<QComboBox*>())
      if (c->window() == w && c->isVisibleTo(w) && c->isEnabled() && c->currentIndex() < 0 && c->count() > 0) {
        c->setCurrentIndex(0);
        emit c->activated(0);
      }
    for (QListWidget* l : w->findChildren<QListWidget*>()) {
      if (l->window() != w || !l->isVisibleTo(w) || !l->isEnabled() || l->count() == 0) continue;
      if (!l->currentItem()) l->setCurrentRow(0);
      bool ticks = false, ticked = false;
      for (int i = 0; i < l->count(); ++i) {
        ticks = ticks || (l->item(i)->flags() & Qt::ItemIsUserCheckable);
        ticked = ticked || l->item(i)->checkState() == Qt::Checked;
      }
      if (ticks && !ticked) l->item(0)->setCheckState(Qt::Checked);
    }
    RunPendingWork();
  };
  // The button that judges the window: its OK, else the button JudgeWith names.
  const auto judging_button = [&](QWidget* w) -> QPushButton* {
    if (!by) return OkButton(w);
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->window() == w && b->isVisibleTo(w) && b->isEnabled() && ButtonLabel(*b) == by->button) return b;
    return nullptr;
  };
  std::function<void()> put_back = keep_job_ ? keep_job_() : std::function<void()>();
  const SettingsImage settings = Settings();
  // What OK (or the judging button) stores: the job, the settings, what it wrote, and what the
  // windows open around it show (the window that opened it lists what it made), the judged window
  // aside when a button other than OK leaves it open.
  std::string written;
  const auto stored = [&](const QWidget* aside) {
    std::string out = (job_state_ ? job_state_() : std::string()) + "\n" + SettingsText(Settings()) + "\n" + written;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != aside && t->isVisible() && !qobject_cast<QMenu*>(t) && !t->inherits("QTipLabel")) {
        const QImage picture = t->grab().toImage();
        out += "\n" + std::to_string(qHashBits(picture.constBits(), static_cast<std::size_t>(picture.sizeInBytes())));
      }
    return out;
  };
  // Pressed: OK, which closes the window when it takes it; the judging button, which leaves it
  // open and stores in `pressed` what it did.
  std::string pressed, pressed_settings;
  const auto ok = [&](QWidget* w) {
    QPushButton* b = judging_button(w);
    if (!b) return false;
    QPointer<QWidget> guard(w);
    if (before_ok_) before_ok_();
    b->click();
    RunPendingWork();
    written = written_at_ok_ ? written_at_ok_() : std::string();
    if (by) {
      pressed = stored(w);
      pressed_settings = SettingsText(Settings());
    }
    return by || !guard || !guard->isVisible();
  };
  const auto put_all_back = [&] {
    if (put_back) put_back();
    PutBackSettings(settings);
    RunPendingWork();
  };
  answering_ = by ? by->answer : std::function<void(QWidget*)>();
  const auto finish = [&](const std::string& why) {
    answering_ = nullptr;
    if (!why.empty()) state.unjudged = why;
    put_all_back();
    Rebase();
  };

  // OK as the window opens: what it stores without the click (given data when it asks for some).
  bool closes = false, found = false, has_ok = false;
  for (int attempt = 0; attempt < 2 && !closes; ++attempt) {
    fill = attempt == 1;
    if (attempt == 1) put_all_back();
    const bool opened = Reopen(trigger, [&](QWidget* w) {
      prepare(w);
      found = find(w) != nullptr;
      has_ok = judging_button(w) != nullptr;
      give_data(w);
      if (found && has_ok) closes = ok(w);
    });
    if (!opened) return finish("the census cannot open its window again to judge it at " + state.judged_at);
    if (!found) return finish("the window opened again does not show it to be clicked");
    if (!has_ok)
      return finish(by ? "its button " + by->button + " is not there to be pressed"
                       : "its window has no OK button to judge what it stores");
  }
  if (!closes) return finish("OK refuses its window as it opens, even with its empty fields given 1");
  // OK's by now, with what its command did once the window ended (a print's settings saved).
  const std::string alone = by ? pressed : stored(nullptr);
  const std::string alone_settings = by ? pressed_settings : SettingsText(Settings());
  put_all_back();

  // Clicked, then OK: a click that makes OK refuse the window is taken.
  bool clicked_state = false, before_click = false;
  Reopen(trigger, [&](QWidget* w) {
    prepare(w);
    if (QAbstractButton* raw = FindSwitch(w, q.click.id)) before_click = raw->isChecked();
    QAbstractButton* b = find(w);
    if (!b) return;
    give_data(w);
    ClickSwitch(b);
    RunPendingWork();
    if (!b) return;
    clicked_state = b->isChecked();
    closes = ok(w);
  });
  if (!closes) {
    state.acted = true;
    return finish({});
  }
  const std::string with_click = by ? pressed : stored(nullptr);
  const std::string click_settings = by ? pressed_settings : SettingsText(Settings());
  // A button's press is judged by what it did, from the state its census prepared each time.
  if (by) {
    state.acted = with_click != alone;
    state.unjudged.clear();
    return finish({});
  }
  // Opened again: the window shows the choice OK stored, which it did not show before the click
  // (a choice kept beside the job and the settings too); then clicked back and OK again.
  bool read_back = false;
  Reopen(trigger, [&](QWidget* w) {
    QAbstractButton* b = FindSwitch(w, q.click.id);
    if (!b || b->isChecked() != clicked_state || clicked_state == before_click) return;
    read_back = true;
    if (qobject_cast<QCheckBox*>(b)) ClickSwitch(b);
    else if (QAbstractButton* r = q.click.restore.empty() ? nullptr : FindSwitch(w, q.click.restore)) ClickSwitch(r);
    RunPendingWork();
    give_data(w);
    ok(w);
  });
  // Or what OK stored with the click and without it differ, each from the job as it was; where
  // the job cannot be put back, the settings, which the census puts back before each OK.
  state.acted = read_back || (put_back ? with_click != alone : click_settings != alone_settings);
  if (state.acted || put_back) {
    state.unjudged.clear();
    return finish({});
  }
  finish("its window does not show the choice again, its OK stores no other settings, and the census cannot put "
         "the job back to see what OK stores without it");
}

void Census::WalkButtons(std::map<std::string, std::string> skip) {
  walk_buttons_ = true;
  button_skip_ = std::move(skip);
}

namespace {
bool WithContextMenu(QWidget* target, QPoint at, const std::function<bool(QMenu*)>& act, bool click_too = true);
void MenuPaths(QMenu* menu, const std::string& prefix, std::vector<std::string>& out);

// Where a right click on a list lands: its first item, else the middle of its viewport.
QPoint ListMenuPoint(const QAbstractItemView& v) {
  const QAbstractItemModel* m = v.model();
  if (m && m->rowCount(v.rootIndex()) > 0) {
    const QRect r = v.visualRect(m->index(0, 0, v.rootIndex()));
    if (r.isValid() && v.viewport()->rect().contains(r.center())) return r.center();
  }
  return v.viewport()->rect().center();
}
}  // namespace

void Census::PressButtons(QWidget* w, const WindowHook& hook) {
  const std::string name = WindowName(w);
  // A window open again inside itself has its buttons pressed in the outer one (the same names);
  // one beyond the depth lists its buttons as not reached.
  if (std::find(pressing_.begin(), pressing_.end(), name) != pressing_.end()) return;
  if (pressing_.size() >= kButtonDepth) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->window() == w && !InsideComposite(b, w) && b->isVisibleTo(w) && !StandardButtonName(b))
        NotReached(name + " > " + ButtonLabel(*b), "its window lies " + std::to_string(kButtonDepth + 1) +
                                                       " windows deep, beyond the census's pressing of buttons");
    return;
  }
  pressing_.push_back(name);
  QPointer<QWidget> guard(w);
  std::set<QPushButton*> pressed;
  std::set<QAbstractItemView*> menus;
  const auto press_shown = [&] {
    std::vector<QPointer<QPushButton>> buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->window() == w && !InsideComposite(b, w) && b->isVisibleTo(w) && !pressed.count(b)) buttons.emplace_back(b);
    for (const QPointer<QPushButton>& b : buttons) {
      if (!guard || !guard->isVisible()) return;
      if (!b || !b->isVisibleTo(w) || StandardButtonName(b)) continue;
      pressed.insert(b);
      const std::string text = ButtonLabel(*b);
      const std::string command = name + " > " + text;
      if (auto it = button_skip_.find(text); it != button_skip_.end()) {
        NotReached(command, it->second);
        continue;
      }
      if (!b->isEnabled()) {
        NotReached(command, kNotAvailableHere);
        continue;
      }
      Reach(command, [b] { if (b) b->click(); }, hook);
    }
    // The context menus of its lists, item by item.
    std::vector<QPointer<QAbstractItemView>> lists;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
      if (v->window() == w && v->isVisibleTo(w) && !menus.count(v)) lists.emplace_back(v);
    for (const QPointer<QAbstractItemView>& v : lists) {
      if (!guard || !guard->isVisible()) return;
      if (!v || !v->isVisibleTo(w) || !v->isEnabled()) continue;
      menus.insert(v);
      const QPoint at = ListMenuPoint(*v);
      std::vector<std::string> items;
      WithContextMenu(v->viewport(), at, [&](QMenu* menu) {
        MenuPaths(menu, "", items);
        menu->close();
        return true;
      }, false);
      if (!items.empty()) WalkMenuItems(name + " > " + ControlName(v) + " menu", v->viewport(), at, items, {}, hook);
    }
  };
  press_shown();
  // The buttons of the other pages of its tab widgets.
  std::vector<QPointer<QTabWidget>> tab_widgets;
  for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) tab_widgets.emplace_back(tabs);
  for (const QPointer<QTabWidget>& tabs : tab_widgets) {
    if (!guard || !guard->isVisible() || !tabs || !tabs->isVisibleTo(w)) continue;
    const int first = tabs->currentIndex();
    for (int i = 0; i < tabs->count() && guard && guard->isVisible() && tabs; ++i) {
      if (i == first || !tabs->isTabEnabled(i)) continue;
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      press_shown();
    }
    if (guard && tabs) tabs->setCurrentIndex(first);
  }
  pressing_.pop_back();
}

namespace {

// Runs the trigger (a right click) and hands the context menu it opens to `act` (from a timer of
// the menu's own loop), until `act` says it is done with it; false when no menu came. Without
// `click_too`, only the context menu event is sent (a list's selection stays as it is).
bool WithContextMenu(QWidget* target, QPoint at, const std::function<bool(QMenu*)>& act, bool click_too) {
  bool seen = false, done = false;
  QPointer<QWidget> guard(target);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || done) return;
    seen = true;
    done = act(menu);
  });
  tick.start(5);
  const auto wait = [&](int ms) {
    QEventLoop loop;
    QTimer limit, poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done || (!seen && !QApplication::activePopupWidget())) loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.setSingleShot(true);
    limit.start(ms);
    poll.start(20);
    loop.exec();
  };
  // The context menu event first; a right click for a view that opens its menu on the button.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
  QApplication::processEvents();
  if (!seen && !done && guard) wait(100);
  if (!seen && guard && click_too) {
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    if (!seen && guard) wait(100);
  }
  if (seen && !done) wait(2000);
  if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
  QApplication::processEvents();
  return seen;
}

void MenuPaths(QMenu* menu, const std::string& prefix, std::vector<std::string>& out) {
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    const std::string path = prefix + Utf8(Stripped(a->text()).trimmed());
    if (a->menu()) MenuPaths(a->menu(), path + " > ", out);
    else out.push_back(path);
  }
}

}  // namespace

std::vector<std::string> Census::ContextMenuItems(QWidget* target, QPoint at) {
  std::vector<std::string> out;
  WithContextMenu(target, at, [&](QMenu* menu) {
    MenuPaths(menu, "", out);
    menu->close();
    return true;
  });
  return out;
}

bool Census::ChooseContextMenuItem(QWidget* target, QPoint at, const std::string& item, bool click_too) {
  std::vector<std::string> path;
  for (std::size_t from = 0;;) {
    const std::size_t sep = item.find(" > ", from);
    path.push_back(item.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
    if (sep == std::string::npos) break;
    from = sep + 3;
  }
  bool chosen = false;
  std::size_t depth = 0;
  WithContextMenu(target, at, [&](QMenu* menu) {
    QAction* found = nullptr;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator() && Utf8(Stripped(a->text()).trimmed()) == path[depth]) found = a;
    if (!found || !found->isEnabled()) {
      menu->close();
      return true;
    }
    menu->setActiveAction(found);
    if (found->menu() && depth + 1 < path.size()) {
      ++depth;
      QTest::keyClick(menu, Qt::Key_Right);  // the submenu opens; the next tick takes it
      return false;
    }
    chosen = true;
    QTest::keyClick(menu, Qt::Key_Return);
    return true;
  }, click_too);
  return chosen;
}

int Census::WalkContextMenu(const std::string& name, QWidget* target, QPoint at, const std::function<void()>& fresh,
                            const WindowHook& hook) {
  if (fresh) fresh();
  const std::vector<std::string> items = ContextMenuItems(target, at);
  if (items.empty()) {
    findings_.push_back({name, "", "no context menu opened"});
    return 0;
  }
  WalkMenuItems(name, target, at, items, fresh, hook, true);
  return static_cast<int>(items.size());
}

void Census::WalkMenuItems(const std::string& name, QWidget* target, QPoint at, const std::vector<std::string>& items,
                           const std::function<void()>& fresh, const WindowHook& hook, bool click_too) {
  QPointer<QWidget> guard(target);
  for (const std::string& item : items) {
    if (!guard) return;
    if (fresh) fresh();
    const std::string command = name + " > " + item;
    bool chosen = false;
    Reach(command, [&] { chosen = guard && ChooseContextMenuItem(target, at, item, click_too); }, hook);
    if (chosen) continue;
    silent_.erase(std::remove(silent_.begin(), silent_.end(), command), silent_.end());
    reached_.erase(command);
    NotReached(command, kNotAvailableHere);
  }
}

void Census::WalkMenus(QMainWindow& frame, const std::map<std::string, std::string>& skip, const WindowHook& hook) {
  WalkMenus(frame, frame.menuBar(), skip, hook);
}

namespace {
// The name of a menu's item and of a tool bar's command in the census's lists.
std::string ItemName(const std::string& path, const QAction* a) { return path + " > " + Utf8(Stripped(a->text()).trimmed()); }
std::string ToolName(const QToolBar* bar, const QAction* a) {
  return "tool bar " + Utf8(bar->windowTitle()) + " > " + Utf8(Stripped(a->text().isEmpty() ? a->toolTip() : a->text()));
}
}  // namespace

void Census::WalkMenus(QWidget& frame, QMenuBar* menu_bar, const std::map<std::string, std::string>& skip,
                       const WindowHook& hook) {
  std::set<QAction*> walked;
  std::function<void(QMenu*, const std::string&)> walk_menu;
  auto act = [&](QAction* a, const std::string& name) {
    if (!walked.insert(a).second || a->isSeparator()) return;
    const std::string text = Utf8(Stripped(a->text()).trimmed());
    if (a->menu()) {
      walk_menu(a->menu(), name);
      return;
    }
    if (auto it = skip.find(text); it != skip.end()) {
      NotReached(name, it->second);
      return;
    }
    if (a->isCheckable()) return;  // a switch: opens no window
    if (!a->isEnabled()) {
      NotReached(name, kNotAvailableHere);
      return;
    }
    Reach(name, [a] { a->trigger(); }, hook);
  };
  walk_menu = [&](QMenu* menu, const std::string& path) {
    emit menu->aboutToShow();
    for (Finding& f : CheckMenu(menu, path)) findings_.push_back(std::move(f));
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      act(a, ItemName(path, a));
    }
  };
  if (QMenuBar* bar = menu_bar) {
    std::vector<std::pair<QString, std::string>> titles;
    for (QAction* a : bar->actions())
      if (a->isVisible()) titles.emplace_back(a->text(), "menu \"" + Utf8(Stripped(a->text())) + "\"");
    CheckAccelerators(WindowName(&frame) + " menu bar", titles, findings_);
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->menu()) {
        walked.insert(a);
        walk_menu(a->menu(), Utf8(Stripped(a->text()).trimmed()));
      }
  }
  for (QToolBar* bar : frame.findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (a->isVisible()) act(a, ToolName(bar, a));
}

std::map<std::string, QAction*> Census::MenuCommands(QWidget& frame, QMenuBar* menu_bar) {
  std::map<std::string, QAction*> out;
  std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* menu, const std::string& path) {
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      const std::string name = ItemName(path, a);
      if (a->menu()) walk(a->menu(), name);
      else out.emplace(name, a);
    }
  };
  if (menu_bar)
    for (QAction* a : menu_bar->actions())
      if (a->isVisible() && a->menu()) walk(a->menu(), Utf8(Stripped(a->text()).trimmed()));
  for (QToolBar* bar : frame.findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (a->isVisible() && !a->menu()) out.emplace(ToolName(bar, a), a);
  return out;
}

int Census::ReachInState(QMainWindow& frame, const std::function<void()>& set, const WindowHook& hook) {
  int reached = 0;
  std::set<std::string> tried;
  for (;;) {
    set();
    const std::map<std::string, QAction*> now = MenuCommands(frame, frame.menuBar());
    QAction* next = nullptr;
    std::string name;
    for (const auto& [command, why] : unreached_) {
      if (why != kNotAvailableHere || tried.count(command)) continue;
      const auto found = now.find(command);
      if (found == now.end() || !found->second->isEnabled()) continue;
      next = found->second;
      name = command;
      break;
    }
    if (!next) return reached;
    tried.insert(name);
    Reach(name, [next] { next->trigger(); }, hook);
    ++reached;
  }
}

void Census::ListNotAvailable(QMainWindow& frame, const std::string& reason) {
  const std::map<std::string, QAction*> commands = MenuCommands(frame, frame.menuBar());
  for (auto& [command, why] : unreached_) {
    if (why != kNotAvailableHere || !commands.count(command)) continue;
    why = reason;
    if (const auto expected = Expected(command); expected != expected_.end())
      findings_.push_back({command, "", "it was never available, its window not reached (" + expected->second + " expected)"});
  }
}

namespace {
std::string FindingLine(const Finding& f) {
  return f.window + ": " + (f.control.empty() ? "" : f.control + ": ") + f.problem;
}
}  // namespace

std::vector<Finding> Census::AllFindings() const {
  std::vector<Finding> all = findings_;
  // A switch clicked that changed nothing the window showed, and, judged at OK, nothing it stored;
  // one the census could not judge, so that a new one never lands unseen (a switch that cannot act
  // in any state is accepted with its reason).
  for (const auto& [key, s] : switches_)
    if (!s.acted && s.judgings > 0 && s.unjudged.empty())
      all.push_back({s.window, s.name, "clicking it changes nothing the window shows, nor what its " + s.judged_at + " stores"});
    else if (!s.acted && !s.unjudged.empty())
      all.push_back({s.window, s.name, kNotJudged + s.unjudged});
  return all;
}

bool Census::IsAccepted(const Finding& f) const {
  const std::string line = FindingLine(f);
  return std::any_of(accepted_.begin(), accepted_.end(), [&](const auto& a) { return line.find(a.first) != std::string::npos; });
}

std::vector<Finding> Census::Findings() const {
  std::vector<Finding> out;
  for (const Finding& f : AllFindings())
    if (!IsAccepted(f)) out.push_back(f);
  return out;
}

std::string Census::Summary() const {
  std::ostringstream s;
  s << checked_ << " windows checked\n";
  int acted = 0;
  std::vector<std::string> unjudged;
  for (const auto& [key, sw] : switches_) {
    if (sw.acted) ++acted;
    else if (!sw.unjudged.empty() && !IsAccepted({sw.window, sw.name, kNotJudged + sw.unjudged}))
      unjudged.push_back(sw.window + ": " + sw.name + ": " + sw.unjudged);
  }
  s << switches_.size() << " check boxes and radio buttons, " << acted << " seen acting when clicked\n";
  if (!unjudged.empty()) {
    s << unjudged.size() << " check boxes and radio buttons not judged:\n";
    for (const auto& u : unjudged) s << "  " << u << "\n";
  }
  const std::vector<Finding> all = AllFindings();
  for (const auto& [words, why] : accepted_)
    for (const Finding& f : all)
      if (FindingLine(f).find(words) != std::string::npos) s << "accepted: " << FindingLine(f) << " (" << why << ")\n";
  if (!unreached_.empty()) {
    s << unreached_.size() << " windows not reached:\n";
    for (const auto& [w, why] : unreached_) s << "  " << w << ": " << why << "\n";
  }
  if (!silent_.empty()) {
    s << silent_.size() << " commands opened no window:\n";
    for (const auto& c : silent_) s << "  " << c << "\n";
  }
  if (!acting_.empty()) {
    s << acting_.size() << " commands changed the job at once:\n";
    for (const auto& c : acting_) s << "  " << c << "\n";
  }
  return s.str();
}

std::string Census::FindingsText() const {
  std::ostringstream s;
  for (const Finding& f : Findings()) s << FindingLine(f) << "\n";
  return s.str();
}

}  // namespace census
