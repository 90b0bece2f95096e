// Dynamics results of the ASME III checks: the .DYN copied into the paged work file .DV1, the
// dynamic case list, the point values of the current pipe piece, the dynamic moment at a point
// and the moments at a branch connection.
//
// .DV1 (paged file 2): words 1..4 nbran, nlc, notp, icue; from 5 the nlc case numbers; from
// IADRT0 = nlc + 5 the notp connection entries of 6 nlc + 3 words (ib1, ib2, ib3, values); from
// IADRB0 = IADRT0 + notp (6 nlc + 3) the branch directories of 122 words; from IADRP0 = IADRB0 +
// 122 nbran the point records of nlc nwd words.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rt/array.hpp"

namespace BPV_MODULE {

struct DYN001_T {
  std::int32_t nbran = 0, nlc = 0, notp = 0, icue = 0, nwd = 4, nwds = 0;
};
struct DYN002_T {
  std::int32_t ibn = 0, numpp = 0;
  std::array<std::array<std::int32_t, 3>, 40> lookp{};  // ippty, npts, first word of piece k
};
static_assert(sizeof(DYN002_T) == 122 * 4);
struct DYN003_T {
  std::int32_t ib1 = 0, ib2 = 0, ib3 = 0;
};

inline DYN001_T DYN001;
inline DYN002_T DYN002;
inline DYN003_T DYN003;

// Word addresses of the .DV1 areas.
long long IADRT0();
long long IADRB0();

// Copies the .DYN (channel 6) into the .DV1 (channel 3) and fills KASDYN; nothing when isdy = 1.
// A short or damaged file, counts beyond what the file or the job holds, or more than 40 pieces in
// a branch raise RunError naming the file. Entries of KASDYN beyond the cases read hold 0, which
// matches no case.
void RDDYN(std::vector<std::int32_t>& KASDYN);
// Position of dynamic case LCD among the first ndcomb entries of KASDYN, 0 when absent.
std::int32_t DYNCAS(std::int32_t LCD, const std::vector<std::int32_t>& KASDYN);
// Makes statics branch IS current for dynamic values.
void SETDBR(std::int32_t IS);
// Moment at point IPT (clamped to the piece's last point) of the current piece for case LC.
void GETDL4(std::int32_t& IPT, const std::vector<std::int32_t>& KASDYN, float& MX, float& MY, float& MZ,
            std::int32_t LC);
// The six values of case LC at the first and last point of the current piece.
void GETDL2(const std::vector<std::int32_t>& KASDYN, std::array<float, 6>& DF1, std::array<float, 6>& DF2,
            std::int32_t LC);
// Dynamic moment at the point GTH of the current piece for case LC.
void MDNASM(std::int32_t& IPT, const std::array<float, 3>& GTH, std::int32_t LC, const std::vector<std::int32_t>& KASDYN,
            std::array<float, 3>& DM);
// Moments of the legs of a tee: TDMOM(1:3, 1, ILC) MB, TDMOM(1:3, 2, ILC) MR.
void GETDTM(std::int32_t IS1, std::int32_t IS2, std::int32_t IS3, rt::Array<float, 3>& TDMOM);
// A force and moment set carried over the offset X.
void FTRANSFER(const std::array<float, 3>& X, const std::array<float, 6>& F, std::array<float, 6>& FP);

}  // namespace BPV_MODULE
