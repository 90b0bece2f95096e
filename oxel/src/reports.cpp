#include "main_frame.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/reports/check_reports.hpp"
#include "oxel/reports/output_warnings.hpp"
#include "oxel/reports/reaction_reports.hpp"
#include "oxel/reports/setup_dialogs.hpp"
#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"

namespace oxel {

namespace {

// The open job's path without its extension: the first part of a report's file name.
std::string JobPath() {
  const uilib::FileName name(oxfw::Data::ResultsPath);
  return name.GetFolder() + name.GetName();
}

// A report lives for one command: built on the stack, run, destroyed.
template <class Report>
void RunReport(CMainFrame&, int) {
  Report report(oxfw::GetGfxInterface().GetModelName(), JobPath());
  report.Build();
}

// The reaction reports of a job without the supports they list: a message instead of a set-up
// and an empty report.
template <class Report>
void RunReactionReport(CMainFrame& frame, int command) {
  const results::ResultJobParameters* job = oxfw::Data::JobParameters;
  const bool anchors = command == kCmdAnchorReport;
  if (job && (anchors ? job->na : job->nq) <= 0) {
    plat::Ui().MessageBox(&frame,
                          "The job " + oxfw::Data::ResultsPath + " has no " + (anchors ? "anchors" : "constraints") +
                              ": there is nothing to report.",
                          anchors ? "Anchor Report" : "Constraint Report", plat::MB_OK | plat::MB_ICONINFORMATION);
    return;
  }
  RunReport<Report>(frame, command);
}

}  // namespace

// The reports open their set-up first and then show themselves in a report window.
void RegisterReports() {
  oxrep::InstallSetupDialog();
  CMainFrame::SetReportHandler(kCmdAnchorReport, &RunReactionReport<oxrep::AnchorReport>);
  CMainFrame::SetReportHandler(kCmdConstraintReport, &RunReactionReport<oxrep::ConstraintReport>);
  CMainFrame::SetReportHandler(kCmdPointForceReport, &RunReport<oxrep::PointForceReport>);
  CMainFrame::SetReportHandler(kCmdSupportCheckReport, &RunReport<oxrep::SupportCheck>);
  CMainFrame::SetReportHandler(kCmdAppendixHReport, &RunReport<oxrep::AppHReport>);
  CMainFrame::SetReportHandler(kCmdDynamicsReport, &RunReport<oxrep::DynamicReport>);
  CMainFrame::SetReportHandler(kCmdLocationsReport, &RunReport<oxrep::LocationsReport>);
  CMainFrame::SetReportHandler(kCmdHighTableReport, [](CMainFrame& frame, int) {
    oxrep::HiTableReport report(oxfw::GetGfxInterface().GetModelName(), JobPath(),
                                frame.ResultManager() ? frame.ResultManager()->highManager() : nullptr);
    report.Build();
  });
  CMainFrame::SetReportHandler(kCmdOutputWarnings, [](CMainFrame& frame, int) {
    oxrep::COutputWarningsDlg dlg(&frame);
    frame.runDialog(dlg);
  });
}

}  // namespace oxel
