#include "uigraphics/point_data.hpp"

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "grid/grid_model.hpp"
#include "plat/ui_services.hpp"
#include "uilib/geometry.hpp"
#include "uilib/text.hpp"

namespace uilib {

namespace {

// A cell's number: an empty text (after blanks are trimmed) is unset; any other text is read as
// a number, 0 when it does not begin with one.
double CellValue(const std::string& text) {
  const std::string t = Trimmed(text);
  if (t.empty()) return UnsetValue;
  return TextToDouble(t.c_str());
}

void Redraw(SBaseGrid& grid) {
  if (auto* w = dynamic_cast<QWidget*>(&grid)) w->update();
}

}  // namespace

void CBasePointDataDlg::SetupGrid() {
  SBaseGrid& g = GetGrid();
  g.SetColumnCount(2);
  const int max = GetMaxPoints();
  g.SetRowCount(max == -1 ? 500 : max);
  g.SetHeadingHeight(20);
  g.SetColumnHeading(0, "X");
  g.SetColumnHeading(1, "Y");
  g.SetRowHeadingWidth(0);
  g.SetColumn(0, 0, 1, 120, 0);
  g.SetColumn(1, 0, 1, 120, 0);
  g.FitWindow();
}

void CBasePointDataDlg::ReadRow(int row, double& x, double& y) {
  SBaseGrid& g = GetGrid();
  x = CellValue(g.GetCellText(0, row));
  y = CellValue(g.GetCellText(1, row));
}

void CBasePointDataDlg::SortPoints(std::vector<GraphPoint>& points) {
  if (IsOrderedByX())
    std::stable_sort(points.begin(), points.end(), [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; });
  else
    std::stable_sort(points.begin(), points.end(), [](const GraphPoint& a, const GraphPoint& b) { return a.y < b.y; });
}

void CBasePointDataDlg::GetPoints(std::vector<GraphPoint>& points) {
  points.clear();
  const int rows = GetGrid().GetRowCount();
  for (int r = 0; r < rows; ++r) {
    double x, y;
    ReadRow(r, x, y);
    if (!IsUnset(x) && !IsUnset(y)) points.push_back({x, y});
  }
  SortPoints(points);
}

void CBasePointDataDlg::GetPointsToFloatArrays(float* x, float* y, int& count, int maximum) {
  std::vector<GraphPoint> points;
  GetPoints(points);
  count = std::min(static_cast<int>(points.size()), std::max(0, maximum));
  for (int i = 0; i < count; ++i) {
    x[i] = static_cast<float>(points[static_cast<std::size_t>(i)].x);
    y[i] = static_cast<float>(points[static_cast<std::size_t>(i)].y);
  }
}

void CBasePointDataDlg::GetPointsToDoubleArrays(double* x, double* y, int& count, int maximum) {
  count = 0;
  const int rows = GetGrid().GetRowCount();
  for (int r = 0; r < rows && count < maximum; ++r) {
    double vx, vy;
    ReadRow(r, vx, vy);
    if (IsUnset(vx) || IsUnset(vy)) continue;
    x[count] = vx;
    y[count] = vy;
    ++count;
  }
  for (int i = count; i < maximum; ++i) x[i] = y[i] = UnsetValue;
  if (IsOrderedByX())
    SortPairedArrays(x, y, count);
  else
    SortPairedArrays(y, x, count);
}

void CBasePointDataDlg::SetPoints(const std::vector<GraphPoint>& points) {
  SBaseGrid& g = GetGrid();
  const int n = static_cast<int>(points.size());
  if (g.GetRowCount() < n) g.SetRowCount(n + 20);
  for (int i = 0; i < n; ++i) {
    g.SetCellText(0, i, DoubleToString(points[static_cast<std::size_t>(i)].x), true);
    g.SetCellText(1, i, DoubleToString(points[static_cast<std::size_t>(i)].y), true);
  }
}

void CBasePointDataDlg::SetPointsFromArrays(const double* x, const double* y, int count) {
  SBaseGrid& g = GetGrid();
  for (int i = 0; i < count && i < g.GetRowCount(); ++i) {
    g.SetCellText(0, i, DoubleToString(x[i]), true);
    g.SetCellText(1, i, DoubleToString(y[i]), true);
  }
}

std::vector<GraphPoint> ParsePointLines(const std::string& text, bool whole_numbers) {
  std::vector<GraphPoint> points;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> words = SplitWords(line);
    if (words.size() != 2) continue;
    double x = UnsetValue, y = UnsetValue;
    if (whole_numbers) {
      // Both words must be numbers as a whole: "abc,5" or "1x,2" is no point.
      if (!ReadDouble(words[0], x) || !ReadDouble(words[1], y)) continue;
    } else {
      x = TextToDouble(words[0].c_str());
      y = TextToDouble(words[1].c_str());
    }
    if (IsUnset(x) || IsUnset(y)) continue;
    points.push_back({x, y});
  }
  return points;
}

