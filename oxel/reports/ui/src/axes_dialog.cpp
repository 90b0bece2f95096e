#include "oxel/reports/axes_dialog.hpp"

#include <QLabel>
#include <QPainter>

#include "grid/sgrid.hpp"
#include "uilib/geometry.hpp"
#include "uilib/text.hpp"

namespace oxrep {

namespace {

using uilib::Kind;

constexpr int kGrid = 1074;
constexpr int kDraw = 1084;
constexpr int kAngles[3] = {1083, 1057, 1056};

const uilib::DialogTemplate kTemplate{156, "Specify new coordinate system", {
    {-1, Kind::Static, "Axis direction cosines:"},
    {kGrid, Kind::Placeholder},
    {-1, Kind::Static, "Rotation (degrees):"},
    {1079, Kind::Static, "X to U:"},
    {kAngles[0], Kind::Static, "Undefined", 0, uilib::kSameRow},
    {1082, Kind::Static, "Y to V:"},
    {kAngles[1], Kind::Static, "Undefined", 0, uilib::kSameRow},
    {1080, Kind::Static, "Z to W:"},
    {kAngles[2], Kind::Static, "Undefined", 0, uilib::kSameRow},
    {-1, Kind::Static, "Rotations are clockwise-positive looking along the axis."},
    {kDraw, Kind::Placeholder},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

const uilib::Colour kGreyText = uilib::Rgb(100, 100, 100);
const uilib::Colour kWhite = uilib::Rgb(255, 255, 255);

}  // namespace

Axes ReadAxesCells(const uilib::SGrid& grid, double empty, bool* complete) {
  Axes a{};
  bool all = true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const std::string text = grid.GetCellText(j, i);
      if (text.empty()) {
        a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = empty;
        all = false;
      } else {
        a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = uilib::TextToDouble(text.c_str());
      }
    }
  if (complete) *complete = all;
  return a;
}

void WriteAxesCells(uilib::SGrid& grid, const Axes& a, int digits) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
    {
      const double v = a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      grid.SetCellText(j, i, uilib::IsUnset(v) ? std::string() : ShortNumber(v, digits), false);
    }
  grid.viewport()->update();
}

void SetupAxesGrid(uilib::SGrid& grid, int columnWidth) {
  std::vector<uilib::ColumnDescription> columns(4);
  static const char* const kHeads[3] = {"X", "Y", "Z"};
  for (int c = 0; c < 3; ++c) {
    columns[static_cast<std::size_t>(c + 1)].heading = uilib::Utf8ToWide(kHeads[c]);
    columns[static_cast<std::size_t>(c + 1)].width = columnWidth;
    columns[static_cast<std::size_t>(c + 1)].kind = uilib::kNumberText;
  }
  grid.Setup(3, 3, 20, 18, {"U", "V", "W"}, columns);
  grid.SetRowLocked(2, 1);
  for (int c = 0; c < 3; ++c) grid.SetCellColours(c, 2, kGreyText, kWhite);
  grid.FitWindow();
}

bool UpdateWRow(uilib::SGrid& grid) {
  Vec3 u{}, v{};
  for (int j = 0; j < 3; ++j) {
    const std::string a = grid.GetCellText(j, 0), b = grid.GetCellText(j, 1);
    if (a.empty() || b.empty()) {
      for (int c = 0; c < 3; ++c) grid.SetCellText(c, 2, "", false);
      grid.viewport()->update();
      return false;
    }
    u[static_cast<std::size_t>(j)] = uilib::TextToDouble(a.c_str());
    v[static_cast<std::size_t>(j)] = uilib::TextToDouble(b.c_str());
  }
  const Vec3 w = Normalised(Cross(u, v));
  for (int c = 0; c < 3; ++c) grid.SetCellText(c, 2, ShortNumber(w[static_cast<std::size_t>(c)]), false);
  grid.viewport()->update();
  return true;
}

// ---- the drawing

std::vector<DrawnAxis> AxesDrawing(const Axes& user, int width, int height) {
  const int cx = width / 2, cy = height / 2;
  const int length = static_cast<int>(0.8 * std::min(cx, cy));
  std::vector<DrawnAxis> out;
  const auto set = [&](const Axes& a, const char* letters, bool isUser, int ox, int oy) {
    ProjectedAxis p[3];
    for (std::size_t k = 0; k < 3; ++k) p[k] = ProjectAxis(a[k], length);
    if (p[0].x == p[1].x && p[1].x == p[2].x && p[0].y == p[1].y && p[1].y == p[2].y) return;
    ox += 10;
    oy -= 10;
    for (std::size_t k = 0; k < 3; ++k) {
      DrawnAxis d;
      d.x0 = ox;
      d.y0 = oy;
      d.x1 = ox + p[k].x;
      d.y1 = oy - p[k].y;
      d.letter = letters[k];
      d.user = isUser;
      d.solid = p[k].InFront();
      d.hAlign = p[k].x == 0 ? 0 : p[k].x < 0 ? 1 : -1;
      d.endAtBottom = p[k].y >= 0;
      out.push_back(d);
    }
  };
  set(kIdentityAxes, "XYZ", false, cx, cy);
  set(user, "UVW", true, cx + 5, cy + 5);
  return out;
}

CAxesDraw::CAxesDraw(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 160);
}

void CAxesDraw::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.setBackgroundMode(Qt::TransparentMode);
  const QFontMetrics fm = p.fontMetrics();
  for (const DrawnAxis& d : AxesDrawing(axes_, width(), height())) {
    const QColor colour = d.user ? QColor(238, 238, 51) : QColor(153, 153, 153);
    p.setPen(QPen(colour, 1, d.solid ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(d.x0, d.y0, d.x1, d.y1);
    const QString letter(QChar(d.letter));
    const int w = fm.horizontalAdvance(letter);
    const int left = d.hAlign == 0 ? d.x1 - w / 2 : d.hAlign > 0 ? d.x1 - w : d.x1;
    const int top = d.endAtBottom ? d.y1 - fm.height() : d.y1;
    p.drawText(QRect(left, top, w, fm.height()), Qt::AlignCenter, letter);
  }
}

// ---- the dialog

CAxesHelperDlg::CAxesHelperDlg(QWidget* parent)
    : CTableDialog(kTemplate, parent), grid_(new uilib::SGrid), draw_(new CAxesDraw) {
  grid_->setParent(this);
  Attach(kDraw, draw_);
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this, [this](int, int, int) { OnCellChanged(); });
}

CAxesHelperDlg::~CAxesHelperDlg() = default;

bool CAxesHelperDlg::OnInitDialog() {
  draw_->SetAxes(axes);
  grid_->SubclassDlgItem(kGrid, this);
  SetupAxesGrid(*grid_, 54);
  WriteAxesCells(*grid_, axes, 3);
  UpdateAngles();
  return true;
}

void CAxesHelperDlg::ReadAxesGrid() { axes = ReadAxesCells(*grid_, uilib::UnsetValue); }

void CAxesHelperDlg::UpdateAngles() {
  ReadAxesGrid();
  draw_->SetAxes(axes);
  for (std::size_t k = 0; k < 3; ++k)
    SetText(kAngles[k], ShortNumber(AngleDegrees(axes[k], kIdentityAxes[k]), 4));
}

void CAxesHelperDlg::OnCellChanged() {
  if (UpdateWRow(*grid_)) UpdateAngles();
}

void CAxesHelperDlg::OnOK() {
  ReadAxesGrid();
  EndDialog(uilib::kIdOk);
}

}  // namespace oxrep
