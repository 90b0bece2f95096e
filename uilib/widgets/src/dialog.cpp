#include "uiwidgets/dialog.hpp"
#include "uiwidgets/work_area.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "plat/ui_services.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/list_box.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace uilib {
namespace {

bool IsField(Kind k) {
  switch (k) {
    case Kind::Edit:
    case Kind::MultiLineEdit:
    case Kind::FloatEdit:
    case Kind::IntEdit:
    case Kind::CoordEdit:
    case Kind::LabelEdit:
    case Kind::DropList:
    case Kind::ComboEdit:
    case Kind::ListBox:
    case Kind::LineListBox:
    case Kind::TreeView:
    case Kind::Placeholder:
      return true;
    default:
      return false;
  }
}

// Kinds whose text is their own caption rather than a label beside them.
bool OwnsText(Kind k) {
  return k == Kind::CheckBox || k == Kind::Radio || k == Kind::Button || k == Kind::Static ||
         k == Kind::MainInstruction || k == Kind::GroupHeader;
}

// Kinds that take the whole row when they are alone in it.
bool SpansRow(const ControlSpec& c) {
  switch (c.kind) {
    case Kind::Static:
      return !(c.options & kFieldColumn);
    case Kind::CheckBox:
    case Kind::Radio:
    case Kind::Button:
      return (c.options & kLabelColumn) != 0;
    case Kind::MainInstruction:
    case Kind::GroupHeader:
    case Kind::Separator:
      return true;
    case Kind::ListBox:
    case Kind::LineListBox:
    case Kind::TreeView:
    case Kind::Placeholder:
    case Kind::MultiLineEdit:
      return c.text.empty();
    default:
      return false;
  }
}

// Edits, combo boxes, lists and placeholders take the width of their column; buttons, check
// boxes, radio buttons, texts and short fields keep their own width at the left of the cell.
bool GrowsInCell(const QWidget* w) {
  if (w->maximumWidth() < QWIDGETSIZE_MAX) return false;
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->wordWrap();
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QFrame*>(w);  // lists, multi-line edits, separators, placeholders
}

// One grid being filled: the top of a section or the inside of a group.
struct Frame {
  QGridLayout* grid = nullptr;
  int row = -1;
  int col = 0;
  QHBoxLayout* last_cell = nullptr;
  QLabel* row_label = nullptr;  // a static opening the row, which labels the row's first field
};

}  // namespace

// ---- CTableDialog ----

CTableDialog::CTableDialog(const DialogTemplate& t, QWidget* parent)
    : QDialog(parent), template_id_(t.id) {
  setWindowTitle(QString::fromStdString(t.caption));
  Build(t);
}