void CBasePointDataDlg::LoadFromFile() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.filter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(GetDialogWnd(), req);
  if (!path || path->empty()) return;
  LoadFromPath(*path);
}

void CBasePointDataDlg::LoadFromPath(const std::string& path) {
  // The whole file is read before the table is touched, so a file that cannot be read leaves
  // the user's table as it was.
  std::string text;
  {
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    std::ostringstream all;
    if (in) all << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      ShowMessage("Unable to read the file " + path);
      return;
    }
    text = all.str();
  }

  std::vector<GraphPoint> points;
  GetPoints(points);
  if (!points.empty()) {
    const int answer = plat::Ui().MessageBox(GetDialogWnd(),
                                             "Merge with existing data?\nPress Yes to merge or No to overwrite",
                                             "Load From File", plat::MB_YESNO | plat::MB_ICONQUESTION);
    if (answer != plat::IDYES) points.clear();
  }
  const std::vector<GraphPoint> read = ParsePointLines(text, whole_numbers_);
  points.insert(points.end(), read.begin(), read.end());
  if (points.empty()) ShowMessage("No data points found");
  SortPoints(points);

  SBaseGrid& g = GetGrid();
  const int max = GetMaxPoints();
  const int n = static_cast<int>(points.size());
  if (max == -1) {
    if (g.GetRowCount() < n) {
      g.SetRowCount(n + 10);
      g.FitWindow();
    }
  } else if (n > max) {
    ShowMessage("Maximum number of data points exceeded");
    points.resize(static_cast<std::size_t>(std::max(0, max)));
  }
  const int rows = g.GetRowCount();
  for (int r = 0; r < rows; ++r) {
    if (r < static_cast<int>(points.size())) {
      g.SetCellText(0, r, DoubleToString(points[static_cast<std::size_t>(r)].x), true);
      g.SetCellText(1, r, DoubleToString(points[static_cast<std::size_t>(r)].y), true);
    } else {
      g.SetCellText(0, r, "", true);
      g.SetCellText(1, r, "", true);
    }
  }
  Redraw(g);
}

void CBasePointDataDlg::SaveToFile() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*|";
  req.overwrite_prompt = true;
  const auto path = plat::Ui().ChooseFile(GetDialogWnd(), req);
  if (!path || path->empty()) return;
  SaveToPath(*path);
}

bool CBasePointDataDlg::SaveToPath(const std::string& path) {
  std::vector<GraphPoint> points;
  GetPoints(points);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    for (const GraphPoint& p : points) {
      out << DoubleToString(p.x) << ',' << DoubleToString(p.y) << '\n';
      out.flush();
    }
    out.close();
  }
  if (!out) {
    ShowMessage("Unable to write the file " + path);
    return false;
  }
  return true;
}

void CBasePointDataDlg::ShowMessage(const std::string& text) {
  QWidget* w = GetDialogWnd();
  const std::string caption = w ? w->windowTitle().toStdString() : std::string();
  plat::Ui().MessageBox(w, text, caption, plat::MB_OK);
}

void SortPairedArrays(double* key, double* value, int count) {
  std::multimap<double, double> pairs;
  for (int i = 0; i < count; ++i) pairs.emplace_hint(pairs.upper_bound(key[i]), key[i], value[i]);
  int i = 0;
  for (const auto& [k, v] : pairs) {
    key[i] = k;
    value[i] = v;
    ++i;
  }
}

}  // namespace uilib
