// A job with the loadcases SUS (sustained), OCC (occasional), TH (thermal), OP (operational),
// HYD (hydro-test) and SM (support movement), and helpers to set its code and the grid's cells.
#pragma once
#include <QTest>

#include "codedlg/code_dlg.hpp"
#include "dlg_fixture.hpp"
#include "editops/editops.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/undo.hpp"

namespace codedlg_test {

using namespace modeldlgs_test;

class CodeTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    AddLoadcase("SUS", 1, 0);
    AddLoadcase("OCC", 3, 1);
    AddLoadcase("TH", 4, 1);
    AddLoadcase("OP", 6, 2);
    AddLoadcase("HYD", 7, 0);
    AddLoadcase("SM", 9, 0);
  }
  void AddLoadcase(const std::string& name, int type, int mode) {
    std::vector<vormdoc::CLoadcase> all;
    const int n = Doc().GetLoadcases(all);
    Doc().AddLoadcase(vormdoc::CLoadcase(name, type, n + 1, mode));
  }
  // The job's design code and the edition slot of the year.
  void SetCode(int code, int year) {
    editops::SetDesignCodeAndEdition(code, vormdoc::FindEditionSlot(code, year));
  }
  static void Put(codedlg::CCodeDlg& dlg, int column, int row, const std::string& text) {
    dlg.Grid().SetCellText(column, row, text, true);  // as typed, also into an open editor
  }
  // A row of texts from column 0.
  static void PutRow(codedlg::CCodeDlg& dlg, int row, const std::vector<std::string>& texts) {
    for (std::size_t c = 0; c < texts.size(); ++c) Put(dlg, static_cast<int>(c), row, texts[c]);
  }
  static std::string Cell(codedlg::CCodeDlg& dlg, int column, int row) { return dlg.Grid().GetCellText(column, row); }
  // OK pressed: true when the dialog closed with OK.
  static bool PressOk(codedlg::CCodeDlg& dlg) {
    dt::Click(dlg, uilib::kIdOk);
    return dlg.ResultCode() == uilib::kIdOk;
  }
  std::string LastShown() const { return Shown().empty() ? std::string() : Shown().back(); }
  // The selected cell after a failed check.
  static std::pair<int, int> Selected(codedlg::CCodeDlg& dlg) {
    return {dlg.Grid().GetCurrentColumn(), dlg.Grid().GetCurrentRow()};
  }
};

}  // namespace codedlg_test
