// heat: the thermal transients front end.
#include <QApplication>

#include "heat/main_dialog.hpp"
#include "uiwidgets/one_call.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("heat");
  uilib::WidgetsUiServices ui;
  plat::ScopedUiServices use(ui);
  uilib::InstallDesktopHelpViewer();
  heat::CHeatDlg dlg;
  dlg.DoModal();
  return 0;
}