CTableDialog::~CTableDialog() {
  // The derived dialogs are gone by now: what the controls signal while the window is hidden and
  // taken apart (an edit losing the focus) must not reach their handlers.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

QWidget* CTableDialog::MakeControl(const ControlSpec& c) {
  const QString text = QString::fromStdString(c.text);
  QWidget* w = nullptr;
  SEdit* edit = nullptr;
  switch (c.kind) {
    case Kind::Static: {
      auto* l = new QLabel(text, this);
      l->setWordWrap(c.options & kWrap);
      if (c.options & kIndent) {
        QStyleOptionButton opt;
        opt.initFrom(l);
        l->setIndent(style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, l).left());
      }
      w = l;
      break;
    }
    case Kind::MainInstruction: {
      auto* l = new CMainInstruction(this);
      l->setText(text);
      w = l;
      break;
    }
    case Kind::GroupHeader: {
      auto* l = new CGroupHeader(this);
      l->setText(text);
      w = l;
      break;
    }
    case Kind::Edit: w = edit = new SEdit(this); break;
    case Kind::FloatEdit: w = edit = new CFloatEdit(this); break;
    case Kind::IntEdit: w = edit = new CIntEdit(this); break;
    case Kind::LabelEdit: w = edit = new TLabelEdit(this); break;
    case Kind::CoordEdit: {
      auto* e = new TCoordEdit(this);
      e->SetAxisKeyHandler([this](int message) { OnPostedMessage(message); });
      w = edit = e;
      break;
    }
    case Kind::MultiLineEdit: {
      auto* p = new QPlainTextEdit(this);
      p->setTabChangesFocus(true);
      p->setReadOnly(c.options & kReadOnly);
      w = p;
      break;
    }
    case Kind::CheckBox:
    case Kind::Radio: {
      QAbstractButton* b = c.kind == Kind::CheckBox ? static_cast<QAbstractButton*>(new QCheckBox(text, this))
                                                    : new QRadioButton(text, this);
      // A click is the control's command, as a push button's is: the handler the dialog maps
      // to it, or the dialog's own routing of its id, runs.
      const int id = c.id;
      if (id >= 0) connect(b, &QAbstractButton::clicked, this, [this, id] { SendCommand(id); });
      w = b;
      break;
    }
    case Kind::DropList:
    case Kind::ComboEdit: {
      auto* cb = new QComboBox(this);
      cb->setEditable(c.kind == Kind::ComboEdit);
      cb->setInsertPolicy(QComboBox::NoInsert);
      if (cb->isEditable() && c.limit > 0) cb->lineEdit()->setMaxLength(c.limit);
      w = cb;
      break;
    }
    case Kind::ListBox: w = new QListWidget(this); break;
    case Kind::LineListBox: w = new SListBox(this); break;
    case Kind::TreeView: w = new CTreeCtrl(this); break;
    case Kind::Button:
    case Kind::DialogButton: {
      auto* b = new QPushButton(text, this);
      b->setAutoDefault(false);
      if (c.options & kDefault) b->setDefault(true);
      const int id = c.id;
      connect(b, &QPushButton::clicked, this, [this, id] { SendCommand(id); });
      w = b;
      break;
    }
    case Kind::Separator: {
      auto* f = new QFrame(this);
      f->setFrameShape(QFrame::HLine);
      f->setFrameShadow(QFrame::Sunken);
      w = f;
      break;
    }
    case Kind::Spin:
      w = new CSpinButton(this);
      break;
    case Kind::Placeholder: {
      auto* f = new QFrame(this);
      f->setFrameShape(QFrame::StyledPanel);
      f->setMinimumSize(120, 60);
      w = f;
      break;
    }
    case Kind::Group:
    case Kind::EndGroup:
    case Kind::NextColumn:
      break;
  }
  if (!w) return nullptr;
  if (edit) {
    if (c.limit > 0) edit->setMaxLength(c.limit);
    if (c.options & kPassword) edit->setEchoMode(QLineEdit::Password);
    if (c.options & kUpperCase) edit->SetUpperCase(true);
    if (c.options & kDigitsOnly) edit->SetDigitsOnly(true);
    if (c.options & kReadOnly) edit->SetReadOnly(true);
  }
  if (c.width > 0) {
    w->setMinimumWidth(w->fontMetrics().averageCharWidth() * c.width + 12);
  } else if (edit && c.limit > 0 && c.limit < 12) {
    // Short fields (numbers, short names) need not be wide.
    w->setMinimumWidth(w->fontMetrics().averageCharWidth() * (c.limit + 2) + 12);
    w->setMaximumWidth(w->fontMetrics().averageCharWidth() * (c.limit + 4) + 12);
  }
  if (c.options & kDisabled) w->setEnabled(false);
  if (c.id >= 0) w->setObjectName(QStringLiteral("ctl%1").arg(c.id));
  return w;
}

