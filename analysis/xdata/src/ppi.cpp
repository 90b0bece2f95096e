// The extra data file (.PPI), written in one pass from the data work file, and the end summary.
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/virtual_arrays.hpp"
#include "xdata/xdata.hpp"

namespace xdata {

namespace {

std::vector<i32> get0(i32 adr, int n) {
  std::vector<i32> w(static_cast<std::size_t>(n));
  VIRTUAL_ARRAYS::GETVA(adr, w.data(), n, NFVA1);
  return w;
}

void put_record(const std::vector<i32>& w) { rt::write_record(ICHOUT, w.data(), 4 * w.size()); }

std::vector<i32> cat(std::vector<i32> a, const std::vector<i32>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<i32> slice(const std::vector<i32>& w, std::size_t from, std::size_t n) {
  return std::vector<i32>(w.begin() + static_cast<std::ptrdiff_t>(from),
                          w.begin() + static_cast<std::ptrdiff_t>(from + n));
}

}  // namespace

void Xdata::OUTPPI() {
  const auto& P = PARAM;
  put_record(cat(words_of(P.ncalc), {2}));
  put_record({P.nbran, P.iscm, P.ncases, P.iord, words_of(P.mu)[0]});
  put_record({P.nasm3c, ichck, idump});
  put_record({nxtra, nnonst});
  for (i32 b = 1; b <= P.nbran; ++b) put_record(slice(get0(iadr4 + 7 * (b - 1), 7), 0, 6));
  for (i32 k = 1; k <= nxtra; ++k) put_record(get0(iadr3 + 22 * (k - 1), 22));
  for (i32 k = 1; k <= nnonst; ++k) {
    std::vector<i32> w = get0(iadr5 + 10 * (k - 1), 10);
    for (std::size_t i = 1; i < 10; ++i)
      if (sv1::word_real(w[i]) < 0.0f) w[i] = words_of(0.0f)[0];
    put_record(w);
  }
  const i32 blanks4 = words_of(UnitName("    "))[0];
  for (i32 b = 1; b <= P.nbran; ++b) {
    const std::vector<i32> head = get0(iadr4 + 7 * (b - 1), 7);
    const i32 adr = head[6], numpp = head[5];
    put_record(slice(get0(adr, 20), 0, 19));
    for (i32 n = 1; n <= numpp; ++n) {
      PPREC_GENERAL_T g;
      record_of(slice(get0(adr + 20 + kPieceStride * (n - 1), kPieceStride), 0, 17), g);
      std::vector<i32> w = {g.spare, g.ippty, g.idx[0], g.idx[1]};
      if (g.ippty == 5) {
        for (float v : {g.r[0], g.r[1], g.l[0], g.l[1], g.alpha}) w.push_back(words_of(v)[0]);
        w.insert(w.end(), {g.aunit, 0, 0, 0});
      } else {
        for (float v : {g.mism[0], g.mism[1], g.oval}) w.push_back(words_of(v)[0]);
        if (g.ippty == 1) {
          w.insert(w.end(), {words_of(g.cx[0])[0], words_of(g.cx[1])[0], g.cxunit[0], g.cxunit[1]});
        } else {
          w.insert(w.end(), {words_of(0.0f)[0], words_of(0.0f)[0], blanks4, blanks4});
        }
        w.insert(w.end(), {0, 0});
      }
      put_record(w);
    }
    const i32 tail = adr + 20 + kPieceStride * numpp;
    put_record(get0(tail, 6));
    for (i32 k = 1; k <= P.ncases; ++k) put_record(get0(tail + 6 + 5 * (k - 1), 5));
  }
  close_extra_data(false);
}

void Xdata::summary() {
  const std::string b11(11, ' ');
  list("");
  list(b11 + "END OF DATA FOR CALCULATION NUMBER: " + PARAM.ncalc.str());
  list("");
  if (rd.NWARN > 0) {
    both("");
    both(b11 + std::to_string(rd.NWARN) + " WARNINGS IN DATA");
  }
  if (rd.NERR > 0) {
    both("");
    both(b11 + std::to_string(rd.NERR) + " FATAL ERRORS IN DATA:NO OUTPUT FILES PRODUCED");
  }
  if (rd.NWARN == 0 && rd.NERR == 0) {
    both("");
    both(b11 + "NO ERRORS DETECTED");
  }
}

}  // namespace xdata
