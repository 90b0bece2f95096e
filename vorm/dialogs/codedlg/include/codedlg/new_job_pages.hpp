// The new-job wizard's pages that the model data and loadcase dialogs provide, in wizard order,
// for the wizard frame to run; each runs its page modally and returns the page's result (1 Next,
// 996 Back, 2 Cancel on the first page, 997 a later page's Cancel confirmed: RunWizardPage).
#pragma once
#include <functional>
#include <vector>

class QWidget;

namespace codedlg {

struct NewJobPage {
  int order;         // place in the wizard: 1 analysis parameters .. 8 loadcase data
  const char* name;
  std::function<int(QWidget* frame)> run;
};
// Analysis parameters (1), input units (2), static loadcases (3), branch data (6, for the first
// branch still to be drawn), pipe data (7) and loadcase data (8); the default bend (4) and
// nozzles (5) pages come from elsewhere.
const std::vector<NewJobPage>& NewJobPages();

}  // namespace codedlg
