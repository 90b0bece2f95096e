/*
 * Loads dynamic analysis results and mode shapes from files made of length-framed records, then
 * answers lookups on the values held in memory. The bytes of a file go through SequentialRecords,
 * which cuts them into records, and through Record, which checks bounds before it hands out a
 * number. Dynamics::Load reads pipe results before support results, because the support reader
 * uses the result type found by the first. Damaged data is signalled by DynamicsFormatError, which
 * the two loaders catch to discard what was read and tell the user.
 */
#include "oxel/framework/dynamics.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "oxel/framework/data.hpp"
#include "uilib/text.hpp"

namespace oxfw {

namespace {

// Stands in for the twelve values and the time of a second time-history set whose marker is zero,
// so code using those results must test for it before doing arithmetic.
constexpr float kUndefined = 2e27f;
// Counts of cases fit in one header record.
constexpr i32 kMaxCases = static_cast<i32>(kMaxRecordBytes / 4);

// Word and byte access to one record, refusing to read past its data.
class Record {
 public:
  Record(std::vector<unsigned char> data, const char* what) : d_(std::move(data)), what_(what) {}
  // Whole words only: a record of 15 bytes counts as 3 words.
  std::size_t words() const { return d_.size() / 4; }
  std::size_t bytes() const { return d_.size(); }
  template <class T>
  T At(std::size_t byte) const {
    // The check comes before the copy, so a record shorter than its layout ends in an exception.
    // Reading a double at byte 48 needs at least 56 bytes.
    if (byte + sizeof(T) > d_.size()) throw DynamicsFormatError(std::string("short ") + what_ + " record");
    T v;
    // The copy avoids a cast, since the offset need not be aligned for T.
    std::memcpy(&v, d_.data() + byte, sizeof(T));
    return v;
  }
  i32 Int(std::size_t w) const { return At<i32>(4 * w); }
  float Real(std::size_t w) const { return At<float>(4 * w); }
  const unsigned char* data() const { return d_.data(); }
  // Takes a count of words, not an index: Need(4) makes Int(0) to Int(3) readable.
  void Need(std::size_t w) const {
    if (words() < w) throw DynamicsFormatError(std::string("short ") + what_ + " record");
  }

 private:
  std::vector<unsigned char> d_;
  // Held as a plain pointer, so the text must outlive the record; string literals are passed here.
  const char* what_;
};

Record Next(SequentialRecords& f, const char* what) { return Record(f.Next(), what); }

// Passes a count from the file through if it lies from 0 to the limit, both included. Loops and
// size sums below rely on it not being negative.
i32 Count(i32 n, i32 limit, const char* what) {
  if (n < 0 || n > limit) throw DynamicsFormatError(std::string("bad count of ") + what);
  return n;
}

// Every counted record takes at least two bytes of the file.
void CountedRecordsFit(const SequentialRecords& f, long long records) {
  // Rejects a huge count before a loop starts on it. The smallest record is a length byte, no data
  // and a closing byte, so 10 records need at least 20 bytes. The sign is tested first because the
  // cast would turn a negative count into a large one.
  if (records < 0 || static_cast<unsigned long long>(records) * 2 > f.remaining())
    throw DynamicsFormatError("counts beyond the data");
}

void Damaged(const std::string& path, const DynamicsFormatError& e) {
  ShowDataError("The dynamics file " + path + " is damaged (" + e.what() + "); its results are not shown.");
}

}  // namespace

// False means the file could not be opened. An empty file still gives true and no bytes, and the
// first Next() on it then throws.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  bytes.assign(std::istreambuf_iterator<char>(f), {});
  return !f.bad();
}

