// Pass 1 of the Class 2/3 check: the extra data file (.PPI) and the stress intensification entry
// of every point, kept in the work file .PC2 in walk order (one record per bend or mitre, two per
// other piece) for pass 2 and the stress intensification tables.
#include <cmath>
#include <cstring>
#include <memory>

#include "asme1/helpers.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "run.hpp"
#include "statics/statics.hpp"
#include "talv/design_codes.hpp"
#include "talv/talv_types.hpp"

namespace CLASS2 {

using namespace BPV_MODULE;
using talv::PieceKind;

namespace {

constexpr float kPi = 3.14159265f;
constexpr std::size_t kPc2Bytes = 168;

int pc2_unit() { return BPV_CHANNEL::CHANNEL(8).unit; }

// The extra data reader of the run (channel 5), alive from the head to the last branch.
struct Extra {
  statics::UnitRecords src{BPV_CHANNEL::CHANNEL(5).unit};
  CLS2A::ExtraData x{src, JOB_FILE(".PPI"), [](const std::string& l) { OUT(l); }, true};
  CLS2A::Job job;
};
Extra* g_extra = nullptr;

void extra_error(const std::string& what) { throw RunError(what); }

}  // namespace

void PC2_WRITE(const PC2_T& r) {
  rt::ByteWriter w;
  w.r4(r.ze);
  w.r4(r.zb);
  w.r4(r.zr);
  for (i32 v : {r.is, r.ippty, r.iend, r.idx, r.ipop}) w.i4(v);
  w.r4(r.scf.betao);
  w.r4(r.scf.betas);
  w.r4(r.scf.b1);
  w.r4(r.scf.b2[0]);
  w.r4(r.scf.b2[1]);
  w.i4(r.scf.main);
  w.i4(r.imsg);
  w.text(r.scfmsg, 100);
  w.r4(r.sy);
  w.text(r.ifsy, 2);
  w.text(r.ilsy, 2);
  rt::write_record(pc2_unit(), w.buffer());
}

PC2_T PC2_READ() {
  std::vector<char> b;
  if (!rt::read_record(pc2_unit(), b) || b.size() < kPc2Bytes)
    throw RunError(JOB_FILE(".PC2") + ": THE WORK FILE ENDS BEFORE THE POINT OF BRANCH " + std::to_string(EL.is) +
                   " PIECE " + std::to_string(EL.inp));
  rt::ByteReader q(b, "a .PC2 record");
  PC2_T r;
  r.ze = q.r4();
  r.zb = q.r4();
  r.zr = q.r4();
  r.is = q.i4();
  r.ippty = q.i4();
  r.iend = q.i4();
  r.idx = q.i4();
  r.ipop = q.i4();
  r.scf.betao = q.r4();
  r.scf.betas = q.r4();
  r.scf.b1 = q.r4();
  r.scf.b2[0] = q.r4();
  r.scf.b2[1] = q.r4();
  r.scf.main = q.i4();
  r.imsg = q.i4();
  r.scfmsg = q.text(100);
  r.sy = q.r4();
  r.ifsy = q.text(2);
  r.ilsy = q.text(2);
  return r;
}

void PC2_REWIND() { rt::rewind(pc2_unit()); }

void READ_EXTRA_HEAD(Run& r, i32& nuser) {
  static std::unique_ptr<Extra> holder;
  holder = std::make_unique<Extra>();
  g_extra = holder.get();
  Extra& extra = *holder;
  extra.x.class2 = true;
  extra.job = CLS2A::JOB_OF_RESULTS();
  try {
    nuser = extra.x.RDXTR0(extra.job);
    PAR.igo = extra.x.igo;
    if (PAR.igo < 0) nuser = 0;
    if (PAR.igo == 2) {
      PAR.idump = extra.x.idump;
      PAR.ichck = extra.x.ichck;
      OV.fmu = extra.x.fmu;
      std::vector<std::array<i32, 22>> dropped;
      // The file is read in its own order: its count of Class 1 extra records, which the Class 1
      // check keeps equal to the combination block's.
      extra.x.RDXTR1(nuser, extra.x.nextr, r.USERSI, dropped);
    } else {
      PAR.idump = 1;
      nuser = 0;
    }
  } catch (const CLS2A::ExtraDataError& e) {
    extra_error(e.what());
  }
}

namespace {

// The user stress indices of end IEND (key |idx|) under the class rule; else none.
void USERI(const Run& r, int IEND, PC2_T& p, bool later) {
  if (!later) {
    p.scf.b1 = p.scf.b2[0] = p.scf.b2[1] = 0;
    p.idx = 0;
    return;
  }
  const i32 key = -p.idx;
  for (const CLS2A::USERSI_T& u : r.USERSI)
    if (u.idx == key) {
      p.scf.b1 = u.x[0];
      p.scf.b2[0] = u.x[3];
      p.scf.b2[1] = 0;
      const bool tee = IEND == 1 ? BRAN.itno[0] != 0 && EL.inp == 1 : BRAN.itno[1] != 0 && EL.inp == BRAN.numpp;
      if (tee) p.scf.b2[1] = p.scf.b2[0];
      return;
    }
  throw RunError(JOB_FILE(".PPI") + ": BRANCH " + std::to_string(EL.is) + " PIECE " + std::to_string(EL.inp) +
                 " NAMES USER STRESS INDEX " + std::to_string(key) + ", WHICH NO RECORD HOLDS");
}

void set_msg(PC2_T& p, const std::string& m) {
  p.scfmsg = m;
  p.scfmsg.resize(100, ' ');
  p.imsg = static_cast<i32>(m.find_last_not_of(' ') + 1);
}

SifInput base_input(const Run& r, int IEND) {
  SifInput in;
  in.ippty = EL.ippty;
  in.iend = IEND;
  in.marker = EL.k[static_cast<std::size_t>(IEND - 1)];
  in.year = r.year;
  in.iclass = BRAN.iclass;
  in.later = LATER_RULE(r.e, BRAN.iclass, r.year);
  in.y1980 = r.e.y1980;
  const sv1::Sifs& s = IEND == 1 ? EL.sif1 : EL.sif2;
  in.sifo = s.io;
  in.sifi = s.ii;
  in.z = EL.undefined ? 0.0f : EL.z;
  in.thikp = EL.thikp;
  in.l1 = EL.ff[1];
  in.hp = EL.undefined ? 0.0f : EL.hp;
  in.inch = OV.iuno == 1;
  return in;
}

}  // namespace

// Tee record |IT| and the side of the tee the point lies on.
sv1::TeeRecord TPIECE(i32 IT, i32& main) {
  main = 1;
  sv1::TeeRecord t;
  const i32 it = IT < 0 ? -IT : IT;
  if (it == 0) return t;
  if (it > OV.ntees)
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + " NAMES TEE " + std::to_string(it) +
                   ", NOT IN THE FILE");
  t = TEE_RECORD(it);
  if (IT < 0) main = t.od_m < 0.0001f && t.thik_m < 0.0001f ? 1 : 2;
  if (IT > 0) main = t.od_b < 0.0001f && t.thik_b < 0.0001f ? 1 : 3;
  return t;
}

