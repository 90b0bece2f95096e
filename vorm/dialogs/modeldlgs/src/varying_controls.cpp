#include "modeldlgs/varying_controls.hpp"

#include <QLineEdit>
#include <QValidator>
#include <cmath>

#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "libfiles/common.hpp"

namespace modeldlgs {

using libfiles::IsUnset;
using libfiles::UnsetValue;

namespace {

// At most 20 characters typed; a longer item text chosen from the list shows whole.
class TypedLengthValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return input.size() <= 20 ? Acceptable : Invalid; }
};

}  // namespace

void TVaryingComboBox::Attach(bool varying_mark) {
  varying_ = varying_mark;
  clear();
}

void TVaryingComboBox::AddVaryingEntry() {
  insertItem(0, "Varying");
  setCurrentIndex(0);
  varying_ = true;
}

TFloatCombo::TFloatCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  lineEdit()->setValidator(new TypedLengthValidator(this));
}

bool TFloatCombo::GetValue(double& out, bool zero_if_empty) const {
  const std::string text = uilib::Trimmed(currentText().toStdString());
  if (text.empty()) {
    out = zero_if_empty ? 0.0 : UnsetValue;
    return false;
  }
  const double v = uilib::TextToDouble(text.c_str());
  out = std::isfinite(v) ? v : UnsetValue;
  return true;
}

void TFloatCombo::SetValue(double value) {
  setCurrentIndex(-1);
  setEditText(IsUnset(value) ? QString() : QString::fromStdString(uilib::DoubleToString(value)));
}

std::string TExtendedCombo::ItemText(const Entry& e) { return uilib::DoubleToString(e.value) + " (" + e.name + ")"; }

void TExtendedCombo::Attach(double unit_factor) {
  factor_ = unit_factor;
  FillEntries();
  clear();
  for (const Entry& e : entries_) addItem(QString::fromStdString(ItemText(e)));
  setCurrentIndex(-1);
}

void TExtendedCombo::SetValue(double value) {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].value == value) {
      setCurrentIndex(static_cast<int>(i));
      setEditText(QString::fromStdString(ItemText(entries_[i])));
      return;
    }
  TFloatCombo::SetValue(value);
}

const std::vector<TNamedDensity>& CladdingDensities() {
  static const std::vector<TNamedDensity> t{
      {2710, "Aluminium"}, {7850, "Carbon Steel"}, {1400, "Mastic"}, {1538, "Self-setting Cement"}};
  return t;
}

const std::vector<TNamedDensity>& InsulationDensities() {
  static const std::vector<TNamedDensity> t{{144, "Glass/Rock Wool"}, {224, "Calcium Silicate"}};
  return t;
}

void TCladdingCombo::FillEntries() {
  entries_.clear();
  for (const TNamedDensity& d : CladdingDensities()) entries_.push_back({d.kg_m3 * factor_, d.name});
}

void TInsulationCombo::FillEntries() {
  entries_.clear();
  for (const TNamedDensity& d : InsulationDensities()) entries_.push_back({d.kg_m3 * factor_, d.name});
}

namespace {

// Both controls read "%lf"-style through GetValue(out, zero_if_empty).
template <class Control>
double ReadVaryingText(const Control* control, const QString& text, bool& flag, bool* given) {
  double v = UnsetValue;
  if (text == "Varying") {
    flag = true;
    if (given) *given = true;
    return v;
  }
  control->GetValue(v, false);
  if (given) *given = !IsUnset(v);
  return v;
}

}  // namespace

double ReadVarying(const uilib::CFloatEdit* edit, bool& flag, bool* given) {
  return ReadVaryingText(edit, edit->text(), flag, given);
}

double ReadVarying(const TFloatCombo* combo, bool& flag, bool* given) {
  return ReadVaryingText(combo, combo->currentText(), flag, given);
}

void ShowVarying(uilib::CFloatEdit* edit, double value, bool varying) {
  if (varying) edit->setText("Varying");
  else edit->SetValue(value);
}

void ShowVarying(TFloatCombo* combo, double value, bool varying) {
  if (varying) {
    combo->setCurrentIndex(-1);
    combo->setEditText("Varying");
  } else {
    combo->SetValue(value);
  }
}

}  // namespace modeldlgs
