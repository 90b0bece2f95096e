#include "vormdatagen/card_stream.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vormdatagen {

bool IsGiven(double x) { return !(std::fabs((x + 0.325381818) / -0.325381818) < 1e-6); }

bool Differs(double a, double b) {
  double m = std::max(std::fabs(a), std::fabs(b));
  if (!(m > 0.0)) m = 1e5;
  return std::fabs(std::fabs(a) - std::fabs(b)) / m > 1e-5;
}

void CInpBuf::Fail() {
  // The file buffer's write sets errno when the system refuses it (a full disk).
  if (!failed_) error_ = errno;
  failed_ = true;
}

bool CInpBuf::Put(char c) {
  if (failed_) return false;
  errno = 0;
  if (target_ == nullptr || traits_type::eq_int_type(target_->sputc(c), traits_type::eof())) Fail();
  return !failed_;
}

CInpBuf::int_type CInpBuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch == ',') {
    ++pending_commas_;
    return c;
  }
  if (ch == '\n') {
    pending_commas_ = 0;
  } else {
    for (; pending_commas_ > 0; --pending_commas_) Put(',');
  }
  Put(ch);
  return failed_ ? traits_type::eof() : c;
}

int CInpBuf::sync() {
  errno = 0;
  if (target_ != nullptr && target_->pubsync() == -1) Fail();
  return failed_ ? -1 : 0;
}

CInpFile::CInpFile(std::streambuf* target, int loadcases)
    : std::ostream(nullptr), buf_(target) {
  rdbuf(&buf_);
  setf(std::ios::uppercase);
  projection_memory.fill(999999999.0);
  loadcase_memory.assign(static_cast<std::size_t>(std::max(loadcases, 0)), {});
  for (auto& m : loadcase_memory) m.fill(kUnset);
  design_memory.fill(999999999.0);
  for (auto& m : thermal_memory) m.fill(999999999.0);
}

std::string CInpFile::NumberText(double x) const {
  if (!compact) return GeneralText(x);
  if (x > 1e20) return "*****";
  return KeptFixedText(x);
}

std::string KeptFixedText(double x, int least_decimals) {
  char buffer[400];  // the longest double in fixed notation has 309 digits before the point
  const double tolerance = 1e-10 * std::max(1.0, std::fabs(x));
  for (int d = std::clamp(least_decimals, 0, 10); d <= 10; ++d) {
    std::snprintf(buffer, sizeof buffer, "%.*f", d, x);
    if (!std::isfinite(x) || std::fabs(std::strtod(buffer, nullptr) - x) <= tolerance) break;
  }
  return buffer;
}

std::string GeneralText(double x) {
  char buffer[64];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, x);
    if (!std::isfinite(x) || std::fabs(std::strtod(buffer, nullptr) - x) <= 1e-10 * std::fabs(x)) break;
  }
  // At least five digits of precision: they choose the plain form up to 99999 (20, not 2E+01); the
  // digits the value does not have are zeros, which the notation drops.
  std::snprintf(buffer, sizeof buffer, "%.*G", std::max(digits, 5), x);
  return buffer;
}

double FloatValue(float v) {
  if (!std::isfinite(v)) return v;
  char buffer[64];
  for (int d = 1; d < 9; ++d) {
    std::snprintf(buffer, sizeof buffer, "%.*g", d, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) return std::strtod(buffer, nullptr);
  }
  return v;
}

void CInpFile::WriteNumber(double x) { *this << NumberText(x); }

void CInpFile::WriteGiven(double x) {
  if (IsGiven(x)) WriteNumber(x);
  *this << ',';
}

void CInpFile::WriteIfChanged(double x, double& last, bool zeroAsText, bool force) {
  if (x != last || force) {
    if (IsGiven(x)) {
      if (zeroAsText && std::fabs(x) < 1e-6)
        *this << '0';
      else
        WriteNumber(x);
    }
    last = x;
  }
  *this << ',';
}

void CInpFile::WriteText(const std::string& s) { *this << s << ','; }

void CInpFile::EndCard() {
  *this << '\n';
  flush();
}

void SplitUnitText(const std::string& text, std::string& first, std::string& second, bool prefixMode,
                   bool keepCase) {
  first.clear();
  second.clear();
  auto up = [&](std::string s) {
    if (!keepCase)
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  if (!prefixMode) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
      if (c == '/')
        pieces.emplace_back();
      else if (!std::isdigit(static_cast<unsigned char>(c)))
        pieces.back() += c;
    }
    first = up(pieces[0]);
    if (pieces.size() > 1) second = up(pieces[1]);
    return;
  }
  if (text.empty()) return;
  switch (text[0]) {
    case 'N': first = "N"; second = up(text.substr(1)); break;
    case 'k': first = "KG"; second = up(text.size() > 2 ? text.substr(2) : ""); break;
    case 'l': first = "LB"; second = up(text.size() > 2 ? text.substr(2) : ""); break;
    default: second = up(text); break;
  }
}

}  // namespace vormdatagen
