#include "tlheat_procs.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <variant>

#include "rt/binio.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/tllib.hpp"
#include "thermbin/thermbin.hpp"

namespace TLHEAT_PROCS_COMMON {

using namespace TLHEAT_DATA;

namespace {

constexpr const char* kPipeLabels[][2] = {
    {"OUTSIDE DIAMETER", "m"},          {"WALL THICKNESS", "m"},
    {"", ""},  // number of points: not printed
    {"THERMAL CONDUCTIVITY", "W/m/Deg.K"}, {"DENSITY", "kg/m**3"},
    {"SPECIFIC HEAT", "J/kg/Deg.K"},    {"THERMAL DIFFUSIVITY", "m**2/s"},
    {"MODULUS OF ELASTICITY", "N/m**2"}, {"COEFF. OF THERMAL EXPN", "/Deg.K"}};
constexpr const char* kFluidLabels[][2] = {
    {"FILM COEFFICIENT", "W/m**2/Deg.K"}, {"THERMAL CONDUCTIVITY", "W/m/Deg.K"},
    {"SPECIFIC HEAT", "J/kg/Deg.K"},     {"DENSITY", "kg/m**3"},
    {"VISCOSITY", "N-s/m**2"},           {"FLOW VELOCITY", "m/s"}};
constexpr const char* kInslLabels[][2] = {
    {"THICKNESS", "m"},       {"THERMAL CONDUCTIVITY", "W/m/Deg.K"},
    {"FILM COEFFICIENT", "W/m**2/Deg.K"}, {"HEAT FLOW AT OUT.BD.", "W/m**2"},
    {"AMBIENT TEMP.", "Deg.C"}};

int card(float v) { return CARD(v); }  // card numbers compare after truncation

bool fps() { return LCP.job.iunits == thermbin::kFps; }

std::string label(const char* text, std::size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// One value line of the parameter block: 9 blanks, label, gap, value, 2 blanks, unit.
void value_line(const char* lab, std::size_t width, int gap, const std::string& value, const char* unit) {
  PUT(std::string(9, ' ') + label(lab, width) + std::string(static_cast<std::size_t>(gap), ' ') + value +
      "  " + unit);
}

void print_table(const X_T_ARRAY_TYPE& table, int n, const char* title, const char* word) {
  if (LINE > 46) HEADER();
  PUT(rt::format("(//T31,A,I6/)", {title, card(table.refno)}));
  std::string head(9, ' ');
  for (int k = 1; k <= std::min(4, n); ++k) {
    head += k == 1 ? " " : "   ";
    head += rt::edit_a(word, 10) + "  " + rt::edit_a("Time", 8);
  }
  PUT(head);
  for (int first = 1; first <= n; first += 4) {
    std::string line(9, ' ');
    for (int k = first; k <= std::min(n, first + 3); ++k) {
      if (k > first) line += ' ';
      line += "(" + rt::edit_f(table.xt(k).x, 10, 3) + " ," + rt::edit_f(table.xt(k).t, 8, 3) + ")";
    }
    PUT(line);
  }
}

void critical_heading() {
  HEADER();
  PUT(rt::format("(/T20,A/T20,A/)", {"TIME HISTORY OF CRITICAL THERMAL VARIABLES", std::string(42, '=')}));
  PUT(rt::format("(T18,'TIME',10X,'AVG.TEMP    DELTA T1    DELTA T2'/T18,'SECS',12X,'Deg ',8X,'Deg ',8X,'Deg '/)",
                 {}));
}

std::vector<std::string> stress_columns() {
  return rt::format("(T11,'TIME        TEMPERATURES     STRESS'/T10,'(SECS)       A         B     MN/m**2'//)", {});
}

// The scratch record of one run.
struct RunSamples {
  int run = 0;
  int count = 0;
  float e_mod = 0, expan = 0, t0 = 0, dt_crit = 0;
  std::vector<double> avg;
};

void write_samples(int nr, int count) {
  rt::ByteWriter w;
  w.i4(nr);
  w.i4(count);
  w.r4(LCP.pipe.e_mod);
  w.r4(LCP.pipe.expan);
  w.r4(LCP.time.t0);
  w.r4(LCP.time.dt_crit);
  for (int k = 1; k <= count; ++k) w.r8(LCR.crtv(1, k));
  rt::write_record(kTpr, w.buffer());
}

RunSamples read_samples(const std::vector<char>& bytes) {
  rt::ByteReader r(bytes, "run-results scratch record");
  RunSamples s;
  s.run = r.i4();
  s.count = r.i4();
  s.e_mod = r.r4();
  s.expan = r.r4();
  s.t0 = r.r4();
  s.dt_crit = r.r4();
  if (s.count < 1 || s.count > kMaxSamples || r.remaining() != 8u * static_cast<std::size_t>(s.count))
    throw rt::FormatError("run-results scratch record of run " + std::to_string(s.run) + " is damaged");
  s.avg.resize(static_cast<std::size_t>(s.count));
  for (double& v : s.avg) v = r.r8();
  return s;
}

}  // namespace

bool EQUAL(double a, double b) { return std::fabs(a - b) < 0.0001; }

void HEADER() {
  TLLIB::TLPAGE(kLst, LCP.job.name.view(), PAGE, LINE);
  LINE = 4;
}

void PUT(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) rt::write_line(kLst, l);
  LINE += static_cast<int>(lines.size());
}
void PUT(std::string_view line) {
  rt::write_line(kLst, line);
  ++LINE;
}

// ---- Binary file ---------------------------------------------------------------------------

void CHECK_FILE() {
  thermbin::Reader rd(kBin);
  rd.rewind();
  for (thermbin::Record whole; rd.next(whole);) {
  }
}

void RDNUM() {
  thermbin::Reader rd(kBin);
  rd.rewind();
  LCP.nruns = 0;
  LCP.ndisc = 0;
  thermbin::Record rec;
  while (rd.next(rec)) {
    if (const auto* n = std::get_if<thermbin::NameRec>(&rec.body)) {
      LCP.job.name = n->name.view();
      LCP.job.apad[0] = n->apad[0];
      LCP.job.apad[1] = n->apad[1];
      LCP.job.iunits = n->iunits;
    } else if (const auto* t = std::get_if<thermbin::TitleRec>(&rec.body)) {
      PAGE = 1;
      HEADER();
      TLLIB::TLBNNR(kLst, std::span<const rt::FixedText<80>>(t->line, 5), LINE);
      PUT(std::vector<std::string>(8, std::string()));
      PUT(rt::format("(T21,'OUTPUT TEMPERATURES IN DEGREES ',A1)", {fps() ? "F" : "C"}));
      TLHEAT_CHAN::STATUS();
    } else if (std::holds_alternative<thermbin::RunRec>(rec.body)) {
      ++LCP.nruns;
    } else if (const auto* d = std::get_if<thermbin::DiscRec>(&rec.body)) {
      for (const thermbin::Pair& p : d->ab) {
        if (LCP.ndisc >= kMaxDisc)
          throw rt::FormatError("thermal binary file: more than " + std::to_string(kMaxDisc) +
                                " discontinuity pairs");
        ++LCP.ndisc;
        LCP.disc(1, LCP.ndisc) = p.x;
        LCP.disc(2, LCP.ndisc) = p.t;
      }
    } else if (std::holds_alternative<thermbin::EndRec>(rec.body)) {
      break;
    }
  }
}

void IDTFIN(int K) {
  thermbin::Reader rd(kBin);
  rd.rewind();
  bool have_run = false;
  const RUN_TYPE& run = LCP.run;
  thermbin::Record rec;
  while (rd.next(rec)) {
    if (rec.seq <= K) continue;
    if (rec.seq == K + 1) {
      const auto* r = std::get_if<thermbin::RunRec>(&rec.body);
      if (!r)
        throw rt::FormatError("thermal binary file: record " + std::to_string(K + 1) +
                              " is not the RUN record of run " + std::to_string(K));
      LCP.run = RUN_TYPE{r->i, r->pipe, r->init, r->insl, r->flui, r->flt, r->fltv, r->aflt, r->time};
      have_run = true;
      continue;
    }
    if (std::holds_alternative<thermbin::EndRec>(rec.body)) break;
    if (const auto* t = std::get_if<thermbin::TimeRec>(&rec.body)) {
      if (EQUAL(t->i, run.time)) LCP.time = TIME_TYPE{t->i, t->t0, t->tmax, t->dt, t->dt_crit, t->pad};
    } else if (const auto* p = std::get_if<thermbin::PipeRec>(&rec.body)) {
      if (EQUAL(p->i, run.pipe))
        LCP.pipe = PIPE_TYPE{p->i,      p->diam,    p->thick,  p->npts,  p->conduc,
                             p->rho,    p->spec_ht, p->diffus, p->e_mod, p->expan};
    } else if (const auto* in = std::get_if<thermbin::InitRec>(&rec.body)) {
      if (EQUAL(in->i, run.init)) {
        LCP.init.i = in->i;
        LCP.ninit = static_cast<int>(in->u0.size());  // at most kMaxPts: the reader refuses more
        for (int k = 1; k <= LCP.ninit; ++k) LCP.init.u0(k) = in->u0[static_cast<std::size_t>(k - 1)];
      }
    } else if (const auto* s = std::get_if<thermbin::InslRec>(&rec.body)) {
      if (EQUAL(s->i, run.insl)) LCP.insul = INSUL_TYPE{s->i, s->thick, s->conduc, s->film, s->flux, s->t_ambient};
    } else if (const auto* f = std::get_if<thermbin::FluidRec>(&rec.body)) {
      if (EQUAL(f->i, run.flui))
        LCP.fluid = FLUID_TYPE{f->i, f->film, f->conduc, f->spec_ht, f->rho, f->visc, f->vel, f->imat};
    } else if (const auto* f = std::get_if<thermbin::FltRec>(&rec.body)) {
      if (EQUAL(f->i, run.flt)) {
        LCP.flt.i = f->i;
        LCP.flt.s = f->s.view();
        LCP.flt.x(1) = f->t0;
        LCP.flt.x(2) = f->t1;
        LCP.flt.x(3) = f->dt;
      }
    } else if (const auto* v = std::get_if<thermbin::FltvRec>(&rec.body)) {
      if (EQUAL(v->i, run.fltv)) {
        LCP.fltv.refno = v->i;
        LCP.nfltv = static_cast<int>(v->xt.size());  // at most kMaxPairs
        for (int k = 1; k <= LCP.nfltv; ++k)
          LCP.fltv.xt(k) = X_T_TYPE{v->xt[static_cast<std::size_t>(k - 1)].x, v->xt[static_cast<std::size_t>(k - 1)].t};
      }
    } else if (const auto* a = std::get_if<thermbin::AfltRec>(&rec.body)) {
      if (EQUAL(a->i, run.aflt)) {
        LCP.aflt.refno = a->i;
        LCP.naflt = static_cast<int>(a->xt.size());
        for (int k = 1; k <= LCP.naflt; ++k)
          LCP.aflt.xt(k) = X_T_TYPE{a->xt[static_cast<std::size_t>(k - 1)].x, a->xt[static_cast<std::size_t>(k - 1)].t};
      }
    }
  }
  if (!have_run)
    throw rt::FormatError("thermal binary file: no RUN record for run " + std::to_string(K));
}

void ZBLOCK() {
  LCP.time = TIME_TYPE{};
  LCP.insul = INSUL_TYPE{};
  LCP.pipe = PIPE_TYPE{};
  LCP.init.i = 0;
  LCP.init.u0.fill(0.0);
  LCP.ninit = 0;
  LCP.fluid = FLUID_TYPE{};
  LCP.flt.i = 0;
  LCP.flt.s = "";
  LCP.flt.x.fill(0.0f);
  for (X_T_ARRAY_TYPE* t : {&LCP.fltv, &LCP.aflt}) {
    t->refno = 0;
    t->xt.fill(X_T_TYPE{});
  }
  LCP.nfltv = LCP.naflt = 0;
  LCP.npts = 0;
  LCP.nsteps = 0;
}

// ---- Physical routines ---------------------------------------------------------------------

double INTER(const X_T_ARRAY_TYPE& table, int n, double T) {
  if (n <= 0) return 0.0;
  n = std::min(n, kMaxPairs);
  if (T <= table.xt(1).t) return table.xt(1).x;
  if (T >= table.xt(n).t) return table.xt(n).x;
  for (int i = 2; i <= n; ++i) {
    const double t0 = table.xt(i - 1).t, t1 = table.xt(i).t;
    if (t0 <= T && T < t1) {
      const double x0 = table.xt(i - 1).x, x1 = table.xt(i).x;
      return x0 + (T - t0) * (x1 - x0) / (t1 - t0);
    }
  }
  return table.xt(n).x;  // times out of order: the last value
}

double FLUID_TEMP(double T) {
  if (LCP.naflt > 0) return INTER(LCP.aflt, LCP.naflt, T);
  const double start = LCP.flt.x(1), end = LCP.flt.x(2), duration = LCP.flt.x(3);
  if (T < 0.0) return start;
  if (LCP.flt.s == "STEP") return end;
  // A ramp; one without duration acts as a step.
  if (duration > 0.0 && T <= duration) return start + T * (end - start) / duration;
  return end;
}

double FLUID_VEL(double T) {
  if (LCP.fluid.vel != 0.0f) return LCP.fluid.vel;
  return INTER(LCP.fltv, LCP.nfltv, T);
}

double FILM(double V, double n) {
  const double d = static_cast<double>(LCP.pipe.diam) - 2.0 * static_cast<double>(LCP.pipe.thick);
  const double k = LCP.fluid.conduc, mu = LCP.fluid.visc;
  const double re = V * d * LCP.fluid.rho / mu;
  if (re < 2300.0) return k * static_cast<double>(4.364f) / d;
  const double pr = mu * LCP.fluid.spec_ht / k;
  const double x = re <= 8000.0 ? std::pow(re / static_cast<double>(788.6f), static_cast<double>(1.475f))
                                : std::pow(static_cast<double>(0.008957f) * re, static_cast<double>(0.8f));
  return x * std::pow(pr, n) * k / d;
}

double FLUID_FILM(double T, double TW) {
  if (LCP.fluid.film != 0.0f) return LCP.fluid.film;
  const double n = FLUID_TEMP(T) >= TW ? 0.3 : 0.4;
  return FILM(FLUID_VEL(T), n);
}

void AIRBC() {
  const double number = LCP.insul.i;
  if (EQUAL(number, 0.0))
    LCP.bc = 1;
  else if (number > 0.0)
    LCP.bc = 2;
  else
    LCP.bc = 0;
}

// ---- Critical thermal variables ------------------------------------------------------------

double INTGRT(const double* Y, int N) {
  auto y = [Y](int i) { return Y[i - 1]; };
  double d1a = y(2) - y(1);
  double d1b = y(3) - y(2);
  double d2a = (d1b - d1a) / 2.0;
  double d1c = y(4) - y(3);
  double d2b = (d1c - d1b) / 2.0;
  double d3 = (d2b - d2a) / 3.0;
  double s = y(1) + d1a / 2.0 - d2a / 6.0 + d3 / 4.0;
  double c = -19.0 / 30.0;
  const double k = 11.0 / 60.0;
  double d4 = 0.0, sum = 0.0;
  for (int i = 3; i <= N - 1; ++i) {
    s += (y(i) + y(i - 1)) / 2.0 - (d2a + d2b) / 12.0;
    sum += (c + k) * d4;
    c = i == 3 ? c + 2.0 * k : k;
    if (i == N - 1) break;
    d1b = d1c;
    d2a = d2b;
    const double d3p = d3;
    d1c = y(i + 2) - y(i + 1);
    d2b = (d1c - d1b) / 2.0;
    d3 = (d2b - d2a) / 3.0;
    d4 = (d3 - d3p) / 4.0;
  }
  return (s + sum + (c - 19.0 / 30.0) * d4 + y(N) - (d1c / 2.0 + d2b / 6.0 + d3 / 6.0)) / (N - 1);
}

void CRIT(const double* U, int N, double* CRTV) {
  double w[kMaxPts];
  const double h = 12.0 / (N - 1);
  for (int i = 1; i <= N; ++i) w[i - 1] = ((i - 1) * h - 6.0) * U[i - 1];
  const double avg = INTGRT(U, N);
  const double dt1 = INTGRT(w, N);
  double dt2 = std::max(std::fabs(U[0] - avg), std::fabs(U[N - 1] - avg)) - 0.5 * std::fabs(dt1);
  if (dt2 < 0.0) dt2 = 0.0;
  if (fps()) {
    CRTV[0] = avg * 1.8 + 32.0;
    CRTV[1] = dt1 * 1.8;
    CRTV[2] = dt2 * 1.8;
  } else {
    CRTV[0] = avg;
    CRTV[1] = dt1;
    CRTV[2] = dt2;
  }
}

// ---- Listing -------------------------------------------------------------------------------

void RPRINT() {
  const int type = card(LCP.run.flt) == 0 ? 3 : LCP.flt.s == "RAMP" ? 2 : 1;
  const bool profile = card(LCP.run.init) != 0;
  const int insl = card(LCP.run.insl);

  HEADER();
  PUT(rt::format("(/T30,'LOAD CASE',I5/T30,A//)", {card(LCP.run.i + 0.1f), std::string(14, '=')}));

  PUT(rt::format("(T31,'PARAMETERS FOR PIPE',I4/)", {card(LCP.pipe.i)}));
  const float pipe[] = {LCP.pipe.diam,   LCP.pipe.thick,  LCP.pipe.npts,  LCP.pipe.conduc, LCP.pipe.rho,
                        LCP.pipe.spec_ht, LCP.pipe.diffus, LCP.pipe.e_mod, LCP.pipe.expan};
  for (int k = 0; k < 9; ++k) {
    if (k == 2 || pipe[k] == 0.0f) continue;
    const std::string v = k >= 6 ? rt::edit_e(pipe[k], 15, 6) : rt::edit_f(pipe[k], 15, 4);
    value_line(kPipeLabels[k][0], 24, 3, v, kPipeLabels[k][1]);
  }

  PUT(rt::format("(//T31,'PARAMETERS FOR FLUID',I4/)", {card(LCP.fluid.i)}));
  const float fluid[] = {LCP.fluid.film, LCP.fluid.conduc, LCP.fluid.spec_ht,
                         LCP.fluid.rho,  LCP.fluid.visc,   LCP.fluid.vel};
  for (int k = 0; k < 6; ++k) {
    if (fluid[k] == 0.0f) continue;
    const std::string v = k == 0 ? rt::edit_e(fluid[k], 15, 7) : rt::edit_f(fluid[k], 15, 4);
    value_line(kFluidLabels[k][0], 20, 7, v, kFluidLabels[k][1]);
  }

  if (type != 3) {
    PUT(rt::format("(/T10,A4,' TEMPERATURE CHANGE',T34,'FROM',F8.2,' TO',T49,F8.2,T58,'DegC')",
                   {type == 2 ? "RAMP" : "STEP", LCP.flt.x(1), LCP.flt.x(2)}));
    if (type == 2) PUT(rt::format("(T34,'OVER',T49,F8.2,T58,'s')", {LCP.flt.x(3)}));
  }

  PUT(rt::format("(//T30,'OUTSIDE BOUNDARY CONDITIONS'/)", {}));
  if (insl == 0) {
    PUT(rt::format("(T20,'PERFECT INSULATION'/)", {}));
  } else if (insl < 0) {
    PUT(rt::format("(T20,'CONSTANT TEMPERATURE'/)", {}));
  } else {
    PUT(rt::format("(T20,'INSULATION NUMBER',I3/)", {insl}));
    const float ins[] = {LCP.insul.thick, LCP.insul.conduc, LCP.insul.film, LCP.insul.flux,
                         LCP.insul.t_ambient};
    for (int k = 0; k < 5; ++k)
      if (ins[k] != 0.0f) value_line(kInslLabels[k][0], 20, 6, rt::edit_f(ins[k], 12, 4), kInslLabels[k][1]);
  }

  if (profile) {
    PUT(rt::format("(//T30,'INITIAL CONDITION NUMBER',I4/)", {card(LCP.init.i)}));
    PUT("                   TEMP.(DEG.C) AT EACH NODE");
    for (int first = 1; first <= LCP.ninit; first += 5) {
      std::string line(9, ' ');
      for (int k = first; k <= std::min(LCP.ninit, first + 4); ++k) line += rt::edit_f(LCP.init.u0(k), 10, 4);
      PUT(line);
    }
  } else {
    const double tz = type == 3 ? (LCP.naflt > 0 ? LCP.aflt.xt(1).x : 0.0f) : LCP.flt.x(1);
    PUT(rt::format("(//T30,'INITIAL CONDITIONS'/)", {}));
    PUT(rt::format("(T20,'UNIFORM INITIAL TEMP.=',F10.4,' DegC')", {tz}));
  }

  if (type == 3 && LCP.naflt > 0)
    print_table(LCP.aflt, LCP.naflt, "ARBITRARY FLUID TEMPERATURE NUMBER", "Temp.");
  if (LCP.nfltv > 0) print_table(LCP.fltv, LCP.nfltv, "ARBITRARY FLUID VELOCITY NUMBER", "Velocity");

  if (LINE > 46) HEADER();
  PUT(rt::format("(//T30,'PRINT CONTROL PARAMETERS'/)", {}));
  const char* names[] = {"START TIME (s)", "FINISH TIME (s)", "TIME STEP FOR TEMPERATURES (s)",
                         "TIME STEP FOR CRITICAL VARIABLES (s)"};
  const float values[] = {LCP.time.t0, LCP.time.tmax, LCP.time.dt, LCP.time.dt_crit};
  for (int k = 0; k < 4; ++k) PUT(rt::format("(T10,A,T57,'=',F8.3)", {names[k], values[k]}));
  if (LCP.time.dt != 0.0f)
    PUT(rt::format("(T40,A/T40,A/)", {"PIPE WALL TEMPERATURE/TIME HISTORY", std::string(34, '=')}));
}

void TEMPS(double T) {
  std::vector<std::string> lines = rt::format("(/T28,'TIME=',F8.3)", {T});
  std::string head;
  for (int k = 0; k < 5; ++k) head += "      NODE  TEMP(Deg) ";
  lines.push_back(head);
  for (int first = 1; first <= LCP.npts; first += 5) {
    std::string line;
    for (int k = first; k <= std::min(LCP.npts, first + 4); ++k) {
      const double t = fps() ? LCR.u(k) * 1.8 + 32.0 : LCR.u(k);
      line += rt::edit_i(k, 9) + rt::edit_f(t, 12, 3) + " ";
    }
    lines.push_back(line);
  }
  for (const std::string& l : lines) rt::write_line(kLst, l);  // the caller counts the lines
}

void LCOUT(int /*NR*/, int NERR) {
  const int nr = card(LCP.run.i + 0.1f);
  LINE = 999;
  const bool pairs = LCP.ndisc > 0;
  if (LCP.time.dt_crit != 0.0f && NERR == 0) {
    double t = LCP.time.t0;
    for (int k = 1; k <= LCP.nsteps; ++k) {
      if (LINE >= 50) critical_heading();
      PUT(rt::format("(13X,F8.3,5X,3F12.3)", {t, LCR.crtv(1, k), LCR.crtv(2, k), LCR.crtv(3, k)}));
      t += LCP.time.dt_crit;
    }
    if (pairs) write_samples(nr, std::max(1, LCP.nsteps));
  } else if (pairs && LCP.nsteps > 0) {  // a run rejected before its first sample has none
    LCP.nsteps = 1;
    write_samples(nr, 1);
  }
}

void DSCALC(int N) {
  const int ia = card(LCP.disc(1, N)), ib = card(LCP.disc(2, N));
  HEADER();
  rt::write_lines(kLst, rt::format("(T14,A/T14,A//T18,'CASE',I3,2X,'AND CASE',I3/)",
                                   {"DISCONTINUITY STRESS ANALYSIS", std::string(29, '='), ia, ib}));
  rt::write_lines(kLst, stress_columns());
  LINE += 5;

  // The two runs' records from the scratch file.
  rt::rewind(kTpr);
  RunSamples a, b;
  bool have_a = false, have_b = false;
  std::vector<char> bytes;
  for (int k = 0; k < LCP.nruns && !(have_a && have_b); ++k) {
    if (!rt::read_record(kTpr, bytes)) break;
    RunSamples s = read_samples(bytes);
    if (!have_a && s.run == ia) {
      a = s;
      have_a = true;
    }
    if (!have_b && s.run == ib) {
      b = std::move(s);
      have_b = true;
    }
  }
  if (!(have_a && have_b)) {
    rt::write_lines(kLst, rt::format("(/T6,'*** LOAD CASE DATA NOT AVAILABLE ***'/)", {}));
    LINE += 3;
    return;
  }

  // Mean modulus in MN/m**2. Thermal strains are taken from 0 degC in either unit system: with
  // Fahrenheit output the temperatures are measured from 32 degF and the 1.8 scales the degrees.
  double e_mean = (static_cast<double>(a.e_mod) + b.e_mod) * 5.0E-7;
  double zero = 0.0;
  if (fps()) {
    e_mean /= 1.8;
    zero = 32.0;
  }
  int i = 1, j = 1;
  double ta = a.t0, tb = b.t0;
  while (i <= a.count && j <= b.count) {
    if (std::fabs(ta - tb) < 0.003) {
      if (LINE > 50) {
        HEADER();
        PUT(stress_columns());
      }
      const double tai = a.avg[static_cast<std::size_t>(i - 1)], tbj = b.avg[static_cast<std::size_t>(j - 1)];
      const double sigma = e_mean * (a.expan * (tai - zero) - b.expan * (tbj - zero));
      rt::write_lines(kLst, rt::format("(5X,4F10.3)", {ta, tai, tbj, sigma}));
      ++LINE;
      tb += b.dt_crit;
      ++j;
    } else if (tb < ta) {
      tb += b.dt_crit;
      ++j;
    } else {
      ta += a.dt_crit;
      ++i;
    }
  }
}

}  // namespace TLHEAT_PROCS_COMMON
