#include "modeldlgs/coords_dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "editops/editops.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/frame_services.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/undo.hpp"

namespace modeldlgs {

using uilib::Kind;

namespace {

const uilib::DialogTemplate& CoordsTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{56, "Transfer Point (Change Coordinates)", {
        {-1, Kind::Static, "Current:"},
        {TCoordsDlg::kCurrent, Kind::Static, "", 0, uilib::kSameRow},
        {-1, Kind::Static, "New:"},
        {TCoordsDlg::kRelative, Kind::Radio, "Relative (offset)", 0, uilib::kSameRow},
        {TCoordsDlg::kAbsolute, Kind::Radio, "Absolute", 0, uilib::kSameRow},
        {TCoordsDlg::kX, Kind::FloatEdit, "X:"},
        {TCoordsDlg::kY, Kind::FloatEdit, "Y:"},
        {TCoordsDlg::kZ, Kind::FloatEdit, "Z:"}}};
    for (auto& b : uilib::StandardButtons(true)) d.controls.push_back(b);
    return d;
  }();
  return t;
}

const uilib::DialogTemplate& OffsetTemplate() {
  static const uilib::DialogTemplate t{221, "Point To Point Vector", {
      {COffsetDlg::kVectorGrid, Kind::Placeholder},
      {COffsetDlg::kLengthGrid, Kind::Placeholder},
      {uilib::kIdClose, Kind::DialogButton, "Close", 0, uilib::kDefault}}};
  return t;
}

std::string Fixed(double v, int decimals) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(decimals) << v;
  return s.str();
}

std::string LengthUnit() { return editops::GetUnitText(vormshell::kProjectionLength); }

}  // namespace

std::string CurrentCoordinatesText(double x, double y, double z, const std::string& unit) {
  std::ostringstream s;
  s << std::setprecision(12);
  const auto cut = [](double v) { return std::trunc(v * 1000.0) / 1000.0; };
  s << "(" << cut(x) << "," << cut(y) << "," << cut(z) << ") " << unit;
  return s.str();
}

bool TransferKeepsPipeLengths(const vormdoc::TDoc& doc, bool relative, const double v[3]) {
  // The move tried on a copy: the point takes the fittings' points next to it along.
  vormdoc::TDoc trial(doc);
  trial.MoveCurrentPoint(relative, v[0], v[1], v[2]);
  return trial.CheckZeroLengthPipes(false) || !vormdoc::TDoc(doc).CheckZeroLengthPipes(false);
}

// ---- TCoordsDlg

TCoordsDlg::TCoordsDlg(QWidget* parent) : TErrDialog(CoordsTemplate(), parent) {
  SetHelpId(67);
  MapChange(kRelative, &TCoordsDlg::OnMode);
  MapChange(kAbsolute, &TCoordsDlg::OnMode);
}

bool TCoordsDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  SetChecked(kRelative, true);
  vormdoc::TCurrentState s;
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->GetCurrentState(s);
  SetText(kCurrent, CurrentCoordinatesText(s.current[0], s.current[1], s.current[2], LengthUnit()));
  return true;
}

void TCoordsDlg::OnMode() {
  if (IsChecked(kAbsolute)) {
    const vormdoc::TVormPoint p = editops::GetPointRecord(editops::GetCurrentPoint());
    FloatEdit(kX)->SetValue(p.x);
    FloatEdit(kY)->SetValue(p.y);
    FloatEdit(kZ)->SetValue(p.z);
  } else {
    SetText(kX, "");
    SetText(kY, "");
    SetText(kZ, "");
  }
}

void TCoordsDlg::OnOK() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  const bool relative = IsChecked(kRelative);
  double v[3];
  FloatEdit(kX)->GetValue(v[0], false);
  FloatEdit(kY)->GetValue(v[1], false);
  FloatEdit(kZ)->GetValue(v[2], false);
  const int point = editops::GetCurrentPoint();
  const vormdoc::TVormPoint p = editops::GetPointRecord(point);
  const double own[3] = {p.x, p.y, p.z};
  bool moves = false;
  for (int i = 0; i < 3; ++i) {
    if (uilib::IsUnset(v[i])) v[i] = relative ? 0.0 : own[i];
    moves = moves || v[i] != (relative ? 0.0 : own[i]);
  }
  // Nothing to move (the fields empty, or the point's own co-ordinates): no step for Undo.
  if (!moves) return EndDialog(uilib::kIdOk);
  if (!TransferKeepsPipeLengths(*d, relative, v)) {
    Refuse(kX, "The pipe's length must be greater than zero: X, Y and Z (" + LengthUnit() +
                   ") put the point on the other end of one of its pipes.");
    return;
  }
  if (d->IsNozzlePoint(point) &&
      uilib::AskYesNo("This point is a nozzle. Are you sure ?", this, "Transfer point") != plat::IDYES)
    return;
  vormdoc::PushUndo("transfer point");
  d = editops::CurrentDocument();
  d->MoveCurrentPoint(relative, v[0], v[1], v[2]);
  Frame().check_nozzle_pipe_size();
  EndDialog(uilib::kIdOk);
}