namespace {

// The most a dialog's controls may take on the screen: the dialog with its buttons and frame
// fits the screen's free area and a 1280 x 800 screen.
QSize BodyLimit(const QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  QSize room(1280, 800);
  if (screen) room = room.boundedTo(screen->availableGeometry().size());
  return {std::max(room.width() - 40, 200), std::max(room.height() - 150, 150)};
}

// The area around the dialog's controls: as large as they are, up to the screen's limit, beyond
// which the controls scroll inside it (a dialog that is a window's part takes its whole size).
class FittingScrollArea : public QScrollArea {
 public:
  explicit FittingScrollArea(QWidget* parent) : QScrollArea(parent) {
    // No stop of the Tab key: it goes from control to control, the area scrolling the one it
    // reaches into view.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    if (parent) parent->installEventFilter(this);  // the dialog placed inside a window, or taken out
  }
  void SetBody(QWidget* body) {
    setWidget(body);
    body->setAutoFillBackground(false);
    body->installEventFilter(this);
  }
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize content = widget()->sizeHint();
    // A dialog placed inside another window takes the room its controls need: the window around
    // it scrolls, never a second body inside the first.
    if (parentWidget() && !parentWidget()->isWindow()) return content;
    const QSize limit = BodyLimit(this);
    QSize out = content;
    const bool tall = content.height() > limit.height();
    if (tall) out = {out.width() + verticalScrollBar()->sizeHint().width(), limit.height()};
    if (out.width() > limit.width()) {
      out.setWidth(limit.width());
      if (!tall) out.setHeight(std::min(out.height() + horizontalScrollBar()->sizeHint().height(), limit.height()));
    }
    return out;
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Controls shown, hidden or changed in size: the dialog takes the new size.
    if (watched == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    if (watched == parentWidget() && e->type() == QEvent::ParentChange) {
      updateGeometry();
      if (QLayout* l = parentWidget()->layout()) l->invalidate();
    }
    return QScrollArea::eventFilter(watched, e);
  }
};

}  // namespace