// Cuts out the next record in one of two framings. A first byte below 0xFF is the length itself,
// with one closing byte: 100 data bytes move the position by 102. 0xFF announces a four-byte
// length, with five closing bytes: 300 data bytes move it by 310. The closing bytes are skipped
// without being compared with the length.
std::vector<unsigned char> SequentialRecords::Next() {
  if (AtEnd()) throw DynamicsFormatError("the file ends before its counted records");
  const std::size_t left = remaining();
  std::size_t n, head, tail;
  if (bytes_[pos_] != 0xFF) {
    n = bytes_[pos_];
    head = 1;
    tail = 1;
  } else {
    // The marker and its four length bytes must be there before the length is copied out.
    if (left < 5) throw DynamicsFormatError("the file ends inside a record");
    i32 len;
    std::memcpy(&len, &bytes_[pos_ + 1], 4);
    // The sign is tested before the cast to an unsigned size.
    if (len < 0 || static_cast<std::size_t>(len) > kMaxRecordBytes)
      throw DynamicsFormatError("a record longer than 20000 bytes");
    n = static_cast<std::size_t>(len);
    head = 5;
    tail = 5;
  }
  if (n > kMaxRecordBytes) throw DynamicsFormatError("a record longer than 20000 bytes");
  if (head + n + tail > left) throw DynamicsFormatError("the file ends inside a record");
  std::vector<unsigned char> data(bytes_.begin() + static_cast<long>(pos_ + head),
                                  bytes_.begin() + static_cast<long>(pos_ + head + n));
  // Reached only after the checks have passed, so a record that throws leaves the position at its
  // start.
  pos_ += head + n + tail;
  return data;
}

void ReadSequentialRecord(SequentialRecords& file, std::vector<unsigned char>& buffer) { buffer = file.Next(); }

// Stops at the first zero byte or after 4 * n bytes, so n = 2 gives at most 8 characters. The
// caller must make sure that many bytes can be read.
std::string LabelFromWords(const unsigned char* words, int n) {
  std::string s;
  for (int i = 0; i < 4 * n && words[i] != 0; ++i) s += static_cast<char>(words[i]);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Dynamics

void Dynamics::Clear() { *this = Dynamics(); }

// A file that cannot be opened is no failure here: the readers' return values are ignored and its
// results stay absent. False is returned only for damaged data, and then the results of both files
// are dropped, even if the first was read in full.
bool Dynamics::Load(const std::string& base, int unitsSystem) {
  basePath = base;
  try {
    ReadPipeResults();
  } catch (const DynamicsFormatError& e) {
    // This resets basePath as well, so the message is built from the parameter.
    Clear();
    Damaged(base + ".DY2", e);
    return false;
  }
  try {
    ReadSupportResults(unitsSystem);
  } catch (const DynamicsFormatError& e) {
    Clear();
    Damaged(base + ".DY3", e);
    return false;
  }
  return true;
}

// After the header comes one record per branch, whose second word counts its pipe entries. An
// entry is an id record followed by one value record per end, or by four for a time history.
bool Dynamics::ReadPipeResults() {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(basePath + ".DY2", bytes)) return false;
  SequentialRecords f(std::move(bytes));
  const Record h = Next(f, "header");
  h.Need(4);
  type = h.Int(0);
  caseCount = Count(h.Int(1), kMaxCases, "dynamic cases");
  combinedCaseCount = Count(h.Int(2), caseCount, "combined cases");
  branchCount = Count(h.Int(3), INT32_MAX, "branches");
  // The case numbers follow the four fixed words, so 3 cases need a header of 7 words.
  h.Need(4 + static_cast<std::size_t>(caseCount));
  for (i32 i = 0; i < caseCount; ++i) caseNumbers.push_back(h.Int(4 + i));
  CountedRecordsFit(f, branchCount);
  const bool th = type == 3;
  for (i32 b = 0; b < branchCount; ++b) {
    const Record br = Next(f, "branch");
    const i32 p = Count(br.Int(1), INT32_MAX, "pipe entries");
    // Records per entry: the id plus two, or the id plus four for a time history.
    CountedRecordsFit(f, static_cast<long long>(p) * (th ? 5 : 3));
    std::vector<DynamicPipeResult> pipes;
    for (i32 j = 0; j < p; ++j) {
      DynamicPipeResult r;
      r.id = Next(f, "pipe id").Int(0);
      if (!th) {
        for (auto* end : {&r.first, &r.second}) {
          const Record v = Next(f, "pipe values");
          // One record holds all cases of one end, 12 words each. Case 1 takes words 12 to 23.
          v.Need(12 * static_cast<std::size_t>(caseCount));
          for (i32 c = 0; c < caseCount; ++c) {
            ValueSet s;
            for (int k = 0; k < 12; ++k) s[k] = v.Real(12 * c + k);
            end->push_back(s);
          }
        }
      } else {
        // The order is first end set 1, first end set 2, second end set 1, second end set 2. Each
        // end therefore collects two sets, at index 0 and 1.
        for (int rec = 0; rec < 4; ++rec) {
          const Record v = Next(f, "time-history values");
          v.Need(14);
          const bool firstEnd = rec < 2, case2 = rec % 2 == 1;
          ValueSet s;
          for (int k = 0; k < 6; ++k) {
            // The halves are swapped on the way in: the file has words 0 to 5 for movements and 6
            // to 11 for forces, while the stored set starts with forces.
            s[k] = v.Real(6 + k);      // forces and moments
            s[6 + k] = v.Real(k);      // translations and rotations
          }
          const float marker = v.Real(12);
          float time = v.Real(13);
          // Only the second set is blanked; a first set with a zero marker keeps its values. The
          // marker itself is stored as read.
          if (case2 && marker == 0.0f) {
            s.fill(kUndefined);
            time = kUndefined;
          }
          (firstEnd ? r.first : r.second).push_back(s);
          (firstEnd ? r.first_markers : r.second_markers).push_back(marker);
          (firstEnd ? r.first_times : r.second_times).push_back(time);
        }
      }
      pipes.push_back(std::move(r));
    }
    pipeResults.push_back(std::move(pipes));
  }
  return true;
}

