// The job-wide analysis parameters: model name, calculation id, comments, design code and
// edition, analyses, options, vertical axis, output units and Poisson's ratio. The first page of
// the new-job wizard and the dialog of "Analysis parameters...".
#pragma once
#include <string>
#include <vector>

#include "modeldlgs/vorm_dialog.hpp"

namespace modeldlgs {

// The comment text split at line ends, each line trimmed, blank lines dropped.
std::vector<std::string> CommentLines(const std::string& text);
// At most five lines of at most 71 characters.
bool CommentsAccepted(const std::vector<std::string>& lines);
// A model name that may head the file names: not empty, none of < > : " / \ |.
bool IsValidModelName(const std::string& name);

class TAnalysisParamsDlg : public CNewJobDialog {
 public:
  static constexpr int kModelName = 1010, kCalculationId = 1011, kComments = 1005, kDesignCode = 501;
  static constexpr int kCodeYear = 502, kStatics = 301, kDynamics = 302, kAppendixH = 1066, kContents = 1428;
  static constexpr int kAxisX = 101, kAxisY = 102, kAxisZ = 103, kOutputUnits = 503, kPoisson = 1283;
  TAnalysisParamsDlg(QWidget* parent, bool wizard);
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDesignCodeChange();
  void OnCommentsChange();

 private:
  std::string accepted_comments_;
  int accepted_position_ = 0;
  bool filling_ = false;
};

}  // namespace modeldlgs
