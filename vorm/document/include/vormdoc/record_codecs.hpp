// Byte images of the library records that the document keeps copies of (materials, bends,
// fittings, pipe sizes): libfiles' own encoders, so a record has one stored form everywhere.
#pragma once
#include "libfiles/bend.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "vormdoc/record_io.hpp"

namespace vormdoc {

namespace detail {
template <class T, std::vector<char> (*Encode)(const T&), T (*Decode)(const char*), std::size_t N>
struct LibraryCodec {
  static void Write(rt::ByteWriter& w, const T& rec) {
    const std::vector<char> b = Encode(rec);
    w.bytes(b.data(), b.size());
  }
  static void Read(rt::ByteReader& r, T& rec) {
    std::vector<char> b(N);
    r.bytes(b.data(), N);
    rec = Decode(b.data());
  }
  static std::size_t Size() { return N; }
};
inline libfiles::CBend DecodeFullBend(const char* p) { return libfiles::DecodeBend(p, libfiles::kBendRecordSize); }
}  // namespace detail

template <>
struct RecordCodec<libfiles::CMaterial>
    : detail::LibraryCodec<libfiles::CMaterial, libfiles::EncodeMaterial, libfiles::DecodeMaterial,
                           libfiles::kMaterialRecordSize> {};
template <>
struct RecordCodec<libfiles::CFitting>
    : detail::LibraryCodec<libfiles::CFitting, libfiles::EncodeFitting, libfiles::DecodeFitting,
                           libfiles::kFittingRecordSize> {};
template <>
struct RecordCodec<libfiles::CPipeSize>
    : detail::LibraryCodec<libfiles::CPipeSize, libfiles::EncodePipeSize, libfiles::DecodePipeSize,
                           libfiles::kPipeRecordSize> {};
template <>
struct RecordCodec<libfiles::CBend>
    : detail::LibraryCodec<libfiles::CBend, libfiles::EncodeBend, detail::DecodeFullBend,
                           libfiles::kBendRecordSize> {};

}  // namespace vormdoc