bool Dynamics::ReadSupportResults(int unitsSystem) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(basePath + ".DY3", bytes)) return false;
  SequentialRecords f(std::move(bytes));
  // Divides moments in the layout with one set per entry: under unit system 1 a moment of 2400 is
  // stored as 200. Time-history values are stored undivided.
  const double momentFactor = unitsSystem == 1 ? 12.0 : (unitsSystem == 2 || unitsSystem == 3) ? 1000.0 : 1.0;
  const Record h = Next(f, "header");
  h.Need(4);
  const i32 branches = h.Int(0);
  const i32 n = Count(h.Int(1), kMaxCases, "dynamic cases");
  const i32 c = Count(h.Int(2), INT32_MAX, "constraint entries");
  const i32 a = Count(h.Int(3), INT32_MAX, "anchor entries");
  const Record t = Next(f, "totals");
  // The last field starts at byte 64 and takes four. The test also covers the direct reads through
  // data() below, which have no check of their own.
  if (t.bytes() < 68) throw DynamicsFormatError("short totals record");
  massUnit.clear();
  for (int i = 0; i < 2 && t.data()[i] != 0; ++i) massUnit += static_cast<char>(t.data()[i]);
  totalMass = t.At<float>(4);
  for (int i = 0; i < 3; ++i) {
    participatingMassFactors[i] = t.At<double>(8 + 8 * i);
    participatingMassMatrix[i] = t.At<double>(32 + 8 * i);
  }
  degreesOfFreedom = t.At<i32>(56);
  masterCount = t.At<i32>(60);
  slaveCount = t.At<i32>(64);

  if (type == 0) {
    // Without pipe results the entry records tell the layout: 15 words for a response
    // spectrum, 27 (two value sets) for a time history.
    type = 3;
    // With no entries to look at, the type stays 3. The sum is formed in 64 bits because each
    // count may be as large as an i32 allows.
    if (c + static_cast<long long>(a) > 0 && !f.AtEnd()) {
      // Looking ahead is done on a copy, so f still stands at the first entry.
      SequentialRecords peek = f;
      if (peek.Next().size() < 27 * 4) type = 1;
    }
  }
  const bool th = type == 3;
  // The branch count of this header replaces the earlier one for a time history only.
  if (th) branchCount = branches;

  auto entry = [&](int words) {
    const Record e = Next(f, "support entry");
    e.Need(static_cast<std::size_t>(words));
    return e;
  };
  if (!th) {
    // Entries are repeated for each case: 3 cases with 4 constraints and 2 anchors make 18
    // records.
    CountedRecordsFit(f, static_cast<long long>(n) * (static_cast<long long>(c) + a));
    const double degrees = 180.0 / std::numbers::pi;
    auto read = [&](i32 count) {
      std::vector<DynamicSupportResult> list;
      for (i32 k = 0; k < count; ++k) {
        const Record e = entry(15);
        DynamicSupportResult r;
        r.label = uilib::Trimmed(LabelFromWords(e.data(), 2));
        for (int i = 0; i < 3; ++i) {
          // Words 9 to 14 become values 0 to 5 and words 3 to 8 become values 6 to 11, which puts
          // forces and moments first as in the pipe results. Rotations are turned from radians to
          // degrees, so 0.01 is stored as about 0.573.
          r.values[i] = e.Real(9 + i);
          r.values[3 + i] = static_cast<float>(e.Real(12 + i) / momentFactor);
          r.values[6 + i] = e.Real(3 + i);
          r.values[9 + i] = static_cast<float>(e.Real(6 + i) * degrees);
        }
        list.push_back(std::move(r));
      }
      return list;
    };
    // The file alternates constraints and anchors case by case, so the two reads must keep this
    // order. The outer index of both lists is the case.
    for (i32 j = 0; j < n; ++j) {
      constraintResults.push_back(read(c));
      anchorResults.push_back(read(a));
    }
  } else {
    CountedRecordsFit(f, static_cast<long long>(c) + a);
    // Here an entry occurs once and carries both sets, in words 3 to 14 and 15 to 26. They are
    // split into two lists, so the outer index is 0 or 1 for the set.
    auto read = [&](i32 count, std::vector<std::vector<DynamicSupportResult>>& lists) {
      std::vector<DynamicSupportResult> one, two;
      for (i32 k = 0; k < count; ++k) {
        const Record e = entry(27);
        DynamicSupportResult r1, r2;
        r1.label = r2.label = uilib::Trimmed(LabelFromWords(e.data(), 2));
        for (int i = 0; i < 12; ++i) {
          r1.values[i] = e.Real(3 + i);
          r2.values[i] = e.Real(15 + i);
        }
        one.push_back(std::move(r1));
        two.push_back(std::move(r2));
      }
      lists.push_back(std::move(one));
      lists.push_back(std::move(two));
    };
    read(c, constraintResults);
    read(a, anchorResults);
  }
  return true;
}

