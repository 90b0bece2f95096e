// The record layouts of older job files and their conversions into the current records, for the
// job file reader. Every conversion takes exactly the stored bytes of one record (its size
// below) and builds the current record over that record's defaults, by the byte offsets of the
// stored layouts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vormdoc/document.hpp"

namespace vormdoc {

// A current record from exactly its stored bytes.
template <class T>
T DecodeAt(const char* p) {
  rt::ByteReader r(p, RecordCodec<T>::Size(), "record");
  T rec;
  RecordCodec<T>::Read(r, rec);
  return rec;
}

inline constexpr std::size_t kOldPointSize = 56;
inline constexpr std::size_t kOldBranchSize = 20;
inline constexpr std::size_t kOldLabelSize = 41;
inline constexpr std::size_t kOldBranchDataSize = 73;
inline constexpr std::size_t kOldPipeDataSize = 47;
inline constexpr std::size_t kOldestTeeSize = 43;
inline constexpr std::size_t kOldTeeSize = 96;
inline constexpr std::size_t kOldNozzleSize = 46;
inline constexpr std::size_t kOldSupportSize = 136;
inline constexpr std::size_t kOldSpecialDataSize = 83;
inline constexpr std::size_t kOldFittingSize = 168;
inline constexpr std::size_t kOldJobReducerSize = 188;
inline constexpr std::size_t kOldSIFMarkerSize = 72;
inline constexpr std::size_t kOldMaterialSize = 1604;
inline constexpr std::size_t kOldAnalysisParamsSize = 1181;
inline constexpr std::size_t kOldTrigSize = 88;
inline constexpr std::size_t kOldColdPullSize = 2816;
inline constexpr std::size_t kOldMRSCaseSize = 1924;
inline constexpr std::size_t kOldForcingFunctionSize = 8036;
inline constexpr std::size_t kOldRaftSize = 2100;
inline constexpr std::size_t kOldestRaftSize = 2048;
inline constexpr std::size_t kOldestBendSize = 29;
// An assembled user-definable support of the oldest files: reserved word, line count, a header
// of 824 bytes and 500 lines of 76.
inline constexpr std::size_t kOldUserSupportHeaderSize = 824;
inline constexpr std::size_t kOldUserSupportSize = 8 + kOldUserSupportHeaderSize + 500 * TUserSupportLine::kSize;
// The shortest typed bend record (an elbow of a file below 6.06.0.02).
inline constexpr std::size_t kOldestBendObjectSize = 92;

// A 56-byte point: the current point, the position of its bend in the older bend list (-1
// none) and, for files below 6.00.2.11, the SIF value in its last eight bytes.
struct OldPoint {
  TVormPoint point;
  std::int32_t old_bend = -1;
  double sif = 0.0;
};
OldPoint ConvertOldPoint(const char* p);
CBranch ConvertOldBranch(const char* p);
TBranchEndLabel ConvertOldLabel(const char* p);
CBranchData ConvertOldBranchData(const char* p);
CPipeData ConvertOldPipeData(const char* p);
CPipeData EmptyOldPipeData();
CTee ConvertOldestTee(const char* p);  // 43 bytes
CTee ConvertOldTee(const char* p);     // 96 bytes
TNozzle ConvertOldNozzle(const char* p);
CSupport ConvertOldSupport(const char* p);
CSpecialData ConvertOldSpecialData(const char* p);
CReducer ConvertOldFittingReducer(const char* p);
CSIFMarker ConvertOldSIFMarker(const char* p);
CSIFMarker EmptyOldSIFMarker();
CMaterial ConvertOldMaterial(const char* p);
TAnalysisParams ConvertOldAnalysisParams(const char* p);
CTrig ConvertOldTrig(const char* p);
CColdPull ConvertOldColdPull(const char* p);
// The case of slot k: number k + 1, "Earthquake k+1".
CMRSCase ConvertOldMRSCase(const char* p, int k);
// nullptr: an empty slot, a deleted function.
TForcingFunction ConvertOldForcingFunction(const char* p);
// nullptr: a free raft slot. The oldest layout has no number: slot + 1 and "Raft <number>".
TSeismicRaft ConvertOldRaft(const char* p, bool numbered, int slot);
// nullptr: a deleted group; otherwise the member slots that are not -1 and the name after them.
TGroup ConvertOldGroup(const char* p, int slots);

// A 29-byte bend entry as a bend object; none for a kind outside 0..7.
std::optional<libfiles::COldBend> ConvertOldestBend(const char* p);
// The direction sign of every special part becomes the point at its built-in end.
void ConvertSpecialDirections(TDoc& doc);

// The conversions of the code data block that the file's version asks for.
void ConvertCodeData(CodeDataBlock& block, std::int32_t code, std::int32_t edition, std::int32_t version);
// "N/mm" -> "mm/N" and the like, in the stiffness unit text of the current state.
void InvertStiffnessUnitText(TCurrentState& state);
// Items 2 to 6 not given take the value of the loadcase before in the listing order.
void FillLoadcaseDataFromPrevious(TDoc& doc);

// The tidy-up that ends every read.
void JobReadTidyUp(TDoc& doc);

}  // namespace vormdoc
