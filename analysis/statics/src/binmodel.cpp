#include "statics/binmodel.hpp"

#include <string>
#include <utility>

namespace binmodel {

namespace {

template <class R>
void put(RecordSink& s, const R& rec) { s.put(encode(rec)); }

void put_tag(RecordSink& s, const char* tag) {
  TagOnly t;
  t.tag = tag;
  put(s, t);
}

// Groups "7" and "8": announcing record, units record, items, closing "#" of full length.
template <class U>
void put_point_group(RecordSink& s, const char* tag, const U& units,
                     const std::vector<PointSixRecord>& items) {
  put_tag(s, tag);
  put(s, units);
  for (const auto& r : items) put(s, r);
  PointSixRecord close;
  close.tag = "#";
  put(s, close);
}

}  // namespace

void Model::sync_counts() {
  h4.nbran = static_cast<i32>(branches.size());
  h4.nrhv = static_cast<i32>(h8.names.size());
  h8.count = h4.nrhv;
  h4.noend = static_cast<i32>(chain.size());
  h4.nspec = specials ? static_cast<i32>(specials->records.size()) : 0;
  h9.inodd = static_cast<i32>(h10.triples.size());
  h10.count = h9.inodd;
  h9.inoww = static_cast<i32>(h11.items.size());
  h11.count = h9.inoww;
  if (constraints) {
    h4.nq = static_cast<i32>(constraints->second.size());
    for (auto& c : constraints->second) c.ncases = static_cast<i32>(c.cases.size());
  }
}

void write_model(const Model& m, RecordSink& s) {
  put(s, m.h1);
  put(s, m.h2);
  put(s, m.h3);
  put(s, m.h4);
  put(s, m.h5);
  put(s, m.h6);
  put(s, m.h7);
  put(s, m.h8);
  put(s, m.h9);
  if (m.h9.inodd > 0) put(s, m.h10);
  if (m.h9.inoww > 0) put(s, m.h11);

  for (const auto& item : m.chain) {
    ConnectivityHead head;
    head.name = item.name;
    head.icount = static_cast<i32>(item.ends.size());
    put(s, head);
    ConnectivityList list;
    list.ends = item.ends;
    list.count = head.icount;
    put(s, list);
  }
  put_tag(s, "1");

  for (i32 b : m.branch_order) put(s, BranchIndex{b});
  put(s, m.origin);
  s.put(m.skipped);

  if (m.specials) {
    put_tag(s, "2");
    put(s, m.specials->units);
    for (const auto& r : m.specials->records) put(s, r);
    SpecialRecord close;
    close.tag = "#";
    put(s, close);
  }
  put_tag(s, "3");

  for (std::size_t b = 0; b < m.branches.size(); ++b) {
    const Branch& br = m.branches[b];
    put(s, br.head);
    put(s, br.units);
    for (const auto& p : br.pieces) put(s, p);
    PieceRecord close;
    close.tag = "#";
    put(s, close);
    put(s, br.load_units);
    for (const auto& c : br.cases) put(s, c);
    put(s, br.cold_pull);
    if (b + 1 < m.branches.size()) put_tag(s, "3");
  }

  // The record after the last branch announces the first data group (or none).
  if (m.anchor_movements) put_point_group(s, "7", m.anchor_movements->first, m.anchor_movements->second);
  if (m.point_loads) put_point_group(s, "8", m.point_loads->first, m.point_loads->second);
  if (m.constraints) {
    put_tag(s, "9");
    put(s, m.constraints->first);
    for (const auto& c : m.constraints->second) put(s, c);
    ConstraintRecord close;
    close.tag = "#";
    put(s, close);
  }
  if (m.combinations) {
    put_tag(s, m.combinations->tag.str().c_str());
    CountRecord count;
    count.count = static_cast<i32>(m.combinations->combinations.size());
    put(s, count);
    for (const auto& c : m.combinations->combinations) {
      CombinationRecord r;
      r.c = c;
      put(s, r);
    }
  }
  for (const auto& rec : m.tail) s.put(rec);
  if (!m.anchor_movements && !m.point_loads && !m.constraints && !m.combinations && m.tail.empty())
    put_tag(s, "END");
}

namespace {

template <class R>
void read_one(RecordSource& src, R& rec, const std::string& what) {
  std::vector<char> bytes;
  if (!src.next(bytes)) throw rt::FormatError("model file ends before " + what);
  decode(bytes, rec, what);
}

}  // namespace

HeaderSummary read_header(RecordSource& src) {
  HeaderSummary h;
  Header3 h3;
  read_one(src, h.h1, "header record 1");
  read_one(src, h.h2, "header record 2");
  read_one(src, h3, "header record 3");
  read_one(src, h.h4, "header record 4");
  read_one(src, h.h5, "header record 5");
  read_one(src, h.h6, "header record 6");
  read_one(src, h.h7, "header record 7");
  // The run driver prints these counts: a negative one is a damaged word, not a model.
  for (auto [count, what] : {std::pair{h.h4.nbran, "branches"}, std::pair{h.h4.nanch, "anchors"},
                             std::pair{h.h4.nq, "constraints"}})
    if (count < 0)
      throw rt::FormatError("header record 4: number of " + std::string(what) + " " + std::to_string(count) +
                            " is negative");
  if (h.h4.nrhv < 1 || h.h4.nrhv > kMaxLoadCases)
    throw rt::FormatError("header record 4: number of load vectors " + std::to_string(h.h4.nrhv) +
                          " outside 1 to " + std::to_string(kMaxLoadCases));
  Header8 h8;
  h8.count = h.h4.nrhv;
  read_one(src, h8, "header record 8 (load-vector names)");
  h.names = std::move(h8.names);
  read_one(src, h.h9, "header record 9");
  return h;
}

}  // namespace binmodel
