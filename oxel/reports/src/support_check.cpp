/*
 * Reports the loads on vertical constraints for the load cases chosen in a setup dialog.
 * BuildReport first settles the vertical axis and the setup, then walks the anchors and
 * constraints once, listing positive forces and summing all defined ones. Those sums feed the
 * closing table, so the first table has to be filled before the second. The dialog is called
 * through a replaceable function, which lets a caller supply the setup without showing it.
 */
#include <cmath>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/support_check_dialog.hpp"
#include "oxel/reports/check_reports.hpp"
#include "results/results.hpp"
#include "talv/kinds.hpp"
#include "uilib/text.hpp"

namespace oxrep {

using oxfw::Data;

namespace {

// Returns a reference to the one stored function, so that SetDialogRunner can replace what
// BuildReport calls. It starts as the real dialog.
std::function<bool(oxfw::SupportCheckSetup&)>& Runner() {
  static std::function<bool(oxfw::SupportCheckSetup&)> runner = [](oxfw::SupportCheckSetup& s) {
    return oxfw::RunSupportCheckDialog(s);
  };
  return runner;
}

// A whole number without a sign on zero: a total that rounds to 0 prints 0, never -0.
double WithoutNegativeZero(double v) { return std::fabs(v) < 0.5 ? 0.0 : v; }

}  // namespace

void SupportCheck::SetDialogRunner(std::function<bool(oxfw::SupportCheckSetup&)> runner) {
  // An empty function puts the real dialog back, so the stored one can be called without a test.
  Runner() = runner ? std::move(runner) : [](oxfw::SupportCheckSetup& s) { return oxfw::RunSupportCheckDialog(s); };
}

std::vector<std::string> JoinIntoLines(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty()) line += ", ";
    line += name;
    // The length is tested after a name is added, so names are not split and a line may run past
    // 70. With names of 30 characters a line grows 30, 62, 94 and is closed after the third,
    // without a trailing comma.
    if (line.size() > 70) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// True means that something was displayed, including the message about the axis. False means that
// there is no setup or that the dialog runner declined.
bool SupportCheck::BuildReport() {
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  const std::string vertical = gfx.GetVerticalAxis();
  // Only X, Y and Z name a direction here; any other text is reported, never taken as Y.
  if (vertical.empty() || (vertical[0] != 'X' && vertical[0] != 'Y' && vertical[0] != 'Z')) {
    AddText("Error - Unable to determine current vertical direction.");
    Display();
    return true;
  }
  // index1 counts from one, the force array from zero.
  const int component = talv::index1(talv::vertical_from_letter(vertical)) - 1;
  oxfw::SupportCheckSetup* setup = Data::SupportCheck.get();
  // The runner may change the setup in place, so title and flags are read only after it returns.
  if (!setup || !Runner()(*setup)) return false;

  const std::vector<std::string> cases = Data::GetLoadcaseNames();
  // The names and the flags may differ in number; only cases that have both are considered.
  const std::size_t caseCount = std::min(cases.size(), setup->flags.size());
  const auto examined = [&](std::size_t c) { return c < caseCount && setup->flags[c]; };
  const std::string loadHeading = "Load " + Data::GetUnitLabel(3);
  std::vector<double> sums(caseCount, 0.0);

  Start(setup->title, gfx.GetResultsFileCaption());
  SetFont("Arial", 12, 0, 1, 1);
  AddText(" ");
  AddText("Upward loads on vertical constraints for operational cases:");

  BeginBorderedTable();
  AddCell("Label", 0.9, 0, 1);
  AddCell("Loadcase", 0.9, 0, 1);
  AddCell(loadHeading, 0.9, 0, 0);
  NextRow();
  SetPlainTableFont();
  // Anchors first, then constraints, each in label order.
  for (int kind : {1, 2}) {
    // The label list is walked once for each kind, which puts the anchors ahead of the
    // constraints.
    for (int label = 0; label < gfx.GetLabelCount(); ++label) {
      results::ResultLabel l;
      if (!gfx.GetLabel(label, l) || l.support != kind) continue;
      bool written = false;
      for (std::size_t c = 0; c < caseCount; ++c) {
        if (!examined(c)) continue;
        // Filled with the undefined mark beforehand, so a component that the call leaves alone is
        // skipped below instead of being read as a load.
        double f[6] = {results::kUndefined, results::kUndefined, results::kUndefined,
                       results::kUndefined, results::kUndefined, results::kUndefined};
        if (kind == 1)
          oxfw::Data::Job.GetAnchorForces(label, static_cast<int>(c), f);
        else
          oxfw::Data::Job.GetConstraintForces(label, static_cast<int>(c), f);
        const double v = f[component];
        // A force the results do not hold is neither listed nor summed.
        if (results::IsUndefined(v) || !std::isfinite(v)) continue;
        // Added before the sign test, so the totals include the downward loads that the table
        // leaves out. Forces of 500 and -800 in one case list only 500 but sum to -300, which the
        // second table prints as 300.
        sums[c] += v;
        if (v <= 0) continue;
        // The label is written with its first listed load only; later cases get a blank cell, and
        // a label without upward loads gets no row.
        if (!written) {
          AddSpacerRow();
          SetRowBorders(false);
          AddCell(l.text, 0.9, 0, 1);
          written = true;
        } else {
          SetRowBorders(false);
          AddCell(" ", 0.9, 0, 1);
        }
        AddCell(cases[c], 0.9, 0, 1);
        AddNumberCell(v, 0, 0.9, 0, 0);
        NextRow();
      }
    }
  }
  AddSpacerRow();
  AddTable();

  SetFont("Arial", 9, 1, 0, 1);
  AddText("Loadcases examined:");
  std::vector<std::string> names;
  // Names are trimmed here because they are joined with commas; the tables use them as they come.
  for (std::size_t c = 0; c < caseCount; ++c)
    if (examined(c)) names.push_back(uilib::Trimmed(cases[c]));
  for (const std::string& line : JoinIntoLines(names)) AddText(line);

  AddBreak();
  SetFont("Arial", 12, 0, 1, 1);
  AddText(" ");
  AddText("Total loads on vertical constraints per loadcase:");
  BeginBorderedTable();
  AddCell("Loadcase", 1.2, 0, 1);
  AddCell(loadHeading, 1.2, 0, 0);
  NextRow();
  SetPlainTableFont();
  AddSpacerRow();
  // Only the examined loadcases carry a total.
  for (std::size_t c = 0; c < caseCount; ++c) {
    if (!examined(c)) continue;
    SetRowBorders(false);
    AddCell(cases[c], 1.2, 0, 1);
    // The sign is turned, so a net downward load prints as positive. Negating a sum of 0 would
    // give -0, which the helper removes along with values that round to 0.
    AddNumberCell(WithoutNegativeZero(-sums[c]), 0, 1.2, 0, 0);
    NextRow();
  }
  AddTable();
  Display();
  return true;
}

}  // namespace oxrep
