// The six small dialogs that add a user entry to a support catalogue: a manufacturer of either
// catalogue, a total travel code and a size code of the constant-load catalogue, a size code and
// a support code of the variable-load catalogue. Each checks the typed values on OK, asks its
// parent catalogue dialog whether the entry exists, adds it to the parent's user list, inserts
// and selects its tree item and closes; a refused value leaves it open.
#pragma once
#include "libedit_dlg.hpp"

namespace libedit {

class CAddManufacDlg : public CLibeditDlg {
 public:
  enum : int { kName = 1110 };
  explicit CAddManufacDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // Adds the typed name to the parent; whether the dialog may close.
  virtual bool AddManufacturer() = 0;
  virtual void LimitNameLength();
};

class CAddCLSManufacDlg : public CAddManufacDlg {
 public:
  using CAddManufacDlg::CAddManufacDlg;

 protected:
  bool AddManufacturer() override;
};

class CAddVLSManufacDlg : public CAddManufacDlg {
 public:
  using CAddManufacDlg::CAddManufacDlg;

 protected:
  bool AddManufacturer() override;
};

class CAddCLSTravelCodeDlg : public CLibeditDlg {
 public:
  enum : int { kCode = 1120, kActualTravel = 1032 };
  explicit CAddCLSTravelCodeDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CAddCLSSizeCodeDlg : public CLibeditDlg {
 public:
  enum : int { kCode = 1125, kLabel = 801, kMaximumLoad = 1124 };
  explicit CAddCLSSizeCodeDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

class CAddVLSSupportCodeDlg : public CLibeditDlg {
 public:
  enum : int { kCode = 1113, kMaximumTravel = 1032 };
  explicit CAddVLSSupportCodeDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CAddVLSSizeCodeDlg : public CLibeditDlg {
 public:
  enum : int { kCode = 1118, kMinimumLoad = 1032, kMaximumLoad = 1115 };
  explicit CAddVLSSizeCodeDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

}  // namespace libedit