namespace {

void refuse_marker(i32 k) {
  fmt("(' PROGRAM ERROR IN SIFPP4 I=',I5,'-RUN TERMINATING')", {k});
  throw Refused{1};
}

// The two ends of a straight-type piece.
void STRTI(Run& r, const CLS2A::PIPE_EXTRA_T& rec, const PC2_T& branch) {
  const float Z0 = EL.z;
  for (int IEND = 1; IEND <= 2; ++IEND) {
    const std::size_t e = static_cast<std::size_t>(IEND - 1);
    PC2_T p = branch;
    p.is = EL.is;
    p.ippty = EL.ippty;
    p.iend = IEND;
    p.idx = rec.idx[e];
    p.ze = p.zb = p.zr = EL.z;
    const i32 KJM = EL.k[e];
    SifInput in = base_input(r, IEND);
    const bool geometric = BRAN.itno[e] != 0 && (IEND == 1 ? EL.inp == 1 : EL.inp == BRAN.numpp);
    const bool tee_marker = KJM == 1 || TALV_TYPES::TP_MARK(KJM);
    bool tee = geometric && tee_marker && EL.kind() == PieceKind::Straight;
    if (geometric && !tee_marker && EL.kind() == PieceKind::Straight) set_msg(p, " ***** WARNING - USER MARKER OVERRIDES GEOMETRIC TEE *****");
    if (tee) {
      i32 main = 1;
      const sv1::TeeRecord t = TPIECE(BRAN.itno[e], main);
      in.main = main;
      in.tee = {t.od_m, t.thik_m, t.od_b, t.thik_b};
      const float RB = 0.5f * (t.od_b - t.thik_b), RR = 0.5f * (t.od_m - t.thik_m);
      p.zb = in.zb = kPi * RB * RB * t.thik_b;
      p.zr = in.zr = kPi * RR * RR * t.thik_m;
      if (r.e.y1980) in.z = main == 3 ? in.zb : in.z;
      const SifResult s = SIFPP4(in);
      if (s.bad_marker) refuse_marker(KJM);
      p.scf = s.s;
      p.scf.main = main;
      p.ze = s.ze;
      p.ipop = s.ipop;
      if (KJM == 1) set_msg(p, " ***** WARNING - TEE PIECE MARKER NOT GIVEN - DEFAULT APPLIES *****");
    } else {
      p.ze = in.z;
      if (EL.kind() == PieceKind::Straight && KJM == 30) {
        float OD = 0, THIK = 0, PF = 0;
        TRANSP(OD, THIK, PF, IEND);
        in.od = OD;
        in.thik = THIK;
        const float RP1 = 0.5f * (OD - THIK), AREA1 = 2 * kPi * THIK * RP1, FFI = (THIK * THIK + 4 * RP1 * RP1) * AREA1 / 8;
        p.ze = OD > 0 ? 2 * FFI / OD : 0.0f;
      }
      if (EL.kind() == PieceKind::Straight && KJM >= 19 && KJM <= (r.e.y1980 ? 26 : 25))
        set_msg(p, " ***** WARNING - TEE MARKER IN TALV DATA NOT APPLICABLE. BECOMES A STRAIGHT *****");
      if (EL.kind() == PieceKind::Reducer) {
        const REDUCER_T& d = EL.rd[e];
        EL.z = d.z;
        EL.pfact = d.pfact;
        EL.area = d.area;
        EL.rp = d.rp;
        p.ze = EL.undefined ? 0.0f : EL.z;
        in.z = p.ze;
        in.angle = rec.alpha();
        const REDUCER_T& small = EL.rd[1].odp > EL.rd[0].odp ? EL.rd[0] : EL.rd[1];
        in.d_over_t = small.thikp > 0 ? small.odp / small.thikp : 0.0f;
      }
      in.main = 1;
      const SifResult s = SIFPP4(in);
      if (s.bad_marker) refuse_marker(KJM);
      p.scf = s.s;
      p.scf.main = 1;
      p.ipop = s.ipop;
    }
    if (p.idx < 0) USERI(r, IEND, p, in.later);
    PC2_WRITE(p);
    EL.z = Z0;
  }
}

void BENDI(Run& r, const CLS2A::PIPE_EXTRA_T& rec, const PC2_T& branch) {
  PC2_T p = branch;
  p.is = EL.is;
  p.ippty = EL.ippty;
  p.iend = 1;
  p.idx = rec.idx[0];
  p.ze = p.zb = p.zr = EL.undefined ? 0.0f : EL.z;
  const SifInput in = base_input(r, 1);
  const SifResult s = SIFPP4(in);
  if (s.bad_marker) refuse_marker(in.marker);
  p.scf = s.s;
  p.scf.main = 1;
  p.ipop = s.ipop;
  if (p.idx < 0) USERI(r, 1, p, in.later);
  PC2_WRITE(p);
}

}  // namespace

