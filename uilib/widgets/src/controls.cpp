#include "uiwidgets/controls.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "plat/ui_services.hpp"
#include "rt/format.hpp"
#include "uilib/text.hpp"

namespace uilib {
namespace {

BeepHandler& Beeper() {
  static BeepHandler handler = [] { QApplication::beep(); };
  return handler;
}

// The character a key event types, or 0 for keys that type nothing (navigation, Backspace,
// Enter, Escape) and for every key with Ctrl held; those always pass the filters.
// Several characters at once (compose input) give -1, which the filters refuse.
int TypedChar(const QKeyEvent& e) {
  if (e.modifiers() & Qt::ControlModifier) return 0;
  const QString t = e.text();
  if (t.isEmpty() || !t.at(0).isPrint()) return 0;
  if (t.size() != 1) return -1;
  return t.at(0).unicode();
}

}  // namespace


BeepHandler SetBeepHandler(BeepHandler handler) {
  BeepHandler previous = std::move(Beeper());
  Beeper() = handler ? std::move(handler) : BeepHandler([] { QApplication::beep(); });
  return previous;
}

void WarningBeep() { Beeper()(); }

QColor HeadingColour() { return QColor(0, 51, 153); }

double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background) {
  const QColor white(Qt::white), black(Qt::black);
  return Contrast(white, background) >= Contrast(black, background) ? white : black;
}

QColor ReadableOn(const QColor& colour, const QColor& background) {
  return Contrast(colour, background) >= kLeastReadableContrast ? colour : TextColourOn(background);
}

QColor ReadableShadeOn(const QColor& colour, const QColor& background) {
  if (Contrast(colour, background) >= kLeastReadableContrast) return colour;
  // In steps of a fiftieth toward black and toward white; the fewest steps that read win, black
  // or white themselves at worst (one of which always reads).
  constexpr int kSteps = 50;
  const auto mixed = [&](int step, int end) {
    const auto channel = [&](int c) { return c + (end - c) * step / kSteps; };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
  };
  const QColor text = TextColourOn(background);
  for (int step = 1; step <= kSteps; ++step) {
    const QColor first = mixed(step, text.red()), second = mixed(step, 255 - text.red());
    if (Contrast(first, background) >= kLeastReadableContrast) return first;
    if (Contrast(second, background) >= kLeastReadableContrast) return second;
  }
  return text;
}

void SetWindowString(QWidget* w, const std::string& text) {
  if (!w) return;
  const QString q = QString::fromStdString(text);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(q);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(q);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    p->setPlainText(q);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(q);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) {
      c->setEditText(q);
    } else {
      c->setCurrentIndex(c->findText(q, Qt::MatchFixedString));
    }
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(q);
  } else {
    w->setWindowTitle(q);
  }
}

std::string GetWindowString(const QWidget* w) {
  if (!w) return {};
  QString q;
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    q = l->text();
  } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    q = e->text();
  } else if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) {
    q = p->toPlainText();
  } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    q = b->text();
  } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
    q = c->currentText();
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    q = g->title();
  } else {
    q = w->windowTitle();
  }
  return q.toStdString();
}

// ---- coloured statics ----

CColouredStatic::CColouredStatic(QWidget* parent) : QLabel(parent) {
  text_ = palette().color(QPalette::WindowText);
  background_ = palette().color(QPalette::Window);
  UpdateBrush();
}

void CColouredStatic::SetColours(QColor text, QColor background) {
  text_ = text;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, text_);
  setPalette(p);
  SetBackgroundColour(background);
}

void CColouredStatic::SetBackgroundColour(QColor background) {
  if (background == background_) return;
  background_ = background;
  UpdateBrush();
}

void CColouredStatic::UpdateBrush() {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, text_);
  p.setColor(QPalette::Window, background_);
  setPalette(p);
  setAutoFillBackground(true);
}

void CColouredStatic::SetLogFont(const QFont& font) { setFont(font); }

