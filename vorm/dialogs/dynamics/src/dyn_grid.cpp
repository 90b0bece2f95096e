#include "dyndlgs/dyn_grid.hpp"

#include "dyndlgs/dynamics_rules.hpp"
#include "uilib/text.hpp"
#include "vormdoc/load_records.hpp"
#include "vormbase/message_catalogue.hpp"

namespace dyndlgs {

CDynGridDlg::CDynGridDlg(const uilib::DialogTemplate& t, QWidget* parent) : CVormDialog(t, parent), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int row, int, std::vector<uilib::DropItem>* items) {
                     if (items) OnDropList(column, row, *items);
                   });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this,
                   [this](int, int column, int row) { OnCellChanged(column, row); });
}

bool CDynGridDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  CVormDialog::OnInitDialog();
  return true;
}

bool CDynGridDlg::RowEmpty(int row) const {
  for (int c = 0; c < grid_->GetColumnCount(); ++c)
    if (!Cell(c, row).empty()) return false;
  return true;
}

double CDynGridDlg::CellReal(int column, int row) const {
  const std::string text = Cell(column, row);
  return text.empty() ? vormdoc::UnsetValue : uilib::TextToDouble(text.c_str());
}

int CDynGridDlg::CellInt(int column, int row, int none) const {
  int v = none;
  return LeadingInt(Cell(column, row), v) ? v : none;
}

void CDynGridDlg::KeepNumberOnly(int column, int row) {
  const std::string text = Cell(column, row);
  if (const auto colon = text.find(':'); colon != std::string::npos) Put(column, row, text.substr(0, colon));
}

bool CDynGridDlg::Fail(int message, int column, int row) {
  vormshell::ShowCatalogueMessage(this, message, "");
  SelectCell(column, row);
  return false;
}

uilib::DropItem DropEntry(const std::string& text, int order) { return {text, uilib::SysColour::WindowText, order}; }

}  // namespace dyndlgs
