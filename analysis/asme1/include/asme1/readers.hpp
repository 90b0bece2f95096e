// Readers of the statics results that the ASME III checks see one branch and one pipe piece at a
// time: the branch with its load-case data, and the end forces and moments of a piece.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "codecheck/types.hpp"
#include "statics/sv1layout.hpp"

namespace BPV_MODULE {

inline constexpr std::int32_t kMaxPieces = 20;  // pipe pieces of a branch of the model file

// The current branch: its directory entry and the marks of its record head.
struct BRANCH_RECORD_T {
  std::int32_t ibr = 0, numpp = 0;
  sv1::Label jnt1, jnt2;
  std::array<double, 3> gi{}, ge{};
  std::int32_t iofbr = 0, iclass = 0;
  std::array<std::int32_t, 2> itno{}, kmark{};
};

// Data of one load case on a branch, as the code checks hold it.
using LOADCASE_DATA_T = B31_TYPES::LOADCASE_DATA_T;

inline BRANCH_RECORD_T BRAN;

// Branch IS (1..nbran): BRAN, the load-case data of every load vector, and the addresses of the
// branch record, its first element record and its load-case data. A branch number outside the
// directory, a piece count outside 0..20 or a record outside the file raises RunError.
void READBR(std::int32_t IS, std::vector<LOADCASE_DATA_T>& LCD);
// The directory entry of branch IS (1..nbran), with the same checks of the branch number and the
// piece count.
sv1::BrandsT BRANCH_DIRECTORY(std::int32_t IS);
// End forces and moments of piece INP of the current branch: per load vector, end 1 then end 2,
// three forces then three moments (F12 gets 12 nrhv values).
void READFR(std::int32_t INP, std::vector<float>& F12);
// N values of results no. K (a combination or a pair slot) of piece EL.inp of the current branch
// that are not all finite numbers end the run (RunError) naming the place: a value of the file
// is damaged or beyond any pipe, and no such value is stored or listed.
void REFUSE_NOT_FINITE_RESULTS(const float* V, std::size_t N, std::int32_t K);
// The tee of a branch end's tee word IT (its sign tells the leg): 1 to ntees, else RunError.
std::int32_t TEE_NUMBER(std::int32_t IT);
// Tee record IT (1 to ntees), its directions and sizes finite and its sizes a pipe's or 0 (none):
// RunError otherwise, naming the branch of BRAN.
sv1::TeeRecord TEE_RECORD(std::int32_t IT);
// The head of the chain item at word `at` of the results file (the caller keeps `at` in the chain).
sv1::ChainHead CHAIN_HEAD(long long at);

}  // namespace BPV_MODULE
