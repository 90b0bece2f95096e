/*
 * Stores a HeatJob in a binary file and reads it back. The layout is the fixed-width texts, then
 * for each list a count and its records. Encoder and Decoder are handed to the same fields
 * function of each record type, and ForEachList sets the order of the lists, so a change to either
 * alters the format for writing and reading alike. Decoding keeps the records it can read from a
 * damaged file and returns a message about the problem.
 */
#include "heat/job_file.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "rt/binio.hpp"

namespace heat {
namespace {

struct Encoder {
  rt::ByteWriter& w;
  void i4(const std::int32_t& v) { w.i4(v); }
  void r8(const double& v) { w.r8(v); }
  void text(const std::string& s) { Padded(CutUtf8(s, kDescriptionMax), kDescriptionBytes); }
  void points(const PointArray& a) {
    for (double v : a) w.r8(v);
  }
  void Padded(const std::string& s, std::size_t n) {
    // Text beyond n bytes is dropped and shorter text is filled with NULs, so the field takes
    // exactly n bytes and the ones after it keep their offsets.
    const std::size_t k = std::min(s.size(), n);
    w.bytes(s.data(), k);
    const std::string zeros(n - k, '\0');
    w.bytes(zeros.data(), zeros.size());
  }
};

// A fixed text field up to its first NUL.
std::string UpToNul(const std::string& field) { return field.substr(0, field.find('\0')); }

struct Decoder {
  rt::ByteReader& r;
  void i4(std::int32_t& v) { v = r.i4(); }
  void r8(double& v) { v = r.r8(); }
  void text(std::string& s) { s = CutUtf8(UpToNul(r.text(kDescriptionBytes)), kDescriptionMax); }
  void points(PointArray& a) {
    for (double& v : a) v = r.r8();
  }
};

// Counts inside a record beyond its arrays are cut to them; true when one was.
template <class R>
bool CutCounts(R&) { return false; }
// Keeps a count read from a file within the point arrays, which later loops index by it.
bool CutCount(std::int32_t& count) {
  if (count >= 0 && count <= kMaxPoints) return false;
  count = count < 0 ? 0 : kMaxPoints;
  return true;
}
bool CutCounts(ArbitraryTable& r) { return CutCount(r.count); }
bool CutCounts(InitialTempProfile& r) { return CutCount(r.count); }

// Must follow the order in which ForEachList visits the lists, since DecodeHeatJob picks the names
// by a running index.
const char* const kListNames[] = {"pipe descriptions", "fluid descriptions", "fluid transients",
                                  "arbitrary fluid transients", "arbitrary fluid velocities",
                                  "insulation data", "initial temperature profiles", "time data",
                                  "run data", "discontinuity pairs"};

}  // namespace

std::string EncodeHeatJob(const HeatJob& job) {
  rt::ByteWriter w;
  Encoder e{w};
  // One byte less than the field, so at least one NUL follows the text.
  e.Padded(CutUtf8(job.calculation, kJobTextBytes - 1), kJobTextBytes);
  for (const auto& t : job.titles) e.Padded(CutUtf8(t, kJobTextBytes - 1), kJobTextBytes);
  e.Padded(CutUtf8(job.units, kJobTextBytes - 1), kJobTextBytes);
  job.ForEachList([&](const auto& list) {
    using R = typename std::decay_t<decltype(list)>::value_type;
    w.i4(static_cast<std::int32_t>(list.size()));
    for (const R& rec : list) R::fields(rec, e);
  });
  return std::string(w.buffer().begin(), w.buffer().end());
}

// Writes to a temporary file first and renames it over the target, so a failed write leaves the
// earlier job file as it was. The modified flag is cleared only once the rename has succeeded.
bool WriteHeatJob(HeatJob& job, const std::string& path) {
  const std::string bytes = EncodeHeatJob(job);
  const std::string temp = path + ".tmp~";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
    out.close();
    if (out.fail()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  job.modified = false;
  return true;
}

// Appends to the lists, so the job should come in cleared, as ReadHeatJob does. An empty result
// means no problem was found.
std::string DecodeHeatJob(HeatJob& job, const std::string& bytes) {
  rt::ByteReader r(bytes.data(), bytes.size(), "job file");
  const std::size_t head = 7 * kJobTextBytes;
  if (bytes.size() < head) return "The job file ends inside its titles; nothing was read.";
  job.calculation = UpToNul(r.text(kJobTextBytes));
  for (auto& t : job.titles) t = UpToNul(r.text(kJobTextBytes));
  job.units = UpToNul(r.text(kJobTextBytes));

  Decoder d{r};
  std::string problem;
  bool stop = false;
  int index = 0;
  job.ForEachList([&](auto& list) {
    using R = typename std::decay_t<decltype(list)>::value_type;
    const char* name = kListNames[index++];
    // ForEachList goes on to the remaining lists regardless, so this flag makes their turns do
    // nothing.
    if (stop) return;
    if (r.remaining() < 4) {
      stop = true;
      problem = std::string("The job file ends before the ") + name + "; the data after it are missing.";
      return;
    }
    const std::int32_t count = r.i4();
    const std::size_t size = RecordSize<R>();
    const std::size_t whole = r.remaining() / size;
    std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    // Checked before the reserve below, so a damaged count cannot ask for a huge amount of memory.
    // With 100-byte records, a count of 5 and 250 bytes left, whole is 2 and two records are read.
    if (count < 0 || n > whole) {
      stop = true;
      n = count < 0 ? 0 : whole;
      problem = "The job file is damaged: it gives " + std::to_string(count) + " " + name +
                " where only " + std::to_string(n) + " whole records follow; the data from there on are missing.";
    }
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      R rec;
      R::fields(rec, d);
      // CutCounts stands first so that it runs even when a problem is already noted; the other
      // order would skip the cut.
      if (CutCounts(rec) && problem.empty())
        problem = std::string("The job file is damaged: a record of the ") + name +
                  " counts more than its 50 entries; it keeps the 50.";
      list.push_back(std::move(rec));
    }
  });
  return problem;
}

std::string ReadHeatJob(HeatJob& job, const std::string& path) {
  job.Clear();
  job.path.Parse(path);
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty job that keeps the path, and no message.
  if (!in) return {};
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string problem = DecodeHeatJob(job, bytes);
  job.modified = false;
  return problem;
}

}  // namespace heat
