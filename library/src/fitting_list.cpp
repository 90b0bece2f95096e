#include "libfiles/fitting_list.hpp"

#include <algorithm>
#include <cmath>

namespace libfiles {

bool CTaggedFitting::operator<(const CTaggedFitting& o) const {
  const bool ta = tag != LocalOnly, tb = o.tag != LocalOnly;
  if (ta != tb) return ta;
  if (Source() != o.Source()) return Source() < o.Source();
  if (int c = CompareBytes(code.view(), o.code.view())) return c < 0;
  if (tag != o.tag) return tag < o.tag;
  return CompareFittingSizes(*this, o) < 0;
}

namespace {

const TFittingNominal* FindNominal(const FittingCatalogue& cat, std::string_view code, std::string_view nominal,
                                   const TFittingCode** code_out = nullptr) {
  auto c = cat.find(std::string(code));
  if (c == cat.end()) return nullptr;
  auto n = c->second.nominals.find(std::string(nominal));
  if (n == c->second.nominals.end()) return nullptr;
  if (code_out) *code_out = &c->second;
  return &n->second;
}

}  // namespace

bool FindCatalogueFitting(const FittingCatalogue& cat, std::string_view code, std::string_view nominal,
                          std::string_view rating, CFitting& out) {
  const TFittingCode* c = nullptr;
  const TFittingNominal* n = FindNominal(cat, code, nominal, &c);
  if (!n) return false;
  auto r = n->ratings.find(std::string(rating));
  if (r == n->ratings.end()) return false;
  out = FittingRecord(*c, *n, r->second);
  return true;
}

bool CatalogueHasNominal(const FittingCatalogue& cat, std::string_view code, std::string_view nominal) {
  return FindNominal(cat, code, nominal) != nullptr;
}

bool CatalogueHasRating(const FittingCatalogue& cat, std::string_view code, std::string_view nominal,
                        std::string_view rating) {
  const TFittingNominal* n = FindNominal(cat, code, nominal);
  return n && n->ratings.count(std::string(rating)) != 0;
}

std::string GetCodeDescription(const FittingCatalogue& cat, std::string_view code) {
  auto c = cat.find(std::string(code));
  return c == cat.end() ? std::string() : c->second.description.str();
}

std::string FindCodeByDescription(const FittingCatalogue& cat, std::string_view description) {
  for (const auto& [key, c] : cat)
    if (c.description.view() == description) return key;
  return {};
}

std::vector<CTaggedFitting> CollectFittings(const FittingCatalogue& library, const FittingCatalogue& local,
                                            bool include_local, std::string_view kind) {
  std::vector<CTaggedFitting> list;
  auto pass = [&](const FittingCatalogue& cat, bool is_local) {
    for (const auto& [key, c] : cat) {
      if (!kind.empty() && c.kind.view() != kind) continue;
      for (const auto& [nk, n] : c.nominals)
        for (const auto& [rk, r] : n.ratings) {
          CTaggedFitting t;
          static_cast<CFitting&>(t) = FittingRecord(c, n, r);
          t.tag = !is_local ? CTaggedFitting::Library
                            : (CatalogueHasRating(library, key, nk, rk) ? CTaggedFitting::LocalAndLibrary
                                                                        : CTaggedFitting::LocalOnly);
          list.push_back(t);
        }
    }
  };
  pass(library, false);
  if (include_local) pass(local, true);
  std::sort(list.begin(), list.end());
  return list;
}

bool NearlyEqual(double a, double b) {
  return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1e-16}) < 1e-6;
}

}  // namespace libfiles
