// The run frame of the hanger programs: `Action` owns the job name, the selection points, the
// report, the two support catalogues and one results file; `Analysis` is the run of `hanger`
// (the verification program derives its own run from `Action`).
#pragma once
#include <iostream>
#include <memory>
#include <string>

#include "hanger/report.hpp"
#include "hanger/results_file.hpp"
#include "hanger/selection.hpp"
#include "hanger/selection_points.hpp"

namespace hanger {

class Action {
 public:
  // Mode 0 for the selection, 1 for the verification. Opens the report, then loads the
  // catalogues from the data folder.
  Action(const std::string& job_name, int mode, std::ostream& console = std::cout);
  virtual ~Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  virtual bool Run() = 0;

  // Loads both catalogues; false when either is empty afterwards ("Failed." on the console).
  bool LoadSupportLibraries();
  bool LoadVLSLibrary(const std::string& folder);
  bool LoadCLSLibrary(const std::string& folder);
  void Print(const std::string& text) { out_ << text << '\n'; }
  // The units of the report (newtons and millimetres unless set).
  void SetReportUnits(const ReportUnits& u) { report_.SetUnits(u); }

  bool ReadSelectionPoints();
  // Creates the results file object for <job> + extension; false when it cannot be used.
  virtual bool OpenResultsFile();
  // Appends the selection's results to <job>.HS3; with `keep_open` the file is left open on unit
  // kSelectionUnit for the caller to close.
  static constexpr int kSelectionUnit = 62;
  bool UpdateSelectionFile(bool keep_open = false);
  // The unit of the support cards file that the selection rewrites.
  static constexpr int kSupportCardsUnit = 64;

  const SelectionPoints& points() const { return sp_; }
  SelectionPoints& points() { return sp_; }
  const VLSCatalogue& vls() const { return vls_; }
  const CLSCatalogue& cls() const { return cls_; }
  talv::VerticalAxis vertical_axis() const { return axis_; }

 protected:
  // Reads what follows the point lines (the verification reads the selection results).
  virtual void ReadAfterPoints(std::istream&) {}
  std::string job_;
  int mode_;
  std::ostream& out_;
  std::unique_ptr<ResultsFile> results_;
  SelectionPoints sp_;
  talv::VerticalAxis axis_ = talv::VerticalAxis::Y;
  Report report_;
  VLSCatalogue vls_;
  CLSCatalogue cls_;
};

// The programs' command line: the job name, then at most "/UNITS=<code>", the job's output units
// as the analysis cards name them (NM, KGM, LBFT), in which the report is written. False, with
// `error` saying why, for no job name or another argument.
bool ReadCommandLine(int argc, const char* const* argv, std::string& job, ReportUnits& units, std::string& error);

class Analysis : public Action {
 public:
  explicit Analysis(const std::string& job_name, std::ostream& console = std::cout)
      : Action(job_name, 0, console) {}
  bool Run() override;
  void SelectSupport(std::size_t index);
  void WriteReport();

 private:
  // False, with the message, when the results file is of another job than the support cards
  // file at `input_path` names on its first card.
  bool ResultsOfThisJob(const std::string& input_path);
  Selector selector_{vls_, cls_, out_};
  bool rigid_title_ = false, variable_title_ = false, constant_title_ = false, failed_title_ = false;
};

}  // namespace hanger
