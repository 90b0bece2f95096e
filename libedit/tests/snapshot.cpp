// Runs the library manager as a user would and saves a picture of the frame and of each
// library dialog, then closes each dialog with Escape. A tool for looking at the
// program under Xvfb, with the shipped library as its data folder:
//   TALV_DATA_DIR=build/share xvfb-run build/tests/libedit_snapshot /tmp/shots
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>
#include <functional>

#include "app.hpp"
#include "main_frame.hpp"
#include "uiwidgets/dialog.hpp"
#include "uiwidgets/one_call.hpp"
#include "uiwidgets/tree_ctrl.hpp"

namespace {

QString g_out;
int g_failures = 0;

void Save(QWidget* w, const char* name) {
  if (!w->grab().save(g_out + "/" + name + ".png", "PNG")) ++g_failures;
}

void PressEscape(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// When the next modal dialog is up: let it settle, act on it, save its picture, press Escape.
void OnModal(const char* name, std::function<void(uilib::CTableDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    timer->stop();
    timer->deleteLater();
    QTimer::singleShot(300, d, [=] {
      act(*d);
      QApplication::processEvents();
      Save(d, name);
      PressEscape(d);
      if (d->isVisible()) ++g_failures;  // Escape must end every dialog
    });
  });
  timer->start();
}

void SelectPath(uilib::CTableDialog& d, int tree_id, int depth) {
  auto* tree = d.Tree(tree_id);
  uilib::CTreeCtrl::Item item = tree->topLevelItem(0);
  for (int k = 0; k < depth && item && item->childCount() > 0; ++k) item = item->child(0);
  tree->SelectItem(item);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  g_out = QString::fromLocal8Bit(argv[1]);
  libedit::CLibeditApp libeditApp;
  if (!libeditApp.InitInstance()) return 1;
  libedit::CMainFrame* frame = libeditApp.Frame();
  QTimer::singleShot(500, [frame] {
    Save(frame, "frame");
    OnModal("constant_load", [](uilib::CTableDialog& d) { SelectPath(d, 1024, 3); });
    frame->Command(libedit::CMainFrame::kConstantLoad)->trigger();
    OnModal("variable_load", [](uilib::CTableDialog& d) {
      SelectPath(d, 1149, 0);
      SelectPath(d, 1148, 0);
    });
    frame->Command(libedit::CMainFrame::kVariableLoad)->trigger();
    OnModal("reducers", [](uilib::CTableDialog&) {});
    frame->Command(libedit::CMainFrame::kReducers)->trigger();
    OnModal("materials", [](uilib::CTableDialog&) {});
    frame->Command(libedit::CMainFrame::kMaterials)->trigger();
    OnModal("pipes", [](uilib::CTableDialog& d) { SelectPath(d, 1024, 2); });
    frame->Command(libedit::CMainFrame::kPipes)->trigger();
    OnModal("valves", [](uilib::CTableDialog& d) { SelectPath(d, 1024, 3); });
    frame->Command(libedit::CMainFrame::kValves)->trigger();
    OnModal("flanges", [](uilib::CTableDialog& d) { SelectPath(d, 1024, 2); });
    frame->Command(libedit::CMainFrame::kFlanges)->trigger();
    OnModal("rigid_parts", [](uilib::CTableDialog&) {});
    frame->Command(libedit::CMainFrame::kRigidParts)->trigger();
    OnModal("bends", [](uilib::CTableDialog&) {});
    frame->Command(libedit::CMainFrame::kBends)->trigger();
    OnModal("password", [](uilib::CTableDialog&) {});
    frame->UnlockSystemLibrary();
    OnModal("about", [](uilib::CTableDialog&) {});
    frame->Command(libedit::CMainFrame::kAbout)->trigger();
    frame->close();
    QApplication::exit(g_failures);
  });
  return app.exec();
}
