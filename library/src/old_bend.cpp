#include "libfiles/old_bend.hpp"

#include "rt/binio.hpp"

namespace libfiles {

COldBend COldBend::New(int type) {
  COldBend b;
  b.type = type;
  if (type == 6) b.radius_length = 0.0;
  return b;
}

void COldBend::SetRadius(int kind, double value) {
  SetBendRadius(kind, value, radius_kind, radius_multiple, radius_length);
}

std::vector<COldBend> ReadBendObjects(rt::ByteReader& in, std::int32_t version, std::int32_t count) {
  std::vector<COldBend> list;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t type = in.i4();
    if (type < 0 || type > 7)
      throw rt::FormatError("bend object " + std::to_string(i) + " has the type " + std::to_string(type));
    COldBend b = COldBend::New(type);
    in.bytes(b.name.data(), 16);
    b.units = in.i4();
    b.reserved_int = in.i4();
    in.bytes(b.reserved_block.data(), 32);
    b.radius_length = in.r8();
    b.radius_multiple = in.r8();
    b.radius_kind = in.i4();
    b.thickening = in.r8();
    b.laminate = in.i4();
    if (version >= 606002) {
      in.bytes(b.weld1.data(), 4);
      in.bytes(b.weld2.data(), 4);
      b.out_of_roundness = in.r8();
    }
    if (b.IsMitre()) b.cuts = in.i4();
    if (type == 7)
      for (double& f : b.factors) f = in.r8();
    list.push_back(b);
  }
  return list;
}

CBend FromOldBend(const COldBend& b) {
  CBend out;
  out.name = b.name;
  out.radius_kind = b.radius_kind;
  out.units = b.units;
  out.radius_length = b.radius_length;
  out.radius_multiple = b.radius_multiple;
  out.thickening = b.thickening;
  out.laminate = b.laminate;
  out.out_of_roundness = b.out_of_roundness;
  if (b.type >= 0 && b.type <= 7) out.type = b.type;
  out.weld1 = b.weld1;
  out.weld2 = b.weld2;
  out.cuts = b.IsMitre() ? b.cuts : 0;
  for (int i = 0; i < 8; ++i) out.factors[static_cast<std::size_t>(i)] = UnsetValue;
  if (b.type == 7)
    for (int i = 0; i < 6; ++i) out.factors[static_cast<std::size_t>(i)] = b.factors[static_cast<std::size_t>(i)];
  return out;
}

}  // namespace libfiles
