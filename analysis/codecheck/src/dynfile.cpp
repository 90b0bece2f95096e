#include "codecheck/dynfile.hpp"

#include "rt/binio.hpp"
#include "rt/units.hpp"

namespace codecheck {

void write_dyn_file(const std::string& path, const DynFile& d, int unit) {
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Replace;
  if (rt::open_unit(unit, spec) != rt::kOpenOk) throw rt::IoError("cannot create " + path);
  rt::ByteWriter h;
  h.i4(static_cast<std::int32_t>(d.branches.size()));
  h.i4(static_cast<std::int32_t>(d.cases.size()));
  h.i4(d.notp);
  h.i4(d.icue);
  for (std::int32_t c : d.cases) h.i4(c);
  rt::write_record(unit, h.buffer());
  for (const DynBranch& b : d.branches) {
    rt::ByteWriter w;
    w.i4(b.ibn);
    w.i4(static_cast<std::int32_t>(b.pieces.size()));
    rt::write_record(unit, w.buffer());
    for (const DynPiece& p : b.pieces) {
      rt::ByteWriter pw;
      pw.i4(p.type);
      pw.i4(static_cast<std::int32_t>(p.points.size()));
      rt::write_record(unit, pw.buffer());
      for (const std::vector<float>& pt : p.points) {
        rt::ByteWriter v;
        for (float x : pt) v.r4(x);
        rt::write_record(unit, v.buffer());
      }
    }
  }
  for (const DynConnection& c : d.connections) {
    rt::ByteWriter w;
    w.i4(c.ib1);
    w.i4(c.ib2);
    w.i4(c.ib3);
    rt::write_record(unit, w.buffer());
    rt::ByteWriter v;
    for (float x : c.values) v.r4(x);
    rt::write_record(unit, v.buffer());
  }
  rt::close_unit(unit, rt::Dispose::Keep);
}

}  // namespace codecheck
