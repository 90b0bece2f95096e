#include "thermbin/thermbin.hpp"

#include <bit>
#include <type_traits>

#include "rt/binio.hpp"
#include "rt/units.hpp"

namespace thermbin {
namespace {

// ---- The one description of every record kind ---------------------------------------------
// `Io` is WriteIo or ReadIo below; each field is written or read in file order.

template <class Io> void describe(Io& io, NameRec& r) {
  io.text(r.name);
  io.word(r.apad[0]);
  io.word(r.apad[1]);
  io.word(r.iunits);
}
template <class Io> void describe(Io& io, RunRec& r) {
  for (float* f : {&r.i, &r.pipe, &r.init, &r.insl, &r.flui, &r.flt, &r.fltv, &r.aflt, &r.time})
    io.word(*f);
}
template <class Io> void describe(Io& io, TitleRec& r) {
  for (auto& l : r.line) io.text(l);
}
template <class Io> void describe(Io& io, PipeRec& r) {
  for (float* f : {&r.i, &r.diam, &r.thick, &r.npts, &r.conduc, &r.rho, &r.spec_ht, &r.diffus,
                   &r.e_mod, &r.expan})
    io.word(*f);
}
template <class Io> void describe(Io& io, FluidRec& r) {
  for (float* f : {&r.i, &r.film, &r.conduc, &r.spec_ht, &r.rho, &r.visc, &r.vel}) io.word(*f);
  io.word(r.imat);
}
template <class Io> void describe(Io& io, FltRec& r) {
  io.word(r.i);
  io.text(r.s);
  io.word(r.t0);
  io.word(r.t1);
  io.word(r.dt);
}
template <class Io> void describe(Io& io, AfltRec& r) { io.word(r.i); io.pairs(r.xt, kMaxPairs); }
template <class Io> void describe(Io& io, FltvRec& r) { io.word(r.i); io.pairs(r.xt, kMaxPairs); }
template <class Io> void describe(Io& io, InslRec& r) {
  for (float* f : {&r.i, &r.thick, &r.conduc, &r.film, &r.flux, &r.t_ambient}) io.word(*f);
}
template <class Io> void describe(Io& io, InitRec& r) { io.word(r.i); io.reals(r.u0, kMaxInit); }
template <class Io> void describe(Io& io, DiscRec& r) {
  io.word(r.i);
  io.pairs(r.ab, kMaxDiscPairs);
}
template <class Io> void describe(Io& io, TimeRec& r) {
  for (float* f : {&r.i, &r.t0, &r.tmax, &r.dt, &r.dt_crit, &r.pad}) io.word(*f);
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
  void word(float v) { w_.r4(v); }
  void word(std::int32_t v) { w_.i4(v); }
  template <std::size_t N> void text(const rt::FixedText<N>& t) { w_.text(t); }
  void pairs(const std::vector<Pair>& v, int limit) {
    check(v.size(), limit);
    for (const Pair& p : v) { w_.r4(p.x); w_.r4(p.t); }
  }
  void reals(const std::vector<float>& v, int limit) {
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
  ReadIo(rt::ByteReader& r, std::string what) : r_(r), what_(std::move(what)) {}
  void word(float& v) { v = r_.r4(); }
  void word(std::int32_t& v) { v = r_.i4(); }
  template <std::size_t N> void text(rt::FixedText<N>& t) { t = r_.fixed<N>(); }
  void pairs(std::vector<Pair>& v, int limit) {
    std::size_t words = r_.remaining() / 4;
    if (words % 2 != 0) fail("an odd number of words in its table of pairs");
    if (words / 2 > static_cast<std::size_t>(limit))
      fail(std::to_string(words / 2) + " pairs, at most " + std::to_string(limit) + " allowed");
    v.resize(words / 2);
    for (Pair& p : v) { p.x = r_.r4(); p.t = r_.r4(); }
  }
  void reals(std::vector<float>& v, int limit) {
    std::size_t words = r_.remaining() / 4;
    if (words > static_cast<std::size_t>(limit))
      fail(std::to_string(words) + " values, at most " + std::to_string(limit) + " allowed");
    v.resize(words);
    for (float& x : v) x = r_.r4();
  }
  void raw(std::vector<std::uint32_t>& v) {
    v.resize(r_.remaining() / 4);
    for (auto& x : v) x = static_cast<std::uint32_t>(r_.i4());
  }
  [[noreturn]] void fail(const std::string& why) {
    throw rt::FormatError("thermal binary file: " + what_ + " record has " + why);
  }

 private:
  rt::ByteReader& r_;
  std::string what_;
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

Record decode(const char* p, std::size_t n) {
  rt::ByteReader head(p, n, "thermal binary file record");
  Record rec;
  rec.seq = head.i4();
  rt::FixedText<4> word = head.fixed<4>();
  std::int32_t count = head.i4();
  std::string what = "\"" + word.str() + "\" (sequence " + std::to_string(rec.seq) + ")";
  if (count < 0 || static_cast<std::size_t>(count) != head.remaining() / 4 ||
      head.remaining() % 4 != 0)
    throw rt::FormatError("thermal binary file: " + what + " record says " + std::to_string(count) +
                          " data words but holds " + std::to_string(head.remaining()) + " bytes");
  rt::ByteReader data(p + head.pos(), head.remaining(), "thermal binary file " + what + " record");
  ReadIo io(data, what);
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
    io.fail(std::to_string(count) + " data words, more than its kind holds");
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
  Record r = decode(b);
  if (r.seq != seq_ + 1)
    throw rt::FormatError("thermal binary file: record " + std::to_string(seq_ + 1) +
                          " carries the sequence number " + std::to_string(r.seq));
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
