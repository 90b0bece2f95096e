/*
 * Lets the user pick static loadcases and mode shapes to display or animate, with their scales and
 * animation speed. OnInitDialog loads the controls from params_, and the change handlers then keep
 * the enabled states in step with the two check boxes. Apply acts at once, reading modes into
 * params_ and rebuilding the mode list, while the other choices stay in the controls until OnOK
 * has checked them all. hasModes_, set once at the start, decides whether the mode controls are
 * filled, enabled and stored.
 */
#include "oxel/framework/shapes_dialog.hpp"

#include <QListWidget>
#include <algorithm>
#include <QSlider>

#include "oxel/framework/data.hpp"
#include "plat/ui_services.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace oxfw {

namespace {

using uilib::Kind;

// These ids tie the template rows to the handlers, so a control must carry the same id in both.
constexpr int kDisplay = 1049, kDot = 1085, kAnimate = 1048, kSpeedText = 1051, kSpeed = 1050;
constexpr int kCasesText = 1089, kCases = 1001, kStaticsScaleText = 1090, kStaticsScale = 1045;
constexpr int kModesText = 1092, kModes = 1002, kModesScaleText = 1091, kModesScale = 1046;
constexpr int kRequiredText = 1087, kRequired = 1088, kApply = 1047;

const uilib::DialogTemplate kTemplate{147, "Displaced Shapes", {
    {kDisplay, Kind::CheckBox, "Display displaced shapes"},
    {kDot, Kind::CheckBox, "Dot current point"},
    {kAnimate, Kind::CheckBox, "Animate"},
    {kSpeedText, Kind::Static, "Animation speed:"},
    {kSpeed, Kind::Placeholder, "", 0, uilib::kSameRow},
    {kCasesText, Kind::Static, "Static loadcases:"},
    {kCases, Kind::ListBox},
    {kStaticsScaleText, Kind::Static, "Scale:"},
    {kStaticsScale, Kind::FloatEdit, "", 0, uilib::kSameRow},
    {kModesText, Kind::Static, "Dynamics modal shapes:"},
    {kModes, Kind::ListBox},
    {kModesScaleText, Kind::Static, "Scale:"},
    {kModesScale, Kind::FloatEdit, "", 0, uilib::kSameRow},
    {kRequiredText, Kind::Static, "Modes required (0 available):"},
    {kRequired, Kind::IntEdit, "", 0, uilib::kSameRow},
    {kApply, Kind::Button, "Apply", 0, uilib::kInline},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

// Flags are matched to rows by index and may be fewer: with 5 rows and 2 flags, rows 2 to 4 start
// unticked.
void FillChecks(QListWidget* list, const std::vector<std::string>& rows, const std::vector<bool>& checked) {
  list->clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(rows[i]), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i < checked.size() && checked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// Gives one flag per row, ticked or not, so an empty list yields an empty vector.
std::vector<bool> Checks(const QListWidget* list) {
  std::vector<bool> out(static_cast<std::size_t>(list->count()));
  for (int i = 0; i < list->count(); ++i) out[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
  return out;
}

}  // namespace

std::string ShapesMessage(int number) {
  switch (number) {
    case 13: return "Incorrect mode number(s) found in .DY1 file. Please contact TALV support.";
    case 14: return "Please specify the number of modes required.";
    case 19: return "Please enter the statics scale factor.";
    case 20: return "Please select just one displaced shape to animate.";
    case 21: return "Please select one or more shapes, or clear the Display check box.";
    default: return {};
  }
}

// A null params falls back to the shared Data::ShapesParams.
CShapesDlg::CShapesDlg(QWidget* parent, CShapesParams* params)
    : CTableDialog(kTemplate, parent), params_(params ? *params : *Data::ShapesParams), speed_(new QSlider(Qt::Horizontal)) {
  // The slider takes the place of the kSpeed placeholder row in the template.
  Attach(kSpeed, speed_);
  MapCommand(kApply, &CShapesDlg::OnApply);
  MapChange(kDisplay, &CShapesDlg::OnDisplayChanged);
  MapChange(kAnimate, &CShapesDlg::OnAnimateChanged);
}

void CShapesDlg::Message(int number) {
  plat::Ui().MessageBox(this, ShapesMessage(number), "", plat::MB_OK);
}

bool CShapesDlg::OnInitDialog() {
  FillChecks(List(kCases), Data::GetLoadcaseNames(), params_.loadcaseShown);
  FloatEdit(kStaticsScale)->SetValue(params_.staticsScale);
  // Must be set before RefreshModes and OnDisplayChanged, which both read it.
  hasModes_ = params_.modeShapes && params_.modeShapes->modesRead > 0;
  RefreshModes();
  speed_->setRange(0, 10);
  speed_->setValue(params_.animationSpeed);
  SetChecked(kAnimate, params_.animate);
  SetChecked(kDisplay, params_.display);
  SetChecked(kDot, params_.dotCurrentPoint);
  // Sets the enabled states to match the values just loaded.
  OnDisplayChanged();
  return true;
}

// Runs at the start and again after each Apply. Ticks come from params_.modeShown, not from the
// list as it stands.
void CShapesDlg::RefreshModes() {
  const ModeShapes* m = params_.modeShapes.get();
  const int available = m ? m->modesAvailable : 0, read = m ? m->modesRead : 0;
  SetText(kRequiredText, "Modes required (" + std::to_string(available) + " available):");
  SetText(kRequired, std::to_string(read));
  // Without modes the scale and the list stay unfilled; the counts above are still shown.
  if (!hasModes_) return;
  FloatEdit(kModesScale)->SetValue(params_.modesScale);
  std::vector<std::string> rows;
  // Mode indexes start at 0 but the names at 1, so index 0 is listed as "Mode 1".
  for (int i = 0; i < read; ++i)
    rows.push_back("Mode " + std::to_string(i + 1) + ": " + uilib::DoubleToString(m->GetFrequency(i)) + " Hz");
  FillChecks(List(kModes), rows, params_.modeShown);
}

void CShapesDlg::OnDisplayChanged() {
  const bool d = IsChecked(kDisplay);
  Enable(kDot, d);
  Enable(kAnimate, d);
  OnAnimateChanged();
  for (int id : {kCases, kStaticsScale, kCasesText, kStaticsScaleText}) Enable(id, d);
  // Mode controls need both the Display tick and modes read when the dialog opened.
  for (int id : {kModes, kModesScale, kRequiredText, kRequired, kApply, kModesText, kModesScaleText})
    Enable(id, d && hasModes_);
}

void CShapesDlg::OnAnimateChanged() {
  const bool a = IsChecked(kAnimate);
  speed_->setEnabled(a);
  Enable(kSpeedText, a);
}

void CShapesDlg::OnApply() {
  int n = 0;
  const int available = params_.modeShapes ? params_.modeShapes->modesAvailable : 0;
  // With no mode shapes available is 0, so every n is refused here; past this test modeShapes is
  // known to be set before the read. With 6 available, 1 to 6 pass.
  if (!Edit(kRequired)->GetInt(n) || n < 1 || n > available) {
    Message(14);
    return;
  }
  params_.ReadModes(n);
  // An order error is only reported; the list is still refreshed with what was read.
  if (params_.modeShapes->orderError) Message(13);
  RefreshModes();
}

void CShapesDlg::OnOK() {
  double statics = 0.0;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales.
  if (!FloatEdit(kStaticsScale)->GetValue(statics, false) || !(statics > 0.0)) {
    Message(19);
    return;
  }
  // Starts from the stored scale, and a failed read does not stop OK, since the field is unfilled
  // when there are no modes.
  double modes = params_.modesScale;
  FloatEdit(kModesScale)->GetValue(modes, false);
  const std::vector<bool> cases = Checks(List(kCases)), shapes = Checks(List(kModes));
  // Both lists count together: one loadcase and one mode make k = 2, too many to animate.
  const auto k = std::count(cases.begin(), cases.end(), true) + std::count(shapes.begin(), shapes.end(), true);
  if (IsChecked(kDisplay) && k == 0) {
    Message(21);
    return;
  }
  if (IsChecked(kAnimate) && k >= 2) {
    Message(20);
    return;
  }
  // Storing starts only after every check has passed, so a refused OK leaves these settings
  // unchanged.
  params_.display = IsChecked(kDisplay);
  params_.dotCurrentPoint = IsChecked(kDot);
  params_.animate = IsChecked(kAnimate);
  params_.animationSpeed = speed_->value();
  params_.staticsScale = statics;
  params_.modesScale = modes;
  params_.loadcaseShown = cases;
  // Without modes the list is empty, and storing it would wipe the saved mode ticks.
  if (hasModes_) params_.modeShown = shapes;
  EndDialog(uilib::kIdOk);
}

}  // namespace oxfw
