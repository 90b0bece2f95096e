#include "uigraphics/print_view_dialog.hpp"

#include <QComboBox>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "plat/ui_services.hpp"
#include "uigraphics/colour_map_dialogs.hpp"
#include "uilib/help.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

const DialogTemplate& PrintViewTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d{2003, "Print View", {
        {3045, Kind::GroupHeader, "Page layout"},
        {3013, Kind::Radio, "Landscape", 0, kLabelColumn},
        {3014, Kind::Radio, "Portrait", 0, kSameRow},
        {3046, Kind::GroupHeader, "Margins (inches)"},
        {1158, Kind::FloatEdit, "Left:"},
        {1159, Kind::FloatEdit, "Right:", 0, kSameRow},
        {1160, Kind::FloatEdit, "Top:"},
        {1161, Kind::FloatEdit, "Bottom:", 0, kSameRow},
        {3047, Kind::GroupHeader, "Page Header"},
        {3028, Kind::CheckBox, "Show border", 0, kLabelColumn},
        {1168, Kind::CheckBox, "Show header", 0, kLabelColumn},
        {1268, Kind::CheckBox, "Show location / substructure Name", 0, kLabelColumn},
        {1269, Kind::CheckBox, "Show additional text", 0, kLabelColumn},
        {1172, Kind::Edit, "", 0, 0, 40},
        {-1, Kind::NextColumn},
        {3049, Kind::GroupHeader, "Options"},
        {1270, Kind::IntEdit, "Line thickness (pixels):", 6},
        {3029, Kind::Spin, "", 0, kInline},
        {3031, Kind::FloatEdit, "Pipe highlight factor:"},
        {3032, Kind::FloatEdit, "Point highlight factor:"},
        {1251, Kind::DropList, "Image quality:"},
        {1066, Kind::CheckBox, "Hide pipe/point selection on printing", 0, kLabelColumn},
        {3030, Kind::CheckBox, "Use OpenGL font outlines for text", 0, kLabelColumn},
        {1067, Kind::CheckBox, "Suppress pipework drawing", 0, kLabelColumn},
        {3048, Kind::GroupHeader, "Colour Mapping"},
        {1149, Kind::DropList, "Colour map:"},
        {1174, Kind::Button, "Editor", 0, kSameRow}}};
    for (auto& b : StandardButtons(true)) d.controls.push_back(b);
    return d;
  }();
  return t;
}

}  // namespace

void ComboAddString(QComboBox* combo, const std::string& text) { combo->addItem(QString::fromStdString(text)); }

std::string ComboGetString(const QComboBox* combo, int index) {
  if (index == -1) {
    index = combo->currentIndex();
    if (index < 0) index = combo->findText(combo->currentText(), Qt::MatchExactly);
    if (index < 0) return {};
  }
  if (index < 0 || index >= combo->count()) return {};
  return combo->itemText(index).toStdString();
}

