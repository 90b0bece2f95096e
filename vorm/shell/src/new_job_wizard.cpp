#include "vormshell/new_job_wizard.hpp"

#include <array>

#include "codedlg/new_job_pages.hpp"
#include "libdlg/bend_dlg.hpp"
#include "uiwidgets/dialog.hpp"
#include "vormbase/err_dialog.hpp"
#include "vormgroups/nozzle_dialogs.hpp"

namespace vormshell {

namespace {

std::array<WizardPageRunner, kWizardPages>& Pages() {
  static std::array<WizardPageRunner, kWizardPages> pages;
  return pages;
}

bool Valid(int page) { return page >= 0 && page < kWizardPages; }

// The nearest registered page from `page` in steps of `step`; -1 when none.
int NextRegistered(int page, int step) {
  for (; Valid(page); page += step)
    if (Pages()[static_cast<std::size_t>(page)]) return page;
  return -1;
}

}  // namespace

WizardPageRunner SetWizardPage(int page, WizardPageRunner runner) {
  if (!Valid(page)) return {};
  WizardPageRunner old = std::move(Pages()[static_cast<std::size_t>(page)]);
  Pages()[static_cast<std::size_t>(page)] = std::move(runner);
  return old;
}

bool HasWizardPage(int page) { return Valid(page) && Pages()[static_cast<std::size_t>(page)]; }

bool RunNewJobWizard(QWidget* frame, vormdoc::TDoc& doc) {
  const int first = NextRegistered(0, 1);
  int page = first;
  while (page != -1) {
    const int result = Pages()[static_cast<std::size_t>(page)](frame, doc, page != first);
    if (result == uilib::kIdOk) {
      page = NextRegistered(page + 1, 1);
    } else if (result == kWizardBack) {
      const int previous = NextRegistered(page - 1, -1);
      if (previous != -1) page = previous;
    } else if (result == vormshell::kIdNewJobGivenUp) {
      return false;  // the page asked and the user gave up the job
    } else if (result == uilib::kIdCancel) {
      if (page == first || ConfirmGiveUpNewJob(frame)) return false;
    }
  }
  return true;
}

void InstallNewJobPages() {
  for (const codedlg::NewJobPage& p : codedlg::NewJobPages())
    SetWizardPage(p.order - 1, [run = p.run](QWidget* frame, vormdoc::TDoc&, bool) { return run(frame); });
  SetWizardPage(kDefaultBendPage, [](QWidget* frame, vormdoc::TDoc&, bool) {
    libdlg::CDefaultBendDlg page(frame, true);
    return RunWizardPage(page);
  });
  SetWizardPage(kNozzlesPage, [](QWidget* frame, vormdoc::TDoc&, bool) {
    vormgroups::TNozzleDlg page(frame, true);
    return RunWizardPage(page);
  });
}

}  // namespace vormshell
