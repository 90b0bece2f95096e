// Selection of one support per point: rigid when the point hardly moves, else the first
// variable-load support (springs) that carries the load within range and under the variation
// limit, else the first constant-load support whose travel covers the movement. Every choice is
// a first fit over the catalogue entries in their stored order.
#pragma once
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "hanger/selection_points.hpp"
#include "libfiles/support_catalogue.hpp"

namespace hanger {

using VLSCatalogue = std::vector<libfiles::CVLSManufac>;
using CLSCatalogue = std::vector<libfiles::CCLSManufac>;

// The first manufacturer whose name equals the text trimmed of blanks (case counts); null when
// there is none.
const libfiles::CVLSManufac* FindManufacturer(const VLSCatalogue& c, const std::string& name);
const libfiles::CCLSManufac* FindManufacturer(const CLSCatalogue& c, const std::string& name);

// The rate of one spring of a size code in a support code, N/mm; 0 when the support code's
// travel or the size code's load range gives no finite positive rate.
double SpringRate(double min_load, double max_load, double max_travel);

class Selector {
 public:
  Selector(const VLSCatalogue& vls, const CLSCatalogue& cls, std::ostream& console)
      : vls_(vls), cls_(cls), console_(console) {}

  // Decides the support of a point whose weight load and movements are stored in it, and
  // returns the outcome text ("Rigid selected", "Spring selected", ...).
  std::string Decide(SelectionPoint& p);
  bool SelectVariableLoad(SelectionPoint& p);
  bool SelectConstantLoad(SelectionPoint& p);

 private:
  void warn_once(const std::string& key, const std::string& text);
  const VLSCatalogue& vls_;
  const CLSCatalogue& cls_;
  std::ostream& console_;
  std::set<std::string> warned_;
};

}  // namespace hanger
