// The update check: the version text published at the address of the "Updates" settings is
// fetched in the background and compared with the program's own. Dialog 129 "Check for updates"
// reports the outcome; the check at start closes itself when there is nothing to report.
#pragma once
#include <functional>
#include <string>

#include "vormbase/err_dialog.hpp"

namespace vormshell {

// No address is built in: the version text is fetched from the address of the "File" setting and
// Details opens the page of the "Page" setting. Without "File" the check is off: the check at
// start shows nothing and the menu's check says that no address is set.
inline constexpr const char* kNoAddressText = "Updates are not checked: no address is set for them.";
// A download not ended within this counts as failed.
inline constexpr int kVersionFetchTimeoutMs = 10000;

// Both texts trimmed; the major and minor numbers ("10.01" -> 10 and 1) compared as numbers, then
// the rest as text. -1: the published text is lower, 0: equal, 1: higher.
int CompareVersions(const std::string& published, const std::string& program);

// Starts the download of `address`; `done` is called once, on the user-interface thread, with
// whether the text arrived and the text. The default fetches over the network (no cache) and
// gives up after kVersionFetchTimeoutMs. Tests install their own. Returns the previous one.
using VersionFetch = std::function<void(const std::string& address, std::function<void(bool, std::string)> done)>;
VersionFetch SetVersionFetch(VersionFetch fetch);
// The program's version text the published one is compared with (tests set their own).
void SetProgramVersionText(std::string text);

class CVerDlg : public TErrDialog {
 public:
  enum : int { kCheckAtStart = 1066, kDetails = 1319, kStatus = 1001 };

  // `silent`: the check at start, which ends itself when there is nothing to report.
  CVerDlg(QWidget* parent, bool silent);
  bool Finished() const { return finished_; }
  // The download's outcome (public for the fetch's callback).
  void OnFetched(bool ok, const std::string& text);

 protected:
  bool OnInitDialog() override;
  // Stores the check box as "Check" and ends the dialog; a download still running is ignored.
  void OnCancel() override;

 private:
  void OnDetails();

  bool silent_;
  bool finished_ = false;
  bool closed_ = false;
};

// The check at start, at most once per run and only while "Check" is not 0; the dialog runs
// modally over `parent`.
void RunStartupUpdateCheck(QWidget* parent);

}  // namespace vormshell
