// The plain-text listing of the job's pipe geometry, and the tee clean-up at a point.
#include <cstdio>

#include "vormdoc/document.hpp"

namespace vormdoc {

namespace {
std::string Left(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
std::string Right(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string Fixed3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}
}  // namespace

std::string TDoc::PipeGeometryReport() const {
  std::string out =
      "LOCAL LIBRARY PIPE GEOMETRY\n***************************\n\n"
      "Diameters are outside diameters except for control bore pipes\nwhere the quoted value is inside diameter.\n";
  std::set<CTaggedPipeSize> sizes;
  GetJobPipeSizes(sizes);
  const std::string* previous = nullptr;
  std::string last;
  for (const CTaggedPipeSize& t : sizes) {
    const CPipeSize& p = t.size;
    const std::string schedule = Left(p.schedule.str(), 10) + Left(Fixed3(p.wall), 9) + "\n";
    if (!previous || p.nominal.str() != *previous) {
      out += "\nNominal  Control Bore  Units   Diameter   Long Radius   Short Radius   Schedule  Thickness\n";
      out += Left(p.nominal.str(), 8) + std::string(7, ' ') + (p.od_flag == 0 ? "Yes" : "No ") + std::string(6, ' ') +
             (p.units != 0 ? "mm" : "in") + std::string(4, ' ') + Right(Fixed3(p.diameter), 9) + std::string(4, ' ') +
             Right(Fixed3(p.long_radius), 10) + std::string(5, ' ') + Right(Fixed3(p.short_radius), 10) +
             std::string(3, ' ') + schedule;
    } else {
      out += std::string(71, ' ') + schedule;
    }
    last = p.nominal.str();
    previous = &last;
  }
  return out;
}

bool TDoc::WritePipeGeometryReport(const std::string& path, std::string* error) const {
  const std::string text = PipeGeometryReport();
  try {
    libfiles::WriteFileReplacing(path, std::vector<char>(text.begin(), text.end()));
  } catch (const libfiles::LibraryFileError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

void TDoc::RemoveTeeIfNotJunction(int point) {
  if (!points_.InUse(point)) return;
  const int l = FindLabelAtPoint(point);
  TBranchEndLabel label;
  if (!labels_.Get(l, label) || label.tee == -1) return;
  if (CountPipesAtPoint(point) >= 3) return;
  tees_.Remove(label.tee);
  label.tee = -1;
  labels_.Set(l, label);
  modified_ = 1;
}

}  // namespace vormdoc
