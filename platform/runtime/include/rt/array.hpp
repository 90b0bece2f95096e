// Arrays indexed as the analysis programs index them: 1-based by default, first index fastest.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace rt {

template <typename T, std::size_t Rank = 1>
class Array {
 public:
  Array() { extent_.fill(0); lower_.fill(1); }

  // Extents of each dimension, lower bounds 1.
  template <typename... Ext>
  explicit Array(Ext... ext) { lower_.fill(1); resize(ext...); }

  template <typename... Ext>
  void resize(Ext... ext) {
    static_assert(sizeof...(Ext) == Rank, "one extent per dimension");
    std::size_t i = 0;
    ((extent_[i++] = ext < 0 ? 0 : static_cast<std::ptrdiff_t>(ext)), ...);
    std::size_t n = 1;
    for (auto e : extent_) n *= static_cast<std::size_t>(e);
    data_.assign(n, T{});
  }

  // Lower bound of dimension d (0-based dimension number), for arrays that start at 0.
  void set_lower(std::size_t d, std::ptrdiff_t lb) { lower_[d] = lb; }

  template <typename... Idx>
  T& operator()(Idx... idx) { return data_[offset(idx...)]; }
  template <typename... Idx>
  const T& operator()(Idx... idx) const { return data_[offset(idx...)]; }

  // Checked access for indices that come from files.
  template <typename... Idx>
  T& at(Idx... idx) {
    if (!in_range(idx...)) throw std::out_of_range("array index out of range");
    return data_[offset(idx...)];
  }
  template <typename... Idx>
  bool in_range(Idx... idx) const {
    static_assert(sizeof...(Idx) == Rank);
    std::ptrdiff_t v[] = {static_cast<std::ptrdiff_t>(idx)...};
    for (std::size_t d = 0; d < Rank; ++d)
      if (v[d] < lower_[d] || v[d] >= lower_[d] + extent_[d]) return false;
    return true;
  }

  std::ptrdiff_t extent(std::size_t d = 0) const { return extent_[d]; }
  std::size_t size() const { return data_.size(); }
  bool empty() const { return data_.empty(); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }
  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  void clear() { data_.clear(); extent_.fill(0); }

 private:
  template <typename... Idx>
  std::size_t offset(Idx... idx) const {
    static_assert(sizeof...(Idx) == Rank, "one index per dimension");
    std::ptrdiff_t v[] = {static_cast<std::ptrdiff_t>(idx)...};
    std::ptrdiff_t off = 0, stride = 1;
    for (std::size_t d = 0; d < Rank; ++d) {
      assert(v[d] >= lower_[d] && v[d] < lower_[d] + extent_[d]);
      off += (v[d] - lower_[d]) * stride;
      stride *= extent_[d];
    }
    return static_cast<std::size_t>(off);
  }

  std::array<std::ptrdiff_t, Rank> extent_{};
  std::array<std::ptrdiff_t, Rank> lower_{};
  std::vector<T> data_;
};

}  // namespace rt