namespace {
template <class V>
const auto& At(const V& v, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) throw std::out_of_range("dynamic results index");
  return v[static_cast<std::size_t>(i)];
}
}  // namespace

// The index c picks a case, or set 0 or 1 of a time history. An index out of range throws
// std::out_of_range before out is written.
void Dynamics::GetPipeValues(int branch, int position, bool firstEnd, int c, float out[12]) const {
  const DynamicPipeResult& p = At(At(pipeResults, branch), position);
  const ValueSet& s = At(firstEnd ? p.first : p.second, c);
  std::copy(s.begin(), s.end(), out);
}

// Gives the first entry whose label matches exactly. Labels were trimmed on loading, so the one
// passed in must be trimmed too. Without a match out is left alone.
bool Dynamics::GetSupportValues(bool constraints, const std::string& label, int c, float out[12]) const {
  for (const DynamicSupportResult& r : At(constraints ? constraintResults : anchorResults, c)) {
    if (r.label == label) {
      std::copy(r.values.begin(), r.values.end(), out);
      return true;
    }
  }
  return false;
}

// Times are stored for time histories only; for other types the list is empty and the call throws.
// The result can be kUndefined for the second set.
double Dynamics::GetTimeHistoryValue(int branch, int position, bool firstEnd, int c) const {
  const DynamicPipeResult& p = At(At(pipeResults, branch), position);
  return At(firstEnd ? p.first_times : p.second_times, c);
}

// ---------------------------------------------------------------------------------------------
// ModeShapes

ModeShapes::ModeShapes(const std::string& p, int modesWanted) : path(p) { ReadFile(modesWanted); }

