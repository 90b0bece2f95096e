// The bend and fitting library operations of the job: storing a bend definition, putting a bend
// at the current point, storing an edited fitting library and its text listing.
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "editops_internal.hpp"
#include "libfiles/common.hpp"

namespace editops {

using namespace vormdoc;

void StoreJobBend(const CBend& bend) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  if (d->GetJobBendCount() == 0) {
    d->AddJobBend(bend);
    return;
  }
  CBend found;
  if (!bend.name.empty() && d->FindJobBend(bend.name.str(), found)) d->SetJobBend(bend);
}

void SetBendAtCurrentPoint(const CBend& bend) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  TCurrentState s;
  d->GetCurrentState(s);
  TVormPoint p;
  if (!d->GetPoint(s.point, p)) return;
  CBend found;
  if (!bend.name.empty() && d->FindJobBend(bend.name.str(), found))
    d->SetJobBend(bend);
  else
    d->AddJobBend(bend);
  p.SetBendName(bend.name.view());
  d->SetPoint(s.point, p);
}

bool StoreFittingCatalogues(const std::string& kind, const libfiles::FittingCatalogue& job,
                            const libfiles::FittingCatalogue& user, std::string* error) {
  TDoc* d = CurrentDocument();
  if (!d || !IsJobOpen()) return true;
  d->ReplaceJobFittingsOfKind(job, kind);
  d->SetModified();
  return d->ReplaceLibraryFittingsOfKind(user, kind, error);
}

std::string FittingListingText(const std::string& kind, const std::vector<CTaggedFitting>& entries) {
  std::string kind_name;
  if (kind == "F") kind_name = "Flanges";
  if (kind == "V") kind_name = "Valves";
  if (kind == "R") kind_name = "Rigid Parts";
  std::ostringstream out;
  out << "Local " << kind_name << " : Job " << GetModelName() << "\n";
  std::string previous_code, previous_nominal;
  auto number = [](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10.2f", v);
    return std::string(buf);
  };
  for (const CTaggedFitting& e : entries) {
    if (e.tag == 1) continue;
    const CFitting& f = e.fitting;
    const std::string code = f.code.str(), nominal = f.nominal.str();
    bool show_nominal = nominal != previous_nominal;
    if (code != previous_code) {
      out << std::left << std::setw(8) << code << "  " << f.description.str() << "\n\n"
          << "Nominal    Rating          Length          Weight       Rotary Inertia\n";
      show_nominal = true;
    }
    const bool metric = f.units != 0;
    out << std::left << std::setw(8) << (show_nominal ? nominal : std::string()) << "     " << std::setw(8)
        << f.rating.str() << "    " << number(f.length) << (metric ? "mm" : "in") << "   " << number(f.weight)
        << (metric ? "kg" : "lb") << "   " << number(f.inertia) << (metric ? "kgm2" : "lbft2") << "\n";
    previous_code = code;
    previous_nominal = nominal;
  }
  return out.str();
}

bool WriteFittingListing(const std::string& path, const std::string& kind, const std::vector<CTaggedFitting>& entries) {
  const std::string text = FittingListingText(kind, entries);
  try {
    libfiles::WriteFileReplacing(path, std::vector<char>(text.begin(), text.end()));
  } catch (const std::exception& e) {
    detail::ShowMessage(std::string("Unable to write the fitting listing.\n\n") + e.what(), "Fitting Listing");
    return false;
  }
  return true;
}

}  // namespace editops
