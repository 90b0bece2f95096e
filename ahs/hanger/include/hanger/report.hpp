// The paged hanger report <job>.HNG: page headers, the title block and line counting. `hanger`
// creates it (mode 0); `hangercheck` appends to it (mode 1).
#pragma once
#include <optional>
#include <sstream>
#include <string>

namespace hanger {

// The units the report speaks: the job's output units. The programs work in newtons and
// millimetres, as the results of the hanger cycle's analyses come; the report converts as it prints.
struct ReportUnits {
  std::string force = "N", length = "mm";
  double per_newton = 1.0, per_millimetre = 1.0;
  double Force(double newtons) const { return newtons * per_newton; }
  double Length(double millimetres) const { return millimetres * per_millimetre; }
};
// The units of an analysis cards' output units code: "NM" N and mm, "KGM" kg and mm, "LBFT" lb
// and in; nothing for any other text.
std::optional<ReportUnits> ReportUnitsOf(const std::string& code);

class Report {
 public:
  static constexpr int kPageLength = 60;

  // Mode 1 appends to an existing report (without one, it makes a new report of its own). Any
  // other mode makes a new report. Either is held until Commit writes it, so a run that ends early
  // leaves the file as it was (and creates none); a new report's file is tried at once.
  Report(const std::string& job_name, int mode);

  bool is_open() const { return mode_ == 1 ? !append_to_.empty() : open_error_.empty(); }
  // The file that Commit writes: the existing report in mode 1, else <job>.HNG.
  const std::string& file() const { return mode_ == 1 && !append_to_.empty() ? append_to_ : path_; }
  // "cannot create <file>: <reason>" when the report could not be created (mode 0) or written
  // (Commit), "cannot open <file>: <reason>" when in mode 1 something that is no file (a folder)
  // stands in the report's place; else empty.
  const std::string& open_error() const { return open_error_; }
  // Writes what the report holds: a new report over <job>.HNG (an old report is replaced only once
  // the new one is written whole), in mode 1 after the existing report's end (a failed write cuts
  // it back), or in mode 1 without a report as a new report; false, with open_error set, when the
  // file could not be written. With `keep_open` the report is left open on unit kUnit, for the caller
  // to close with the other files of the run (rt::close_units).
  static constexpr int kUnit = 61;
  bool Commit(bool keep_open = false);
  // Starts a new page when `n` more lines would reach the page length; 999 forces one.
  void NeedLines(int n);
  void WriteLine(const std::string& text);
  int line_count() const { return line_count_; }
  int page_number() const { return page_; }
  const std::string& job_file_stamp() const { return stamp_; }
  // The job file as the folder spells it (HJOB.VWB), <job name>.vwb when there is none.
  const std::string& job_file_name() const { return job_file_; }
  void SetUnits(const ReportUnits& u) { units_ = u; }
  const ReportUnits& units() const { return units_; }

 private:
  void WriteReportHeading();
  std::ostream& Out() { return pending_; }
  std::ostringstream pending_;
  std::string path_;
  std::string append_to_;  // mode 1: the existing report found
  bool title_written_ = false;
  int line_count_ = 0;
  int page_ = 0;
  std::string job_;
  std::string stamp_;
  std::string job_file_;
  ReportUnits units_;
  std::string open_error_;
  int mode_ = 0;
};

// The page header line (form feed first) and the empty line after it.
std::string ReportPageHeader(const std::string& title, const std::string& job_name, int page,
                             const std::string& run_date);
// "File data unknown", or the last-write time of <job>.vwb (found whatever the case of its name)
// as "%d-%b-%y %H:%M".
std::string JobFileStamp(const std::string& job_name);
// The name of the job file <job>.vwb as it is on disk, without its folder; the job's name and
// ".vwb" when there is none.
std::string JobFileName(const std::string& job_name);

}  // namespace hanger
