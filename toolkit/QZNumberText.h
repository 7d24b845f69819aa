#pragma once

#include <string>

// A number in decimal padded with leading zeros to at least two digits (7 gives "07", 123 gives "123",
// -5 gives "-05"): the frame and fruit numbers in resource names.
inline std::string QZFormatD2(int pValue) {
  const long long magnitude = pValue < 0 ? -static_cast<long long>(pValue) : pValue;
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2)
    digits.insert(0, 2 - digits.size(), '0');
  return pValue < 0 ? "-" + digits : digits;
}
