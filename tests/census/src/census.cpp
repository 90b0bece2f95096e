#include "census/census.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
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
#include "uiwidgets/dialog_testing.hpp"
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

// Labels that stand over a grid without headings of its own must stand over its columns.
void CheckGridHeadings(QWidget* window, const std::string& name, const std::vector<QWidget*>& controls,
                       std::vector<Finding>& out) {
  for (QWidget* c : controls) {
    auto* grid = qobject_cast<uilib::SGrid*>(c);
    if (!grid || grid->GetHeadingHeight() > 0 || grid->GetColumnCount() == 0) continue;
    const QRect g = RectIn(grid->viewport(), window);
    const int h = grid->HorizontalPosition();
    for (QWidget* o : controls) {
      auto* l = qobject_cast<QLabel*>(o);
      if (!l || l->text().isEmpty()) continue;
      const QRect r = RectIn(l, window);
      if (r.bottom() > g.top() + 2 || r.bottom() < g.top() - 40 || r.right() < g.left() || r.left() > g.right())
        continue;
      const int centre = r.center().x();
      bool over = false;
      for (int col = 0; col < grid->GetColumnCount() && !over; ++col) {
        const uilib::GridRect cell = grid->GetCellRectUnscrolled(col, 0);
        const int left = g.left() + cell.left - h, right = g.left() + cell.right - h;
        over = centre >= left && centre <= right && r.left() >= left - 4 && r.right() <= right + 4;
      }
      if (!over)
        out.push_back({name, ControlName(l), "the heading \"" + Utf8(Stripped(l->text())) + "\" does not stand over a column of " + ControlName(grid)});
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
      out.push_back({name, ControlName(c), "it does not lie inside its parent " + ControlName(p)});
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

void Census::NotReached(const std::string& window, const std::string& reason) {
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
  if (w && w->isVisible() && !handled_.count(w)) Handle(w, hooks_.empty() ? WindowHook{} : hooks_.back());
}

int Census::Reach(const std::string& command, const std::function<void()>& trigger, const WindowHook& hook) {
  // A command reached in a later state is no longer one not reached.
  unreached_.erase(std::remove_if(unreached_.begin(), unreached_.end(), [&](const auto& u) { return u.first == command; }),
                   unreached_.end());
  const std::string before = job_state_ ? job_state_() : std::string();
  std::set<QWidget*> tops;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible()) tops.insert(t);
  const int opened_before = opened_;
  escapes_.push_back(0);
  hooks_.push_back(hook);
  ++polling_;
  Poll();
  trigger();
  QApplication::processEvents();
  // Handling one window may delete another of the list.
  std::vector<QPointer<QWidget>> fresh;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (!tops.count(t)) fresh.emplace_back(t);
  for (const QPointer<QWidget>& t : fresh)
    if (t && t->isVisible() && !handled_.count(t) && !qobject_cast<QMenu*>(t)) Handle(t, hook);
  --polling_;
  hooks_.pop_back();
  const int opened = opened_ - opened_before;
  // Only Escape is answerable for the job here: a window its hook closed (a modeless window
  // that Escape does not close, by design) may have changed it in its own way.
  const int escaped = escapes_.back();
  escapes_.pop_back();
  if (opened == 0) silent_.push_back(command);
  if (escaped > 0 && job_state_ && job_state_() != before)
    findings_.push_back({command, "", "closing its window with Escape changed the job"});
  return opened;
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
    if (grid) {  // leave the cell as it was
      QTest::keyClick(target, Qt::Key_Escape);
      QApplication::processEvents();
      if (!guard || !guard->isVisible()) return;
      target->clearFocus();  // the window's Escape, not the cell's, comes next
    }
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
  if (guard && guard->isVisible() && !escapes_.empty()) ++escapes_.back();
  if (guard && guard->isVisible() && !CloseWithEscape(w)) {
    findings_.push_back({WindowName(w), "", "Escape does not close the window"});
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
  }
  // A later window may be made at the same address.
  handled_.erase(w);
}

void Census::WalkMenus(QMainWindow& frame, const std::map<std::string, std::string>& skip, const WindowHook& hook) {
  WalkMenus(frame, frame.menuBar(), skip, hook);
}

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
      NotReached(name, "not available in this state");
      return;
    }
    Reach(name, [a] { a->trigger(); }, hook);
  };
  walk_menu = [&](QMenu* menu, const std::string& path) {
    emit menu->aboutToShow();
    for (Finding& f : CheckMenu(menu, path)) findings_.push_back(std::move(f));
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || a->isSeparator()) continue;
      act(a, path + " > " + Utf8(Stripped(a->text()).trimmed()));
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
      if (a->isVisible()) act(a, "tool bar " + Utf8(bar->windowTitle()) + " > " + Utf8(Stripped(a->text().isEmpty() ? a->toolTip() : a->text())));
}

namespace {
std::string FindingLine(const Finding& f) {
  return f.window + ": " + (f.control.empty() ? "" : f.control + ": ") + f.problem;
}
}  // namespace

std::vector<Finding> Census::Findings() const {
  std::vector<Finding> out;
  for (const Finding& f : findings_) {
    const std::string line = FindingLine(f);
    if (std::none_of(accepted_.begin(), accepted_.end(), [&](const auto& a) { return line.find(a.first) != std::string::npos; }))
      out.push_back(f);
  }
  return out;
}

std::string Census::Summary() const {
  std::ostringstream s;
  s << checked_ << " windows checked\n";
  for (const auto& [words, why] : accepted_)
    for (const Finding& f : findings_)
      if (FindingLine(f).find(words) != std::string::npos) s << "accepted: " << FindingLine(f) << " (" << why << ")\n";
  if (!unreached_.empty()) {
    s << unreached_.size() << " windows not reached:\n";
    for (const auto& [w, why] : unreached_) s << "  " << w << ": " << why << "\n";
  }
  if (!silent_.empty()) {
    s << silent_.size() << " commands opened no window:\n";
    for (const auto& c : silent_) s << "  " << c << "\n";
  }
  return s.str();
}

std::string Census::FindingsText() const {
  std::ostringstream s;
  for (const Finding& f : Findings()) s << FindingLine(f) << "\n";
  return s.str();
}

}  // namespace census
