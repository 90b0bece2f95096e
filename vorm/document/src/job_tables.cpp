// The job's own pipe-size and fitting tables.
#include "unit_factor.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

void TDoc::AddJobPipeSize(const CPipeSize& p, bool update) {
  modified_ = 1;
  const bool held = job_pipe_sizes_.count(p.nominal.str()) != 0;
  // A new nominal size takes every nominal value; an existing one keeps them unless updated.
  libfiles::AddLibraryPipeSize(job_pipe_sizes_, p);
  if (held && update) libfiles::SetNominalValues(job_pipe_sizes_.at(p.nominal.str()), p);
}

void TDoc::SetJobPipeSize(const CPipeSize& p) {
  modified_ = 1;
  auto [it, added] = job_pipe_sizes_.try_emplace(p.nominal.str(), p);
  if (!added) libfiles::SetNominalValues(it->second, p);
}

void TDoc::AddLibraryPipeSize(const CPipeSize& p) { libfiles::AddLibraryPipeSize(ProgramLibraries().pipe_sizes, p); }

void TDoc::RemoveJobNominalSize(const std::string& nominal) { job_pipe_sizes_.erase(nominal); }

void TDoc::RemoveJobSchedule(const std::string& nominal, const std::string& schedule) {
  auto it = job_pipe_sizes_.find(nominal);
  if (it == job_pipe_sizes_.end() || it->second.schedules.erase(schedule) == 0) return;
  PurgeEmptyNominalSizes();
}

void TDoc::PurgeEmptyNominalSizes() {
  std::erase_if(job_pipe_sizes_, [](const auto& entry) { return entry.second.schedules.empty(); });
}

libfiles::FittingCatalogue TDoc::CollectFittingsOfCode(const std::string& kind, bool job) const {
  libfiles::FittingCatalogue result;
  for (const auto& [key, code] : job ? job_fittings_ : ProgramLibraries().fittings)
    if (code.kind == kind) result[key] = code;
  return result;
}

double TDoc::FittingLengthFactor(const CFitting& f) const {
  return UnitFactor(f.units != 0 ? "mm" : "in", current_state_.units[kUnitProjectionLength].str());
}

}  // namespace vormdoc
