// Results-file dump for tests: the .SV1 read as words, with typed access, so that tests
// compare words and numbers rather than bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "statics/sv1layout.hpp"

namespace testsv1 {

class Sv1Dump {
 public:
  explicit Sv1Dump(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("no results file " + path);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    w_.resize(b.size() / 4);
    std::memcpy(w_.data(), b.data(), w_.size() * 4);
  }
  std::size_t words() const { return w_.size(); }
  std::int32_t i(std::int32_t adr) const { return adr >= 0 && static_cast<std::size_t>(adr) < w_.size() ? w_[static_cast<std::size_t>(adr)] : 0; }
  float r(std::int32_t adr) const { return sv1::word_real(i(adr)); }
  double d(std::int32_t adr) const {
    std::int32_t two[2] = {i(adr), i(adr + 1)};
    double v;
    std::memcpy(&v, two, 8);
    return v;
  }
  std::string text(std::int32_t adr, int nchars) const {
    std::string s;
    for (int k = 0; k < nchars; k += 4) {
      std::int32_t v = i(adr + k / 4);
      s.append(reinterpret_cast<const char*>(&v), 4);
    }
    s.resize(static_cast<std::size_t>(nchars));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  template <class R>
  R record(std::int32_t adr, std::int32_t n) const {
    std::vector<std::int32_t> w(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) w[static_cast<std::size_t>(k)] = i(adr + k);
    R rec;
    sv1::from_words(w, rec, "record at " + std::to_string(adr));
    return rec;
  }
  sv1::MainT main_t() const { return record<sv1::MainT>(i(1), sv1::kMainWords); }
  sv1::BrandsT brands(std::int32_t adr) const { return record<sv1::BrandsT>(adr, sv1::kBrandsWords); }
  sv1::BranchEtc branch_head(std::int32_t adr) const { return record<sv1::BranchEtc>(adr, sv1::kBranchHeadWords); }
  sv1::ElementHead element(std::int32_t adr) const { return record<sv1::ElementHead>(adr, sv1::kElementHeadWords); }
  // Words adr .. adr+n-1, one per line with integer and real readings, for failure messages.
  std::string show(std::int32_t adr, std::int32_t n) const {
    std::ostringstream o;
    for (std::int32_t k = adr; k < adr + n; ++k) o << k << ": " << i(k) << " " << r(k) << "\n";
    return o.str();
  }

 private:
  std::vector<std::int32_t> w_;
};

}  // namespace testsv1
