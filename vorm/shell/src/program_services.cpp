#include "vormshell/program_services.hpp"

#include <memory>

#include "report/report_window.hpp"

namespace vormshell {

void InstallProgramServices() { rep::SetReportBackend(std::make_unique<rep::WindowBackend>()); }

}  // namespace vormshell
