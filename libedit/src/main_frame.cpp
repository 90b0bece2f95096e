#include "main_frame.hpp"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

#include "bends_dlg.hpp"
#include "constant_load.hpp"
#include "fitting_dlg.hpp"
#include "materials_dlg.hpp"
#include "pipes_dlg.hpp"
#include "plat/version.hpp"
#include "reducer_dlg.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/one_call.hpp"
#include "variable_load.hpp"

namespace libedit {

namespace {

template <class Dialog>
CMainFrame::LibraryCommand RunDialog() {
  return [](CMainFrame& frame) {
    Dialog dlg(&frame);
    dlg.DoModal();
  };
}

// The program's icon: a small catalogue book.
QIcon ProgramIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(90, 60, 20));
  p.setBrush(QColor(200, 150, 70));
  p.drawRect(2, 1, 11, 13);
  p.setBrush(QColor(0, 140, 40));
  p.drawRect(5, 4, 6, 3);
  p.drawLine(4, 1, 4, 14);
  return QIcon(pm);
}

}  // namespace

const std::map<int, CMainFrame::LibraryCommand>& LibraryDialogs() {
  static const std::map<int, CMainFrame::LibraryCommand> dialogs{
      {CMainFrame::kMaterials, RunDialog<CMaterialsDlg>()},
      {CMainFrame::kPipes, RunDialog<CPipesDlg>()},
      {CMainFrame::kValves, RunDialog<CValveDlg>()},
      {CMainFrame::kFlanges, RunDialog<CFlangeDlg>()},
      {CMainFrame::kRigidParts, RunDialog<CRigidLibDlg>()},
      {CMainFrame::kBends, RunDialog<CBendLibraryDlg>()},
      {CMainFrame::kReducers, RunDialog<CReducerLibDlg>()},
      {CMainFrame::kVariableLoad, RunDialog<CVariableLoadDlg>()},
      {CMainFrame::kConstantLoad, RunDialog<CConstantLoadDlg>()},
  };
  return dialogs;
}

CChildView::CChildView(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Dark));
  setPalette(p);
}

CMainFrame::CMainFrame() : view_(new CChildView(this)), ask_password_(uilib::AskLibraryPassword) {
  uilib::SetHelpFile("libedit");
  setCentralWidget(view_);
  setWindowIcon(ProgramIcon());
  resize(640, 420);
  BuildMenus();
  statusBar()->showMessage(QString());
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenus() {
  const auto add = [this](QMenu* menu, int id, const char* text, const char* prompt, std::function<void()> run) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    if (prompt) a->setStatusTip(QString::fromUtf8(prompt));
    if (run) {
      connect(a, &QAction::triggered, this, [run] { run(); });
    } else {
      a->setEnabled(false);
    }
    commands_[id] = a;
    return a;
  };
  QMenu* file = menuBar()->addMenu("&File");
  add(file, kExit, "E&xit", "Quit the application", [this] { close(); });

  QMenu* library = menuBar()->addMenu("&Library");
  const auto& dialogs = LibraryDialogs();
  const auto dialog = [this, &dialogs](int id) -> std::function<void()> {
    auto it = dialogs.find(id);
    if (it == dialogs.end()) return {};
    LibraryCommand run = it->second;
    return [this, run] { run(*this); };
  };
  add(library, kMaterials, "Materials...", "Manage materials library", dialog(kMaterials));
  library->addSeparator();
  add(library, kPipes, "Pipe sizes...", "Manage pipe geometry library", dialog(kPipes));
  library->addSeparator();
  add(library, kValves, "Valves...", "Manage valve library", dialog(kValves));
  add(library, kFlanges, "Flanges...", "Manage flange library", dialog(kFlanges));
  add(library, kRigidParts, "R&igid parts...", "Manage rigid part library", dialog(kRigidParts));
  add(library, kReducers, "&Reducers...", "View reducers library", dialog(kReducers));
  add(library, kBends, "&Bends...", nullptr, dialog(kBends));
  library->addSeparator();
  add(library, kVariableLoad, "Variable load supports...", nullptr, dialog(kVariableLoad));
  add(library, kConstantLoad, "Constant load supports...", nullptr, dialog(kConstantLoad));

  QMenu* help = menuBar()->addMenu("&Help");
  add(help, kHelpContents, "&Contents", "Show the contents of the help file", [this] { OnHelpContents(); });
  add(help, kAbout, "&About", "Display program information, version number and copyright", [this] { OnAppAbout(); });
}

QAction* CMainFrame::Command(int id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

bool CMainFrame::UnlockSystemLibrary() {
  if (unlocked_) return true;
  unlocked_ = ask_password_ && ask_password_(this);
  return unlocked_;
}

void CMainFrame::OnHelpContents() { uilib::ShowHelpTopic(this, "contents"); }

void CMainFrame::OnAppAbout() {
  uilib::ShowAboutBox(this, "About LIBEDIT", "TALV Library Manager " + plat::GetVersionText(), plat::GetLegalCopyright());
}

}  // namespace libedit