namespace {

// The heading styles keep the family of the static's font (the programs' own interface font on
// Linux) and change its size only.
void MakeHeading(CColouredStatic& s, double points, bool grow_to_text) {
  s.SetColours(HeadingColour(), s.palette().color(QPalette::Window));
  QFont f = s.font();
  f.setPointSizeF(points);
  s.SetLogFont(f);
  if (grow_to_text) {
    const int h = QFontMetrics(f).boundingRect(QStringLiteral("Hg")).height();
    s.setMinimumHeight(std::max(h, s.minimumHeight()));
  }
}

}  // namespace

CGroupHeader::CGroupHeader(QWidget* parent) : CColouredStatic(parent) { MakeHeading(*this, 11.0, true); }

CMainInstruction::CMainInstruction(QWidget* parent) : CColouredStatic(parent) {
  MakeHeading(*this, 12.0, false);
  setWordWrap(true);
}

// ---- edits ----

SEdit::SEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!upper_) return;
    const QString up = t.toUpper();
    if (up == t) return;
    const int pos = cursorPosition();
    setText(up);
    setCursorPosition(pos);
  });
  // A text the program sets becomes the one the edit keeps; one typed does when it is left.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!hasFocus() && Readable(t)) kept_ = t;
  });
}

void SEdit::SetReadOnly(bool read_only) {
  setReadOnly(read_only);
  setFrame(!read_only);
}

bool SEdit::GetInt(int& out) const { return ReadWholeNumber(text().left(79).toStdString(), out); }

void SEdit::FocusAndSelect() {
  setFocus(Qt::OtherFocusReason);
  selectAll();
}

void SEdit::SetUpperCase(bool upper) {
  upper_ = upper;
  if (upper_) setText(text().toUpper());
}

bool SEdit::Readable(const QString& t) const {
  if (!digits_only_) return true;
  for (const QChar c : t)
    if (c < u'0' || c > u'9') return false;
  return true;
}

std::string SEdit::RefusalMessage(const std::string& typed, const std::string& kept) const {
  return NotAWholeNumberMessage(typed, kept);
}

bool SEdit::Settle() {
  const QString typed = text();
  if (settling_ || Readable(typed)) {
    if (!settling_) kept_ = typed;
    return true;
  }
  settling_ = true;
  setText(kept_);
  QWidget* over = window();
  plat::Ui().MessageBox(over, RefusalMessage(typed.toStdString(), kept_.toStdString()),
                        over ? over->windowTitle().toStdString() : std::string(), plat::MB_OK | plat::MB_ICONWARNING);
  settling_ = false;
  if (isVisible()) FocusAndSelect();
  return false;
}

void SEdit::focusInEvent(QFocusEvent* e) {
  if (Readable(text())) kept_ = text();
  QLineEdit::focusInEvent(e);
}

void SEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Another window coming to the front (the message itself, a menu) does not leave the edit, nor
  // does the closing of its own window.
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason && isVisible()) Settle();
}

void SEdit::keyPressEvent(QKeyEvent* e) {
  // Return on a text the edit does not take refuses it and presses no default button.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !Settle()) {
    e->accept();
    return;
  }
  switch (FilterKey(*e)) {
    case KeyVerdict::Refuse:
      WarningBeep();
      e->accept();
      return;
    case KeyVerdict::Swallow:
      e->accept();
      return;
    case KeyVerdict::Pass:
      break;
  }
  QLineEdit::keyPressEvent(e);
}

SEdit::KeyVerdict SEdit::FilterKey(const QKeyEvent&) { return KeyVerdict::Pass; }

void SetWindowInt(QLineEdit* edit, int value, bool empty_for_zero) {
  if (!edit) return;
  if (empty_for_zero && value == 0) {
    edit->clear();
  } else {
    edit->setText(QString::fromStdString(NumberToString(static_cast<double>(value))));
  }
}

CFloatEdit::CFloatEdit(QWidget* parent) : SEdit(parent) {}

bool CFloatEdit::Readable(const QString& t) const {
  double v = 0.0;
  return t.trimmed().isEmpty() || ReadNumber(t.left(39).toStdString(), v) || t == QLatin1String(kVaryingText) ||
         (accept_rd_ && (t == QLatin1String("RD") || t == QLatin1String("rd")));
}

std::string CFloatEdit::RefusalMessage(const std::string& typed, const std::string& kept) const {
  return NotANumberMessage(typed, kept);
}

