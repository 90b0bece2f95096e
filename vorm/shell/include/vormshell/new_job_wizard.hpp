// The new-job wizard: eight pages shown in turn, each a dialog in its new-job page mode. The page
// dialogs belong to their own libraries, which register their runners here; the wizard steps
// through whatever is registered.
#pragma once
#include <functional>

#include "vormdoc/document.hpp"

class QWidget;

namespace vormshell {

inline constexpr int kWizardPages = 8;
inline constexpr int kWizardBack = 996;

// The pages, in order.
enum WizardPageIndex {
  kAnalysisParamsPage,   // TAnalysisParamsDlg
  kInputUnitsPage,       // TInputUnitsDlg
  kStaticLoadcasesPage,  // CStaticLoadcasesDlg
  kDefaultBendPage,      // CDefaultBendDlg
  kNozzlesPage,          // TNozzleDlg
  kBranchDataPage,       // TBranchDataDlg, no branch (index -1)
  kPipeDataPage,         // TPipeDataDlg
  kLoadcaseDataPage,     // CLoadcaseDisplayDlg
};

// Runs one page modally over the frame on the new document in its new-job page mode (Back shown
// from the second page on) and gives its result: 1 the next page, 996 the previous one, 2 cancel
// (asked about on a later page), 997 the job given up (the page asked, vormshell::RunWizardPage);
// any other result shows the page again.
using WizardPageRunner = std::function<int(QWidget* frame, vormdoc::TDoc& doc, bool has_back)>;
// Registers the page's runner (page 0 to 7); returns the previous one.
WizardPageRunner SetWizardPage(int page, WizardPageRunner runner);
bool HasWizardPage(int page);

// Steps through the pages from page 0: true when the last page ended with OK, false when the
// wizard was abandoned (Cancel on page 0, or Cancel confirmed on a later page). A page without a
// runner is passed over in the direction of travel; Back with no earlier page shows the same page.
bool RunNewJobWizard(QWidget* frame, vormdoc::TDoc& doc);

// Registers the page dialogs of the model data, loadcase, library and nozzle dialogs; each works
// on the current job document, which is the wizard's document.
void InstallNewJobPages();

}  // namespace vormshell