void CTableDialog::Build(const DialogTemplate& t) {
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);
  auto* area = new FittingScrollArea(this);
  body_area_ = area;
  auto* body = new QWidget(area);
  auto* sections = new QHBoxLayout(body);
  sections->setContentsMargins(0, 0, 0, 0);
  area->SetBody(body);
  top->addWidget(area);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);

  auto new_section = [&](int id) {
    auto* box = new QWidget(body);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    sections->addWidget(box, 0, Qt::AlignTop);
    if (id >= 0) entries_[id].widget = box;
    return Frame{grid};
  };
  std::vector<Frame> stack{new_section(-1)};
  QButtonGroup* radios = nullptr;
  std::vector<QWidget*> hidden;

  const auto& cs = t.controls;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const ControlSpec& c = cs[i];
    if (c.id >= 0 && entries_.count(c.id)) {
      throw std::logic_error("dialog " + std::to_string(t.id) + ": control id " + std::to_string(c.id) +
                             " given twice");
    }
    const bool next_joins = i + 1 < cs.size() && (cs[i + 1].options & (kSameRow | kInline));
    Frame& f = stack.back();
    if (c.kind == Kind::EndGroup) {
      if (stack.size() > 1) stack.pop_back();
      continue;
    }
    if (c.kind == Kind::NextColumn) {
      stack.resize(1);
      auto* line = new QFrame(this);
      line->setObjectName(QStringLiteral("columnLine"));
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      sections->addWidget(line);
      stack[0] = new_section(c.id);
      if (c.options & kHidden) {
        hidden.push_back(entries_[c.id].widget);
        hidden.push_back(line);
      }
      continue;
    }
    if (c.kind == Kind::DialogButton) {
      QWidget* b = MakeControl(c);
      buttons->addWidget(b);
      if (c.id >= 0) entries_[c.id].widget = b;
      if (c.options & kHidden) hidden.push_back(b);
      continue;
    }
    if (c.kind == Kind::Group) {
      auto* box = new QGroupBox(QString::fromStdString(c.text), this);
      auto* grid = new QGridLayout(box);
      f.grid->addWidget(box, ++f.row, 0, 1, -1);
      f.col = 0;
      f.last_cell = nullptr;
      if (c.id >= 0) entries_[c.id].widget = box;
      if (c.options & kHidden) hidden.push_back(box);
      stack.push_back(Frame{grid});
      radios = nullptr;
      continue;
    }

    QWidget* w = MakeControl(c);
    if (c.kind == Kind::Radio) {
      if (!radios || (c.options & kGroupStart)) {
        radios = new QButtonGroup(this);
        radios->setExclusive(true);
      }
      radios->addButton(static_cast<QAbstractButton*>(w));
    } else if (c.kind != Kind::Static) {
      radios = nullptr;
    }

    if (c.kind == Kind::Spin && (c.options & kInline) && i > 0 && cs[i - 1].id >= 0) {
      if (auto* buddy = dynamic_cast<SEdit*>(Control(cs[i - 1].id))) static_cast<CSpinButton*>(w)->SetBuddy(buddy);
    }
    QLabel* label = nullptr;
    if (!c.text.empty() && !OwnsText(c.kind)) {
      label = new QLabel(QString::fromStdString(c.text), this);
      label->setBuddy(w);
    }
    if ((c.options & kInline) && f.last_cell) {
      // In front of the cell's closing stretch, when it has one.
      QHBoxLayout* cell = f.last_cell;
      const bool stretch = cell->count() > 0 && cell->itemAt(cell->count() - 1)->spacerItem();
      int at = stretch ? cell->count() - 1 : cell->count();
      if (label) cell->insertWidget(at++, label);
      cell->insertWidget(at, w, 0, GrowsInCell(w) ? Qt::Alignment() : Qt::AlignLeft);
    } else {
      if (!(c.options & kSameRow) || f.row < 0) {
        ++f.row;
        f.col = 0;
        f.row_label = nullptr;
        if (label || c.kind == Kind::Static || c.kind == Kind::MainInstruction ||
            c.kind == Kind::GroupHeader || c.kind == Kind::Separator || (c.options & kLabelColumn)) {
          // The label column.
        } else if (IsField(c.kind) || c.kind == Kind::CheckBox || c.kind == Kind::Radio ||
                   c.kind == Kind::Button) {
          if (!SpansRow(c) || next_joins) f.col = 1;
        }
        if (c.kind == Kind::Static && (c.options & kFieldColumn)) f.col = 1;
      }
      if (label) {
        f.grid->addWidget(label, f.row, f.col++);
      }
      auto* cell = new QHBoxLayout;
      cell->setContentsMargins(0, 0, 0, 0);
      cell->addWidget(w, 0, GrowsInCell(w) ? Qt::Alignment() : Qt::AlignLeft);
      if (!GrowsInCell(w)) cell->addStretch(1);
      const bool span = !label && f.col == 0 && SpansRow(c) && !next_joins;
      f.grid->addLayout(cell, f.row, f.col, 1, span ? -1 : 1);
      f.col += 1;
      f.last_cell = cell;
      if (c.kind == Kind::Static && f.col == 1 && !(c.options & kFieldColumn)) {
        f.row_label = static_cast<QLabel*>(w);
      } else if (f.row_label && IsField(c.kind)) {
        f.row_label->setBuddy(w);  // its "&" key then reaches the field
        f.row_label = nullptr;
      }
    }
    if (c.id >= 0) entries_[c.id] = Entry{w, label};
    if (c.options & kHidden) {
      hidden.push_back(w);
      if (label) hidden.push_back(label);
    }
  }
  top->addLayout(buttons);
  for (QWidget* w : hidden) w->hide();

  if (!t.menu.empty()) {
    auto* bar = new QMenuBar(this);
    for (const MenuSpec& m : t.menu) {
      QMenu* menu = bar->addMenu(QString::fromStdString(m.title));
      for (const MenuItemSpec& item : m.items) {
        if (item.id == 0) {
          menu->addSeparator();
          continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(item.text));
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
        menu_commands_[id] = a;
      }
    }
    top->setMenuBar(bar);
  }
}

QAction* CTableDialog::MenuCommand(int id) const {
  auto it = menu_commands_.find(id);
  return it == menu_commands_.end() ? nullptr : it->second;
}

namespace {

// A column shows when it is not hidden itself and something in it is not hidden.
bool ColumnShows(const QWidget* column) {
  if (column->isHidden()) return false;
  for (const QObject* o : column->children())
    if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden()) return true;
  return false;
}

