// The anchor and constraint reaction families: at the support of the current point, the movements
// of the supported pipe end and the support's external forces and moments; their ranked table
// over every support of the kind.
#include <algorithm>

#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
// Shows movements and loads at anchors or constraints, one kind per object, in a window for the
// current point and in a ranked table over the model. Both go through ReadSupport, which numbers
// static and dynamic cases in one sequence, static first. The window reads movements and loads
// together as twelve values, while the table reads only the six that its category needs. Loads are
// found by label, but static movements also need a pipe end, so the caller must supply the branch,
// position and end. The registration at the end also covers the pipe/point family.
int StaticCaseCount() { return Data::JobParameters ? Data::JobParameters->nrhv : 0; }

// The support's six external loads (or, with `deflections`, the movements: static ones at the
// given pipe end) for case c; every value starts undefined.
void ReadSupport(Support kind, bool deflections, int label, int branch, int position, bool atStart, int c,
                 double v[6]) {
  std::fill(v, v + 6, results::kUndefined);
  const int statics = StaticCaseCount();
  const bool anchor = kind == Support::Anchor;
  if (c < statics) {
    if (deflections) {
      // Without a branch there is no pipe end to ask, and the movements stay undefined.
      if (branch >= 0) oxfw::Data::Job.GetDeflections(branch, position, atStart, c, v);
    } else if (anchor) {
      oxfw::Data::Job.GetAnchorForces(label, c, v);
    } else {
      oxfw::Data::Job.GetConstraintForces(label, c, v);
    }
    return;
  }
  // Dynamic cases follow the static ones: with 5 static cases, c = 7 is dynamic case 2, counted
  // from zero.
  const int d = c - statics;
  // Dynamic movements are looked up by label, so unlike the static ones they need no branch here.
  if (deflections)
    anchor ? Data::GetDynamicAnchorDeflections(label, d, v) : Data::GetDynamicConstraintDeflections(label, d, v);
  else
    anchor ? Data::GetDynamicAnchorForces(label, d, v) : Data::GetDynamicConstraintForces(label, d, v);
}
}  // namespace

bool CReactionResParams::Configure() {
  return RunStaticsDialog(*this, {kind_ == Support::Anchor ? "Anchor Reactions" : "Constraint Reactions", true, false});
}

void CReactionResParams::GetDefaultColumns(std::vector<int>& columns) {
  // Columns 0 to 5 are movements and 6 to 11 loads. Anchors start with all six loads, constraints
  // with the first three of each group.
  if (kind_ == Support::Anchor)
    columns.insert(columns.end(), {6, 7, 8, 9, 10, 11});
  else
    columns.insert(columns.end(), {0, 1, 2, 6, 7, 8});
}

std::string CReactionResForm::GetTitle() {
  return kind_ == Support::Anchor ? "Anchor Reactions" : "Constraint Reactions";
}

void CReactionResForm::FillGrid() {
  const oxfw::GfxInterface& gfx = GetGfxInterface();
  const int label = gfx.FindLabelIndex(gfx.GetCurrentPoint());
  results::ResultLabel l;
  // The order matters: the label index is checked before it is used, and l is filled before its
  // support kind is compared. A point with no label, or with the other kind of support, leaves the
  // grid unwritten.
  if (label < 0 || !gfx.GetLabel(label, l) || l.support != static_cast<int>(kind_)) return;
  int shownRow = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    if (!IsRowShown(i)) continue;
    // The first six values are the movements and the last six the loads, the order the columns
    // expect.
    double v[12];
    ReadSupport(kind_, true, label, branch_, position_, atStart_, i, v);
    ReadSupport(kind_, false, label, branch_, position_, atStart_, i, v + 6);
    WriteStaticsRow(*this, shownRow++, v, 12);
  }
}

// Returns to stepping by pipes only if the window was left stepping through anchors or
// constraints; any other mode is kept.
void CReactionResSet::CloseForm() {
  CResSet::CloseForm();
  oxfw::GfxInterface& gfx = oxfw::CBaseForm::GetGfxInterface();
  if (gfx.GetSteppingMode() == oxfw::kStepAnchors || gfx.GetSteppingMode() == oxfw::kStepConstraints)
    gfx.SetSteppingMode(oxfw::kStepPipes);
}

// Category 2 is External Forces, so a new table ranks forces rather than deflections.
CReactionTable::CReactionTable(Support kind) : kind_(kind) { category = 2; }

std::string CReactionTable::GetName() {
  return kind_ == Support::Anchor ? "Anchor Reactions" : "Constraint Reactions";
}

// Categories 0 and 1 are movements, 2 and 3 loads, and Build relies on this split. The index is
// not checked, so callers must pass 0 to 3.
const char* CReactionTable::CategoryWord(int c) {
  static constexpr const char* kWords[4] = {"Deflection", "Rotation", "External Force", "External Moment"};
  return kWords[c];
}

const char* CReactionTable::CategoryText(int c) {
  static constexpr const char* kTexts[4] = {"Deflections", "Rotations", "External Forces", "External Moments"};
  return kTexts[c];
}

void CReactionTable::Build() {
  const int cases = static_cast<int>(Data::GetStaticsCaseNames(true, false).size());
  const auto& labels = oxfw::Data::Job.GetResultModel().labels;
  const oxfw::GfxInterface& gfx = GetGfxInterface();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The label stores its support kind as a plain number, so the values of the Support
    // enumeration must match those in the results.
    if (labels[i].support != static_cast<int>(kind_)) continue;
    // A label that ends no branch has no pipe end to read movements at.
    int branch = -1, position = -1;
    bool atStart = false;
    gfx.FindBranchEnd(static_cast<int>(i), branch, position, atStart);
    // Only the movement categories skip such a label; its forces and moments are read by label and
    // still take part in the ranking.
    if (branch < 0 && category <= 1) continue;
    // Cases from kCaseFlags on are not scanned, even if the job has more.
    for (int c = 0; c < std::min(cases, kCaseFlags); ++c) {
      if (!IsCaseScanned(c)) continue;
      double v[6];
      ReadSupport(kind_, category <= 1, static_cast<int>(i), branch, position, atStart, c, v);
      oxfw::HighTableEntry e;
      e.point = labels[i].point;
      e.caseIndex = c;
      OfferValues(e, v);
    }
  }
}

void CReactionTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  SetCellText(grid, 0, row, l.labelText);
  SetCellText(grid, 1, row, l.caseName);
  // Two text columns come first, so the values start at column 2.
  FillValues(grid, row, 2);
}

// Each family uses the same number for its window and its ranked table. The factories create a new
// object on each call, and the support kind passed in is all that separates anchors from
// constraints.
void RegisterStaticsFamilies() {
  oxfw::RegisterResultType(0, [] { return std::make_unique<CPipePointResSet>(); });
  oxfw::RegisterResultType(1, [] { return std::make_unique<CReactionResSet>(Support::Anchor); });
  oxfw::RegisterResultType(2, [] { return std::make_unique<CReactionResSet>(Support::Constraint); });
  oxfw::RegisterHighTable(0, [] { return std::make_unique<CPipePointTable>(); });
  oxfw::RegisterHighTable(1, [] { return std::make_unique<CReactionTable>(Support::Anchor); });
  oxfw::RegisterHighTable(2, [] { return std::make_unique<CReactionTable>(Support::Constraint); });
}

}  // namespace oxfam
