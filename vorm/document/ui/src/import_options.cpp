#include "vormdocui/import_options.hpp"

#include <QListWidget>
#include <algorithm>

#include "editops/editops.hpp"
#include "grid/grid_model.hpp"
#include "uiwidgets/list_box.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/loadcase_layouts.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormviews/defaulting_grid.hpp"

namespace vormdocui {

namespace {

using uilib::ControlSpec;
using uilib::Kind;

uilib::DialogTemplate Template() {
  return {302,
          "Import Options",
          {
              {kWarningsHeadingId, Kind::GroupHeader, "Warnings:"},
              {kWarningsId, Kind::ListBox},
              {kLoadcaseHeadingId, Kind::GroupHeader, "Loadcase types:"},
              {kLoadcaseGridId, Kind::Placeholder},
              {kOptionsHeadingId, Kind::GroupHeader, "Options:"},
              {kNozzlesId, Kind::CheckBox, "Make end-point anchors into nozzles"},
              {kTeeAssignId, Kind::CheckBox, "Make unmarked junctions into tees (T3)"},
              {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
          }};
}

constexpr int kVisibleRows = 20;

}  // namespace

CImportOptionsDlg::CImportOptionsDlg(QWidget* parent, vormdoc::TDoc& doc, std::string bend_radius)
    : TErrDialog(Template(), parent), doc_(doc), bend_radius_(std::move(bend_radius)) {}

bool CImportOptionsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  vormdoc::CVormReg reg("Import");
  SetChecked(kNozzlesId, reg.GetInt("Nozzles", 1) != 0);
  SetChecked(kTeeAssignId, reg.GetInt("TeeAssign", 0) != 0);
  QListWidget* warnings = List(kWarningsId);
  if (bend_radius_ == "ERROR") {
    uilib::AddListBoxString(warnings, "Default bend radius not set.");
  } else {
    uilib::AddListBoxString(warnings, "Default bend radius set to " + bend_radius_ + ".");
    uilib::AddListBoxString(warnings, "This applies to all changes of direction");
    uilib::AddListBoxString(warnings, "for which the radius is not explicitly specified.");
  }
  type_names_ = {{1, "Sustained"},   {2, "Non-intensified deadweight"}, {3, "Occasional"}, {4, "Thermal"},
                 {5, "Hot Stress"},  {6, "Operational"},                {7, "Hydro-test"}};
  modulus_names_ = {{0, "Ambient"}, {1, "At temperature"}, {2, "User-defined"}};
  grid_ = new vormviews::DefaultingGrid;
  Attach(kLoadcaseGridId, grid_);
  grid_->SetControlId(kLoadcaseGridId);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int, int, std::vector<uilib::DropItem>* items) {
                     if (items) OnGridChoices(column, *items);
                   });
  // The loadcases in use with the slots they came from: each row goes back to its own slot.
  loadcases_.clear();
  slots_.clear();
  for (int i = 0; i < doc_.GetLoadcaseCount(); ++i) {
    vormdoc::CLoadcase lc;
    if (!doc_.GetLoadcase(i, lc)) continue;
    loadcases_.push_back(lc);
    slots_.push_back(i);
  }
  FillLoadcaseGrid();
  ShowLoadcaseSettings();
  return true;
}

void CImportOptionsDlg::FillLoadcaseGrid() {
  const int n = static_cast<int>(loadcases_.size());
  grid_->SetColumnCount(2);
  grid_->SetRowCount(n);
  std::vector<std::string> names;
  for (const auto& lc : loadcases_) names.push_back(lc.name.str());
  grid_->SetRowHeadings(names);
  grid_->SetColumnHeading(-1, "\n\nLoadcase");
  grid_->SetColumnHeading(0, "Type");
  grid_->SetColumnHeading(1, "Modulus");
  grid_->SetColumn(0, 1, uilib::kChoiceOnly, 120, 1);
  grid_->SetColumn(1, 1, uilib::kChoiceOnly, 100, 1);
  grid_->SetRowHeadingWidth(70);
  grid_->SetHeadingHeight(45);
  grid_->SetScrollBars(n > kVisibleRows, false);
  grid_->FitToRows(std::min(n, kVisibleRows));
}

void CImportOptionsDlg::ShowLoadcaseSettings() {
  for (std::size_t i = 0; i < loadcases_.size(); ++i) {
    vormdoc::CLoadcase& lc = loadcases_[i];
    // A loadcase without a type yet counts as operational.
    if (lc.type == 8) lc.type = 6;
    // A value that the maps lack shows empty (and keeps its empty entry while the dialog is open).
    grid_->SetCellText(0, static_cast<int>(i), type_names_[lc.type], false);
    grid_->SetCellText(1, static_cast<int>(i), modulus_names_[lc.modulus_mode], false);
  }
}

void CImportOptionsDlg::OnGridChoices(int column, std::vector<uilib::DropItem>& items) {
  int key = 0;
  auto add = [&](const std::string& text) {
    uilib::DropItem d;
    d.text = text;
    d.sort_key = key++;
    items.push_back(d);
  };
  if (column == 0) {
    const vormdoc::TAnalysisParams& a = doc_.GetAnalysisParams();
    const int year = vormdoc::GetEditionYear(a.design_code, a.code_year);
    const bool class23 = editops::AnyClass2Or3Branch();
    for (const auto& [type, name] : type_names_)
      if (!name.empty() && vormdoc::IsLoadcaseTypeAllowed(type, a.design_code, year, class23)) add(name);
  } else if (column == 1) {
    for (const auto& [mode, name] : modulus_names_)
      if (!name.empty()) add(name);
  }
}

void CImportOptionsDlg::OnOK() {
  vormdoc::CVormReg reg("Import");
  reg.SetInt("Nozzles", IsChecked(kNozzlesId) ? 1 : 0);
  reg.SetInt("TeeAssign", IsChecked(kTeeAssignId) ? 1 : 0);
  for (int i = 0; i < grid_->GetRowCount() && i < static_cast<int>(loadcases_.size()); ++i) {
    vormdoc::CLoadcase lc = loadcases_[static_cast<std::size_t>(i)];
    const std::string type = grid_->GetCellText(0, i), modulus = grid_->GetCellText(1, i);
    for (const auto& [k, name] : type_names_)
      if (!name.empty() && name == type) lc.type = k;
    for (const auto& [k, name] : modulus_names_)
      if (!name.empty() && name == modulus) lc.modulus_mode = k;
    doc_.SetLoadcase(slots_[static_cast<std::size_t>(i)], lc);
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace vormdocui