// ---- COffsetDlg

int VectorDecimals(const std::string& unit) {
  if (unit == "mm") return 0;
  if (unit == "in") return 1;
  return 3;
}

PointVectorTexts ComputePointVector(const std::array<double, 3>& from, const std::array<double, 3>& to,
                                    const std::string& unit) {
  const int decimals = VectorDecimals(unit);
  PointVectorTexts t;
  std::array<double, 3> v{};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    v[i] = to[i] - from[i];
    sum += v[i] * v[i];
  }
  const double length = sum > 0.0 ? std::sqrt(sum) : 0.0;
  for (int i = 0; i < 3; ++i) {
    t.rows[0][i] = Fixed(from[i], decimals);
    t.rows[1][i] = Fixed(to[i], decimals);
    t.rows[2][i] = Fixed(v[i], decimals);
    const double cosine = length > 0.0 ? v[i] / length : 0.0;
    t.rows[3][i] = Fixed(cosine, 3);
    t.rows[4][i] = Fixed(std::acos(std::clamp(cosine, -1.0, 1.0)) * 57.29577951308232, 1);
  }
  t.length = Fixed(length, decimals) + " " + unit;
  return t;
}

COffsetDlg::COffsetDlg(QWidget* parent, int first_point, int second_point)
    : TErrDialog(OffsetTemplate(), parent),
      first_(first_point),
      second_(second_point),
      vector_(new uilib::SGrid),
      length_(new uilib::SGrid) {
  MapCommand(uilib::kIdClose, [this] { EndDialog(uilib::kIdClose); });
}

void COffsetDlg::SetupGrids() {
  // The first description is the row-heading column's.
  std::vector<uilib::ColumnDescription> columns(4);
  columns[1].heading = uilib::Utf8ToWide("X");
  columns[2].heading = uilib::Utf8ToWide("Y");
  columns[3].heading = uilib::Utf8ToWide("Z");
  for (auto& c : columns) c.width = 100;
  vector_->Setup(3, 5, 100, 20, {}, columns);
  std::vector<uilib::ColumnDescription> one(2);
  one[1].width = 160;
  length_->Setup(1, 1, 100, 0, {}, one);
}

void COffsetDlg::ShowRow(int row, const std::array<std::string, 3>& cells) {
  using uilib::Rgb;
  const uilib::Colour colour = row < 2 ? Rgb(0, 0, 0) : row == 2 ? Rgb(102, 0, 0) : Rgb(0, 68, 0);
  for (int c = 0; c < 3; ++c) {
    vector_->SetCellText(c, row, cells[static_cast<std::size_t>(c)], false);
    vector_->SetCellColours(c, row, colour, Rgb(255, 255, 255));
  }
}

bool COffsetDlg::OnInitDialog() {
  vector_->SubclassDlgItem(kVectorGrid, this);
  length_->SubclassDlgItem(kLengthGrid, this);
  TErrDialog::OnInitDialog();
  SetupGrids();
  const std::string unit = LengthUnit();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  const auto name_at = [d](int point) {
    if (!d) return std::string();
    vormdoc::TBranchEndLabel l;
    const int label = d->FindLabelAtPoint(point);
    return label != -1 && d->GetLabel(label, l) ? l.name.str() + " " : std::string();
  };
  vector_->SetRowHeadings({"From: " + name_at(first_), "To: " + name_at(second_), "Vector: ",
                           "Direction Cosines: ", "Angle with Axis: "});
  length_->SetRowHeadings({"True Length: "});
  const auto coords = [d](int point) {
    vormdoc::TVormPoint p;
    if (!d || !d->GetPoint(point, p)) return std::array<double, 3>{0.0, 0.0, 0.0};
    return std::array<double, 3>{p.x, p.y, p.z};
  };
  const PointVectorTexts t = ComputePointVector(coords(first_), coords(second_), unit);
  for (int r = 0; r < 5; ++r) ShowRow(r, t.rows[static_cast<std::size_t>(r)]);
  length_->SetCellText(0, 0, t.length, false);
  length_->SetCellColours(0, 0, uilib::Rgb(0, 0, 0), uilib::Rgb(255, 255, 255));
  return true;
}

}  // namespace modeldlgs