// Skips the model description in front of the modes by following its counts, then reads up to
// modesWanted modes. False means the file could not be opened or is damaged; a break in the mode
// numbering still returns true.
bool ModeShapes::ReadFile(int modesWanted) {
  modes.clear();
  modesAvailable = modesRead = 0;
  orderError = false;
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  try {
    SequentialRecords f(std::move(bytes));
    const Record h = Next(f, "header");
    h.Need(8);
    modesAvailable = h.Int(4);
    const i32 B = Count(h.Int(5), INT32_MAX, "branches");
    const i32 c6 = Count(h.Int(6), INT32_MAX, "header records");
    const i32 c7 = Count(h.Int(7), INT32_MAX, "header records");
    // Wanting 10 of 6 modes reads 6, and a negative number on either side reads none.
    const i32 toRead = std::max(0, std::min(modesWanted, modesAvailable));
    Next(f, "header");
    CountedRecordsFit(f, static_cast<long long>(c6) + c7 + B);
    for (long long k = 0; k < static_cast<long long>(c6) + c7; ++k) f.Next();
    for (i32 b = 0; b < B; ++b) {
      const Record r = Next(f, "branch");
      const i32 k = Count(r.Int(11), INT32_MAX, "branch records");
      CountedRecordsFit(f, k);
      for (i32 i = 0; i < k; ++i) f.Next();
    }
    for (i32 m = 1; m <= toRead; ++m) {
      const Record mr = Next(f, "mode");
      // Modes are numbered from 1 in the file and must follow one another. At the first mismatch
      // reading stops, and the modes before it are kept.
      if (mr.Int(0) != m) {
        orderError = true;
        break;
      }
      ModeShape mode;
      mode.index = m - 1;
      mode.frequency = mr.Real(1);
      for (i32 b = 0; b < B; ++b) {
        const i32 q = Count(Next(f, "mode branch").Int(1), INT32_MAX, "pipe records");
        CountedRecordsFit(f, q);
        for (i32 j = 0; j < q; ++j) {
          const Record pr = Next(f, "mode pipe");
          pr.Need(14);
          ModePipeShape s;
          s.branch = b;
          s.position = j;
          // The first two words are passed over; six values for the first end and six for the
          // second follow.
          for (int k = 0; k < 12; ++k) s.values[k] = pr.Real(2 + k);
          mode.pipes.push_back(s);
        }
      }
      modes.push_back(std::move(mode));
    }
  } catch (const DynamicsFormatError& e) {
    modes.clear();
    modesAvailable = 0;
    orderError = false;
    Damaged(path, e);
    return false;
  }
  modesRead = static_cast<i32>(modes.size());
  return true;
}

// Takes a zero-based mode and returns kUnset for one that was not read.
double ModeShapes::GetFrequency(int mode) const {
  if (mode < 0 || static_cast<std::size_t>(mode) >= modes.size()) return kUnset;
  return modes[static_cast<std::size_t>(mode)].frequency;
}

// Searches the mode's pipes for the branch and position, then copies values 0 to 5 for the first
// end or 6 to 11 for the second. When it returns false, out is untouched.
bool ModeShapes::GetModeDeflections(int mode, int branch, int position, bool firstEnd, double out[6]) const {
  if (mode < 0 || static_cast<std::size_t>(mode) >= modes.size()) return false;
  for (const ModePipeShape& s : modes[static_cast<std::size_t>(mode)].pipes) {
    if (s.branch == branch && s.position == position) {
      for (int k = 0; k < 6; ++k) out[k] = s.values[(firstEnd ? 0 : 6) + k];
      return true;
    }
  }
  return false;
}

// Finds the longest vector formed by the first three values at either end of a pipe, over the
// modes read: 3, 4, 0 gives 5. With no modes it returns -10, which no real length can be.
double ModeShapes::GetMaxDeflection() const {
  if (modes.empty()) return -10;
  double most = 0;
  for (const ModeShape& m : modes)
    for (const ModePipeShape& s : m.pipes)
      for (int e : {0, 6})
        most = std::max(most, std::sqrt(double(s.values[e]) * s.values[e] + double(s.values[e + 1]) * s.values[e + 1] +
                                        double(s.values[e + 2]) * s.values[e + 2]));
  return most;
}

}  // namespace oxfw
