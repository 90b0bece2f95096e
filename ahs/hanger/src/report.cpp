#include "hanger/report.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hanger/text.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "units/units.hpp"

namespace hanger {

namespace {

constexpr const char* kVersion = "6.08D";

std::string local_time(std::time_t t, const char* form) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, form, &tm);
  return std::string(buf, n);
}

}  // namespace

std::string JobFileStamp(const std::string& job_name) {
  const auto path = rt::find_file(job_name + ".vwb");
  struct stat st{};
  if (!path || stat(path->c_str(), &st) != 0) return "File data unknown";
  return local_time(st.st_mtime, "%d-%b-%y %H:%M");
}

std::string JobFileName(const std::string& job_name) {
  const auto path = rt::find_file(job_name + ".vwb");
  return std::filesystem::path(path ? *path : job_name + ".vwb").filename().string();
}

std::optional<ReportUnits> ReportUnitsOf(const std::string& code) {
  ReportUnits u;
  if (code == "NM") return u;
  if (code != "KGM" && code != "LBFT") return std::nullopt;
  const bool us = code == "LBFT";
  u.force = us ? "lb" : "kg";
  u.length = us ? "in" : "mm";
  u.per_newton = units::Unit("N").ConversionFactor(us ? "LB" : "KG");
  u.per_millimetre = units::Unit("MM").ConversionFactor(us ? "IN" : "MM");
  return u;
}

std::string ReportPageHeader(const std::string& title, const std::string& job_name, int page,
                             const std::string& run_date) {
  std::string s = "\f   ";
  // The job's name, not the folder it lies in: the programs get the job path.
  const std::string name = std::filesystem::path(job_name).filename().string();
  s += "    Job Name  " + Left(name.substr(0, 16), 16);
  s += "  TALV  " + Left(title.substr(0, 16), 16);
  s += std::string("  Version  ") + Right(kVersion, 5);
  s += "    Run Date  " + run_date;
  s += "   Page" + Right(std::to_string(page), 6);
  s += "\n\n";
  return s;
}

Report::Report(const std::string& job_name, int mode) : path_(job_name + ".HNG"), job_(job_name), mode_(mode) {
  if (mode == 1) {
    struct stat st {};
    if (const auto found = rt::find_file(path_)) append_to_ = *found;
    else if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      // Something that is no report stands in its place (a folder): no report is written there.
      open_error_ = "cannot open " + path_ + ": " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  } else {
    // Whether the report can be written, tried without changing the file: an existing one is
    // opened for writing and left as it is, a new one is created and taken away again.
    const bool existed = ::access(path_.c_str(), F_OK) == 0;
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | (existed ? 0 : O_CREAT | O_EXCL), 0666);
    if (fd < 0) {
      open_error_ = "cannot create " + path_ + ": " + std::strerror(errno);
    } else {
      ::close(fd);
      if (!existed) ::unlink(path_.c_str());
    }
  }
  stamp_ = JobFileStamp(job_name);
  job_file_ = JobFileName(job_name);
}

bool Report::Commit(bool keep_open) {
  // A verification whose selection report is gone writes a report of its own, so that its text
  // is not lost.
  const bool append = mode_ == 1 && !append_to_.empty();
  rt::OpenSpec s;
  s.name = file();
  s.status = append ? rt::Status::Old : rt::Status::Replace;
  s.action = rt::Action::Write;
  s.append = append;  // a failed append is cut off again
  if (rt::open_unit(kUnit, s) != rt::kOpenOk) {
    open_error_ = (append ? "cannot open " : "cannot create ") + s.name + ": " + rt::last_open_reason();
    return false;
  }
  try {
    rt::write_text(kUnit, pending_.str());
    if (!keep_open) rt::close_unit(kUnit);
  } catch (const rt::IoError& e) {
    rt::close_unit(kUnit, rt::Dispose::Discard);
    open_error_ = std::string("cannot write ") + s.name + ": " + e.what();
    return false;
  }
  return true;
}

void Report::NeedLines(int n) {
  if (line_count_ + n >= kPageLength) WriteReportHeading();
}

void Report::WriteLine(const std::string& text) {
  Out() << text << '\n';
  ++line_count_;
}

void Report::WriteReportHeading() {
  const std::string title = mode_ == 1 ? "Hanger Verific'n" : "Hanger Selection";
  ++page_;
  Out() << ReportPageHeader(title, job_, page_, local_time(std::time(nullptr), "%d-%b-%y"));
  Out() << "          Associated file " << Left(job_file_, 12) << ' ' << stamp_ << "\n\n";
  line_count_ = 3;
  if (!title_written_) {
    const std::string t = mode_ == 0   ? "TALV Hanger Selection"
                          : mode_ == 1 ? "TALV Hanger Verification"
                                       : "Unknown";
    WriteLine(std::string(20, ' ') + t);
    WriteLine(std::string(20, ' ') + std::string(t.size(), '='));
    title_written_ = true;
  }
}

}  // namespace hanger
