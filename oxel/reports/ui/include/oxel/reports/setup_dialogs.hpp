// The set-up of the anchor, constraint and point-force reports: the report title, the report
// lines (ticked, reordered, compound lines added with "Add Case"), the options and the user axes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "oxel/reports/axes.hpp"
#include "oxel/reports/report_lines.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {
class SGrid;
}
namespace oxfw {
class CCheckList;
}

namespace oxrep {

// How a dialog runs the dialogs it opens (modally by default); tests script them.
using ChildRunner = std::function<int(uilib::CTableDialog&)>;

// "Add Case": one static loadcase or one dynamic case and the rows it is added to.
class CAddCaseDlg : public uilib::CTableDialog {
 public:
  // lineNames: the rows of the set-up's list; rowHoldsDynamic: per row, whether its line already
  // holds a dynamic case (empty when the parent is not the set-up dialog). flags gets one entry
  // per row, staticName the chosen loadcase as listed, dynamicCase the chosen dynamic case.
  CAddCaseDlg(std::vector<std::string> lineNames, std::vector<bool> rowHoldsDynamic, std::vector<int>& flags,
              std::string& staticName, int& dynamicCase, QWidget* parent = nullptr);
  ~CAddCaseDlg() override;
  oxfw::CCheckList& LineList() const { return *lines_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnStatic();
  void OnDynamic();

  std::vector<std::string> names_;
  std::vector<bool> holdsDynamic_;
  std::vector<int>& flags_;
  std::string& staticName_;
  int& dynamicCase_;
  std::vector<std::string> dynamicNames_;
  std::vector<int> dynamicNumbers_;
  oxfw::CCheckList* lines_;
};

class CAncConRepDlg : public uilib::CTableDialog {
 public:
  CAncConRepDlg(AncConRepParams& setup, QWidget* parent = nullptr);
  ~CAncConRepDlg() override;

  // Index of the working line shown at the row; -1 when there is none.
  int LineAtRow(int row) const;
  void RefreshList();
  void StoreChecks();
  // The nine cells: false for an empty cell (with the message unless quiet); else W = U x V and
  // each row normalised into `target`.
  bool ReadAxesGrid(Axes& target, bool quiet);
  void WriteAxesGrid(const Axes& a);
  // What the dialog does when its grid reports an edited cell.
  void OnCellChanged();

  oxfw::CCheckList& LineList() const { return *list_; }
  uilib::SGrid& grid() const { return *grid_; }
  const oxrep::LineList& workingLines() const { return lines_; }
  const std::vector<int>& workingPositions() const { return positions_; }
  ChildRunner runChild = [](uilib::CTableDialog& d) { return d.DoModal(); };

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnMove(bool up);
  void OnReset();
  void OnAddCase();
  void OnCalculate();
  void EnableOptions();
  void AppendLine(int first, int second);

  AncConRepParams& setup_;
  oxrep::LineList lines_;
  std::vector<int> positions_;
  oxfw::CCheckList* list_;
  uilib::SGrid* grid_;
};

// The caption of the set-up dialog: "Anchor Report Setup", "Constraint Report Setup" or
// "Point Force Report Setup" for the data model's three set-ups.
std::string SetupCaption(const AncConRepParams& setup);
// Installs the set-up dialog as what the reaction reports run first (over the main window),
// run modally or by the runner given.
void InstallSetupDialog(ChildRunner run = {});

}  // namespace oxrep
