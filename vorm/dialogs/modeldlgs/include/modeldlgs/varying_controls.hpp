// Controls of the data dialogs that may show a value common to the edited branches or pipes, or
// "Varying" where they disagree: a list with the "Varying" entry, a combo whose text is a number,
// the same with named entries (the cladding and insulation densities), and the readers of a
// number edit or number combo that may say "Varying".
#pragma once
#include <QComboBox>
#include <string>
#include <vector>

namespace uilib {
class CFloatEdit;
}

namespace modeldlgs {

// A list that can show the entry "Varying"; the mark says whether the shown value varies.
class TVaryingComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Sets the mark and empties the list.
  void Attach(bool varying_mark);
  // Inserts "Varying" as the first item, selects it and sets the mark.
  void AddVaryingEntry();
  bool IsVarying() const { return varying_; }

 protected:
  bool varying_ = false;
};

// An editable combo whose text is a number.
class TFloatCombo : public QComboBox {
 public:
  explicit TFloatCombo(QWidget* parent = nullptr);
  // The text trimmed: not empty, its leading number (an item text such as "2710 (Aluminium)"
  // reads 2710) and true; empty, 0 when zero_if_empty else UnsetValue, and false.
  virtual bool GetValue(double& out, bool zero_if_empty) const;
  // Empty for UnsetValue, else the number in the default stream format.
  virtual void SetValue(double value);
};

// A number combo with a list of named values; each item reads "<value> (<name>)".
class TExtendedCombo : public TFloatCombo {
 public:
  struct Entry {
    double value;
    std::string name;
  };
  using TFloatCombo::TFloatCombo;
  // Keeps the factor, fills the entries and adds one item per entry in table order.
  void Attach(double unit_factor);
  // An entry of exactly this value shows its item text; else as TFloatCombo.
  void SetValue(double value) override;
  const std::vector<Entry>& Entries() const { return entries_; }
  static std::string ItemText(const Entry& e);

 protected:
  virtual void FillEntries() = 0;
  std::vector<Entry> entries_;
  double factor_ = 1.0;
};

// A named density in kg/m3.
struct TNamedDensity {
  double kg_m3;
  const char* name;
};
const std::vector<TNamedDensity>& CladdingDensities();
const std::vector<TNamedDensity>& InsulationDensities();

class TCladdingCombo : public TExtendedCombo {
 public:
  using TExtendedCombo::TExtendedCombo;

 protected:
  void FillEntries() override;
};

class TInsulationCombo : public TExtendedCombo {
 public:
  using TExtendedCombo::TExtendedCombo;

 protected:
  void FillEntries() override;
};

// "Varying" (exactly) sets the flag and counts as given; otherwise the control's own reader.
// The value read (UnsetValue when not given or varying); `given` says whether it was given.
double ReadVarying(const uilib::CFloatEdit* edit, bool& flag, bool* given = nullptr);
double ReadVarying(const TFloatCombo* combo, bool& flag, bool* given = nullptr);
// The value, or "Varying" when the flag is set.
void ShowVarying(uilib::CFloatEdit* edit, double value, bool varying);
void ShowVarying(TFloatCombo* combo, double value, bool varying);

}  // namespace modeldlgs
