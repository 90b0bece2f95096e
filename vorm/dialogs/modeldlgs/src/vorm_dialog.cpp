#include "modeldlgs/vorm_dialog.hpp"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QWidget>
#include <cstring>

#include "uiwidgets/controls.hpp"

namespace modeldlgs {

// ---- CVormDialog and CNewJobDialog: command 8 reaches only a mapped handler.

CVormDialog::CVormDialog(const uilib::DialogTemplate& t, QWidget* parent) : TErrDialog(t, parent) {}

void CVormDialog::SendCommand(int id) {
  if (id == uilib::kIdClose && !HasCommand(id)) return;
  TErrDialog::SendCommand(id);
}

CNewJobDialog::CNewJobDialog(const uilib::DialogTemplate& t, QWidget* parent, bool wizard_mode, bool has_back)
    : TNewJobDialog(t, parent, wizard_mode, has_back) {}

void CNewJobDialog::SendCommand(int id) {
  if (id == uilib::kIdClose && !HasCommand(id)) return;
  TNewJobDialog::SendCommand(id);
}

// ---- CModeless

CModeless::~CModeless() {
  if (has_slot_ && slot_ && *slot_ == this) *slot_ = nullptr;
}

void CModeless::SetOwnerSlot(CModeless** slot) {
  slot_ = slot;
  has_slot_ = true;
}

void CModeless::EndModeless() {
  if (!has_slot_) return;
  if (QWidget* w = ModelessWindow(this)) {
    w->hide();
    w->deleteLater();
  }
}

QWidget* ModelessWindow(CModeless* m) { return dynamic_cast<QWidget*>(m); }

void ShowModelessWindow(CModeless*& slot, CModeless* created) {
  if (created) {
    slot = created;
    created->SetOwnerSlot(&slot);
  }
  QWidget* w = ModelessWindow(slot);
  if (!w) return;
  if (auto* d = dynamic_cast<uilib::CTableDialog*>(w); d && !d->IsOpen()) d->Open();
  w->show();
  w->raise();
  w->activateWindow();
}

void RefreshModeless(CModeless* const* open, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (open[i]) open[i]->Refresh();
}

// ---- window helpers

void FitDialogHeightToOK(QWidget* dialog) {
  if (!dialog) return;
  auto* d = dynamic_cast<uilib::CTableDialog*>(dialog);
  QWidget* ok = d ? d->Control(uilib::kIdOk) : nullptr;
  if (!ok) return;
  // Seven vertical dialog units: a dialog unit is an eighth of the font's height.
  const int units = (7 * QFontMetrics(dialog->font()).height() + 4) / 8;
  const int bottom = ok->mapTo(dialog, QPoint(0, ok->height())).y();
  dialog->setMinimumHeight(0);
  dialog->resize(dialog->width(), bottom + units);
}

void ShowWindowWithChildren(QWidget* window, bool show) {
  if (!window) return;
  for (QObject* o : window->children())
    if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow()) child->setEnabled(show);
  window->setEnabled(show);
  window->setVisible(show);
}

std::size_t CopyWindowText(const QWidget* window, char* buffer, std::size_t size) {
  const std::string text = window ? uilib::GetWindowString(window) : std::string();
  // strncpy semantics: at most `size` characters, the rest zero, no terminator when full.
  std::memset(buffer, 0, size);
  std::memcpy(buffer, text.data(), std::min(size, text.size()));
  return text.size();
}

}  // namespace modeldlgs
