// Model-file records of the design-code groups "M" (BS806 family), "Q" (ASME III) and "P"
// (D1101); the groups "N", "O", "S" and "U" use binmodel::CountRecord and CombinationRecord.
#pragma once
#include <array>
#include <vector>

#include "statics/binmodel.hpp"

namespace coderec {

using binmodel::i32;
using binmodel::Tag;

// Tag and a counted list of integers; `count` tells the reader how many.
struct IntList {
  Tag tag{"L"};
  std::vector<i32> v;
  i32 count = 0;
  template <class F> void fields(F& f) { f(tag); f.seq(v, count); }
};

// "M": the parameter record.
struct Bs806Params {
  Tag tag{"MP"};
  i32 isec = 0, imsr = 0, imhs = 0, isust = 0, nidwsj = 0;
  template <class F> void fields(F& f) { f(tag); f(isec); f(imsr); f(imhs); f(isust); f(nidwsj); }
};

// "M": one occasional combination's head.
struct Bs806Occasional {
  Tag tag{"OC"};
  float strfac = 1;
  i32 isus = 0, nsoc = 0, ndoc = 0;
  template <class F> void fields(F& f) { f(tag); f(strfac); f(isus); f(nsoc); f(ndoc); }
};

// "Q": a Class 1 loading (cycles, level, ten (key, value) pairs).
struct Asme3Class1 {
  Tag tag{"C1"};
  std::array<i32, 22> w{};
  template <class F> void fields(F& f) { f(tag); f(w); }
};

// "Q": the closing record of the Class 1 loadings.
struct Asme3Class1End {
  Tag tag{"C1E"};
  std::array<i32, 2> w{};
  template <class F> void fields(F& f) { f(tag); f(w); }
};

// "Q": a Class 2/3 combination.
struct Asme3Class2 {
  Tag tag{"C2"};
  std::array<i32, 6> w{};
  template <class F> void fields(F& f) { f(tag); f(w); }
};

// "P": a D1101 combination.
struct D1101Combination {
  Tag tag{"PC"};
  std::array<i32, 3> k{};
  template <class F> void fields(F& f) { f(tag); f(k); }
};

}  // namespace coderec
