// "Save View To Bitmap" (file or clipboard, background, colour depth, width, text scale) and the
// "Bitmap Properties Helper" with its four presets. The record changes only on OK.
#pragma once
#include "uigraphics/bitmap_settings.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

class CBitmapHelper : public CTableDialog {
 public:
  explicit CBitmapHelper(QWidget* parent);
  int Preset() const { return preset_; }  // 0..3, -1 before OK

 protected:
  void OnOK() override;

 private:
  int preset_ = -1;
};

class CBitmapDlg : public CBaseDialog {
 public:
  // The parent is the application's main window.
  CBitmapDlg(BitmapSettings* settings, bool word_document);
  // How "?" runs the preset dialog: the preset chosen or -1. The default runs it modally.
  void SetPresetRunner(std::function<int()> f) { run_presets_ = std::move(f); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnHelp() override;

 private:
  void OnBrowse();
  void OnCopyToClipboard();
  void OnBlackBackground();
  void OnPresets();

  BitmapSettings* settings_;
  bool word_;
  std::function<int()> run_presets_;
};

int ShowBitmapDialog(BitmapSettings& settings, bool word_document);

}  // namespace uilib
