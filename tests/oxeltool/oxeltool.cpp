// oxeltool: the results program's paper outputs made without a display, for tests that measure
// them. It opens the job in the program's main frame (offscreen, settings at their defaults, boxes
// written to standard error) and runs the menu's command with its dialog answered OK.
//   oxeltool print-view JOB OUT.pdf [--colour QUANTITY]
//                            File > Print view of the centre-line view into a PDF file; with
//                            --colour, the high table whose search field is named QUANTITY (as
//                            the set-up dialog lists it, e.g. "Total Stress") is made active and
//                            its colour model switched on first
//   oxeltool word-anchors JOB OUT.docx [--colour QUANTITY]
//                            File > Save all anchors to Word into the document (with --colour, the
//                            high table open below the view as for print-view)
//   --entries N              the high table of --colour holds N entries (its set-up dialog's
//                            default otherwise)
// Exit 0 only when the file was written whole; otherwise 1 after the program's own message (or 2
// for a wrong command line), with no output file left.
#include <QApplication>
#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame_logic.hpp"
#include "main_frame.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_manager.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "results/results.hpp"
#include "uilib/filename.hpp"
#include "uiviews/gfx_view.hpp"
#include "uiwidgets/dialog.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: oxeltool print-view JOB OUT.pdf [--colour QUANTITY [--entries N]] | oxeltool word-anchors JOB OUT.docx [--colour QUANTITY [--entries N]]\n");
  return 2;
}

void Fail(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// Makes the high table whose search field is named `quantity` the active one, with its colour
// model on; false after the reason.
bool ShowColourModel(oxel::CMainFrame& frame, const std::string& quantity, int entries) {
  const results::ResultJobParameters* job = oxfw::Data::JobParameters;
  const int code = job ? job->design_code : 0;
  if (!oxfw::Data::HasCodeResults(code) && !oxfw::Data::HasAppHResults()) {
    const uilib::FileName file(oxfw::Data::ResultsPath);
    const std::string why = oxel::NoStressResultsText(file.GetName() + file.GetExtension(), code, false);
    if (!why.empty()) {
      plat::Ui().MessageBox(&frame, why, "Stress results", plat::MB_OK | plat::MB_ICONINFORMATION);
      return false;
    }
  }
  oxfw::CResManager* manager = frame.ResultManager();
  oxfw::CHighManager* high = manager ? manager->highManager() : nullptr;
  if (!high) return false;
  // The set-up dialog answered by choosing the named search field.
  bool found = false;
  std::vector<std::string> offered;
  oxfam::SetTableDialog([&](oxfw::CHighTable& table, const oxfam::TableDialogSpec& spec) {
    for (std::size_t k = 0; k < spec.searchFields.size(); ++k) {
      if (spec.searchFields[k] == quantity) {
        table.searchField = static_cast<int>(k);
        if (entries > 0) table.entryCount = entries;
        found = true;
        return true;
      }
      offered.push_back(spec.searchFields[k]);
    }
    return false;
  });
  for (const auto& [number, table] : high->tables()) {
    if (!table || !table->IsAvailable()) continue;
    high->SetActive(number);
    if (found) break;
  }
  oxfam::SetTableDialog({});
  if (!found || !high->form()) {
    high->CloseForm();
    std::string list;
    for (const std::string& s : offered) list += (list.empty() ? "" : ", ") + ("\"" + s + "\"");
    Fail("No high table of this job has the search field \"" + quantity + "\"" +
         (list.empty() ? std::string(".") : "; the fields are " + list + "."));
    return false;
  }
  high->form()->OnCommand(oxfw::kCmdColourModel);
  return oxfw::HighColoursShown;
}

// File > Print view with the dialog's defaults, the printer a PDF file.
bool PrintView(oxel::CMainFrame& frame, const std::string& out) {
  bool chosen = false;
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(out));
    chosen = true;
    return true;
  });
  frame.RunCommand(oxel::kCmdPrintView);
  uilib::CGfxView::SetPrinterChooser(previous);
  return chosen;
}

// File > Save all anchors to Word, the document `out`; true after the program's message of success.
bool WordAnchors(oxel::CMainFrame& frame, const std::string& out) {
  auto& gfx = oxfw::GetGfxInterface();
  if (oxel::CMainFrame::PrintAllPoints(5).empty()) {
    Fail("The job has no anchors.");
    return false;
  }
  gfx.SetSteppingMode(5);
  frame.runDialog = [out](uilib::CTableDialog& dlg) {
    dlg.Open();
    dlg.SetText(1262, out);
    dlg.SendCommand(uilib::kIdOk);
    return dlg.ResultCode();
  };
  return frame.SaveAllToWord();
}

// A file that is there and not empty.
bool Written(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string quantity;
  bool colour = false;
  int entries = 0;
  for (std::size_t k = 0; k < args.size();) {
    if (args[k] != "--colour" && args[k] != "--entries") {
      ++k;
      continue;
    }
    if (k + 1 >= args.size()) return Usage();
    if (args[k] == "--colour") {
      quantity = args[k + 1];
      colour = true;
    } else {
      try {
        entries = std::stoi(args[k + 1]);
      } catch (const std::exception&) {
        return Usage();
      }
      if (entries < 1 || entries > 1000) return Usage();
    }
    args.erase(args.begin() + static_cast<long>(k), args.begin() + static_cast<long>(k) + 2);
  }
  if (entries > 0 && !colour) return Usage();
  if (args.size() != 3) return Usage();
  const std::string& command = args[0];
  const std::string job = args[1];
  const std::string out = std::filesystem::absolute(args[2]).string();
  if (command != "print-view" && command != "word-anchors") return Usage();
  // The output's folder must be there: the output says so itself rather than fail unexplained.
  const std::filesystem::path folder = std::filesystem::path(out).parent_path();
  std::error_code missing;
  if (!std::filesystem::is_directory(folder, missing)) {
    Fail("oxeltool: the folder " + folder.string() + " of " + out + " does not exist");
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("Oxel");
  // The defaults of every setting, not the user's; the boxes go to standard error.
  const auto store = std::make_shared<plat::MemorySettingsBackend>();
  const auto previousStore = plat::SetSettingsBackend(store);
  plat::ConsoleUiServices ui;
  plat::ScopedUiServices use(ui);
  const results::MessageSink previousSink = oxfw::Data::Job.GetMessageSink();
  oxfw::Data::Job.SetMessageSink([](const results::Message& m) {
    plat::Ui().MessageBox(nullptr, m.text, m.caption, plat::MB_OK);
  });
  // A file the program would append to is replaced.
  std::error_code ec;
  std::filesystem::remove(out, ec);
  bool ok = false;
  {
    oxel::CMainFrame frame;
    frame.runDialog = [](uilib::CTableDialog& dlg) {
      dlg.Open();
      dlg.SendCommand(uilib::kIdOk);
      return dlg.ResultCode();
    };
    frame.resize(1280, 800);
    frame.show();
    frame.OpenResultsFile(job, false);
    if (oxfw::GetGfxInterface().IsJobLoaded()) {
      frame.SwitchView(oxel::kCmdCentreLine);
      if (command == "print-view")
        ok = (!colour || ShowColourModel(frame, quantity, entries)) && PrintView(frame, out);
      else
        ok = (!colour || ShowColourModel(frame, quantity, entries)) && WordAnchors(frame, out);
    }
    ok = ok && Written(out);
  }
  oxfw::Data::Job.SetMessageSink(previousSink);
  plat::SetSettingsBackend(previousStore);
  if (!ok) {
    std::filesystem::remove(out, ec);
    return 1;
  }
  return 0;
}
