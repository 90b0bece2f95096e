// The Reports menu (springs 32865, locations 32916, nozzles 32923) and the DXF export that the
// DXF options dialog of "Save view as DXF..." calls.
#include <QWidget>

#include "plat/folders.hpp"
#include "uilib/view.hpp"
#include "vormexport/dxf.hpp"
#include "vormexport/reports.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"

namespace vormshell {

void InstallReportCommands() {
  RegisterCommand(32865, [](CMainFrame& f) { vormexport::RunSpringReport(&f, f.Document()); });
  RegisterCommand(32916, [](CMainFrame& f) { vormexport::RunLocationsReport(&f, f.Document()); });
  RegisterCommand(32923, [](CMainFrame& f) { vormexport::RunNozzleReport(&f, f.Document()); });
  SetDxfExportHook([](CMainFrame& f, const uilib::DisplaySettings& options) {
    // The current view window's size; the camera's own without a view.
    vormexport::DxfViewSize size{uilib::ViewCamera().viewport.GetWidth(), uilib::ViewCamera().viewport.GetHeight()};
    if (const QWidget* view = f.CurrentViewWidget()) size = {view->width(), view->height()};
    vormexport::ExportViewToDxf(&f, f.Document(), options, size, plat::GetDataFolder(), f.JobFolder());
  });
}

}  // namespace vormshell
