#include "thermbin/thermbin.hpp"

#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "rt/binio.hpp"
#include "rt/units.hpp"

namespace thermbin {
namespace {

// ---- What each quantity can be ------------------------------------------------------------

// By Quantity. Each range holds the checker's range of the quantity and 0 where a card that does
// not give the value stores 0; beyond it lies what no pipe, fluid or transient has.
constexpr Limits kLimits[] = {
    {"outside diameter", "m", 0.0f, 100.0f, true, false},
    {"thickness", "m", 0.0f, 10.0f, false, false},
    {"thermal conductivity", "W/m/Deg.K", 0.0f, 10000.0f, false, false},
    {"specific heat", "J/kg/Deg.K", 0.0f, 100000.0f, false, false},
    {"density", "kg/m**3", 0.0f, 100000.0f, false, false},
    {"thermal diffusivity", "m**2/s", 0.0f, 1.0f, false, false},
    {"modulus of elasticity", "N/m**2", 0.0f, 1e13f, false, false},
    {"coefficient of thermal expansion", "/Deg.K", -1e-3f, 1e-3f, false, false},
    {"dynamic viscosity", "N-s/m**2", 0.0f, 1e6f, false, false},
    {"fluid velocity", "m/s", 0.0f, 10000.0f, false, false},
    {"film coefficient", "W/m**2/Deg.K", 0.0f, 1e8f, false, false},
    {"heat flux", "W/m**2", -1e10f, 1e10f, false, false},
    {"temperature", "Deg.C", -273.15f, 10000.0f, false, false},
    {"time", "s", -1e10f, 1e10f, false, false},
    {"ramp duration", "s", 0.0f, 1e10f, false, false},
    {"number of points across the wall", "", static_cast<float>(kMinPoints), static_cast<float>(kMaxPoints), false,
     true},
    {"card number", "", -1.0f, 1e7f, false, false},
    {"output unit system", "", 1.0f, 3.0f, false, true},
};
static_assert(std::size(kLimits) == static_cast<std::size_t>(Quantity::Units) + 1);

// ---- The one description of every record kind ---------------------------------------------
// `Io` is WriteIo or ReadIo below; each field is written or read in file order, with the
// quantity it holds (the reader refuses a value beyond it).

template <class Io> void describe(Io& io, NameRec& r) {
  io.text(r.name);
  io.word(r.apad[0]);
  io.word(r.apad[1]);
  io.word(r.iunits, Quantity::Units);
}
template <class Io> void describe(Io& io, RunRec& r) {
  for (float* f : {&r.i, &r.pipe, &r.init, &r.insl, &r.flui, &r.flt, &r.fltv, &r.aflt, &r.time})
    io.word(*f, Quantity::CardNumber);
}
template <class Io> void describe(Io& io, TitleRec& r) {
  for (auto& l : r.line) io.text(l);
}
template <class Io> void describe(Io& io, PipeRec& r) {
  io.number(r.i);
  io.word(r.diam, Quantity::Diameter);
  io.word(r.thick, Quantity::Thickness);
  io.word(r.npts, Quantity::Points);
  io.word(r.conduc, Quantity::Conductivity);
  io.word(r.rho, Quantity::Density);
  io.word(r.spec_ht, Quantity::SpecificHeat);
  io.word(r.diffus, Quantity::Diffusivity);
  io.word(r.e_mod, Quantity::Modulus);
  io.word(r.expan, Quantity::Expansion);
}
template <class Io> void describe(Io& io, FluidRec& r) {
  io.number(r.i);
  io.word(r.film, Quantity::FilmCoefficient);
  io.word(r.conduc, Quantity::Conductivity);
  io.word(r.spec_ht, Quantity::SpecificHeat);
  io.word(r.rho, Quantity::Density);
  io.word(r.visc, Quantity::Viscosity);
  io.word(r.vel, Quantity::Velocity);
  io.word(r.imat);
}
template <class Io> void describe(Io& io, FltRec& r) {
  io.number(r.i);
  io.transient(r.s);
  io.word(r.t0, Quantity::Temperature);
  io.word(r.t1, Quantity::Temperature);
  io.word(r.dt, Quantity::Duration);
}
template <class Io> void describe(Io& io, AfltRec& r) {
  io.number(r.i);
  io.pairs(r.xt, kMaxPairs, Quantity::Temperature, Quantity::Time);
}
template <class Io> void describe(Io& io, FltvRec& r) {
  io.number(r.i);
  io.pairs(r.xt, kMaxPairs, Quantity::Velocity, Quantity::Time);
}
template <class Io> void describe(Io& io, InslRec& r) {
  io.number(r.i);
  io.word(r.thick, Quantity::Thickness);
  io.word(r.conduc, Quantity::Conductivity);
  io.word(r.film, Quantity::FilmCoefficient);
  io.word(r.flux, Quantity::HeatFlux);
  io.word(r.t_ambient, Quantity::Temperature);
}
template <class Io> void describe(Io& io, InitRec& r) {
  io.number(r.i);
  io.reals(r.u0, kMaxInit, Quantity::Temperature);
}
template <class Io> void describe(Io& io, DiscRec& r) {
  io.number(r.i);
  io.pairs(r.ab, kMaxDiscPairs, Quantity::CardNumber, Quantity::CardNumber);
}
template <class Io> void describe(Io& io, TimeRec& r) {
  io.number(r.i);
  for (float* f : {&r.t0, &r.tmax, &r.dt, &r.dt_crit, &r.pad}) io.word(*f, Quantity::Time);
}
template <class Io> void describe(Io& io, EndRec& r) { io.word(r.zero); }
template <class Io> void describe(Io& io, OtherRec& r) { io.raw(r.data); }

constexpr const char* kWords[] = {"NAME", "RUN ", "TITL", "PIPE", "FLUI", "FLT ", "AFLT",
                                  "FLTV", "INSL", "INIT", "DISC", "TIME", "END "};

// Body alternative for a known control word (index into Body), or -1.
int kind_of(std::string_view word) {
  for (int k = 0; k < static_cast<int>(std::size(kWords)); ++k)
    if (word == kWords[k]) return k;
  return -1;
}

template <std::size_t I = 0>
Body make_body(int k) {
  if constexpr (I + 1 < std::variant_size_v<Body>) {
    if (static_cast<int>(I) == k) return Body(std::in_place_index<I>);
    return make_body<I + 1>(k);
  } else {
    return Body(std::in_place_index<I>);
  }
}

class WriteIo {
 public:
  explicit WriteIo(std::string what) : what_(std::move(what)) {}
  void word(float v, Quantity = Quantity::CardNumber) { w_.r4(v); }
  void word(std::int32_t v, Quantity = Quantity::CardNumber) { w_.i4(v); }
  void number(float v) { w_.r4(v); }
  template <std::size_t N> void text(const rt::FixedText<N>& t) { w_.text(t); }
  void transient(const rt::FixedText<4>& t) { w_.text(t); }
  void pairs(const std::vector<Pair>& v, int limit, Quantity, Quantity) {
    check(v.size(), limit);
    for (const Pair& p : v) { w_.r4(p.x); w_.r4(p.t); }
  }
  void reals(const std::vector<float>& v, int limit, Quantity) {
    check(v.size(), limit);
    for (float x : v) w_.r4(x);
  }
  void raw(const std::vector<std::uint32_t>& v) {
    for (std::uint32_t x : v) w_.i4(static_cast<std::int32_t>(x));
  }
  rt::ByteWriter& out() { return w_; }

