// "Print View" (also "Save View as Bitmap" for the bitmap copy): page layout, margins, page
// header, options and the colour map of the output. The record changes only on OK.
#pragma once
#include <string>

#include "uigraphics/print_view.hpp"
#include "uiwidgets/dialog.hpp"

class QComboBox;

namespace uilib {

// Combo box texts as UTF-8.
void ComboAddString(QComboBox* combo, const std::string& text);
// Index -1: the current selection, else the item matching the combo's text exactly; "" when
// neither exists.
std::string ComboGetString(const QComboBox* combo, int index);
// Selects the item of exactly that text; no selection when there is none.
void ComboSelectString(QComboBox* combo, const std::string& text);

// Whether a job's length unit text ("mm", "(mm)", "m", "cm"; any case) is metric: its print
// margins are then shown in millimetres.
bool IsMetricLengthUnit(const std::string& unit);

class CPrintViewDlg : public CBaseDialog {
 public:
  CPrintViewDlg(QWidget* parent, PrintViewSettings* settings, bool offer_suppress);
  // The margins shown and typed in millimetres (a job in metric lengths, as its other fields
  // are), else in inches; the settings keep inches either way.
  void SetMarginsInMillimetres(bool mm) { millimetres_ = mm; }
  // How the "Editor" button runs the colour map editor; the default runs it modally.
  void SetColourEditorRunner(std::function<void()> f) { run_editor_ = std::move(f); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp() override;

 private:
  void OnClickedOption();
  void OnShowHeader();
  void OnShowAdditionalText();
  void OnEditColourMaps();
  void FillColourMaps();

  PrintViewSettings* settings_;
  bool offer_suppress_;
  bool millimetres_ = false;
  std::function<void()> run_editor_;
};

int ShowPrintViewDialog(QWidget* parent, PrintViewSettings& settings, bool offer_suppress);

}  // namespace uilib