void STRSSI(Run& r, i32 /*nuser*/) {
  CLS2A::ExtraData& x = g_extra->x;
  static const char* const kForce[3] = {"lb", "kN", "kg"};
  static const char* const kLength[3] = {"in", "m ", "m "};
  const int u = OV.iuno >= 1 && OV.iuno <= 3 ? OV.iuno - 1 : 2;
  PC2_T branch;
  try {
    CLS2A::PIPE_EXTRA_T rec;
    for (i32 b = 1; b <= OV.nbran; ++b) {
      EL.is = b;
      READBR(b, r.LCD);
      BRAN.ibr = BRAN.ibr < 0 ? -BRAN.ibr : BRAN.ibr;
      // The branch's yield strength, converted from the file's units to the job's.
      branch.sy = 0;
      if (x.igo == 2) {
        CLS2A::BranchData d;
        x.RDXTRB(g_extra->job, b, d);
        branch.ifsy = kForce[u];
        branch.ilsy = kLength[u];
        const float con1 = UNIT(d.nunits[0], 2, OV.iuno), con2 = UNIT(d.nunits[1], 1, OV.iuno);
        if (con1 == 0 || con2 == 0)
          throw RunError(JOB_FILE(".PPI") + ": BRANCH " + std::to_string(b) + " GIVES A UNIT CODE OUTSIDE THE TABLE");
        branch.sy = d.sy * con1 / (con2 * con2);
      }
      PAR.igo = x.igo;
      if (PAR.igo < 0) return;
      for (i32 inp = 1; inp <= BRAN.numpp; ++inp) {
        EL.inp = inp;
        READEL();
        CLS2A::Piece pc;
        pc.is = EL.is;
        pc.inp = inp;
        pc.numpp = BRAN.numpp;
        pc.ippty = EL.ippty;
        pc.k = EL.k;
        pc.prev_ippty = EL.prev.ippty;
        pc.next_ippty = EL.next.ippty;
        pc.itno = BRAN.itno;
        x.RDXTRP(pc, rec);
        PAR.igo = x.igo;
        if (PAR.igo < 0) return;
        if (EL.bend())
          BENDI(r, rec, branch);
        else
          STRTI(r, rec, branch);
      }
      std::vector<float> a, b2, c, d, e;
      std::array<i32, 15> units{};
      x.RDXTRC(OV.nrhv, a, b2, c, d, e, units);
    }
  } catch (const CLS2A::ExtraDataError& e) {
    extra_error(e.what());
  }
}

}  // namespace CLASS2
