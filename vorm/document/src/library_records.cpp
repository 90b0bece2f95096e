// Adding records that name library entries: an entry of a user library is copied into the job's
// own tables, so the job keeps what it uses; entries of the system libraries are not copied.
#include <algorithm>

#include "libfiles/reducer.hpp"
#include "vormdoc/document.hpp"

namespace vormdoc {

int TDoc::AddBranchData(const CBranchData& d) {
  modified_ = 1;
  const std::string code = d.material.str();
  if (FindMaterialIndex(code) == -1) {
    CMaterial m;
    if (FindLibraryMaterial(m, code) && m.editable != 0) materials_.Add(m);
  }
  return branch_data_.Add(d);
}

int TDoc::AddPipeData(const CPipeData& d) {
  modified_ = 1;
  CPipeSize p;
  if (!FindJobPipeSize(p, d.nominal.str(), d.schedule.str()) &&
      FindLibraryPipeSize(p, d.nominal.str(), d.schedule.str()) && p.schedule_user != 0)
    AddJobPipeSize(p, true);
  return pipe_data_.Add(d);
}

int TDoc::AddFittingKey(const TFittingKey& k) {
  modified_ = 1;
  EnsureJobFitting(k.code.str(), k.nominal.str(), k.rating.str());
  return fitting_keys_.Add(k);
}

void TDoc::EnsureJobFitting(const std::string& code, const std::string& nominal, const std::string& rating) {
  CFitting f;
  if (LookUpFitting(f, code, nominal, rating, true)) return;
  if (LookUpFitting(f, code, nominal, rating, false) && f.user == 1) {
    libfiles::AddFittingToCatalogue(job_fittings_, f);
    modified_ = 1;
  }
}

int TDoc::AddReducer(const CReducer& r) {
  modified_ = 1;
  CReducer rec = r;
  if (libfiles::NominalLess(rec.nominal1.view(), rec.nominal2.view())) {
    std::swap(rec.nominal1, rec.nominal2);
    std::swap(rec.schedule1, rec.schedule2);
    std::swap(rec.shoulder1, rec.shoulder2);
    std::swap(rec.transition_radius1, rec.transition_radius2);
  }
  const int type = FindJobReducer(rec.nominal1.str(), rec.nominal2.str(), rec.schedule1.str(), rec.schedule2.str());
  if (type == -1)
    job_reducers_.Add(rec);
  else
    job_reducers_.Set(type, rec);
  return reducers_.Add(rec);
}

int TDoc::FindJobReducer(const std::string& nominal1, const std::string& nominal2, const std::string& schedule1,
                         const std::string& schedule2) const {
  for (int i = 0; i < job_reducers_.Count(); ++i) {
    if (!job_reducers_.InUse(i)) continue;
    const CReducer& r = job_reducers_.Slot(i);
    if (r.nominal1 == nominal1 && r.nominal2 == nominal2 && r.schedule1 == schedule1 && r.schedule2 == schedule2)
      return i;
  }
  return -1;
}

int TDoc::AddUserSupport(const TUserSupport& s) {
  modified_ = 1;
  TUserSupportItem item;
  item.count = std::clamp(s.count, 0, kMaxUserSupportLines);
  for (int j = 0; j < item.count; ++j)
    item.lines[static_cast<std::size_t>(j)] = user_support_lines_.Add(s.lines[static_cast<std::size_t>(j)]);
  return user_support_items_.Add(item);
}

int TDoc::AddLoadcase(const CLoadcase& lc) {
  modified_ = 1;
  CLoadcase rec = lc;
  rec.order = loadcases_.Count() + 1;
  return loadcases_.Add(rec);
}

bool TDoc::AddJobBend(const CBend& b) {
  modified_ = 1;
  CBend found;
  if (FindJobBend(b.name.str(), found)) return false;
  job_bends_.push_back(b);
  return true;
}

}  // namespace vormdoc
