#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/reports/axes.hpp"
#include "oxel/reports/check_reports.hpp"
#include "oxel/reports/locations_dialog.hpp"
#include "uilib/text.hpp"

namespace oxrep {

using oxfw::Data;

namespace {

std::function<bool(oxfw::LocationsReportSetup&)>& Runner() {
  static std::function<bool(oxfw::LocationsReportSetup&)> runner = RunLocationsDialog;
  return runner;
}

struct EntryOrder {
  bool operator()(const LocationEntry& a, const LocationEntry& b) const {
    return std::tie(a.text, a.x, a.y, a.z) < std::tie(b.text, b.x, b.y, b.z);
  }
};

const std::array<const char*, 3> kGlobalLetters{"X", "Y", "Z"}, kUserLetters{"U", "V", "W"};
const char* const kCategoryTitles[5] = {"Anchors", "Constraints", "Junctions", "System End Points", "Other Labels"};

}  // namespace

void LocationsReport::SetDialogRunner(std::function<bool(oxfw::LocationsReportSetup&)> runner) {
  Runner() = runner ? std::move(runner) : std::function<bool(oxfw::LocationsReportSetup&)>(RunLocationsDialog);
}

std::vector<std::vector<LocationEntry>> LocationCategories(const std::vector<results::ResultLabel>& labels,
                                                           const std::vector<results::ResultPoint>& points) {
  // std::string compares byte by byte (as unsigned char), so A10 comes before A2 and upper case
  // before lower case.
  std::set<LocationEntry, EntryOrder> sets[5];
  for (const results::ResultLabel& l : labels) {
    if (l.point < 0 || static_cast<std::size_t>(l.point) >= points.size()) continue;
    const results::ResultPoint& p = points[static_cast<std::size_t>(l.point)];
    const auto pipes = std::count_if(p.pieces.begin(), p.pieces.end(), [](int piece) { return piece != -1; });
    const LocationEntry e{l.text, p.x, p.y, p.z};
    bool placed = false;
    const auto put = [&](int c) {
      sets[c].insert(e);
      placed = true;
    };
    if (l.support == 1) put(0);
    if (l.support == 2) put(1);
    if (pipes > 2) put(2);
    if (pipes == 1) put(3);
    if (!placed) put(4);
  }
  std::vector<std::vector<LocationEntry>> out;
  for (const auto& s : sets) out.emplace_back(s.begin(), s.end());
  return out;
}

bool LocationsReport::BuildReport() {
  oxfw::LocationsReportSetup* setup = Data::LocationsReport.get();
  if (!setup || !Runner()(*setup)) return false;
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  Start(setup->title, gfx.GetResultsFileCaption());

  // Without a label or a point there is nothing to place: the header alone.
  results::ResultLabel first;
  results::ResultPoint origin;
  if (!gfx.GetLabel(0, first) || !gfx.GetPoint(0, origin)) {
    Display();
    return true;
  }
  const Axes& axes = setup->axes;
  const bool identity = IsIdentityAxes(axes);
  if (!identity) {
    SetFont("Arial", 9, 1, 0, 1);
    AddText("Co-ordinate transformation applied as follows:");
    AddText(AxesNote(axes));
  }
  const std::string unit = Data::GetUnitLabel(0);
  const int d = unit == "(in)" ? 1 : 0;
  SetFont("Arial", 12, 0, 0, 1);
  AddText(" ");
  AddText("Initial Label: " + uilib::Trimmed(first.text) + " at ( " + oxfw::FixedText(setup->start[0], d) + ", " +
          oxfw::FixedText(setup->start[1], d) + ", " + oxfw::FixedText(setup->start[2], d) + " )");
  const Vec3 shift{origin.x - setup->start[0], origin.y - setup->start[1], origin.z - setup->start[2]};

  const results::ResultModel& model = oxfw::Data::Job.GetResultModel();
  const std::vector<std::vector<LocationEntry>> categories = LocationCategories(model.labels, model.points);
  for (std::size_t c = 0; c < 5; ++c) {
    if (!setup->categories[c]) continue;
    SetFont("Arial", 9, 1, 1, 1);
    AddText(" ");
    BeginTable();
    SetRowBorders(true);
    SetFont("Arial", 14, 0, 0, 1);
    AddCell(kCategoryTitles[c], 4.0, 0, 1);
    NextRow();
    SetRowBorders(true);
    SetBoldTableFont();
    AddCell("", 0.8, 0, 1);
    AddCell("Coordinates " + unit, 2.0, 0, 0);
    NextRow();
    SetRowBorders(true);
    SetFont("Arial", 10, 0, 1, 1);
    AddCell("Label", 0.8, 0, 1);
    for (const char* letter : identity ? kGlobalLetters : kUserLetters) AddCell(letter, 0.9, 0, 0);
    NextRow();
    for (const LocationEntry& e : categories[c]) {
      SetRowBorders(false);
      SetFont("Arial", 10, 1, 1, 1);
      AddCell(e.text, 0.9, 0, 1);
      const Vec3 along = ToUserAxes(axes, {e.x - shift[0], e.y - shift[1], e.z - shift[2]});
      for (double v : along) AddNumberCell(v, d, 0.9, 0, 0);
      NextRow();
    }
    AddTable();
  }
  Display();
  return true;
}

}  // namespace oxrep
