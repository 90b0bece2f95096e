#include "codedlg/friction_params_dlg.hpp"

#include <algorithm>

#include "editops/editops.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"

namespace codedlg {

using uilib::Kind;

const std::vector<std::string>& FrictionStatusNames() {
  static const std::vector<std::string> names{"Not Used", "Weight", "Thermal", "Operational"};
  return names;
}

int FrictionStatusOf(const std::string& text) {
  const auto& n = FrictionStatusNames();
  const auto it = std::find(n.begin(), n.end(), text);
  return it == n.end() ? 3 : static_cast<int>(it - n.begin());
}

namespace {

const uilib::DialogTemplate& FrictionParamsTemplate() {
  static const uilib::DialogTemplate t{299, "Support Friction Parameters", {
      {-1, Kind::Static, "Iterative approach:"},
      {CFrictionParamsDlg::kSwitchFully, Kind::Radio, "Switch fully to new calculated direction and magnitude", 0,
       uilib::kGroupStart},
      {CFrictionParamsDlg::kMidPoint, Kind::Radio, "New magnitude and mid-point of new and old direction"},
      {CFrictionParamsDlg::kMean, Kind::Radio, "Mean of magnitudes and mid-point of directions"},
      {CFrictionParamsDlg::kVariation, Kind::IntEdit, "Allowable variation for convergence (%) "},
      {-1, Kind::Static, "Loadcases:"},
      {CFrictionParamsDlg::kGrid, Kind::Placeholder},
      {-1, Kind::Static, "See the Help for a detailed description of these options."},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "Help"}}};
  return t;
}

}  // namespace

CFrictionParamsDlg::CFrictionParamsDlg(QWidget* parent) : TErrDialog(FrictionParamsTemplate(), parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [](int, int, int, std::vector<uilib::DropItem>* items) {
                     if (!items) return;
                     for (const auto& n : FrictionStatusNames()) items->push_back({n, uilib::SysColour::WindowText, 0});
                   });
}

bool CFrictionParamsDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  loadcases_ = editops::GetLoadcases();
  const int rows = static_cast<int>(loadcases_.size());
  grid_->SetColumnCount(1);
  grid_->SetRowCount(rows);
  grid_->SetHeadingHeight(0);
  grid_->SetRowHeadingWidth(80);
  std::vector<std::string> headings;
  for (const auto& lc : loadcases_) headings.push_back(lc.name.str());
  grid_->SetRowHeadings(headings);
  grid_->SetColumn(0, 1, uilib::kChoiceOnly, 90, 0);
  grid_->FitWindow();
  vormdoc::TFrictionParams p;
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->GetFrictionParams(p);
  SetChecked(kSwitchFully, p.approach == 0);
  SetChecked(kMidPoint, p.approach == 1);
  SetChecked(kMean, p.approach == 2);
  uilib::SetWindowInt(Edit(kVariation), p.variation, true);
  const auto& names = FrictionStatusNames();
  for (int i = 0; i < std::min(rows, 100); ++i) {
    const int s = p.statuses[static_cast<std::size_t>(i)];
    // A stored status without a name shows as an empty cell.
    grid_->SetCellText(0, i, s >= 0 && s < 4 ? names[static_cast<std::size_t>(s)] : std::string(), true);
  }
  return true;
}

void CFrictionParamsDlg::OnOK() {
  vormdoc::TFrictionParams p;
  p.approach = IsChecked(kSwitchFully) ? 0 : IsChecked(kMidPoint) ? 1 : IsChecked(kMean) ? 2 : 1;
  int variation = 0;
  if (!Edit(kVariation)->GetInt(variation)) {
    vormshell::ShowCatalogueMessage(this, 143, "");
    Control(kVariation)->setFocus();
    return;
  }
  p.variation = variation;
  grid_->CommitEdit();
  for (int i = 0; i < std::min(static_cast<int>(loadcases_.size()), 100); ++i)
    p.statuses[static_cast<std::size_t>(i)] = FrictionStatusOf(grid_->GetCellText(0, i));
  vormdoc::PushUndo("edit friction parameters");
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->SetFrictionParams(p);
  EndDialog(uilib::kIdOk);
}

}  // namespace codedlg
