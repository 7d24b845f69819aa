#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

// The stored records' entries are runs of non-negative numbers joined by dots.
inline constexpr char kRecordFieldSeparator = '.';

// Exactly N non-negative numbers joined by dots, or none.
template <std::size_t N>
std::optional<std::array<int, N>> ParseRecordFields(std::string_view pEntry) {
  std::array<int, N> fields{};
  const char* at = pEntry.data();
  const char* const end = pEntry.data() + pEntry.size();
  for (std::size_t i = 0; i < N; ++i) {
    const auto [next, error] = std::from_chars(at, end, fields[i]);
    if (error != std::errc() || fields[i] < 0)
      return std::nullopt;
    const bool last = i + 1 == N;
    if (last ? next != end : next == end || *next != kRecordFieldSeparator)
      return std::nullopt;
    at = next + 1;
  }
  return fields;
}