// The line between two columns shows only where a column that shows stands on each side of it: a
// column whose controls are all hidden leaves no line behind.
void FitColumnLines(QWidget* dialog) {
  const QList<QFrame*> lines = dialog->findChildren<QFrame*>(QStringLiteral("columnLine"));
  if (lines.isEmpty()) return;
  QLayout* sections = lines.front()->parentWidget() ? lines.front()->parentWidget()->layout() : nullptr;
  if (!sections) return;
  bool shown_before = false;
  QFrame* line = nullptr;
  std::vector<QFrame*> wanted;
  for (int i = 0; i < sections->count(); ++i) {
    QWidget* w = sections->itemAt(i)->widget();
    if (!w) continue;
    if (auto* f = qobject_cast<QFrame*>(w); f && lines.contains(f)) {
      line = f;
      continue;
    }
    const bool shows = ColumnShows(w);
    if (shows && line && shown_before) wanted.push_back(line);
    shown_before = shown_before || shows;
  }
  // Only a line whose state changes is touched: the layout is not stirred for nothing.
  for (QFrame* f : lines) {
    const bool show = std::find(wanted.begin(), wanted.end(), f) != wanted.end();
    if (f->isHidden() == show) f->setVisible(show);
  }
}

}  // namespace

void CTableDialog::Open() {
  if (opened_) return;
  opened_ = true;
  init_focus_ = OnInitDialog();
  // An opening step that gave the focus nowhere: the first control the Tab key reaches.
  if (init_focus_ && !focusWidget()) {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
      if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
  }
  FitColumnLines(this);
  if (layout()) layout()->activate();
  adjustSize();
  PlaceWindow();
}

void CTableDialog::PlaceWindow() {}

bool CTableDialog::focusNextPrevChild(bool next) {
  const bool moved = QDialog::focusNextPrevChild(next);
  // The body is no stop of the Tab key (the scroll area scrolls only the moves inside it): a
  // control reached from outside, from the buttons below, say, is brought into view here.
  QWidget* f = focusWidget();
  if (moved && f && body_area_ && body_area_->widget() && body_area_->widget()->isAncestorOf(f))
    body_area_->ensureWidgetVisible(f);
  return moved;
}

int CTableDialog::DoModal() {
  ended_ = false;
  Open();
  // An opening step that already ended the dialog (no data to show, say) returns at once.
  if (ended_) return result_code_;
  return exec();
}

void CTableDialog::EndDialog(int code) {
  result_code_ = code;
  ended_ = true;
  QDialog::done(code);
}

void CTableDialog::showEvent(QShowEvent* e) {
  Open();
  QDialog::showEvent(e);
}

void CTableDialog::reject() { SendCommand(kIdCancel); }

void CTableDialog::SendCommand(int id) {
  // A command acts on the values shown: an edit holding a text it does not take (no number in a
  // number edit) refuses it first (it says why and shows its value again) and the command does
  // not run; Cancel, Close and Help need no values.
  if (id != kIdCancel && id != kIdClose && id != kIdHelp)
    for (const auto& [control, entry] : entries_)
      if (auto* e = dynamic_cast<SEdit*>(entry.widget); e && e->isEnabled() && !e->Settle()) return;
  auto it = commands_.find(id);
  if (it != commands_.end()) {
    it->second();
  } else if (id == kIdOk) {
    OnOK();
  } else if (id == kIdCancel) {
    OnCancel();
  }
}

const CTableDialog::Entry& CTableDialog::Find(int id) const {
  static const Entry none;
  auto it = entries_.find(id);
  return it == entries_.end() ? none : it->second;
}

QWidget* CTableDialog::Control(int id) const { return Find(id).widget; }
QLabel* CTableDialog::LabelOf(int id) const { return Find(id).label; }

