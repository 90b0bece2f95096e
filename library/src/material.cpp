#include "libfiles/material.hpp"

#include "rt/binio.hpp"

namespace libfiles {

namespace {

template <std::size_t N>
void Put(rt::ByteWriter& w, const std::array<float, N>& a) {
  for (float v : a) w.r4(v);
}

template <std::size_t N>
void Get(rt::ByteReader& r, std::array<float, N>& a) {
  for (float& v : a) v = r.r4();
}

}  // namespace

std::vector<char> EncodeMaterial(const CMaterial& m) {
  rt::ByteWriter w;
  w.bytes(m.code.data(), 12);
  w.bytes(m.description.data(), 40);
  w.i4(m.units);
  w.i4(m.isotropic);
  w.r8(m.density);
  w.r8(m.base_temperature);
  Put(w, m.modulus_temps);
  Put(w, m.modulus);
  Put(w, m.circ_modulus_temps);
  Put(w, m.circ_modulus);
  Put(w, m.shear_modulus_temps);
  Put(w, m.shear_modulus);
  w.r4(m.circ_poisson);
  Put(w, m.expansion_temps);
  Put(w, m.expansion);
  w.i4(m.editable);
  w.i4(m.asme3_type);
  return w.buffer();
}

CMaterial DecodeMaterial(const char* record) {
  rt::ByteReader r(record, kMaterialRecordSize, "material record");
  CMaterial m;
  r.bytes(m.code.data(), 12);
  r.bytes(m.description.data(), 40);
  m.units = r.i4();
  m.isotropic = r.i4();
  m.density = r.r8();
  m.base_temperature = r.r8();
  Get(r, m.modulus_temps);
  Get(r, m.modulus);
  Get(r, m.circ_modulus_temps);
  Get(r, m.circ_modulus);
  Get(r, m.shear_modulus_temps);
  Get(r, m.shear_modulus);
  m.circ_poisson = r.r4();
  Get(r, m.expansion_temps);
  Get(r, m.expansion);
  m.editable = r.i4();
  m.asme3_type = r.i4();
  return m;
}

bool MaterialLess(const CMaterial& a, const CMaterial& b) {
  bool ra = a.editable == 0, rb = b.editable == 0;
  if (ra != rb) return ra;
  if (int c = CompareBytes(a.description.view(), b.description.view())) return c < 0;
  return CompareBytes(a.code.view(), b.code.view()) < 0;
}

std::vector<CMaterial> ReadMaterialFile(const std::filesystem::path& path, bool* opened) {
  std::vector<CMaterial> list;
  auto bytes = ReadFileBytes(path);
  if (opened) *opened = bytes.has_value();
  if (!bytes) return list;
  std::size_t n = bytes->size() / kMaterialRecordSize;  // a trailing part record is dropped
  for (std::size_t i = 0; i < n; ++i) list.push_back(DecodeMaterial(bytes->data() + i * kMaterialRecordSize));
  return list;
}

void WriteMaterialFile(const std::filesystem::path& path, const std::vector<CMaterial>& list) {
  std::vector<char> out;
  out.reserve(list.size() * kMaterialRecordSize);
  for (const auto& m : list) {
    auto rec = EncodeMaterial(m);
    out.insert(out.end(), rec.begin(), rec.end());
  }
  WriteFileReplacing(path, out);
}

void SetNewMaterialValues(CMaterial& m) {
  const float unset = static_cast<float>(UnsetValue);
  m.circ_poisson = unset;
  m.units = 1;
  m.density = UnsetValue;
  m.base_temperature = 20.0;
  for (auto* a : {&m.modulus_temps, &m.modulus, &m.circ_modulus_temps, &m.circ_modulus, &m.shear_modulus_temps,
                  &m.shear_modulus})
    a->fill(unset);
  m.expansion_temps.fill(unset);
  m.expansion.fill(unset);
  m.editable = 1;
}

}  // namespace libfiles
