#include "uilib/recent_jobs.hpp"

#include "plat/settings.hpp"

namespace uilib {

namespace {
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }
}  // namespace

CPreviousJobs::CPreviousJobs(const std::string& subkey) : subkey_(subkey) {
  {
    plat::CReg reg(KeyName());
    for (int n = 0; n < MaxJobs; ++n) {
      // The whole value: a path cut to a buffer's length would name another file.
      const std::string path = reg.GetString(ValueName(n), "");
      // Empty values are skipped, so the ones after them move up.
      if (!IsBlank(path)) entries_[count_++].Parse(path);
    }
  }
  for (int n = count_; n < MaxJobs; ++n) entries_[n].Clear();
  Save();
}

void CPreviousJobs::AddJob(const std::string& path) {
  const FileName job(path);
  int found = -1;
  for (int n = 0; n < MaxJobs; ++n)
    if (entries_[n] == job) found = n;
  if (found >= 0) {
    // Names differing only in case are different files here: the front entry takes the spelling
    // of the job just opened.
    for (int n = found; n > 0; --n) entries_[n] = entries_[n - 1];
    entries_[0] = job;
  } else {
    for (int n = MaxJobs - 1; n > 0; --n) entries_[n] = entries_[n - 1];
    entries_[0] = job;
    if (count_ < MaxJobs) ++count_;
  }
  Save();
}

void CPreviousJobs::Save() {
  plat::CReg reg(KeyName());
  for (int n = 0; n < MaxJobs; ++n) reg.SetString(ValueName(n), entries_[n].GetFullName());
}

}  // namespace uilib
