#include "vormgroups/orientation.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "codedlg/code_dlg.hpp"
#include "uiwidgets/dialog.hpp"

namespace vormgroups {

const std::vector<PickerEntry>& PickerEntries(PickerKind kind) {
  static const std::vector<PickerEntry> nozzle{
      {"Positive X", {1, 0, 0}}, {"Positive Y", {0, 1, 0}}, {"Positive Z", {0, 0, 1}},
      {"Negative X", {-1, 0, 0}}, {"Negative Y", {0, -1, 0}}, {"Negative Z", {0, 0, -1}}};
  static const std::vector<PickerEntry> vessel{
      {"Along global X", {1, 0, 0}}, {"Along global Y", {0, 1, 0}}, {"Along global Z", {0, 0, 1}}};
  return kind == PickerKind::Nozzle ? nozzle : vessel;
}

std::string DirectionName(PickerKind kind, const Direction& d) {
  Direction u = d;
  const double len2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  if (len2 > 0.0)
    for (double& c : u) c /= std::sqrt(len2);
  int present = 0, axis = -1;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(u[i]) >= 0.00001) {
      ++present;
      axis = i;
    }
  if (present == 0) return "Not defined";
  if (present == 1) {
    const std::string letter(1, static_cast<char>('X' + axis));
    if (kind == PickerKind::Vessel) return "Along global " + letter;
    return (u[axis] > 0.0 ? "Positive " : "Negative ") + letter;
  }
  return "(" + codedlg::NumberText(d[0]) + "," + codedlg::NumberText(d[1]) + "," + codedlg::NumberText(d[2]) + ")";
}

std::vector<int> PickerPictures(PickerKind kind, const std::string& vertical_axis) {
  if (vertical_axis != "X" && vertical_axis != "Y" && vertical_axis != "Z") return {};
  const int v = vertical_axis[0] - 'X';
  const int next = (v + 1) % 3;
  std::vector<int> pictures;
  for (const PickerEntry& e : PickerEntries(kind)) {
    int axis = 0;
    for (int i = 0; i < 3; ++i)
      if (e.ratios[i] != 0.0) axis = i;
    const bool positive = e.ratios[axis] > 0.0;
    if (kind == PickerKind::Vessel) pictures.push_back(axis == v ? 241 : axis == next ? 240 : 239);
    else if (axis == v) pictures.push_back(positive ? 280 : 279);
    else if (axis == next) pictures.push_back(positive ? 277 : 281);
    else pictures.push_back(positive ? 278 : 282);
  }
  return pictures;
}

namespace {

// The screen direction (y downwards) of a model direction in the isometric projection with
// the vertical axis upwards, the following axis to the lower right and the third to the lower
// left.
QPointF Projected(const Direction& d, int vertical) {
  const double a = d[(vertical + 1) % 3], b = d[(vertical + 2) % 3], up = d[vertical];
  return {0.866 * (a - b), 0.5 * (a + b) - up};
}

// A 48 x 48 picture of the direction: a disc at the vessel with the pipe leaving along it, or
// a cylinder along the axis. Black is the transparent colour.
QIcon Picture(PickerKind kind, const Direction& d, int vertical) {
  QPixmap pm(48, 48);
  pm.fill(Qt::black);
  {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(24, 24), s = Projected(d, vertical);
    if (kind == PickerKind::Nozzle) {
      p.setPen(QPen(QColor(160, 160, 160), 1));
      p.setBrush(QColor(120, 120, 120));
      p.drawEllipse(c, 9, 5);
      p.setPen(QPen(QColor(0, 160, 255), 5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(c, c + 20.0 * s);
    } else {
      const QPointF a = c - 16.0 * s, b = c + 16.0 * s;
      p.setPen(QPen(QColor(200, 200, 200), 9, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(a, b);
      p.setPen(QPen(QColor(120, 120, 120), 1));
      p.setBrush(QColor(230, 230, 230));
      p.drawEllipse(b, 5, 5);
    }
  }
  pm.setMask(pm.createMaskFromColor(Qt::black));
  return QIcon(pm);
}

}  // namespace

QIcon DirectionPicture(const Direction& d, const std::string& vertical_axis, int size) {
  if (vertical_axis != "X" && vertical_axis != "Y" && vertical_axis != "Z") return {};
  const QIcon icon = Picture(PickerKind::Nozzle, d, vertical_axis[0] - 'X');
  return size == 48 ? icon : QIcon(icon.pixmap(48, 48).scaled(size, size));
}

void DirectionPicker::Fill(uilib::CTableDialog& dlg, const std::string& vertical_axis) const {
  QComboBox* box = dlg.Combo(list);
  box->clear();
  const bool pictures = !PickerPictures(kind, vertical_axis).empty();
  box->setIconSize(QSize(48, 48));
  for (const PickerEntry& e : PickerEntries(kind)) {
    if (pictures) box->addItem(Picture(kind, e.ratios, vertical_axis[0] - 'X'), QString::fromStdString(e.text));
    else box->addItem(QString::fromStdString(e.text));
  }
  box->setCurrentIndex(-1);
}

void DirectionPicker::Show(uilib::CTableDialog& dlg, const Direction& d) const {
  for (int i = 0; i < 3; ++i) dlg.SetText(edits[i], codedlg::NumberText(d[i]));
  QComboBox* box = dlg.Combo(list);
  const int found = box->findText(QString::fromStdString(DirectionName(kind, d)), Qt::MatchFixedString);
  box->setCurrentIndex(found);
  if (found >= 0) {
    dlg.SetChecked(list_radio, true);
    ListSide(dlg);
  } else {
    dlg.SetChecked(ratio_radio, true);
    RatioSide(dlg);
  }
}

void DirectionPicker::ListSide(uilib::CTableDialog& dlg) const {
  dlg.Enable(list, true);
  for (int e : edits) dlg.Enable(e, false);
  dlg.SetChecked(ratio_radio, false);
}

void DirectionPicker::RatioSide(uilib::CTableDialog& dlg) const {
  dlg.Combo(list)->setCurrentIndex(-1);
  dlg.Enable(list, false);
  for (int e : edits) dlg.Enable(e, true);
  dlg.SetChecked(list_radio, false);
}

void DirectionPicker::Choose(uilib::CTableDialog& dlg, int entry) const {
  const auto& entries = PickerEntries(kind);
  if (entry < 0 || entry >= static_cast<int>(entries.size())) return;
  for (int i = 0; i < 3; ++i) dlg.SetText(edits[i], codedlg::NumberText(entries[entry].ratios[i]));
}

void DirectionPicker::EnableAll(uilib::CTableDialog& dlg, bool enable) const {
  dlg.Enable(list_radio, enable);
  dlg.Enable(ratio_radio, enable);
  const bool on_list = dlg.IsChecked(list_radio);
  dlg.Enable(list, enable && on_list);
  for (int e : edits) dlg.Enable(e, enable && !on_list);
}

const DirectionPicker& NozzlePicker() {
  static const DirectionPicker p{PickerKind::Nozzle, 1070, 1151, 1071, {1025, 1026, 1027}};
  return p;
}

const DirectionPicker& VesselPicker() {
  static const DirectionPicker p{PickerKind::Vessel, 1072, 1152, 1073, {1147, 1148, 1229}};
  return p;
}

}  // namespace vormgroups
