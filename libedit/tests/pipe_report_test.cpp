// The pipe geometry report body, against lines written out from its column formats.
#include <gtest/gtest.h>

#include <sstream>

#include "pipe_report.hpp"

namespace libedit::test {
namespace {

using libfiles::CPipeSize;

constexpr const char* kNotes =
    "Diameters are outside diameters except for control bore pipes\r\n"
    "where the quoted value is inside diameter.\r\n";
constexpr const char* kHeading =
    "\r\nNominal  Control Bore  Units  Diameter   Long Radius   Short Radius   Schedule  Thickness\r\n";

CPipeSize Pipe(const char* nominal, const char* schedule, double od, double wall) {
  CPipeSize p;
  p.nominal = nominal;
  p.schedule = schedule;
  p.units = 0;
  p.diameter = od;
  p.wall = wall;
  p.long_radius = 6.0;
  p.short_radius = 4.0;
  p.nominal_user = 0;
  p.schedule_user = 0;
  return p;
}

std::string PipeReportBody(const std::vector<CPipeSize>& pipes) {
  libfiles::PipeSizeTable t;
  for (const auto& p : pipes) libfiles::AddPipeSize(t, p);
  std::ostringstream out;
  WritePipeReportBody(out, t);
  return out.str();
}

TEST(PipeReport, AnEmptyTableGivesTheNotesOnly) { EXPECT_EQ(PipeReportBody({}), kNotes); }

TEST(PipeReport, EachNominalSizeHasItsHeadingAndFurtherSchedulesKeepTheirColumns) {
  // NPS 4 of ASME B36.10M: OD 4.500 in, schedule 40 wall 0.237 in, schedule 80 wall 0.337 in;
  // B16.9 elbows: long radius 1.5 x NPS = 6.000 in, short radius 4.000 in.
  const std::string expected =
      std::string(kNotes) + kHeading +
      "4IN            No       in       4.500         6.000          4.000   40            0.237\r\n" +
      std::string(70, ' ') + "80            0.337\r\n";
  EXPECT_EQ(PipeReportBody({Pipe("4IN", "80", 4.5, 0.337), Pipe("4IN", "40", 4.5, 0.237)}), expected);
}

TEST(PipeReport, ControlBoreUnsetNumbersAndLongNominalTexts) {
  CPipeSize p = Pipe("CONTROLBORE", "S1", 100.0, 5.0);
  p.od_flag = 0;
  p.units = 1;
  p.short_radius = libfiles::UnsetValue;
  EXPECT_EQ(PipeReportBody({p}), std::string(kNotes) + kHeading +
                           "CONTROLBORE       Yes      mm     100.000         6.000         -0.325   S1            5.000\r\n");
}

}  // namespace
}  // namespace libedit::test
