#include "oxel/reports/output_warnings.hpp"

#include <QLayout>
#include <QTimer>
#include <fstream>

#include "oxel/framework/data.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/list_box.hpp"

namespace oxrep {

namespace {

struct Listing {
  const char* extension;
  const char* heading;
};
constexpr Listing kListings[] = {{".TL1", "Validation output file (.TL1)"},
                                 {".TL2", "Static analysis output file (.TL2)"},
                                 {".TL3", "Stress post-processor output file (.TL3)"},
                                 {".TL4", "Dynamic analysis output file (.TL4)"}};

// The listings' own counts of their messages, which are not messages themselves.
bool IsSummaryLine(const std::string& line) {
  return line.find("NO OF WARNING MESSAGES") != std::string::npos ||
         line.find("NO OF ERROR MESSAGES") != std::string::npos ||
         line.find("WARNINGS IN DATA") != std::string::npos;
}

}  // namespace

void ScanListings(const std::string& resultsPath, const WarningSink& add, const std::function<void()>& fileDone) {
  const std::string job = resultsPath.size() < 4 ? resultsPath : resultsPath.substr(0, resultsPath.size() - 4);
  for (const Listing& listing : kListings) {
    const std::string path = job + listing.extension;
    if (!uilib::FileExists(path)) continue;
    add(listing.heading, true);
    int found = 0;
    // Binary reading: a stray control byte or a byte that is not text does not end the scan.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string text = uilib::ToUpper(uilib::Trimmed(line));
      if (IsSummaryLine(text)) continue;
      if (text.find("WARNING") != std::string::npos || text.find("ERROR") != std::string::npos) {
        add(text, false);
        ++found;
      }
    }
    if (found == 0) add("No warnings found.", false);
    if (fileDone) fileDone();
  }
}

namespace {

using uilib::Kind;

const uilib::DialogTemplate kTemplate{160, "Output File Warnings", {
    {1001, Kind::LineListBox, "", 0, 0, 90},
    {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};

}  // namespace

COutputWarningsDlg::COutputWarningsDlg(QWidget* parent) : CBaseDialog(kTemplate, parent) {
  // Resizable: the list takes the room, the Close button stays at the bottom right.
  if (layout()) layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  setSizeGripEnabled(true);
}

COutputWarningsDlg::~COutputWarningsDlg() = default;

uilib::SListBox& COutputWarningsDlg::Lines() const { return *LineList(1001); }

bool COutputWarningsDlg::OnInitDialog() {
  Lines().setMinimumSize(560, 320);
  // The scan starts once the empty dialog is on the screen.
  QTimer::singleShot(0, this, [this] {
    if (!scanned_) ScanListings();
  });
  return true;
}

void COutputWarningsDlg::ScanListings() {
  scanned_ = true;
  uilib::SListBox& list = Lines();
  oxrep::ScanListings(
      oxfw::Data::ResultsPath,
      [&list](const std::string& text, bool heading) { list.AddLine(text, QColor(0, 0, 0), heading, heading); },
      [this, &list] {
        list.update();
        update();
      });
}

}  // namespace oxrep
