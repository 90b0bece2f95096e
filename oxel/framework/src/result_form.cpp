#include "oxel/framework/result_form.hpp"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/oxel_report.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfw {

namespace {

FormWindowFactory& Factory() {
  static FormWindowFactory factory;
  return factory;
}

}  // namespace

void SetFormWindowFactory(FormWindowFactory factory) { Factory() = std::move(factory); }

struct OneMessageScope::State {
  results::MessageSink previous;
  std::optional<results::Message> first;
};

OneMessageScope::OneMessageScope() : state_(std::make_unique<State>()) {
  state_->previous = oxfw::Data::Job.GetMessageSink();
  State* s = state_.get();
  oxfw::Data::Job.SetMessageSink([s](const results::Message& m) {
    if (!s->first) s->first = m;
  });
}

OneMessageScope::~OneMessageScope() {
  oxfw::Data::Job.SetMessageSink(state_->previous);
  if (state_->first) oxfw::Data::Job.ShowMessage(*state_->first);
}

bool IsUndefinedValue(double value) { return value > 1.998e27; }

std::string FormatFixed(double value, int decimals) { return FixedText(value, decimals); }

void ModelFormWindow::FitToGrid(int rows) {
  const uilib::GridModel& g = grid_;
  const int shown = std::min(rows, g.GetRowCount());
  rect_.right = rect_.left + g.TotalWidth() + 8;
  rect_.bottom = rect_.top + g.GetHeadingHeight() + shown * g.GetRowHeight() + 30;
}

// ---------------------------------------------------------------------------------------------
// CBaseForm

CBaseForm::CBaseForm()
    : lengthLabel(Data::GetUnitLabel(0)),
      angleLabel(Data::GetUnitLabel(1)),
      forceLabel(Data::GetUnitLabel(3)),
      stressLabel(Data::GetUnitLabel(4)),
      momentLabel(Data::GetUnitLabel(2)) {}

CBaseForm::~CBaseForm() = default;

GfxInterface& CBaseForm::GetGfxInterface() { return oxfw::GetGfxInterface(); }

void CBaseForm::CreateFormWindow() {
  if (window_) return;
  window_ = Factory() ? Factory()(*this) : nullptr;
  if (!window_) window_ = std::make_unique<ModelFormWindow>();
  OnInitDialog();
  if (window_) window_->Show();
}

void CBaseForm::DestroyWindow() {
  if (!window_) return;
  window_.reset();
  PostNcDestroy();  // may delete this form: nothing may follow
}

uilib::GridModel& CBaseForm::Grid() { return window_ ? window_->Grid() : no_window_grid_; }

FormRect CBaseForm::GetWindowRect() const { return window_ ? window_->GetRect() : FormRect{}; }

std::string CBaseForm::GetGridText() const {
  return window_ ? window_->Grid().GetGridText(false) : no_window_grid_.GetGridText(false);
}

void CBaseForm::OnCommand(int id) {
  switch (id) {
    case kCmdConfigure:
      Configure();
      // The set-up dialog's end activates the main frame: the window comes to the front again.
      if (window_) window_->Show();
      break;
    case kCmdCopy:
      if (window_) window_->PutOnClipboard(GetGridText());
      break;
    case kCmdExit:
      DestroyWindow();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// CResForm

CResForm::CResForm(CResSet* owner) : owner_(owner) {}

void CResForm::Configure() {
  if (!owner_ || !owner_->params() || !owner_->params()->Configure()) return;
  BuildGrid();
  Refresh();
  if (Window()) Window()->Repaint();
}

void CResForm::GetColumnWidths(std::vector<int>& widths) {
  widths.assign(static_cast<std::size_t>(std::max(GetColumnCount(), 0)), 66);
}

void CResForm::GetColumnFlags(std::vector<int>& flags) {
  flags.assign(static_cast<std::size_t>(std::max(GetColumnCount(), 0)), 0);
}

bool CResForm::IsColumnShown(int column) {
  return owner_ && owner_->params() && owner_->params()->IsColumnSelected(column);
}

bool CResForm::IsRowShown(int row) { return owner_ && owner_->params() && owner_->params()->IsCaseSelected(row); }

int CResForm::CountShownColumns() {
  int n = 0;
  for (int c = 0, count = GetColumnCount(); c < count; ++c) n += IsColumnShown(c) ? 1 : 0;
  return n;
}

int CResForm::CountShownRows() {
  int n = 0;
  for (int r = 0, count = GetRowCount(); r < count; ++r) n += IsRowShown(r) ? 1 : 0;
  return n;
}

int CResForm::HeaderHeight(const std::string& corner) {
  return 16 * (1 + static_cast<int>(std::count(corner.begin(), corner.end(), '\n'))) + 2;
}

void CResForm::InitColumnLimits() {
  limits_.assign(decimals_.size(), 1e20);
  GetColumnLimits(limits_);
}

void CResForm::TakeCurrentPipe() {
  int number = 0;
  GetGfxInterface().LocateCurrentPipe(branch_, position_, number, atStart_);
}

bool CResForm::OnInitDialog() {
  decimals_.clear();
  flags_.clear();
  GetColumnDecimals(decimals_);
  GetColumnFlags(flags_);
  InitColumnLimits();
  if (Window()) Window()->SetTitle(GetTitle());
  BuildGrid();
  return true;
}

void CResForm::PostNcDestroy() {
  if (owner_) owner_->CloseForm();
}

void CResForm::BuildGrid() {
  TakeCurrentPipe();
  uilib::GridModel& g = Grid();
  g.ResetLayout();
  g.SetReadOnly(true);
  g.SetHeadingTips(false);
  g.SetHighlightMode(true);
  std::vector<std::string> rows, headings;
  GetRowNames(rows);
  GetColumnHeadings(headings);
  g.SetColumnCount(CountShownColumns());
  g.SetRowCount(CountShownRows());
  g.SetHeadingHeight(GetHeaderHeight());
  const int header = GetRowHeaderWidth();
  g.SetRowHeadingWidth(std::max(header, 0));
  if (header > 0) {
    g.SetColumnHeading(-1, GetCornerText());
    int shown = 0;
    for (int r = 0, count = GetRowCount(); r < count; ++r)
      if (IsRowShown(r)) g.SetRowHeading(shown++, r < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r)] : "");
  }
  std::vector<int> widths, flags;
  GetColumnWidths(widths);
  GetColumnFlags(flags);
  int shown = 0;
  for (int c = 0, count = GetColumnCount(); c < count; ++c) {
    if (!IsColumnShown(c)) continue;
    const auto i = static_cast<std::size_t>(c);
    g.SetColumnHeading(shown, i < headings.size() ? headings[i] : "");
    g.SetColumn(shown, 0, 3, i < widths.size() ? widths[i] : 66, i < flags.size() ? flags[i] : 0);
    ++shown;
  }
  if (Window()) Window()->FitToGrid(20);
}

