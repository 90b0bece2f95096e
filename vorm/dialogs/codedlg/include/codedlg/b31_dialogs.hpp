// The code compliance dialogs of B31.1 (the 1980 edition and the others), BS 3351, B31.3 and
// B31.4: combination grids on CCodeDlg.
#pragma once
#include "codedlg/b31_records.hpp"
#include "codedlg/code_dlg.hpp"

namespace codedlg {

// B31.1 1980 edition: 5 columns, 50 rows, the 2,404-byte record.
class CB31180Dlg : public CCodeDlg {
 public:
  explicit CB31180Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const TB31180Combinations& Record() const { return record_; }

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;

 private:
  TB31180Combinations record_;
};

// B31.1 editions other than 1980 and, with the flag, BS 3351: 6 columns (7 with the support
// movement column of B31.1 editions after 2013), 100 rows, the 7,604-byte record.
class CB311Dlg : public CCodeDlg {
 public:
  CB311Dlg(QWidget* parent, bool bs3351);
  bool OnInitDialog() override;
  void OnOK() override;
  bool HasSupportMovementColumn() const;
  const vormdoc::TLoadcaseCombinations& Record() const { return record_; }

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;

 private:
  vormdoc::TLoadcaseCombinations record_;
  bool bs3351_;
};

// B31.3 (7 columns, 100 rows) and, with `b314`, B31.4 (4 columns, 50 rows).
class CB313Dlg : public CCodeDlg {
 public:
  explicit CB313Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const vormdoc::TLoadcaseCombinations& Record() const { return record_; }
  static double MinCyclicFactor(int year) { return B313MinCyclicFactor(year); }
  static double MaxCyclicFactor(int year) { return B313MaxCyclicFactor(year); }

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;
  void OnCellChanged(int column, int row) override;

 private:
  void SetSusOccFactor(int row, const std::string& text);
  vormdoc::TLoadcaseCombinations record_;
};

class CB314Dlg : public CCodeDlg {
 public:
  explicit CB314Dlg(QWidget* parent);
  bool OnInitDialog() override;
  void OnOK() override;
  const vormdoc::TLoadcaseCombinations& Record() const { return record_; }

 protected:
  void OnDropList(int column, int row, std::vector<uilib::DropItem>& list) override;

 private:
  vormdoc::TLoadcaseCombinations record_;
};

}  // namespace codedlg
