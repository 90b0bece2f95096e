#include "modeldlgs/sif_marks.hpp"

#include "uilib/text.hpp"

namespace modeldlgs {

namespace {

void AsmeClass1(std::vector<std::string>& v, int year) {
  v.push_back("TT - Tapered transition as welded");
  v.push_back("TF - Tapered transition (ground flush)");
  if (year == 1980) {
    v.push_back("F1 - Girth fillet weld to socket-weld fittings or to socket welding flanges");
    v.push_back("F2 - Girth fillet weld to socket-weld fittings or to socket welding flanges");
    v.push_back("BT - Girth butt weld as welded");
  } else {
    v.push_back("3T - Tapered transition within 1 in 3 envelope (as welded)");
    v.push_back("3F - Tapered transition within 1 in 3 envelope (ground flush)");
    v.push_back("F1 - Girth fillet weld to socket-weld fittings, valves, slip-on or socket welding flanges");
    v.push_back("F2 - Girth fillet weld to socket-weld fittings, valves, slip-on or socket welding flanges");
    v.push_back("BT - Girth butt weld in straight pipe, as welded");
  }
  v.push_back("B2 - Girth butt weld (ground flush)");
  v.push_back("L1 - Longitudinal butt weld (as welded)");
  v.push_back("L2 - Longitudinal butt weld (ground flush)");
}

void AsmeClass2(std::vector<std::string>& v, int year) {
  v.push_back("TT - 30 degree tapered transition");
  if (year == 1980) {
    v.push_back("TJ - Threaded pipe joint or threaded flange");
    v.push_back("BR - Brazed joint");
  }
  if (year <= 1981) {
    v.push_back("F1 - Fillet welded joint, socket welded flange or single welded slip-on flange");
    v.push_back("F2 - Full fillet weld");
  }
  if (year == 1982) v.push_back("F1 - Fillet welded joint, socket welded flange or slip-on flange");
  if (year >= 1983) v.push_back("F3 - Circumferential fillet weld or socket welded joint");
  v.push_back("BT - Girth butt weld");
}

void AsmeClass3(std::vector<std::string>& v, int year) {
  v.push_back("TT - 30 degree tapered transition");
  if (year <= 1983) {
    v.push_back("TJ - Threaded pipe joint or threaded flange");
    v.push_back("BR - Brazed joint");
  }
  if (year <= 1982) v.push_back("F1 - Fillet welded joint, socket welded flange or single welded slip-on flange");
  if (year <= 1989) v.push_back("F2 - Full fillet weld");
  if (year == 1980 || year >= 1983) v.push_back("F3 - Circumferential fillet welded or socket welded joint");
  v.push_back("BT - Girth butt weld");
}

}  // namespace

std::vector<std::string> SifMarkItems(const SifMarkJob& job) {
  std::vector<std::string> v{"I  - User specified SIF"};
  switch (job.code) {
    case 1:
      v.insert(v.end(), {"TT - Tapered transition", "TJ - Threaded pipe joint or threaded flange",
                         "F1 - Fillet welded joint, toe of weld not blended",
                         "F2 - Fillet welded joint, toe of weld smoothly blended", "BT - Butt weld"});
      break;
    case 2:
      v.insert(v.end(), {"TJ - Screwed pipe joint or screwed flange", "F2 - Fillet or socket weld",
                         "FL - double-welded slip-on flange", "LJ - Lap joint flange (with ANSI B16.9 lap joint stub)",
                         "BT - Butt welded joint, reducer or weld neck flange"});
      break;
    case 3:
      v.insert(v.end(), {"TJ - Threaded pipe joint or threaded flange",
                         "F2 - Fillet-welded joint (single-welded) or single-welded slip-on flange",
                         "FL - double-welded slip-on flange", "LJ - Lap joint flange (with ANSI B16.9 lap joint stub)",
                         "BT - Butt welded joint, reducer or welding neck flange"});
      break;
    case 4:
      if (job.cls == 1) AsmeClass1(v, job.year);
      else if (job.cls == 2) AsmeClass2(v, job.year);
      else if (job.cls == 3) AsmeClass3(v, job.year);
      break;
    case 7:
      v.insert(v.end(), {"TJ - Screwed pipe joint or screwed flange",
                         "F2 - Fillet welded joint or single welded socket flange",
                         "FL - double-welded slip-on or socket-weld flange",
                         "LJ - Lap joint flange (with BS 1640 lap joint stub)",
                         "BT - Butt welded joint, reducer or welding neck flange"});
      break;
    case 9:
      v.insert(v.end(), {"TT - Tapered transition", "F1 - Fillet welded joint, toe of weld not blended",
                         "F2 - Fillet welded joint, toe of weld smoothly blended", "FL - double-welded slip-on flange",
                         "BT - Butt weld"});
      break;
    default:
      break;
  }
  return v;
}

std::string SifMarkOfItem(const std::string& item) { return uilib::Trimmed(item.substr(0, 2)); }

std::vector<std::string> SifValueRows(const std::string& mark, const SifMarkJob& job, const std::string& unit) {
  const int c = job.code, y = job.year, k = job.cls;
  const std::string fillet = "Fillet weld length Cx (" + unit + ")";
  const bool asme = c == 4;
  if (mark == "I") {
    if (c == 2)
      return {"Out-of-plane SIF", "In-plane SIF", "Torsional SIF", "Axial SIF",
              "Out-of-plane SSI", "In-plane SSI", "Torsional SSI", "Axial SSI"};
    return {"Stress intensification factor"};
  }
  if (mark == "TT") {
    if ((c == 1 && y > 1980) || c == 9 || (asme && k >= 2)) return {"Mismatch ratio"};
    return {};
  }
  if (mark == "F1") {
    if (asme && k == 1 && y >= 1989) return {fillet};
    return {};
  }
  if (mark == "F2") {
    if ((c == 2 && y >= 1990 && y <= 2009) || (asme && k == 1 && y >= 1989) || (asme && k == 3 && y == 1988))
      return {fillet};
    return {};
  }
  if (mark == "BT") {
    if (c == 1 && y >= 1986) return {"Maximum weld offset ratio d(max)/t", "Average weld offset ratio d(ave)/t"};
    if (c == 9 || (asme && k >= 2 && job.edition > 20)) return {"Weld offset ratio d/t"};
    if (c == 2 && y >= 2004) return {"Weld joint strength factor"};
    return {};
  }
  if (mark == "F3") {
    if (asme && k >= 2 && y >= 1983) return {fillet};
    return {};
  }
  if (mark == "TF" || mark == "3T" || mark == "3F") {
    if (asme && k == 1) return {"Mismatch ratio"};
    return {};
  }
  if (mark == "B2") {
    if (asme && k == 1 && y < 2004) return {"Weld offset ratio d/t"};
    return {};
  }
  return {};
}

}  // namespace modeldlgs