void CResForm::ClearGrid() {
  uilib::GridModel& g = Grid();
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      g.SetCellText(c, r, "", false);
      g.SetCellColours(c, r, uilib::Rgb(0, 0, 0), uilib::Rgb(255, 255, 255));
    }
}

void CResForm::Refresh() {
  OneMessageScope oneMessage;
  ClearGrid();
  TakeCurrentPipe();
  if (!Window()) return;
  FillGrid();
  WidenColumnsToTheirTexts(true);
  Window()->Repaint();
}

void CBaseForm::WidenColumnsToTheirTexts(bool headings) {
  if (!Window()) return;
  uilib::GridModel& g = Grid();
  bool widened = false;
  for (int c = 0; c < g.GetColumnCount(); ++c) {
    int need = 0;
    for (int r = 0; r < g.GetRowCount(); ++r) need = std::max(need, Window()->TextWidth(g.GetCellText(c, r)));
    const std::string heading = headings ? g.GetColumnHeading(c) : std::string();
    for (std::size_t from = 0; from <= heading.size();) {
      const std::size_t to = std::min(heading.find('\n', from), heading.size());
      need = std::max(need, Window()->TextWidth(heading.substr(from, to - from)));
      from = to + 1;
    }
    need += 6;  // the cell's inset on both sides and the grid line
    if (need <= g.GetColumnWidth(c)) continue;
    const double scale = g.ScaleFactor() > 0 ? g.ScaleFactor() : 1.0;
    g.SetColumnWidth(c, static_cast<int>(std::ceil(need / scale)));
    widened = true;
  }
  if (widened) Window()->FitToGrid(20);
}

void CResForm::SetCellValue(int row, int column, int columnNumber, double value) {
  if (IsUndefinedValue(value)) return;
  const auto n = static_cast<std::size_t>(columnNumber);
  const int decimals = n < decimals_.size() ? decimals_[n] : 3;
  uilib::GridModel& g = Grid();
  if (n < limits_.size() && value > limits_[n]) g.SetCellColours(column, row, kHighlightText, kHighlightBack);
  g.SetCellText(column, row, FormatFixed(value, decimals), false);
}

int CResForm::ComputeRowHeaderWidth() {
  if (rowHeaderWidth_ < 0) {
    rowHeaderWidth_ = 0;
    for (const std::string& name : Data::GetB31CombinationNames())
      rowHeaderWidth_ = std::max(rowHeaderWidth_, Window() ? Window()->TextWidth(name) : 7 * static_cast<int>(name.size()));
  }
  return rowHeaderWidth_;
}

// ---------------------------------------------------------------------------------------------
// CStaticsResForm

void CStaticsResForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals = {3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
  if (HasTimeColumn()) decimals.push_back(3);
}

void CStaticsResForm::GetColumnHeadings(std::vector<std::string>& headings) {
  for (const char* h : {"dx\n", "dy\n", "dz\n"}) headings.push_back(h + lengthLabel);
  for (const char* h : {"rx\n", "ry\n", "rz\n"}) headings.push_back(h + angleLabel);
  for (const char* h : {"Fx\n", "Fy\n", "Fz\n"}) headings.push_back(h + forceLabel);
  for (const char* h : {"Mx\n", "My\n", "Mz\n"}) headings.push_back(h + momentLabel);
  if (HasTimeColumn()) headings.push_back("Time\nOccurred");
}

int CStaticsResForm::GetRowCount() {
  const int loadcases = Data::JobParameters ? Data::JobParameters->nrhv : 0;
  return loadcases + static_cast<int>(Data::GetDynamicCaseList(true).size());
}

void CStaticsResForm::GetRowNames(std::vector<std::string>& names) {
  names = Data::GetLoadcaseNames();
  const std::vector<int> dyn = Data::GetDynamicCaseList(true);
  if (Data::DynamicResults.type == 3 && dyn.size() == 2) {
    if (HasTimeColumn()) {
      names.push_back("TH MxMomt");
      names.push_back("TH MxDefl");
    } else {
      names.push_back("TH Ext1");
      names.push_back("TH Ext2");
    }
    return;
  }
  const int uncombined = Data::GetUncombinedDynamicCaseCount();
  for (std::size_t i = 0; i < dyn.size(); ++i)
    names.push_back("Dyn " + std::to_string(dyn[i]) + (static_cast<int>(i) >= uncombined ? " (C)" : ""));
}

}  // namespace oxfw