 private:
  void check(std::size_t n, int limit) {
    if (n > static_cast<std::size_t>(limit))
      throw rt::FormatError(what_ + " record: " + std::to_string(n) + " entries, at most " +
                            std::to_string(limit) + " allowed");
  }
  std::string what_;
  rt::ByteWriter w_;
};

class ReadIo {
 public:
  ReadIo(rt::ByteReader& r, std::string file, std::int32_t seq, std::string word)
      : r_(r), file_(std::move(file)), seq_(seq), word_(std::move(word)) {}
  void word(float& v, Quantity q) {
    v = r_.r4();
    check(q, v);
  }
  void word(std::int32_t& v) { v = r_.i4(); }
  void word(std::int32_t& v, Quantity q) {
    v = r_.i4();
    check(q, static_cast<float>(v));
  }
  // The record's own card number (its first data word), which the messages name.
  void number(float& v) {
    word(v, Quantity::CardNumber);
    card_ = v;
  }
  template <std::size_t N> void text(rt::FixedText<N>& t) { t = r_.fixed<N>(); }
  void transient(rt::FixedText<4>& t) {
    t = r_.fixed<4>();
    if (t.view() != "RAMP" && t.view() != "STEP")
      fail("holds the transient type \"" + t.str() + "\", which is neither RAMP nor STEP");
  }
  void pairs(std::vector<Pair>& v, int limit, Quantity qx, Quantity qt) {
    std::size_t words = r_.remaining() / 4;
    if (words % 2 != 0) fail("has an odd number of words in its table of pairs");
    if (words / 2 > static_cast<std::size_t>(limit))
      fail("has " + std::to_string(words / 2) + " pairs, at most " + std::to_string(limit) + " allowed");
    v.resize(words / 2);
    for (std::size_t k = 0; k < v.size(); ++k) {
      where_ = ", pair " + std::to_string(k + 1);
      word(v[k].x, qx);
      word(v[k].t, qt);
    }
    where_.clear();
  }
  void reals(std::vector<float>& v, int limit, Quantity q) {
    std::size_t words = r_.remaining() / 4;
    if (words > static_cast<std::size_t>(limit))
      fail("has " + std::to_string(words) + " values, at most " + std::to_string(limit) + " allowed");
    v.resize(words);
    for (std::size_t k = 0; k < v.size(); ++k) {
      where_ = ", value " + std::to_string(k + 1);
      word(v[k], q);
    }
    where_.clear();
  }
  void raw(std::vector<std::uint32_t>& v) {
    v.resize(r_.remaining() / 4);
    for (auto& x : v) x = static_cast<std::uint32_t>(r_.i4());
  }
  [[noreturn]] void fail(const std::string& why) {
    std::string card;
    if (card_ && can_be(Quantity::CardNumber, *card_)) card = ", card " + value_text(*card_);
    throw rt::FormatError("thermal binary file" + file_ + ": record " + std::to_string(seq_) + " (\"" + word_ +
                          "\"" + card + where_ + ") " + why);
  }