void ComboSelectString(QComboBox* combo, const std::string& text) {
  combo->setCurrentIndex(combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

CPrintViewDlg::CPrintViewDlg(QWidget* parent, PrintViewSettings* settings, bool offer_suppress)
    : CBaseDialog(PrintViewTemplate(), parent), settings_(settings), offer_suppress_(offer_suppress) {
  MapChange(1168, &CPrintViewDlg::OnShowHeader);
  MapChange(1269, &CPrintViewDlg::OnShowAdditionalText);
  MapChange(3028, &CPrintViewDlg::OnClickedOption);
  MapCommand(1174, &CPrintViewDlg::OnEditColourMaps);
}

bool CPrintViewDlg::OnInitDialog() {
  const PrintViewSettings& s = *settings_;
  if (!s.printing) {
    setWindowTitle(QStringLiteral("Save View as Bitmap"));
    for (int id : {1158, 1159, 1160, 1161, 3013, 3014}) Enable(id, false);
  }
  SetChecked(s.portrait ? 3014 : 3013, true);
  QComboBox* quality = Combo(1251);
  for (const char* q : {"High", "Medium", "Low"}) ComboAddString(quality, q);
  quality->setCurrentIndex(s.quality == 1 ? 0 : s.quality == 2 ? 1 : s.quality == 4 ? 2 : -1);
  const double perInch = millimetres_ ? 25.4 : 1.0;
  SetText(3046, millimetres_ ? "Margins (mm)" : "Margins (inches)");
  FloatEdit(1158)->SetValue(s.left_margin * perInch, false);
  FloatEdit(1159)->SetValue(s.right_margin * perInch, false);
  FloatEdit(1160)->SetValue(s.top_margin * perInch, false);
  FloatEdit(1161)->SetValue(s.bottom_margin * perInch, false);
  FloatEdit(3031)->SetValue(s.pipe_highlight, false);
  FloatEdit(3032)->SetValue(s.point_highlight, false);
  SetWindowInt(IntEdit(1270), s.line_thickness, true);
  Spin(3029)->SetRange(0, 100);
  SetChecked(1268, s.show_location);
  SetChecked(1269, s.additional_text);
  Enable(1172, s.additional_text);
  SetChecked(1066, s.hide_selection);
  SetChecked(3030, s.font_outlines);
  SetText(1172, s.text);
  SetChecked(1168, s.show_header);
  OnShowHeader();
  SetChecked(3028, s.show_border);
  OnClickedOption();
  FillColourMaps();
  ComboSelectString(Combo(1149), s.colour_map);
  if (!offer_suppress_) {
    Enable(1067, false);
    Show(1067, false);
  }
  SetChecked(1067, s.hide_graphics);
  return true;
}

void CPrintViewDlg::OnClickedOption() {
  const bool border = IsChecked(3028);
  if (!border) SetChecked(1168, false);
  Enable(1168, border);
  OnShowHeader();
}

void CPrintViewDlg::OnShowHeader() {
  const bool header = IsChecked(1168);
  Enable(1268, header);
  Enable(1269, header);
  Enable(1172, header && IsChecked(1269));
}

void CPrintViewDlg::OnShowAdditionalText() { Enable(1172, IsChecked(1269)); }

void CPrintViewDlg::OnEditColourMaps() {
  if (run_editor_) {
    run_editor_();
  } else {
    CColourMapDlg editor(this);
    editor.DoModal();
  }
  FillColourMaps();
}

void CPrintViewDlg::FillColourMaps() {
  const ColourMapList maps;
  const std::vector<std::string> names = maps.GetMapNames();
  if (names.empty()) plat::Ui().MessageBox(this, "Warning: no colour maps loaded", "", plat::MB_OK);
  QComboBox* combo = Combo(1149);
  combo->clear();
  for (const std::string& n : names) ComboAddString(combo, n);
  combo->setCurrentIndex(-1);
}

void CPrintViewDlg::OnOK() {
  PrintViewSettings r;
  r.printing = settings_->printing;
  r.portrait = IsChecked(3014);
  r.additional_text = IsChecked(1269);
  r.hide_selection = IsChecked(1066);
  r.font_outlines = IsChecked(3030);
  r.show_border = IsChecked(3028);
  r.show_header = IsChecked(1168);
  r.show_location = IsChecked(1268);
  r.hide_graphics = IsChecked(1067);

  // A decimal integer; an empty box is 0, other text is refused.
  const std::string thickness = Trimmed(GetText(1270));
  if (thickness.empty()) {
    r.line_thickness = 0;
  } else {
    if (!ReadWholeNumber(thickness, r.line_thickness))
      return Refuse(1270, "The line thickness must be a whole number of pixels.");
  }
  FloatEdit(3031)->GetValue(r.pipe_highlight, true);
  FloatEdit(3032)->GetValue(r.point_highlight, true);
  const std::string quality = ComboGetString(Combo(1251), -1);
  r.quality = quality == "High" ? 1 : quality == "Medium" ? 2 : quality == "Low" ? 4 : 2;
  const struct {
    int id;
    double& value;
    const char* message;
  } margins[] = {{1158, r.left_margin, "You must specify the left margin."},
                 {1159, r.right_margin, "You must specify the right margin."},
                 {1160, r.top_margin, "You must specify the top margin."},
                 {1161, r.bottom_margin, "You must specify the bottom margin."}};
  for (const auto& m : margins) {
    if (!FloatEdit(m.id)->GetValue(m.value, false)) {
      ShowMessage(m.message);
      return;
    }
    if (m.value < 0.0) return Refuse(m.id, "A margin cannot be negative.");
    if (millimetres_) m.value /= 25.4;
  }
  r.text = GetText(1172);
  r.colour_map = ComboGetString(Combo(1149), -1);
  *settings_ = r;
  EndDialog(kIdOk);
}

void CPrintViewDlg::OnHelp() {
  ShowHelpTopicOf(this, "shared", "print_view_screen");
}

bool IsMetricLengthUnit(const std::string& unit) {
  std::string u;
  for (char c : unit)
    if (c != '(' && c != ')' && c != ' ') u += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return u == "mm" || u == "cm" || u == "m";
}

int ShowPrintViewDialog(QWidget* parent, PrintViewSettings& settings, bool offer_suppress) {
  CPrintViewDlg dlg(parent, &settings, offer_suppress);
  return dlg.DoModal();
}

}  // namespace uilib