template <class T>
T* CTableDialog::Typed(int id, const char* what) const {
  if (T* t = dynamic_cast<T*>(Control(id))) return t;
  throw std::logic_error("dialog " + std::to_string(template_id_) + " (" + windowTitle().toStdString() +
                         "): control " + std::to_string(id) + " is no " + what);
}

SEdit* CTableDialog::Edit(int id) const { return Typed<SEdit>(id, "edit"); }
CFloatEdit* CTableDialog::FloatEdit(int id) const { return Typed<CFloatEdit>(id, "number edit"); }
CIntEdit* CTableDialog::IntEdit(int id) const { return Typed<CIntEdit>(id, "integer edit"); }
QComboBox* CTableDialog::Combo(int id) const { return Typed<QComboBox>(id, "combo box"); }
QAbstractButton* CTableDialog::Button(int id) const { return Typed<QAbstractButton>(id, "button"); }
QLabel* CTableDialog::Static(int id) const { return Typed<QLabel>(id, "static"); }
QListWidget* CTableDialog::List(int id) const { return Typed<QListWidget>(id, "list box"); }
SListBox* CTableDialog::LineList(int id) const { return Typed<SListBox>(id, "line list box"); }
CTreeCtrl* CTableDialog::Tree(int id) const { return Typed<CTreeCtrl>(id, "tree view"); }
QPlainTextEdit* CTableDialog::MultiLine(int id) const { return Typed<QPlainTextEdit>(id, "multi-line edit"); }
CSpinButton* CTableDialog::Spin(int id) const { return Typed<CSpinButton>(id, "spin control"); }

std::string CTableDialog::GetText(int id) const { return GetWindowString(Typed<QWidget>(id, "control")); }
void CTableDialog::SetText(int id, const std::string& text) { SetWindowString(Typed<QWidget>(id, "control"), text); }
bool CTableDialog::IsChecked(int id) const { return Button(id)->isChecked(); }

void CTableDialog::SetChecked(int id, bool checked) {
  QAbstractButton* b = Button(id);
  // Clearing one radio button of an exclusive group must not be refused by the group.
  QButtonGroup* g = b->group();
  const bool exclusive = g && g->exclusive();
  if (exclusive && !checked) g->setExclusive(false);
  b->setChecked(checked);
  if (exclusive && !checked) g->setExclusive(true);
}

void CTableDialog::Enable(int id, bool enable) {
  Typed<QWidget>(id, "control")->setEnabled(enable);
  if (QLabel* l = LabelOf(id)) l->setEnabled(enable);
}

void CTableDialog::Show(int id, bool show) {
  Typed<QWidget>(id, "control")->setVisible(show);
  if (QLabel* l = LabelOf(id)) l->setVisible(show);
  FitColumnLines(this);
}

bool CTableDialog::IsShown(int id) const { return !Typed<QWidget>(id, "control")->isHidden(); }

void CTableDialog::Attach(int id, QWidget* widget) {
  QWidget* old = Typed<QWidget>(id, "control");
  widget->setParent(old->parentWidget());
  QLayout* l = old->parentWidget() ? old->parentWidget()->layout() : nullptr;
  if (!l || !l->replaceWidget(old, widget, Qt::FindChildrenRecursively)) {
    throw std::logic_error("dialog " + std::to_string(template_id_) + ": control " + std::to_string(id) +
                           " cannot be replaced");
  }
  widget->setObjectName(old->objectName());
  widget->setVisible(!old->isHidden());
  entries_[id].widget = widget;
  old->deleteLater();
  old->hide();
}

void CTableDialog::BindChange(int id, std::function<void()> fn) {
  QWidget* w = Typed<QWidget>(id, "control");
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    connect(e, &QLineEdit::textChanged, this, [fn] { fn(); });
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    connect(p, &QPlainTextEdit::textChanged, this, [fn] { fn(); });
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    connect(c, &QComboBox::activated, this, [fn] { fn(); });
    if (c->isEditable()) connect(c->lineEdit(), &QLineEdit::textEdited, this, [fn] { fn(); });
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    connect(b, &QAbstractButton::clicked, this, [fn] { fn(); });
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    connect(l, &QListWidget::currentRowChanged, this, [fn] { fn(); });
  } else {
    throw std::logic_error("dialog " + std::to_string(template_id_) + ": control " + std::to_string(id) +
                           " reports no changes");
  }
}

