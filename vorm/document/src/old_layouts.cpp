// Conversions of the record layouts of older job files, by the byte offsets of the stored
// layouts: each builds the stored image of the current record over its defaults and decodes it.
#include "old_layouts.hpp"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <set>

#include "vormdoc/blocks.hpp"

namespace vormdoc {

namespace {

std::int32_t I4(const char* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
double R8(const char* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}
// The text of a stored field: up to its NUL, at most the field's width.
std::string Text(const char* p, std::size_t width) {
  const void* z = std::memchr(p, '\0', width);
  return std::string(p, z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : width);
}

// The stored image of a current record, edited by offsets.
template <class T>
struct Image {
  std::vector<char> b;
  explicit Image(const T& rec = T{}) : b(EncodeRecord(rec)) {}
  Image& Copy(std::size_t at, const char* from, std::size_t n) {
    std::memcpy(b.data() + at, from, n);
    return *this;
  }
  Image& PutI4(std::size_t at, std::int32_t v) { return Copy(at, reinterpret_cast<const char*>(&v), 4); }
  Image& PutR8(std::size_t at, double v) { return Copy(at, reinterpret_cast<const char*>(&v), 8); }
  // A text into a field of `width` bytes: at most width - 1 characters, the rest NUL.
  Image& PutText(std::size_t at, std::size_t width, const std::string& text) {
    std::memset(b.data() + at, 0, width);
    std::memcpy(b.data() + at, text.data(), std::min(text.size(), width - 1));
    return *this;
  }
  T Get() const { return DecodeRecord<T>(b); }
};

}  // namespace

OldPoint ConvertOldPoint(const char* p) {
  OldPoint o;
  o.point = Image<TVormPoint>()
                .Copy(0, p, 40)  // x, y, z and the four pipes
                .Copy(56, p + 44, 12)
                .Get();
  o.old_bend = I4(p + 40);
  o.sif = R8(p + 48);
  return o;
}

CBranch ConvertOldBranch(const char* p) { return Image<CBranch>().Copy(0, p, 16).Copy(20, p + 16, 4).Get(); }

TBranchEndLabel ConvertOldLabel(const char* p) { return Image<TBranchEndLabel>().Copy(0, p, 41).Get(); }

CBranchData ConvertOldBranchData(const char* p) {
  return Image<CBranchData>().PutText(0, 12, Text(p + 4, 9)).Copy(12, p + 13, 56).Copy(132, p + 69, 4).Get();
}

CPipeData EmptyOldPipeData() { return Image<CPipeData>().PutR8(72, 0.0).Get(); }

CPipeData ConvertOldPipeData(const char* p) {
  return Image<CPipeData>(EmptyOldPipeData())
      .PutText(0, 16, Text(p + 4, 9))
      .PutText(16, 16, Text(p + 13, 9))
      .PutText(32, 16, Text(p + 22, 9))
      .Copy(48, p + 31, 8)
      .Copy(64, p + 39, 8)
      .Get();
}

CTee ConvertOldestTee(const char* p) {
  const std::string code = Text(p, 3);
  Image<CTee> img;
  img.PutText(0, 16, code).Copy(16, p + 3, 8).Copy(24, p + 11, 16).Copy(40, p + 27, 16);
  if (code == "UT" || code == "T9") img.Copy(80, p + 11, 8).Copy(88, p + 11, 8);
  return img.Get();
}

CTee ConvertOldTee(const char* p) { return Image<CTee>().Copy(0, p, 96).Get(); }

TNozzle ConvertOldNozzle(const char* p) {
  return Image<TNozzle>().PutText(0, 16, Text(p + 4, 9)).PutText(16, 16, Text(p + 13, 9)).Copy(32, p + 22, 24).Get();
}

CSupport ConvertOldSupport(const char* p) {
  return Image<CSupport>()
      .Copy(0, p, 64)
      .PutText(64, 64, Text(p + 64, 48))
      .PutText(128, 16, Text(p + 112, 12))
      .PutText(144, 16, Text(p + 124, 12))
      .Get();
}

CSpecialData ConvertOldSpecialData(const char* p) {
  return Image<CSpecialData>()
      .PutText(0, 16, Text(p, 9))
      .Copy(16, p + 9, 72)
      .PutI4(88, 1)
      .PutI4(92, p[81] == '+' ? -1 : 0)
      .Get();
}

CReducer ConvertOldFittingReducer(const char* p) {
  return CReducer::FromOld(Text(p + 60, 16).substr(0, 12), Text(p + 76, 12), Text(p + 88, 12), Text(p + 100, 12),
                           R8(p + 132), R8(p + 140));
}

CSIFMarker EmptyOldSIFMarker() {
  const char zero[16] = {};
  return Image<CSIFMarker>().Copy(136, zero, 16).Get();
}

CSIFMarker ConvertOldSIFMarker(const char* p) {
  const std::string name = Text(p, 8);
  Image<CSIFMarker> img(EmptyOldSIFMarker());
  img.PutText(0, 8, name).Copy(8, p + 8, 48).Copy(136, p + 56, 16);
  if (name == "I" || name == "IB")
    img.PutR8(24, 1.0).PutR8(32, 1.0).Copy(40, p + 8, 16).PutR8(56, 1.0).PutR8(64, 1.0);
  return img.Get();
}

CMaterial ConvertOldMaterial(const char* p) {
  return Image<CMaterial>().Copy(0, p, kOldMaterialSize).PutI4(kOldMaterialSize, -1).Get();
}

TAnalysisParams ConvertOldAnalysisParams(const char* p) {
  Image<TAnalysisParams> img;
  std::fill(img.b.begin(), img.b.end(), 0);
  img.Copy(0, p + 8, 4).Copy(4, p + 12, 4).Copy(8, p + 1177, 4);
  img.Copy(16, p + 0, 8).Copy(24, p + 16, 4).Copy(28, p + 20, 8);
  img.Copy(36, p + 28, 500).Copy(536, p + 528, 32).Copy(568, p + 560, 5 * 73).Copy(933, p + 925, 252);
  img.PutR8(1185, 0.3);
  return img.Get();
}

CTrig ConvertOldTrig(const char* p) {
  return Image<CTrig>()
      .Copy(0, p + 24, 4)
      .Copy(260, p + 28, 8)
      .Copy(268, p + 36, 16)
      .Copy(284, p + 52, 8)
      .Copy(292, p + 60, 4)
      .Copy(296, p + 64, 24)
      .Get();
}

CColdPull ConvertOldColdPull(const char* p) {
  return Image<CColdPull>().Copy(0, p, 8).PutI4(8, 0).Copy(12, p + 8, 8).Copy(20, p + 16, 400).Copy(420, p + 416, 2400).Get();
}

CMRSCase ConvertOldMRSCase(const char* p, int k) {
  char name[40];
  std::snprintf(name, sizeof name, "Earthquake %d", k + 1);
  return Image<CMRSCase>().PutI4(0, k + 1).PutText(4, 40, name).Copy(44, p, kOldMRSCaseSize).Get();
}

TForcingFunction ConvertOldForcingFunction(const char* p) {
  TForcingFunction f;
  if (!p) {
    f.deleted = 1;
    return f;
  }
  f.number = I4(p + 24);
  f.second = I4(p + 28);
  f.deleted = f.number == -1 ? 1 : 0;
  const std::int32_t n = I4(p + 32);
  if (n < 0 || n > 500)
    throw rt::FormatError("point count " + std::to_string(n) + " of a forcing function is outside 0 to 500");
  for (std::int32_t i = 0; i < n; ++i) f.points.emplace_back(R8(p + 36 + 8 * i), R8(p + 4036 + 8 * i));
  char text[64];
  std::snprintf(text, sizeof text, "Pointwise %g", static_cast<double>(f.number));
  f.description.assign(text);
  return f;
}

TSeismicRaft ConvertOldRaft(const char* p, bool numbered, int slot) {
  TSeismicRaft raft;
  raft.number = -1;
  if (!p) {
    raft.deleted = 1;
    return raft;
  }
  const char* axes = p;
  const char* labels = p + 48;
  if (numbered) {
    raft.number = I4(p);
    std::memcpy(raft.description.data(), p + 4, 48);
    raft.deleted = raft.number == -1 ? 1 : 0;
    axes = p + 52;
    labels = p + 100;
  } else {
    raft.number = slot + 1;
    char text[48];
    std::snprintf(text, sizeof text, "Raft %d", raft.number);
    raft.description.assign(text);
  }
  for (int i = 0; i < 6; ++i) raft.axes[static_cast<std::size_t>(i)] = R8(axes + 8 * i);
  for (int i = 0; i < 500; ++i) {
    const std::int32_t l = I4(labels + 4 * i);
    if (l == -1) break;
    raft.labels.push_back(l);
  }
  return raft;
}

TGroup ConvertOldGroup(const char* p, int slots) {
  TGroup g;
  if (!p) {
    g.deleted = 1;
    return g;
  }
  for (int i = 0; i < slots; ++i)
    if (const std::int32_t m = I4(p + 4 * i); m != -1) g.members.push_back(m);
  g.name.assign(Text(p + 4 * slots, 40));
  return g;
}

// ---- code data

namespace {

void ConvertCombinations(CodeDataBlock& block, std::size_t entry) {
  const CodeDataBlock old = block;
  Image<TLoadcaseCombinations> img;
  const std::int32_t count = std::clamp(I4(reinterpret_cast<const char*>(old.data())), 0, 100);
  img.PutI4(0, count);
  for (std::int32_t k = 0; k < count; ++k) {
    const char* e = reinterpret_cast<const char*>(old.data()) + 4 + static_cast<std::size_t>(k) * entry;
    const std::size_t at = 4 + static_cast<std::size_t>(k) * 76;
    img.Copy(at, e, 36).PutText(at + 36, 12, "").Copy(at + 48, e + 36, 20);
    img.PutR8(at + 68, entry == 64 ? R8(e + 56) : UnsetValue);
  }
  std::memcpy(block.data(), img.b.data(), img.b.size());
}

constexpr std::size_t kAsme3Size = 11208;

// The 44-byte second entries from `from` into 56-byte entries at 8,408 of `out`.
void ConvertAsme3Second(const char* from, std::int32_t count, std::vector<char>& out) {
  const std::int32_t n = std::clamp(count, 0, 50);
  std::memcpy(out.data() + 8404, &n, 4);
  for (std::int32_t k = 0; k < n; ++k) {
    const char* e = from + 44 * k;
    char* d = out.data() + 8408 + 56 * k;
    std::memcpy(d, e, 36);
    std::memcpy(d + 48, e + 36, 8);
  }
}

void ConvertAsme3Old(CodeDataBlock& block) {
  const char* old = reinterpret_cast<const char*>(block.data());
  std::vector<char> out(kAsme3Size, 0);
  const std::int32_t lines = std::clamp(I4(old), 0, 50);
  std::memcpy(out.data(), &lines, 4);
  for (std::int32_t k = 0; k < lines; ++k) {
    const char* e = old + 4 + 136 * k;
    char* d = out.data() + 4 + 168 * k;
    std::memcpy(d, e, 8 + 32);  // counters and indices 0 to 7
    const std::int32_t none = -1;
    std::memcpy(d + 40, &none, 4);
    std::memcpy(d + 44, &none, 4);
    for (int j = 0; j < 8; ++j) {
      const std::string name = Text(e + 40 + 12 * j, 12).substr(0, 11);
      std::memcpy(d + 48 + 12 * j, name.data(), name.size());
    }
  }
  ConvertAsme3Second(old + 6808, I4(old + 6804), out);
  std::memcpy(block.data(), out.data(), out.size());
}

void ConvertAsme3SecondTable(CodeDataBlock& block) {
  const char* old = reinterpret_cast<const char*>(block.data());
  std::vector<char> out(kAsme3Size, 0);
  std::memcpy(out.data(), old, 8404);
  std::vector<char> second(old + 8408, old + 8408 + 50 * 44);
  ConvertAsme3Second(second.data(), I4(old + 8404), out);
  std::memcpy(block.data(), out.data(), out.size());
}

void ConvertBS806(CodeDataBlock& block) {
  const char* old = reinterpret_cast<const char*>(block.data());
  std::vector<char> out(TBS806Table::kSize, 0);
  std::memcpy(out.data(), old, 28);
  std::memcpy(out.data() + 28, old + 28, 120);
  std::memcpy(out.data() + 628, old + 148, 120);
  std::memcpy(out.data() + 1228, old + 268, 8);
  std::memcpy(out.data() + 1236, old + 276, 7000);
  std::memcpy(block.data(), out.data(), out.size());
}

}  // namespace

void ConvertCodeData(CodeDataBlock& block, std::int32_t code, std::int32_t edition, std::int32_t version) {
  if (code == 4) {
    if (version < 602115)
      ConvertAsme3Old(block);
    else if (version < 608012)
      ConvertAsme3SecondTable(block);
  } else if (code == 9) {
    if (version < 608017) std::memset(block.data() + 16608, 0, 4);
  } else if (code == 5) {
    if (version < 605601) ConvertBS806(block);
  }
  const bool combinations = code == 2 || code == 3 || code == 7 || (code == 1 && edition != 29);
  if (combinations && version < 608010) ConvertCombinations(block, version < 606005 ? 56 : 64);
}

void InvertStiffnessUnitText(TCurrentState& state) {
  static const char* const kPairs[][2] = {
      {"N/mm", "mm/N"}, {"N/m", "m/N"}, {"kg/mm", "mm/kg"}, {"kg/m", "m/kg"}, {"lb/in", "in/lb"}};
  CText<12>& unit = state.units[kUnitSpecialFlexibility];
  for (const auto& [from, to] : kPairs)
    if (unit.str() == from) {
      unit.assign_field("");
      unit.assign(to);
      return;
    }
}

void FillLoadcaseDataFromPrevious(TDoc& doc) {
  const int slots = std::min(doc.GetLoadcaseCount(), kMaxLoadcases);
  int order[kMaxLoadcases];
  for (int i = 0; i < kMaxLoadcases; ++i) order[i] = i;
  doc.GetLoadcaseOrder(order);
  auto unset = [](float v) { return std::abs((v + 0.325381818) / -0.325381818) < 1e-6; };
  for (int i = 0; i < doc.LoadcaseDataRecords().Count(); ++i) {
    if (!doc.LoadcaseDataRecords().InUse(i)) continue;
    CLoadcaseData d = doc.LoadcaseDataRecords().Slot(i);
    for (int k = 1; k < slots; ++k) {
      const auto P = static_cast<std::size_t>(order[k]), Q = static_cast<std::size_t>(order[k - 1]);
      for (int item = 2; item <= 6; ++item)
        if (unset(d.items[item][P])) d.items[item][P] = d.items[item][Q];
    }
    doc.SetLoadcaseData(i, d);
  }
}

}  // namespace vormdoc

namespace vormdoc {

void ConvertSpecialDirections(TDoc& doc) {
  CCArr<CSpecialData>& specials = doc.SpecialDataRecords();
  const CCArr<TPipe>& pipes = doc.Pipes();
  for (int i = 0; i < specials.Count(); ++i) {
    if (!specials.InUse(i)) continue;
    CSpecialData s = specials.Slot(i);
    const bool plus = s.built_in_point == -1;
    std::int32_t value = -1;
    int first = -1;
    for (int k = 0; k < pipes.Count() && first < 0; ++k)
      if (pipes.InUse(k) && pipes.Slot(k).special == i) first = k;
    CBranch branch;
    if (first >= 0 && doc.GetBranch(pipes.Slot(first).branch, branch)) {
      // The branch's pipes in chain order from its start point, each turned along the chain.
      std::set<int> seen;
      int at = branch.start;
      for (bool moved = true; moved && value == -1;) {
        moved = false;
        for (int k = 0; k < pipes.Count(); ++k) {
          const TPipe& p = pipes.Slot(k);
          if (!pipes.InUse(k) || p.branch != pipes.Slot(first).branch || seen.count(k) != 0) continue;
          if (p.start != at && p.end != at) continue;
          const int from = at, to = p.start == at ? p.end : p.start;
          seen.insert(k);
          if (p.special == i) value = plus ? from : to;
          at = to;
          moved = true;
          break;
        }
      }
    }
    s.built_in_point = value;
    specials.Set(i, s);
    doc.SetModified(true);
  }
}

}  // namespace vormdoc