bool CFloatEdit::GetValue(double& out, bool zero_if_empty) const {
  std::string s = text().left(39).toStdString();
  double v = 0.0;
  if (!s.empty() && !ReadNumber(s, v)) s = Kept().left(39).toStdString();
  if (Trimmed(s).empty() || !ReadNumber(s, v)) {
    out = zero_if_empty ? 0.0 : UnsetValue;
    return false;
  }
  out = v;
  return true;
}

void CFloatEdit::SetValue(double value, bool keep_zeros) {
  if (IsUnset(value)) {
    Keep({});
    SetWindowString(this, "");
    return;
  }
  std::string t = NumberToString(value);
  Keep(QString::fromStdString(t));
  if (!keep_zeros) t = rt::trim_fraction_zeros(t);
  SetWindowString(this, t);
}

void CFloatEdit::SetReadOnly(bool read_only) {
  SEdit::SetReadOnly(read_only);
  read_only_ = read_only;
}

bool CFloatEdit::GetValueOrRD(double& out) const {
  const auto rd = [this](const QString& t) { return accept_rd_ && (t == QLatin1String("RD") || t == QLatin1String("rd")); };
  // A text that is neither RD nor a number reads as the one the edit had, which may be RD.
  if (rd(text()) || (!Readable(text()) && rd(Kept()))) {
    out = -1.0;
    return true;
  }
  return GetValue(out, false);
}

CIntEdit::CIntEdit(QWidget* parent) : SEdit(parent) {}

bool CIntEdit::Readable(const QString& t) const {
  int v = 0;
  return SEdit::Readable(t) && (t.trimmed().isEmpty() || ReadWholeNumber(t.left(79).toStdString(), v));
}

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const auto arrow = [this, column](Qt::ArrowType type) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(16, 11);
    column->addWidget(b);
    return b;
  };
  up_ = arrow(Qt::UpArrow);
  down_ = arrow(Qt::DownArrow);
  connect(up_, &QAbstractButton::clicked, this, [this] { StepUp(); });
  connect(down_, &QAbstractButton::clicked, this, [this] { StepDown(); });
}

void CSpinButton::SetBuddy(SEdit* buddy) {
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void CSpinButton::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  position_ = std::clamp(position_, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButton::Step(int direction) {
  if (!buddy_ || !isEnabled() || !buddy_->isEnabled() || buddy_->isReadOnly()) return;
  int value = position_;
  if (buddy_->GetInt(value)) position_ = value;
  const int toward = upper_ >= lower_ ? direction : -direction;
  const long long next = static_cast<long long>(position_) + toward;
  position_ = static_cast<int>(std::clamp<long long>(next, std::min(lower_, upper_), std::max(lower_, upper_)));
  buddy_->setText(QString::number(position_));
}

bool CSpinButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? +1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TCoordEdit::TCoordEdit(QWidget* parent) : CFloatEdit(parent) {}

SEdit::KeyVerdict TCoordEdit::FilterKey(const QKeyEvent& e) {
  const int c = TypedChar(e);
  const int axis = (c == 'x' || c == 'X') ? 0 : (c == 'y' || c == 'Y') ? 1 : (c == 'z' || c == 'Z') ? 2 : -1;
  if (axis < 0) return SEdit::FilterKey(e);
  if (axis_) {
    // Reported after the key event, as a posted message would be.
    QPointer<TCoordEdit> self(this);
    QMetaObject::invokeMethod(this, [self, axis] {
      if (self && self->axis_) self->axis_(kAxisMessageX + axis);
    }, Qt::QueuedConnection);
  }
  return KeyVerdict::Swallow;
}

TLabelEdit::TLabelEdit(QWidget* parent) : SEdit(parent) {}

SEdit::KeyVerdict TLabelEdit::FilterKey(const QKeyEvent& e) {
  const int c = TypedChar(e);
  if (c == 0 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    return KeyVerdict::Pass;
  }
  static const char16_t kMarks[] = u"!#&-/@\\_";
  for (const char16_t* m = kMarks; *m; ++m) {
    if (c == *m) return KeyVerdict::Pass;
  }
  return KeyVerdict::Refuse;
}

}  // namespace uilib
