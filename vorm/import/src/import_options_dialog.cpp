#include "vormimport/import_options_dialog.hpp"

#include <algorithm>

#include <QListWidget>

#include "editops/editops.hpp"
#include "grid/grid_model.hpp"
#include "uiwidgets/list_box.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/loadcase_layouts.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormimport/importer.hpp"
#include "vormviews/defaulting_grid.hpp"

namespace vormimport {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& Template() {
  static const uilib::DialogTemplate t{302, "Import Options", {
      {CImportOptionsDlg::kWarningsHeading, Kind::GroupHeader, "Warnings:"},
      {CImportOptionsDlg::kWarnings, Kind::ListBox, "", 0, 0, 50},
      {CImportOptionsDlg::kLoadcaseHeading, Kind::GroupHeader, "Loadcase types:"},
      {CImportOptionsDlg::kGrid, Kind::Placeholder},
      {CImportOptionsDlg::kOptionsHeading, Kind::GroupHeader, "Options:"},
      {CImportOptionsDlg::kNozzles, Kind::CheckBox, "Make end-point anchors into nozzles"},
      {CImportOptionsDlg::kTees, Kind::CheckBox, "Make unmarked junctions into tees (T3)"},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault}}};
  return t;
}

}  // namespace

CImportOptionsDlg::CImportOptionsDlg(QWidget* parent, const std::string& default_bend, vormdoc::TDoc* doc,
                                     std::vector<std::string> lost)
    : TErrDialog(Template(), parent),
      default_bend_(default_bend),
      doc_(doc ? doc : editops::CurrentDocument()),
      lost_(std::move(lost)),
      grid_(new vormviews::DefaultingGrid) {
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int, int, std::vector<uilib::DropItem>* items) {
                     int n = 0;
                     for (const std::string& text : GridChoices(column))
                       items->push_back({text, uilib::SysColour::WindowText, n++});
                   });
}

bool CImportOptionsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  vormdoc::CVormReg reg(kImportSection);
  SetChecked(kNozzles, reg.GetInt("Nozzles", kNozzlesDefault) == 1);
  SetChecked(kTees, reg.GetInt("TeeAssign", kTeeAssignDefault) == 1);
  QListWidget* list = List(kWarnings);
  if (default_bend_ == "ERROR") {
    uilib::AddListBoxString(list, "Default bend radius not set.");
  } else {
    uilib::AddListBoxString(list, "Default bend radius set to " + default_bend_ + ".");
    uilib::AddListBoxString(list, "This applies to all changes of direction");
    uilib::AddListBoxString(list, "for which the radius is not explicitly specified.");
  }
  if (!lost_.empty()) uilib::AddListBoxString(list, "Not carried from the input (enter them before a run):");
  for (const std::string& l : lost_) uilib::AddListBoxString(list, l);
  type_names_ = {{1, "Sustained"}, {2, "Non-intensified deadweight"}, {3, "Occasional"}, {4, "Thermal"},
                 {5, "Hot Stress"}, {6, "Operational"}, {7, "Hydro-test"}};
  modulus_names_ = {{0, "Ambient"}, {1, "At temperature"}, {2, "User-defined"}};
  grid_->SubclassDlgItem(kGrid, this);
  loadcases_.clear();
  slots_.clear();
  if (doc_) {
    for (int i = 0; i < doc_->GetLoadcaseCount(); ++i) {
      vormdoc::CLoadcase lc;
      if (!doc_->GetLoadcase(i, lc)) continue;
      loadcases_.push_back(lc);
      slots_.push_back(i);
    }
  }
  FillLoadcaseGrid();
  ShowLoadcaseSettings();
  return true;
}

void CImportOptionsDlg::FillLoadcaseGrid() {
  const int rows = static_cast<int>(loadcases_.size());
  grid_->SetColumnCount(2);
  grid_->SetRowCount(rows);
  grid_->SetRowHeadingWidth(70);
  grid_->SetHeadingHeight(45);
  grid_->SetColumnHeading(-1, "\n\nLoadcase");  // the corner, on the heading row's last line
  grid_->SetColumnHeading(0, "Type");
  grid_->SetColumnHeading(1, "Modulus");
  grid_->SetColumn(0, 1, uilib::kChoiceOnly, 120, 0);
  grid_->SetColumn(1, 1, uilib::kChoiceOnly, 100, 0);
  for (int r = 0; r < rows; ++r) grid_->SetRowHeading(r, loadcases_[static_cast<std::size_t>(r)].name.str());
  // At most twenty rows are shown; more scroll.
  constexpr int kVisibleRows = 20;
  grid_->SetScrollBars(rows > kVisibleRows, false);
  grid_->FitToRows(std::min(rows, kVisibleRows));
}

void CImportOptionsDlg::ShowLoadcaseSettings() {
  for (std::size_t i = 0; i < loadcases_.size(); ++i) {
    vormdoc::CLoadcase& lc = loadcases_[i];
    if (lc.type == 8) lc.type = 6;
    // A number that the maps lack shows an empty cell.
    grid_->SetCellText(0, static_cast<int>(i), type_names_[lc.type], false);
    grid_->SetCellText(1, static_cast<int>(i), modulus_names_[lc.modulus_mode], false);
  }
}

std::vector<std::string> CImportOptionsDlg::GridChoices(int column) const {
  std::vector<std::string> out;
  if ((column & 0xFF) == 0) {
    if (!doc_) return out;
    const int code = doc_->GetAnalysisParams().design_code;
    const int year = vormdoc::GetEditionYear(vormdoc::ValidDesignCode(code), doc_->GetAnalysisParams().code_year);
    const bool class23 = editops::CurrentDocument() == doc_ && editops::AnyClass2Or3Branch();
    for (const auto& [type, name] : type_names_)
      if (!name.empty() && vormdoc::IsLoadcaseTypeAllowed(type, code, year, class23)) out.push_back(name);
  } else if ((column & 0xFF) == 1) {
    for (const auto& [mode, name] : modulus_names_)
      if (!name.empty()) out.push_back(name);
  }
  return out;
}

void CImportOptionsDlg::OnOK() {
  {
    vormdoc::CVormReg reg(kImportSection);
    reg.SetInt("Nozzles", IsChecked(kNozzles) ? 1 : 0);
    reg.SetInt("TeeAssign", IsChecked(kTees) ? 1 : 0);
  }
  for (int r = 0; r < grid_->GetRowCount() && r < static_cast<int>(loadcases_.size()); ++r) {
    vormdoc::CLoadcase lc = loadcases_[static_cast<std::size_t>(r)];
    const std::string type = grid_->GetCellText(0, r);
    for (const auto& [number, name] : type_names_)
      if (!name.empty() && name == type) lc.type = number;
    const std::string modulus = grid_->GetCellText(1, r);
    for (const auto& [number, name] : modulus_names_)
      if (!name.empty() && name == modulus) lc.modulus_mode = number;
    if (doc_) doc_->SetLoadcase(slots_[static_cast<std::size_t>(r)], lc);
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace vormimport
