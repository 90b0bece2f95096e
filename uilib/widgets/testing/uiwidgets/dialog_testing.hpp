// Helpers for tests of dialogs built on the table dialogs: the application object (offscreen
// unless a platform is named), scripted answers to every box, an in-memory settings store, a
// beep counter, and typing into and clicking on controls by id as a user would.
#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib::dlgtest {

// The one application object of a test program; made on first use and kept to the end.
inline QApplication& App() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "uiwidgets_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Everything a dialog test needs around the dialog, for the lifetime of the object.
class DialogTestEnv {
 public:
  DialogTestEnv()
      : settings_(std::make_shared<plat::MemorySettingsBackend>()),
        previous_settings_((App(), plat::SetSettingsBackend(settings_))),
        use_(ui) {
    previous_beep_ = SetBeepHandler([this] { ++beeps; });
  }
  ~DialogTestEnv() {
    SetBeepHandler(previous_beep_);
    plat::SetSettingsBackend(previous_settings_);
  }
  DialogTestEnv(const DialogTestEnv&) = delete;
  DialogTestEnv& operator=(const DialogTestEnv&) = delete;

  plat::MemorySettingsBackend& settings() { return *settings_; }
  // Texts of the boxes shown so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : ui.shown()) t.push_back(b.text);
    return t;
  }

  plat::ScriptedUiServices ui;
  int beeps = 0;

 private:
  std::shared_ptr<plat::MemorySettingsBackend> settings_;
  std::shared_ptr<plat::SettingsBackend> previous_settings_;
  plat::ScopedUiServices use_;
  BeepHandler previous_beep_;
};

// Opens and shows the dialog (not modally), as the modal loop would before the user acts.
inline void ShowDialog(CTableDialog& dlg) {
  dlg.Open();
  dlg.show();
  QApplication::processEvents();
}

// Types the text into the control: the focus goes there, the text typed key by key is
// appended at the end (select_all replaces the present text instead).
inline void Type(CTableDialog& dlg, int id, const std::string& text, bool select_all = false) {
  QWidget* w = dlg.Control(id);
  if (!w) throw std::logic_error("no control " + std::to_string(id));
  w->setFocus();
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) w = c->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (select_all) e->selectAll(); else e->end(false);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    if (select_all) p->selectAll(); else p->moveCursor(QTextCursor::End);
  }
  QTest::keyClicks(w, QString::fromStdString(text));
}

// Clicks the button with the mouse; a hidden or disabled button cannot be clicked (false).
inline bool Click(CTableDialog& dlg, int id) {
  auto* b = dlg.Item<QAbstractButton>(id);
  if (!b || !b->isVisible() || !b->isEnabled()) return false;
  // Check boxes and radio buttons take clicks on their mark and text only.
  const bool mark = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, mark ? QPoint(6, b->height() / 2) : QPoint());
  return true;
}

// Acts on the first modal table dialog of the template that opens (polled, once its loop has
// started).
inline void WhenModal(int template_id, std::function<void(CTableDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, template_id] {
    auto* d = dynamic_cast<CTableDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || d->TemplateId() != template_id) return;
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start();
}

}  // namespace uilib::dlgtest
