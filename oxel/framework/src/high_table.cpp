#include "oxel/framework/high_table.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <sstream>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "uilib/text.hpp"

namespace oxfw {

namespace {

struct Hooks {
  std::map<int, HighTableFactory> factories;
  std::function<bool(CHighManager&)> selector;
  std::function<int(const std::string&)> textMeasure, exportWidth;
  std::function<double()> pixelsPerInch;
  std::function<void()> repaint;
};

Hooks& H() {
  static Hooks h;
  return h;
}

int MeasureText(const std::function<int(const std::string&)>& f, const std::string& text) {
  return f ? f(text) : 7 * static_cast<int>(text.size());
}

}  // namespace

void RegisterHighTable(int number, HighTableFactory factory) {
  if (factory)
    H().factories[number] = std::move(factory);
  else
    H().factories.erase(number);
}
void SetHighSelector(std::function<bool(CHighManager&)> dialog) { H().selector = std::move(dialog); }
void SetExportMeasure(std::function<int(const std::string&)> width, std::function<double()> pixelsPerInch) {
  H().exportWidth = std::move(width);
  H().pixelsPerInch = std::move(pixelsPerInch);
}
void SetMainWindowRepaint(std::function<void()> repaint) { H().repaint = std::move(repaint); }
void RepaintMainWindow() {
  if (H().repaint) H().repaint();
}
void CHighTable::SetTextMeasure(std::function<int(const std::string&)> measure) { H().textMeasure = std::move(measure); }

// ---------------------------------------------------------------------------------------------
// CHighTable

CHighTable::CHighTable() { caseFlags.fill(true); }

GfxInterface& CHighTable::GetGfxInterface() { return oxfw::GetGfxInterface(); }

void CHighTable::GetCaseNames(std::vector<std::string>& names) { names = Data::GetLoadcaseNames(); }

int CHighTable::Offer(const HighTableEntry& candidate, bool dropUndefined) {
  if (dropUndefined && IsUndefinedResult(candidate.value)) return -1;
  const int n = std::clamp(entryCount, 0, kPositions);
  if (n == 0) return -1;
  // The first position that is empty or holds a strictly smaller value. The positions hold their
  // values largest first with the empty ones after them, so that position is found by halving;
  // a value that compares with nothing (NaN) takes the first empty position, as a scan would.
  const auto takes = [&candidate](const HighTableEntry& e) { return e.point == -1 || e.value < candidate.value; };
  const auto first = entries.begin(), last = entries.begin() + n;
  if (!takes(*(last - 1))) return -1;
  const auto at = std::isnan(candidate.value) ? std::find_if(first, last, takes) : std::partition_point(first, last, [&](const HighTableEntry& e) { return !takes(e); });
  if (at == last) return -1;
  std::move_backward(at, last - 1, last);
  *at = candidate;
  return static_cast<int>(at - first);
}

void CHighTable::RefreshUnitTexts() {
  unitTexts = {Data::GetUnitLabel(0), Data::GetUnitLabel(1), Data::GetUnitLabel(3), Data::GetUnitLabel(4),
               Data::GetUnitLabel(2)};
}

void CHighTable::Rebuild(uilib::GridModel& grid) {
  OneMessageScope oneMessage;
  const int n = std::clamp(entryCount, 0, kPositions);
  for (int c = 0; c < GetColumnCount(); ++c)
    for (int r = 0; r < n; ++r) grid.SetCellText(c, r, "", false);
  for (HighTableEntry& e : entries) {
    e.point = e.pipe = e.caseIndex = e.family1 = e.family2 = e.family3 = -1;
    e.value = -1e20;
  }
  Build();
  const std::vector<std::string> names = Data::GetStaticsCaseNames(true, NamesExtremesByQuantity());
  for (int i = 0; i < n; ++i) {
    const HighTableEntry& e = entries[static_cast<std::size_t>(i)];
    HighTableLocation loc;
    int branch = -1;
    Data::GetLocation(e.point, e.pipe, branch, loc.pipePosition, loc.pointNumber, loc.atStart, loc.pipeType,
                      loc.labelText, loc.endText);
    loc.branch = branch + 1;
    if (branch < 0 && loc.labelText.empty()) continue;
    if (e.caseIndex >= 0 && e.caseIndex < static_cast<int>(names.size()))
      loc.caseName = uilib::Trimmed(names[static_cast<std::size_t>(e.caseIndex)]);
    FillRow(grid, loc, i);
  }
  MarkViews();
}

void CHighTable::SetUpGrid(uilib::GridModel& grid) {
  RefreshUnitTexts();
  grid.ResetLayout();
  grid.SetReadOnly(true);
  grid.SetHeadingTips(false);
  grid.SetColumnCount(GetColumnCount());
  grid.SetRowCount(std::clamp(entryCount, 0, kPositions));
  grid.SetHeadingHeight(30);
  grid.SetRowHeadingWidth(30);
  grid.SetColumnHeading(-1, "\n");
  for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeading(r, std::to_string(r + 1));
  std::vector<HighTableColumn> columns;
  GetColumnHeadings(columns);
  for (int j = 0; j < grid.GetColumnCount() && j < static_cast<int>(columns.size()); ++j) {
    const HighTableColumn& c = columns[static_cast<std::size_t>(j)];
    grid.SetColumnHeading(j, c.heading);
    grid.SetColumn(j, 0, 0, c.width, c.justification);
  }
}

void CHighTable::MarkViews() {
  Data::HighMarkPoints.clear();
  Data::HighMarkSizes.clear();
  Data::HighRankLabels.clear();
  HighPipeStartColours.clear();
  HighPipeEndColours.clear();
  const int n = std::min(entryCount, kPositions);
  if (n < 1) return;
  ColourPipes();
  if (!rankNumbers && !scaledXMarks) return;
  // The extremes of the filled positions only: an empty position's -1e20 would squeeze every
  // scaled size to 1.
  bool any = false;
  double smallest = 0, largest = 0;
  for (int k = 0; k < n; ++k) {
    const HighTableEntry& e = entries[static_cast<std::size_t>(k)];
    if (e.point == -1) continue;
    smallest = any ? std::min(smallest, e.value) : e.value;
    largest = any ? std::max(largest, e.value) : e.value;
    any = true;
  }
  if (!any) return;
  if (smallest >= 0) smallest = 0;
  const double range = largest - smallest;
  if (!(range > 0)) return;
  const bool filtered = !(Data::LabelCategoryShown.size() > 5 && Data::LabelCategoryShown[5]);
  for (int k = 1; k <= n; ++k) {
    const HighTableEntry& e = entries[static_cast<std::size_t>(k - 1)];
    if (e.point == -1) continue;
    const auto it = std::find(Data::HighMarkPoints.begin(), Data::HighMarkPoints.end(), e.point);
    if (it == Data::HighMarkPoints.end()) {
      Data::HighMarkPoints.push_back(e.point);
      Data::HighMarkSizes.push_back((e.value - smallest) / range);
      ExtraLabel label;
      label.text = "High " + std::to_string(k);
      label.shown = true;
      label.filtered = filtered;
      label.dx = 20;
      label.dy = 20;
      label.point = e.point;
      Data::HighRankLabels.push_back(label);
    } else {
      Data::HighRankLabels[static_cast<std::size_t>(it - Data::HighMarkPoints.begin())].text += ", " + std::to_string(k);
    }
  }
  if (!scaledXMarks) Data::HighMarkSizes.clear();
  if (!rankNumbers) Data::HighRankLabels.clear();
  RepaintMainWindow();
}

PipeColour RankedColour(double h) {
  // Blue, green, yellow, orange, red at 0.2, 0.4 ... 1.0 of the largest value, each of a middle
  // lightness that stands out on black and on white alike; straight between them, blue below.
  static constexpr std::array<PipeColour, 5> kRamp{
      {{0, 114, 178}, {0, 158, 115}, {180, 130, 0}, {220, 100, 0}, {225, 0, 0}}};
  const double x = std::clamp(std::isfinite(h) ? h : 0.0, 0.2, 1.0) * 5 - 1;  // 0 to 4
  const int k = std::min(static_cast<int>(x), 3);
  const double t = x - k;
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  const PipeColour& a = kRamp[static_cast<std::size_t>(k)];
  const PipeColour& b = kRamp[static_cast<std::size_t>(k + 1)];
  return {mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
}

std::string HighColourLegend::QuantityLine() const {
  if (quantity.empty()) return {};
  if (unit.empty()) return quantity + " (no unit)";
  // The job's unit labels come in brackets, "(kN/m2)".
  return quantity + (unit.front() == '(' ? " " + unit : " (" + unit + ")");
}

namespace {

constexpr int kBands = 5;

// The top of the bands: the largest value, or the limit when values lie above it.
double BandsTop(double largest, double limit) { return largest > limit ? limit : largest; }

}  // namespace

PipeColour BandColour(double value, double largest, double limit) {
  if (value > limit) return kOverLimitColour;
  const double top = BandsTop(largest, limit);
  const double h = top > 0 && std::isfinite(value) ? value / top : 0.0;
  // Band k (1 to 5) holds the values above (k - 1)/5 and up to k/5 of the top.
  const int k = std::clamp(static_cast<int>(std::ceil(h * kBands - 1e-9)), 1, kBands);
  return RankedColour(static_cast<double>(k) / kBands);
}

HighColourLegend MakeColourLegend(const std::string& title, double largest, const std::string& quantity,
                                  const std::string& unit, double limit) {
  HighColourLegend legend;
  legend.title = title;
  legend.quantity = quantity;
  legend.unit = unit;
  if (!(largest > 0) || !std::isfinite(largest)) return legend;
  const double top = BandsTop(largest, limit);
  legend.note = largest > limit ? "Bands relative to the limit" : "Bands relative to the largest value";
  // One number of decimals for every bound, by the top: three below 10, one below 1000, none above.
  const int decimals = top < 10 ? 3 : top < 1000 ? 1 : 0;
  if (largest > limit) legend.bands.push_back({kOverLimitColour, "Above " + FormatFixed(limit, decimals)});
  // Five bands from the top down, each in the colour of its upper bound.
  for (int k = kBands; k >= 1 && top > 0; --k) {
    const double upper = static_cast<double>(k) / kBands, lower = static_cast<double>(k - 1) / kBands;
    legend.bands.push_back(
        {RankedColour(upper), FormatFixed(lower * top, decimals) + " - " + FormatFixed(upper * top, decimals)});
  }
  legend.bands.push_back({kUnrankedColour, "Not ranked"});
  return legend;
}

void HighColourLegend::KeepBandsOf(const std::vector<PipeColour>& a, const std::vector<PipeColour>& b) {
  std::erase_if(bands, [&](const ColourBand& band) {
    return std::find(a.begin(), a.end(), band.colour) == a.end() && std::find(b.begin(), b.end(), band.colour) == b.end();
  });
}

bool HighColoursDrawn(std::size_t pipeCount) {
  return HighColoursShown && pipeCount > 0 && HighPipeStartColours.size() == pipeCount &&
         HighPipeEndColours.size() == pipeCount;
}

void CHighTable::ColourPipes() {
  HighPipeStartColours.clear();
  HighPipeEndColours.clear();
  const int n = std::min(entryCount, kPositions);
  double largest = -9e20;
  for (int k = 0; k < n; ++k) largest = std::max(largest, entries[static_cast<std::size_t>(k)].value);
  const double limit = GetLimit();
  const auto& pipes = oxfw::Data::Job.GetResultModel().pipes;
  // Each pipe end takes the band of its own first entry (its pipe and point); an entry of a point
  // without a pipe (an anchor's, a constraint's) colours every end at its point, and the legend
  // then says that a point shows its highest value.
  bool byPoint = false;
  for (bool starts : {true, false}) {
    std::vector<PipeColour>& out = starts ? HighPipeStartColours : HighPipeEndColours;
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      const int point = starts ? pipes[i].point1 : pipes[i].point2;
      PipeColour colour = kUnrankedColour;
      // A largest value not above 0 would turn h negative or divide by zero: every end then
      // keeps the no-entry colour.
      for (int k = 0; k < n && largest > 0; ++k) {
        const HighTableEntry& e = entries[static_cast<std::size_t>(k)];
        if (e.point != point || point == -1 || (e.pipe != -1 && e.pipe != static_cast<int>(i))) continue;
        colour = BandColour(e.value, largest, limit);
        byPoint = byPoint || e.pipe == -1;
        break;
      }
      out.push_back(colour);
    }
  }
  // The quantity and its unit from the value column's heading: its last line is the unit when
  // it is one of the table's unit labels.
  std::vector<HighTableColumn> columns;
  GetColumnHeadings(columns);
  std::string quantity, unit;
  if (!columns.empty()) {
    std::vector<std::string> lines;
    std::stringstream heading(columns.back().heading);
    for (std::string line; std::getline(heading, line, '\n');)
      if (!line.empty()) lines.push_back(line);
    if (!lines.empty() && std::find(unitTexts.begin(), unitTexts.end(), lines.back()) != unitTexts.end()) {
      unit = lines.back();
      lines.pop_back();
    }
    for (const std::string& line : lines) quantity += (quantity.empty() ? "" : " ") + line;
  }
  HighColoursLegend = MakeColourLegend(GetTitle(), largest, quantity, unit, limit);
  if (byPoint && !HighColoursLegend.bands.empty()) HighColoursLegend.scope = kColourOfPointsText;
  // The legend lists the bands the model is drawn in, no others.
  HighColoursLegend.KeepBandsOf(HighPipeStartColours, HighPipeEndColours);
  if (HighColoursShown) ++HighColoursGeneration;  // the views record the new colours
  RepaintMainWindow();
}

void CHighTable::SetLocation(int point, int pipe) {
  int number = 0;
  std::string end;
  Data::GetLocationDescription(point, pipe, scanBranch, scanPosition, number, scanAtStart, scanPipeType, scanLabel,
                               end);
}

void CHighTable::AddLocationColumns(std::vector<HighTableColumn>& columns) {
  columns.push_back({"\nBranch", 45, 0});
  columns.push_back({"\nPt", 30, 0});
  columns.push_back({"Pipe\nEnd", 40, 1});
  columns.push_back({"\nLabel", 80, 1});
}

void CHighTable::AddCombinationColumn(std::vector<HighTableColumn>& columns) {
  columns.push_back({"\nComb", showCombinationDetails ? MeasureCaseNameWidth(Data::GetB31CombinationNames()) : 60, 1});
}

int CHighTable::MeasureCaseNameWidth(const std::vector<std::string>& names) {
  if (combinationNameWidth >= 0) return combinationNameWidth;
  int widest = 0;
  for (const std::string& name : names) widest = std::max(widest, MeasureText(H().textMeasure, name));
  combinationNameWidth = widest;
  return widest;
}

void CHighTable::SetCellText(uilib::GridModel& grid, int column, int row, const std::string& text) {
  grid.SetCellText(column, row, text, false);
}

void CHighTable::SetCellInt(uilib::GridModel& grid, int column, int row, int value) {
  grid.SetCellText(column, row, std::to_string(value), false);
}

void CHighTable::SetCellValue(uilib::GridModel& grid, int column, int row, double value, int decimals) {
  if (value > GetLimit()) grid.SetCellColours(column, row, kHighlightText, kHighlightBack);
  grid.SetCellText(column, row, FormatFixed(value, decimals), false);
}

// ---------------------------------------------------------------------------------------------
// CHighTableForm

std::string CHighTableForm::GetTitle() {
  CHighTable* t = manager_.activeTable();
  return t ? "High Table: " + t->GetTitle() : "Error in CHighTableForm::GetTitle";
}

void CHighTableForm::OnCommand(int id) {
  if (id != kCmdColourModel) {
    CBaseForm::OnCommand(id);
    return;
  }
  HighColoursShown = !HighColoursShown;
  ++HighColoursGeneration;
  RepaintMainWindow();
}

int CHighTableForm::FilledRows() const {
  const CHighTable* t = manager_.activeTable();
  if (!t) return 0;
  const int n = std::min(t->entryCount, CHighTable::kPositions);
  int rows = 0;
  while (rows < n && t->entries[static_cast<std::size_t>(rows)].point != -1) ++rows;
  return rows;
}

void CHighTableForm::Configure() {
  CHighTable* t = manager_.activeTable();
  if (t && t->Configure()) {
    Refresh();
    Rebuild();
  }
}

bool CHighTableForm::OnInitDialog() {
  Refresh();
  Rebuild();
  return true;
}

void CHighTableForm::Refresh() {
  CHighTable* t = manager_.activeTable();
  if (!t) return;
  if (Window()) {
    Window()->SetTitle("High Table: " + t->GetTitle());
    Window()->SetRowNotification(true);
  }
  t->SetUpGrid(Grid());
  if (Window()) {
    Window()->FitToGrid(20);
    Window()->FitAroundGrid();
  }
}

void CHighTableForm::Rebuild() {
  CHighTable* t = manager_.activeTable();
  if (!t) return;
  marked_row_ = -1;
  t->Rebuild(Grid());
  WidenColumnsToTheirTexts();
  if (Window()) Window()->Repaint();
}

void CHighTableForm::OnRowPicked(int row) {
  CHighTable* t = manager_.activeTable();
  if (!t || row < 0) return;
  if (row < std::min(t->entryCount, CHighTable::kPositions)) {
    const HighTableEntry& e = t->entries[static_cast<std::size_t>(row)];
    if (e.pipe >= 0)
      GetGfxInterface().SetCurrent(e.pipe, e.point);
    else if (e.point >= 0)
      GetGfxInterface().MoveToPoint(e.point);
  }
  marked_row_ = row;
  if (Window()) Window()->SetMarkedRow(row);
}

void CHighTableForm::MarkRow(int point, int pipe) {
  CHighTable* t = manager_.activeTable();
  marked_row_ = -1;
  if (t) {
    const int n = std::min(t->entryCount, CHighTable::kPositions);
    for (int r = 0; r < n; ++r) {
      const HighTableEntry& e = t->entries[static_cast<std::size_t>(r)];
      if (e.point == point && (e.pipe == -1 || e.pipe == pipe)) {
        marked_row_ = r;
        break;
      }
    }
  }
  if (Window()) Window()->SetMarkedRow(marked_row_);
}

void CHighTableForm::PostNcDestroy() { manager_.OnFormClosed(); }

// ---------------------------------------------------------------------------------------------
// CHighManager

CHighManager::CHighManager() {
  for (int n = 0; n < 16; ++n) {
    const auto it = H().factories.find(n);
    if (it == H().factories.end()) continue;
    if (std::unique_ptr<CHighTable> t = it->second()) tables_[n] = std::move(t);
  }
}

CHighManager::~CHighManager() {
  if (form_) form_->DestroyWindow();  // the window's end deletes the form
  form_.reset();
  tables_.clear();
}

CHighTable* CHighManager::table(int number) const {
  const auto it = tables_.find(number);
  return it == tables_.end() ? nullptr : it->second.get();
}

CHighTable* CHighManager::activeTable() const { return table(active_); }

void CHighManager::Select() {
  if (!H().selector || !H().selector(*this)) return;
  if (CHighTable* t = activeTable()) t->Configure();
  ShowForm();
}

void CHighManager::SetActive(int number) {
  active_ = number;
  if (number != -1)
    if (CHighTable* t = activeTable()) t->Configure();
  ShowForm();
}

void CHighManager::ShowForm() {
  if (!activeTable()) {
    CloseForm();
    return;
  }
  if (form_) {
    form_->Refresh();
    form_->Rebuild();
  } else {
    form_ = std::make_unique<CHighTableForm>(*this);
    form_->CreateFormWindow();
  }
  if (form_ && form_->Window()) form_->Window()->Show();
}

void CHighManager::CloseForm() {
  if (form_) form_->DestroyWindow();  // the window's end deletes the form (OnFormClosed)
  active_ = -1;
}

void CHighManager::OnFormClosed() {
  Data::HighMarkPoints.clear();
  Data::HighMarkSizes.clear();
  Data::HighRankLabels.clear();
  // The colours belong to the table on show: they go with its window.
  if (HighColoursShown) {
    HighColoursShown = false;
    ++HighColoursGeneration;
  }
  RepaintMainWindow();
  form_.reset();
}

std::string CHighManager::GetFormTitle() { return form_ ? form_->GetTitle() : "Error"; }

void CHighManager::RebuildForm() {
  if (form_) form_->Rebuild();
}

void CHighManager::ExportGrid(std::vector<GridExportColumn>& columns,
                              std::vector<std::vector<GridExportCell>>& rows) {
  if (!form_ || !form_->Window()) return;
  rows.clear();
  const uilib::GridModel& g = form_->Grid();
  const double ppi = H().pixelsPerInch ? H().pixelsPerInch() : 96.0;
  for (int c = 0; c < g.GetColumnCount(); ++c) {
    std::string heading = g.GetColumnHeading(c);
    std::replace(heading.begin(), heading.end(), '\n', ' ');
    if (!heading.empty() && std::isspace(static_cast<unsigned char>(heading[0]))) heading.erase(0, 1);
    const int width = std::max(MeasureText(H().exportWidth, heading), g.GetColumnWidth(c));
    const int flag = g.GetColumnLeftAligned(c);
    columns.push_back({heading, width / (ppi > 0 ? ppi : 96.0), flag == 0 ? 2 : flag == 1 ? 1 : 0});
  }
  for (int r = 0; r < g.GetRowCount(); ++r) {
    std::vector<GridExportCell> row;
    for (int c = 0; c < g.GetColumnCount(); ++c) row.push_back({g.GetCellText(c, r), 0});
    rows.push_back(std::move(row));
  }
}

}  // namespace oxfw