 private:
  void check(Quantity q, float v) {
    if (can_be(q, v)) return;
    const Limits& l = limits(q);
    fail("holds the " + std::string(l.name) + " " + value_text(v) + (*l.unit ? std::string(" ") + l.unit : "") +
         ", beyond what it can be (" + range_text(q) + "): the file is damaged (validate the input again)");
  }
  rt::ByteReader& r_;
  std::string file_;  // " J.BIN", or empty
  std::int32_t seq_;
  std::string word_;
  std::optional<float> card_;
  std::string where_;
};

}  // namespace

rt::FixedText<4> control_word(const Body& body) {
  if (const auto* o = std::get_if<OtherRec>(&body)) return o->word;
  return kWords[body.index()];
}

std::vector<char> encode(std::int32_t seq, const Body& body) {
  rt::FixedText<4> word = control_word(body);
  WriteIo data(std::string(word.trimmed()));
  Body copy = body;
  std::visit([&](auto& r) { describe(data, r); }, copy);
  rt::ByteWriter w;
  w.i4(seq);
  w.text(word);
  w.i4(static_cast<std::int32_t>(data.out().size() / 4));
  w.bytes(data.out().buffer().data(), data.out().size());
  return std::move(w.buffer());
}

const Limits& limits(Quantity q) { return kLimits[static_cast<std::size_t>(q)]; }

bool can_be(Quantity q, float v) {
  const Limits& l = limits(q);
  if (!(v >= l.lower && v <= l.upper)) return false;  // NaN too
  if (l.above_lower && v == l.lower) return false;
  return !l.whole || v == std::trunc(v);
}

std::string value_text(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char b[32];
  std::snprintf(b, sizeof b, "%.7G", static_cast<double>(v));
  return b;
}

std::string range_text(Quantity q) {
  const Limits& l = limits(q);
  const std::string unit = *l.unit ? std::string(" ") + l.unit : "";
  return (l.above_lower ? "above " + value_text(l.lower) + unit + ", at most " : value_text(l.lower) + " to ") +
         value_text(l.upper) + unit + (l.whole ? ", a whole number" : "");
}

Record decode(const char* p, std::size_t n, std::string_view file) {
  rt::ByteReader head(p, n, "thermal binary file record");
  Record rec;
  rec.seq = head.i4();
  rt::FixedText<4> word = head.fixed<4>();
  std::int32_t count = head.i4();
  const std::string in_file = file.empty() ? std::string() : " " + std::string(file);
  std::string what = "\"" + word.str() + "\" (sequence " + std::to_string(rec.seq) + ")";
  if (count < 0 || static_cast<std::size_t>(count) != head.remaining() / 4 ||
      head.remaining() % 4 != 0)
    throw rt::FormatError("thermal binary file" + in_file + ": " + what + " record says " + std::to_string(count) +
                          " data words but holds " + std::to_string(head.remaining()) + " bytes");
  rt::ByteReader data(p + head.pos(), head.remaining(), "thermal binary file " + what + " record");
  ReadIo io(data, in_file, rec.seq, word.str());
  int k = kind_of(word.view());
  if (k < 0) {
    OtherRec o;
    o.word = word;
    io.raw(o.data);
    rec.body = std::move(o);
    return rec;
  }
  rec.body = make_body(k);
  std::visit([&](auto& r) { describe(io, r); }, rec.body);
  if (!data.at_end())
    io.fail("has " + std::to_string(count) + " data words, more than its kind holds");
  return rec;
}

void Writer::put(const Body& body) {
  std::vector<char> b = encode(seq_ + 1, body);
  rt::write_record(unit_, b);
  ++seq_;
}

bool Reader::next(Record& rec) {
  if (ended_) return false;
  std::vector<char> b;
  if (!rt::read_record(unit_, b)) {
    const std::string name = rt::unit_name(unit_);
    throw rt::FormatError("thermal binary file" + (name.empty() ? std::string() : " " + name) +
                          (seq_ == 0 ? std::string(" is empty")
                                     : " ends after record " + std::to_string(seq_) + " without its END record") +
                          ": it is not complete (validate the input again)");
  }
  const std::string name = rt::unit_name(unit_);
  Record r = decode(b.data(), b.size(), name);
  if (r.seq != seq_ + 1)
    throw rt::FormatError("thermal binary file" + (name.empty() ? std::string() : " " + name) + ": record " +
                          std::to_string(seq_ + 1) + " carries the sequence number " + std::to_string(r.seq));
  seq_ = r.seq;
  ended_ = std::holds_alternative<EndRec>(r.body);
  rec = std::move(r);
  return true;
}

void Reader::rewind() {
  rt::rewind(unit_);
  seq_ = 0;
  ended_ = false;
}

}  // namespace thermbin
