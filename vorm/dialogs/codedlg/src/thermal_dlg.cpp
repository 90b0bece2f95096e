#include "codedlg/thermal_dlg.hpp"

#include "codedlg/code_dlg.hpp"
#include "editops/editops.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;
using vormdoc::CThermalData;

int CheckThermalRow(const std::array<bool, 5>& given) {
  if (given[0] != given[1]) return 225;
  if ((given[2] || given[3]) && !(given[0] && given[1])) return 226;
  return 0;
}

namespace {

const uilib::DialogTemplate& ThermalTemplate() {
  static const uilib::DialogTemplate t{341, "ASME III Thermal and Transient Data", {
      {CThermalDlg::kGrid, Kind::Placeholder},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

CThermalData Unset() {
  CThermalData r;
  for (auto& t : r.tables) t.fill(vormdoc::UnsetFloat);
  return r;
}

}  // namespace

CThermalDlg::CThermalDlg(QWidget* parent) : TErrDialog(ThermalTemplate(), parent), grid_(new uilib::SGrid), working_(Unset()) {
  grid_->setParent(this);
}

CThermalData CThermalDlg::RecordOf(int index) const {
  CThermalData r = Unset();
  if (const vormdoc::TDoc* d = editops::CurrentDocument(); d && index >= 0) d->ThermalData().Get(index, r);
  return r;
}

bool CThermalDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  vormdoc::TDoc* d = editops::CurrentDocument();
  const auto lcs = editops::GetLoadcases();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < lcs.size() && i < static_cast<std::size_t>(vormdoc::kMaxLoadcases); ++i)
    if (lcs[i].type == 4) {
      positions_.push_back(static_cast<int>(i));
      names.push_back(lcs[i].name.str());
    }
  group_ = editops::IsGroupEditing();
  std::string start = "Branch Start", end = "Branch End";
  if (group_) {
    setWindowTitle("ASME III Thermal and Transient Data (Substructure)");
  } else if (d) {
    int l1 = -1, l2 = -1;
    d->FindEnclosingLabels(editops::GetCurrentPoint(), editops::GetCurrentPipe(), l1, l2);
    vormdoc::TBranchEndLabel label;
    start = l1 >= 0 && d->GetLabel(l1, label) ? label.name.str() : "Undefined";
    end = l2 >= 0 && d->GetLabel(l2, label) ? label.name.str() : "Undefined";
  }
  const std::string temp = editops::GetUnitText(0), stress = editops::GetUnitText(7);
  grid_->SetColumnCount(5);
  grid_->SetRowCount(static_cast<int>(positions_.size()));
  grid_->SetHeadingHeight(45);
  grid_->SetRowHeadingWidth(70);
  grid_->SetRowHeadings(names);
  grid_->SetColumnHeading(-1, "\n\nLoadcase");
  const std::string headings[5] = {"\ndelta T1\n" + temp, "\ndelta T2\n" + temp,
                                   "Discontinuity\nStress (" + stress + ")\n" + start,
                                   "Discontinuity\nStress (" + stress + ")\n" + end,
                                   "Thermal\nYield Strength\n(" + stress + ")"};
  for (int c = 0; c < 5; ++c) {
    grid_->SetColumn(c, 0, uilib::kNumberText, c < 2 ? 80 : 90, 0);
    grid_->SetColumnHeading(c, headings[c]);
  }
  grid_->FitToRows(static_cast<int>(positions_.size()));
  // The values: the current position's record, or the first branch's with the others compared.
  if (group_) {
    bool first = true;
    for (int b : editops::GetActiveBranches()) {
      vormdoc::CBranch branch;
      if (!d || !d->GetBranch(b, branch)) continue;
      const CThermalData r = RecordOf(branch.thermal_data);
      if (first) {
        working_ = r;
        first = false;
        continue;
      }
      for (int L : positions_)
        for (std::size_t k = 0; k < 5; ++k)
          if (r.tables[k][static_cast<std::size_t>(L)] != working_.tables[k][static_cast<std::size_t>(L)])
            varying_[k][static_cast<std::size_t>(L)] = true;
    }
  } else if (d) {
    vormdoc::TCurrentState s;
    d->GetCurrentState(s);
    if (s.thermal_data >= 0 && d->ThermalData().InUse(s.thermal_data)) working_ = RecordOf(s.thermal_data);
  }
  for (std::size_t r = 0; r < positions_.size(); ++r)
    for (std::size_t k = 0; k < 5; ++k) {
      const auto L = static_cast<std::size_t>(positions_[r]);
      const double v = working_.tables[k][L];
      grid_->SetCellText(static_cast<int>(k), static_cast<int>(r),
                         varying_[k][L] ? std::string("Varying") : RealCellText(v), true);
    }
  return true;
}

void CThermalDlg::OnOK() {
  grid_->CommitEdit();
  for (std::size_t r = 0; r < positions_.size(); ++r) {
    const auto L = static_cast<std::size_t>(positions_[r]);
    std::array<bool, 5> given{};
    for (std::size_t k = 0; k < 5; ++k) {
      const std::string text = grid_->GetCellText(static_cast<int>(k), static_cast<int>(r));
      if (text == "Varying") {
        varying_[k][L] = true;
        working_.tables[k][L] = 0.0f;
        given[k] = true;
        continue;
      }
      varying_[k][L] = false;
      double v = vormdoc::UnsetValue;
      if (!grid_->GetCellDouble(static_cast<int>(k), static_cast<int>(r), v)) v = vormdoc::UnsetValue;
      working_.tables[k][L] = static_cast<float>(v);
      given[k] = !IsNotGiven(v);
    }
    if (const int m = CheckThermalRow(given)) {
      vormshell::ShowCatalogueMessage(this, m, "");
      grid_->SelectCell(0, static_cast<int>(r), false);
      return;
    }
  }
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  if (group_) {
    vormdoc::PushUndo("edit substructure thermal data");
    int prev_old = -2, prev_new = -1;
    for (int b : editops::GetActiveBranches()) {
      vormdoc::CBranch branch;
      if (!d->GetBranch(b, branch)) continue;
      const int old = branch.thermal_data;
      int now = prev_new;
      if (old != prev_old) {
        CThermalData rec = RecordOf(old);
        for (std::size_t k = 0; k < 5; ++k)
          for (std::size_t L = 0; L < static_cast<std::size_t>(vormdoc::kMaxLoadcases); ++L)
            if (!varying_[k][L]) rec.tables[k][L] = working_.tables[k][L];
        now = d->AddThermalData(rec);
      }
      prev_old = old;
      prev_new = now;
      branch.thermal_data = now;
      d->SetBranch(b, branch);
    }
    d->RemoveUnusedThermalData();
    d->SetCurrentPoint(editops::GetCurrentPoint(), editops::GetCurrentPipe());
  } else {
    vormdoc::PushUndo("edit thermal data");
    const int index = d->AddThermalData(working_);
    vormdoc::TCurrentState s;
    d->GetCurrentState(s);
    s.thermal_data = index;
    d->SetCurrentState(s);
    vormdoc::CBranch branch;
    if (s.branch >= 0 && d->GetBranch(s.branch, branch)) {
      branch.thermal_data = index;
      d->SetBranch(s.branch, branch);
    }
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
