// The paged hanger report <job>.HNG: page headers, the title block and line counting. `hanger`
// creates it (mode 0); `hangercheck` appends to it (mode 1).
#pragma once
#include <fstream>
#include <string>

namespace hanger {

class Report {
 public:
  static constexpr int kPageLength = 60;

  // Mode 1 appends to an existing report (a missing one leaves the report unwritten); any other
  // mode creates the file or empties it.
  Report(const std::string& job_name, int mode);

  bool is_open() const { return out_.is_open() && out_.good(); }
  // "cannot create <file>: <reason>" when the report could not be created (mode 0), else empty.
  const std::string& open_error() const { return open_error_; }
  // Starts a new page when `n` more lines would reach the page length; 999 forces one.
  void NeedLines(int n);
  void WriteLine(const std::string& text);
  int line_count() const { return line_count_; }
  int page_number() const { return page_; }
  const std::string& job_file_stamp() const { return stamp_; }

 private:
  void WriteReportHeading();
  std::ofstream out_;
  bool title_written_ = false;
  int line_count_ = 0;
  int page_ = 0;
  std::string job_;
  std::string stamp_;
  std::string open_error_;
  int mode_ = 0;
};

// The page header line (form feed first) and the empty line after it.
std::string ReportPageHeader(const std::string& title, const std::string& job_name, int page,
                             const std::string& run_date);
// "File data unknown", or the last-write time of <job>.vwb as "%d-%b-%y %H:%M".
std::string JobFileStamp(const std::string& job_name);

}  // namespace hanger
