// The Class 1 input report: the loading combinations, the Eq. 9 combinations, the derived load
// sets and the user stress indices; then per branch the material, the stress indices of every
// point with their out-of-roundness factors, and the load case data. While printing, the branch
// sections convert the extra data's values to the analysis units and write them back to the .PC1.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "asme1/extra.hpp"
#include "asme1/indices.hpp"
#include "rt/array.hpp"
#include "statics/sv1layout.hpp"

namespace CLS2A {

void REPRN0(const std::vector<sv1::Label>& NAME, const std::vector<std::array<i32, 22>>& IDCAS,
            const std::vector<USERSI_T>& USRSI, const rt::Array<i32, 3>& LDSET, const rt::Array<i32, 2>& LDEQ9);
void REPRNT(const std::vector<sv1::Label>& NAME, std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, CaseArrays& A);
// Branch heading and material block; converts DC0002's Sy, Su, Sm and cold modulus. A cold or
// design case outside the job where Sm or the modulus must come from it: a listing error line
// and igo = -1.
void REPRNB(const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD);
void REPRNC(const std::vector<sv1::Label>& NAME, const std::vector<BPV_MODULE::LOADCASE_DATA_T>& LCD, CaseArrays& A);
// The line or lines of point IPT of the current piece; false when nothing was printed.
bool REPRNP(i32 IPT, const PIPE_EXTRA_T& RECORD, const std::vector<sv1::Label>& NAME, const std::vector<float>& F1AB,
            bool first_of_branch);

// Factor of a stress given in force unit code f and length unit code l, in the analysis units.
float STRESS_FACTOR(i32 f, i32 l);

}  // namespace CLS2A
