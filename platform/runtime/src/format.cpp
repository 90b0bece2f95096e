// Formatted output: see rt/format.hpp for the edits and their output.
#include "rt/format.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "rt/units.hpp"

namespace rt {

struct Format::Node {
  enum Kind { Group, I, F, E, G, A, Text, Right, Tab, Left, Slash };
  Kind kind = Text;
  int repeat = 1;
  int w = -1, d = 0, m = -1, e = 0;  // w: width (-1: none, for A); m: minimum digits; e: exponent digits
  std::string text;
  std::vector<Node> children;
};

namespace {

using Node = Format::Node;

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

std::string right(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

// The C library's conversions round the exact binary value to nearest, an exact half to the
// even digit: the rounding of a Fortran run time's default mode.

// ax >= 0 as %.*e with `sig` significant digits: the digits and exp with ax = 0.D x 10^exp.
void e_digits(double ax, int sig, std::string& digits, int& exp) {
  std::string buf(static_cast<std::size_t>(sig) + 32, '\0');
  int n = std::snprintf(buf.data(), buf.size(), "%.*e", sig - 1, ax);
  buf.resize(static_cast<std::size_t>(n));
  std::size_t epos = buf.find('e');
  digits.assign(1, buf[0]);
  if (epos > 2) digits.append(buf, 2, epos - 2);
  exp = ax == 0 ? 0 : std::atoi(buf.c_str() + epos + 1) + 1;
}

// Infinity and NaN as the run time writes them, or nothing for finite values.
bool special(double v, int w, std::string& out) {
  if (std::isnan(v)) {
    out = w >= 3 ? right("NaN", w) : stars(w);
    return true;
  }
  if (std::isinf(v)) {
    std::string s = std::signbit(v) ? "-" : "";
    int room = w - static_cast<int>(s.size());
    out = room >= 8 ? right(s + "Infinity", w) : room >= 3 ? right(s + "Inf", w) : stars(w);
    return true;
  }
  return false;
}

}  // namespace

std::string edit_i(std::int64_t v, int w, int m) {
  std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string digits = (m == 0 && v == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (v < 0) digits.insert(0, 1, '-');
  return right(std::move(digits), w);
}

std::string edit_f(double v, int w, int d) {
  std::string out;
  if (special(v, w, out)) return out;
  bool neg = v < 0;  // negative zero prints as zero; a negative value rounding to zero keeps "-"
  double ax = std::fabs(v);
  if (ax >= 1e300 || (w < 300 && ax >= std::pow(10.0, w))) return stars(w);  // too many integer digits
  std::string buf(static_cast<std::size_t>(d) + 340, '\0');
  int n = std::snprintf(buf.data(), buf.size(), "%.*f", d, ax);
  buf.resize(static_cast<std::size_t>(n));
  std::size_t point = buf.find('.');
  std::string ip = buf.substr(0, point);
  std::string fp = point == std::string::npos ? std::string() : buf.substr(point + 1);
  if (ip == "0") ip.clear();
  std::string s = std::string(neg ? "-" : "") + (ip.empty() ? "0" : ip) + "." + fp;
  // The leading zero is optional while a digit remains ("." alone is no number).
  if (static_cast<int>(s.size()) > w && ip.empty() && d > 0) s.erase(neg ? 1 : 0, 1);
  return right(std::move(s), w);
}

std::string edit_e(double v, int w, int d, int e) {
  std::string out;
  if (special(v, w, out)) return out;
  bool neg = v < 0;
  std::string digits;
  int exp = 0;
  e_digits(std::fabs(v), d, digits, exp);
  int mag = std::abs(exp);
  std::string ex = exp < 0 ? "-" : "+";
  std::string num = std::to_string(mag);
  if (e > 0) {
    if (static_cast<int>(num.size()) > e) return stars(w);
    ex = "E" + ex + std::string(static_cast<std::size_t>(e) - num.size(), '0') + num;
  } else if (mag <= 99) {
    ex = "E" + ex + (mag < 10 ? "0" : "") + num;
  } else if (mag <= 999) {
    ex += num;
  } else {
    return stars(w);
  }
  std::string s = std::string(neg ? "-" : "") + "0." + digits + ex;
  if (static_cast<int>(s.size()) > w) s.erase(neg ? 1 : 0, 1);  // optional zero
  return right(std::move(s), w);
}

std::string edit_g(double v, int w, int d, int e) {
  std::string out;
  if (special(v, w, out)) return out;
  const int n = e > 0 ? e + 2 : 4;  // the blanks that stand for the exponent in the F form
  const std::string tail(static_cast<std::size_t>(n), ' ');
  double ax = std::fabs(v);
  if (ax == 0) {
    std::string f = w > n ? edit_f(v, w - n, d - 1) : stars(w);
    return f.front() == '*' ? stars(w) : f + tail;
  }
  // The exponent after rounding to d significant digits decides the form.
  std::string digits;
  int exp = 0;
  e_digits(ax, d, digits, exp);
  if (exp < 0 || exp > d || w <= n) return edit_e(v, w, d, e);
  std::string f = edit_f(v, w - n, d - exp);
  return f.front() == '*' ? stars(w) : f + tail;
}

std::string edit_a(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  std::size_t uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) return std::string(s.substr(0, uw));
  return std::string(uw - s.size(), ' ') + std::string(s);
}

// ---- parsing ----

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  std::vector<Node> parse_all() {
    skip();
    if (!eat('(')) fail("a format list starts with '('");
    std::vector<Node> nodes = list();
    skip();
    if (i_ != t_.size()) fail("text after the closing ')'");
    return nodes;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw FormatSpecError("format " + std::string(t_) + ": " + why + " at column " + std::to_string(i_ + 1));
  }
  void skip() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }
  char peek() {
    skip();
    return i_ < t_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(t_[i_]))) : '\0';
  }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  int number() {  // -1 when no digits
    skip();
    if (i_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return -1;
    long v = 0;
    while (i_ < t_.size()) {
      if (std::isdigit(static_cast<unsigned char>(t_[i_]))) {
        v = v * 10 + (t_[i_] - '0');
        if (v > 100000) fail("number too large");
        ++i_;
      } else if (t_[i_] == ' ') {
        ++i_;
      } else {
        break;
      }
    }
    return static_cast<int>(v);
  }
  int need_number(const char* what, int min) {
    int n = number();
    if (n < 0) fail(std::string("missing ") + what);
    if (n < min) fail(std::string(what) + " must be at least " + std::to_string(min));
    return n;
  }

  // Edits up to the matching ')', which is consumed. A comma is needed between two edits unless
  // one of them is "/" or a text, or the first is a group.
  std::vector<Node> list() {
    std::vector<Node> nodes;
    bool prev_loose = true, comma = false;
    for (;;) {
      char c = peek();
      if (c == '\0') fail("missing ')'");
      if (c == ')') {
        if (comma) fail("')' after ','");
        ++i_;
        return nodes;
      }
      if (c == ',') {
        if (nodes.empty() || comma) fail("misplaced ','");
        ++i_;
        comma = true;
        continue;
      }
      std::size_t at = i_;
      Node n = edit();
      bool loose = n.kind == Node::Slash || n.kind == Node::Text;
      if (!nodes.empty() && !comma && !prev_loose && !loose) {
        i_ = at;
        fail("missing ','");
      }
      prev_loose = loose || n.kind == Node::Group;
      comma = false;
      nodes.push_back(std::move(n));
    }
  }

  Node edit() {
    Node n;
    int count = number();
    char c = peek();
    if (c == '\'' || c == '"') {
      if (count >= 0) fail("a repeat count before a text");
      n.kind = Node::Text;
      char q = t_[i_++];
      for (;;) {
        if (i_ >= t_.size()) fail("unterminated text");
        if (t_[i_] == q) {
          if (i_ + 1 < t_.size() && t_[i_ + 1] == q) {
            n.text.push_back(q);
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        n.text.push_back(t_[i_++]);
      }
      return n;
    }
    if (count == 0) fail("a count of 0");
    if (c == '(') {
      ++i_;
      n.kind = Node::Group;
      n.repeat = count < 0 ? 1 : count;
      n.children = list();
      return n;
    }
    ++i_;
    switch (c) {
      case '/':
        n.kind = Node::Slash;
        n.repeat = count < 0 ? 1 : count;
        return n;
      case 'X':
        n.kind = Node::Right;
        n.w = count < 0 ? 1 : count;
        return n;
      case 'T': {
        if (count >= 0) fail("a count before T");
        if (eat('L'))
          n.kind = Node::Left;
        else if (eat('R'))
          n.kind = Node::Right;
        else
          n.kind = Node::Tab;
        n.w = need_number("column", 1);
        return n;
      }
      case 'I':
        n.kind = Node::I;
        n.w = need_number("width", 1);
        if (eat('.')) n.m = need_number("minimum digits", 0);
        break;
      case 'F':
        n.kind = Node::F;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("F needs w.d");
        n.d = need_number("decimals", 0);
        break;
      case 'E':
        n.kind = Node::E;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("E needs w.d");
        n.d = need_number("digits", 1);
        if (eat('E')) n.e = need_number("exponent digits", 1);
        break;
      case 'G':
        n.kind = Node::G;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("G needs w.d");
        n.d = need_number("digits", 1);
        if (eat('E')) n.e = need_number("exponent digits", 1);
        break;
      case 'A':
        n.kind = Node::A;
        n.w = number();
        if (n.w == 0) fail("A0");
        break;
      default:
        --i_;
        fail(std::string("unknown edit '") + (c ? std::string(1, c) : std::string("end")) + "'");
    }
    n.repeat = count < 0 ? 1 : count;
    return n;
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

// One run of a format list over its items.
class Writer {
 public:
  Writer(const std::string& fmt, std::span<const Item> items) : fmt_(fmt), items_(items) {}

  // False when a data edit found no item left (processing ends).
  bool run(const std::vector<Node>& nodes, std::size_t from = 0) {
    for (std::size_t k = from; k < nodes.size(); ++k) {
      const Node& n = nodes[k];
      for (int r = 0; r < n.repeat; ++r) {
        switch (n.kind) {
          case Node::Group:
            if (!run(n.children)) return false;
            break;
          case Node::Text:
            put(n.text);
            break;
          case Node::Right:
            pos_ += static_cast<std::size_t>(n.w);
            break;
          case Node::Tab:
            pos_ = static_cast<std::size_t>(n.w) - 1;
            break;
          case Node::Left:
            pos_ = pos_ > static_cast<std::size_t>(n.w) ? pos_ - static_cast<std::size_t>(n.w) : 0;
            break;
          case Node::Slash:
            end_record();
            break;
          default:
            if (next_ == items_.size()) return false;
            put(data(n, items_[next_]));
            ++next_;
        }
      }
    }
    return true;
  }

  std::size_t consumed() const { return next_; }
  bool items_left() const { return next_ < items_.size(); }
  void end_record() {
    lines_.push_back(std::move(rec_));
    rec_.clear();
    pos_ = 0;
  }
  std::vector<std::string> finish() {
    end_record();
    return std::move(lines_);
  }

 private:
  void put(std::string_view s) {
    if (rec_.size() < pos_ + s.size()) rec_.resize(pos_ + s.size(), ' ');
    rec_.replace(pos_, s.size(), s);
    pos_ += s.size();
  }
  std::string data(const Node& n, const Item& it) const {
    auto mismatch = [&](const char* edit) {
      return FormatSpecError("format " + fmt_ + ": item " + std::to_string(next_ + 1) +
                             " does not fit edit " + edit);
    };
    switch (n.kind) {
      case Node::I:
        if (it.kind() != Item::Kind::Integer) throw mismatch("I");
        return edit_i(it.integer(), n.w, n.m);
      case Node::F:
        if (it.kind() == Item::Kind::Text) throw mismatch("F");
        return edit_f(it.real(), n.w, n.d);
      case Node::E:
        if (it.kind() == Item::Kind::Text) throw mismatch("E");
        return edit_e(it.real(), n.w, n.d, n.e);
      case Node::G:
        if (it.kind() == Item::Kind::Integer) return edit_i(it.integer(), n.w);
        if (it.kind() == Item::Kind::Text) return edit_a(it.text(), n.w);
        return edit_g(it.real(), n.w, n.d, n.e);
      default:
        if (it.kind() != Item::Kind::Text) throw mismatch("A");
        return edit_a(it.text(), n.w);
    }
  }

  const std::string& fmt_;
  std::span<const Item> items_;
  std::size_t next_ = 0;
  std::vector<std::string> lines_;
  std::string rec_;
  std::size_t pos_ = 0;
};

}  // namespace

Format::Format(std::string_view text)
    : text_(text), nodes_(std::make_unique<std::vector<Node>>(Parser(text).parse_all())) {
  for (std::size_t k = 0; k < nodes_->size(); ++k)
    if ((*nodes_)[k].kind == Node::Group) reversion_ = k;
}
Format::~Format() = default;
Format::Format(Format&&) noexcept = default;
Format& Format::operator=(Format&&) noexcept = default;

const std::string& Format::text() const { return text_; }

std::vector<std::string> Format::operator()(std::span<const Item> items) const {
  Writer w(text_, items);
  if (!w.run(*nodes_)) return w.finish();
  while (w.items_left()) {
    std::size_t before = w.consumed();
    w.end_record();
    if (!w.run(*nodes_, reversion_)) break;
    if (w.consumed() == before)
      throw FormatSpecError("format " + text_ + ": " + std::to_string(items.size() - before) +
                            " items left that the list cannot write");
  }
  return w.finish();
}

void Format::write(int unit, std::span<const Item> items) const { write_lines(unit, (*this)(items)); }

const Format& cached_format(std::string_view text) {
  static std::mutex lock;  // formats may be shared by threads of a graphical program
  static std::unordered_map<std::string, std::unique_ptr<Format>> cache;
  std::lock_guard<std::mutex> hold(lock);
  std::string key(text);
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  auto f = std::make_unique<Format>(text);
  const Format& ref = *f;
  cache.emplace(std::move(key), std::move(f));
  return ref;
}

std::vector<std::string> format(std::string_view fmt, std::span<const Item> items) {
  return cached_format(fmt)(items);
}

void write_format(int unit, std::string_view fmt, std::span<const Item> items) {
  cached_format(fmt).write(unit, items);
}

void write_lines(int unit, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) write_line(unit, l);
}

}  // namespace rt
