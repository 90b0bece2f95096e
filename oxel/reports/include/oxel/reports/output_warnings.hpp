// "Output File Warnings": every warning and error line of the job's four listings (.TL1 to .TL4)
// under the heading of its listing, scanned after the empty dialog is on the screen.
#pragma once
#include <functional>
#include <string>

#include "uiwidgets/dialog.hpp"

namespace uilib {
class SListBox;
}

namespace oxrep {

// What the scan adds: a listing's heading (heading true) or a line.
using WarningSink = std::function<void(const std::string& text, bool heading)>;

// The listings of the results file (its path without the last four characters, the ".SV1",
// or the whole path when shorter) in the order .TL1 to .TL4. A missing listing adds nothing;
// any other adds its heading, then each line holding "WARNING" or "ERROR" (trimmed of blanks,
// in upper case) that is not one of the listings' summary lines, or "No warnings found." when
// there is none (also when the listing cannot be read). `fileDone` runs after each listing.
void ScanListings(const std::string& resultsPath, const WarningSink& add, const std::function<void()>& fileDone = {});

class COutputWarningsDlg : public uilib::CBaseDialog {
 public:
  explicit COutputWarningsDlg(QWidget* parent = nullptr);
  ~COutputWarningsDlg() override;
  // The scan into the list (the dialog runs it once the empty window shows).
  void ScanListings();
  uilib::SListBox& Lines() const;
  bool Scanned() const { return scanned_; }

 protected:
  bool OnInitDialog() override;

 private:
  bool scanned_ = false;
};

}  // namespace oxrep
