#include "pipe_report.hpp"

#include <algorithm>
#include <ostream>
#include <string>

#include "libedit_dlg.hpp"

namespace libedit {

const char* PipeTableName(bool user) { return user ? "User Pipe Geometry" : "Standard Pipe Geometry"; }

void WritePipeReportBody(std::ostream& out, const libfiles::PipeSizeTable& table) {
  out << "Diameters are outside diameters except for control bore pipes\r\n"
         "where the quoted value is inside diameter.\r\n";
  std::vector<libfiles::CPipeSize> rows = libfiles::FlattenPipeTable(table);
  std::stable_sort(rows.begin(), rows.end(), libfiles::PipeSizeLess);
  std::string previous;
  for (const libfiles::CPipeSize& p : rows) {
    const std::string nominal = p.nominal.str();
    const std::string schedule = p.schedule.str();
    if (nominal != previous) {
      out << "\r\nNominal  Control Bore  Units  Diameter   Long Radius   Short Radius   Schedule  Thickness\r\n";
      out << FormatLine("%-8s       %3s      %2s   %9.3lf    %10.3lf     %10.3lf   %-8s  %9.3lf", nominal.c_str(),
                        p.od_flag == 0 ? "Yes" : "No ", p.units != 0 ? "mm" : "in", p.diameter, p.long_radius,
                        p.short_radius, schedule.c_str(), p.wall)
          << "\r\n";
      previous = nominal;
    } else {
      out << std::string(70, ' ') << FormatLine("%-8s  %9.3lf", schedule.c_str(), p.wall) << "\r\n";
    }
  }
}

}  // namespace libedit
