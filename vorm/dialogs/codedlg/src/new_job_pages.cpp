#include "codedlg/new_job_pages.hpp"

#include "codedlg/loadcase_display_dlg.hpp"
#include "codedlg/static_loadcases_dlg.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "modeldlgs/branch_data_dlg.hpp"
#include "modeldlgs/input_units_dlg.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"

namespace codedlg {

namespace {

template <class Page>
int RunPage(QWidget* frame) {
  Page page(frame, true);
  return vormshell::RunWizardPage(page);
}

}  // namespace

const std::vector<NewJobPage>& NewJobPages() {
  static const std::vector<NewJobPage> pages{
      {1, "Analysis Parameters", RunPage<modeldlgs::TAnalysisParamsDlg>},
      {2, "Input Units", RunPage<modeldlgs::TInputUnitsDlg>},
      {3, "Static Loadcases", RunPage<CStaticLoadcasesDlg>},
      {6, "Branch Data", [](QWidget* frame) {
         modeldlgs::TBranchDataDlg page(frame, true, -1);
         return vormshell::RunWizardPage(page);
       }},
      {7, "Pipe Data", RunPage<modeldlgs::TPipeDataDlg>},
      {8, "Loadcase Data", RunPage<CLoadcaseDisplayDlg>}};
  return pages;
}

}  // namespace codedlg