void CTableDialog::ShowMessage(const std::string& text) {
  plat::Ui().MessageBox(this, text, windowTitle().toStdString(), plat::MB_OK);
}

void CTableDialog::Refuse(int id, const std::string& text) {
  ShowMessage(text);
  QWidget* w = Control(id);
  if (auto* e = dynamic_cast<SEdit*>(w)) {
    e->FocusAndSelect();
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    p->setFocus(Qt::OtherFocusReason);
    p->selectAll();
  } else if (w) {
    w->setFocus(Qt::OtherFocusReason);
  }
}

// ---- CBaseDialog ----

CBaseDialog::CBaseDialog(const DialogTemplate& t, QWidget* parent) : CTableDialog(t, parent) {
  owner_ = parent ? parent->window() : MainWindow();
  if (owner_) parent_rect_ = owner_->frameGeometry();
}

QWidget* CBaseDialog::Owner() const { return owner_.data(); }

void CBaseDialog::SendCommand(int id) {
  if (!HasCommand(id) && id == kIdClose) {
    OnCancel();
  } else if (!HasCommand(id) && id == kIdHelp) {
    OnHelp();
  } else {
    CTableDialog::SendCommand(id);
  }
}

void CBaseDialog::OnHelp() {
  if (!help_topic_.empty()) {
    ShowHelpTopic(this, help_topic_);
  } else if (help_id_ != 0) {
    ShowHelpForId(this, help_id_);
  }
}

void CBaseDialog::PlaceWindow() {
  const QRect work = WorkAreaOf(owner_ ? owner_.data() : this);
  if (parent_rect_.isNull()) {
    // No opening window: centred in the work area.
    if (work.isValid()) move(work.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    return;
  }
  // Before the window is first shown its frame is not known yet; the opening window's frame
  // tells how much the decorations add.
  QSize frame = frameGeometry().size();
  if (frame == size() && owner_) frame += owner_->frameGeometry().size() - owner_->size();
  move(DialogPlace(parent_rect_, frame, work));
}

void CBaseDialog::showEvent(QShowEvent* e) {
  CTableDialog::showEvent(e);
  if (!checked_after_show_) {
    // Once the window manager has framed the window, the real frame is checked again.
    checked_after_show_ = true;
    QTimer::singleShot(0, this, [this] { KeepInsideWorkArea(); });
  }
}

void CBaseDialog::KeepInsideWorkArea() {
  const QRect work = WorkAreaOf(owner_ ? owner_.data() : this);
  if (!work.isValid()) return;
  const QRect f = frameGeometry();
  const QPoint p = FitInWorkArea(f, work).topLeft();
  if (p != f.topLeft()) move(p);
}

std::vector<ControlSpec> StandardButtons(bool with_help) {
  std::vector<ControlSpec> b{{kIdOk, Kind::DialogButton, "OK", 0, kDefault},
                             {kIdCancel, Kind::DialogButton, "Cancel"}};
  if (with_help) b.push_back({kIdHelp, Kind::DialogButton, "Help"});
  return b;
}

QPoint DialogPlace(const QRect& parent_frame, QSize dialog_frame, const QRect& work_area) {
  int left = parent_frame.x() + 80;
  int top = parent_frame.y() + 20;
  if (work_area.isValid()) {
    const int right = work_area.x() + work_area.width();
    const int bottom = work_area.y() + work_area.height();
    if (left + dialog_frame.width() > right) left = right - dialog_frame.width();
    if (top + dialog_frame.height() > bottom) top = bottom - dialog_frame.height();
  }
  return {left, top};
}

QRect WorkAreaOf(const QWidget* window) {
  QScreen* s = window ? window->screen() : nullptr;
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(w)) return w;
  }
  return QApplication::activeWindow();
}

}  // namespace uilib
