// Money arithmetic that never overflows: sums stop at the 32-bit limits.
#pragma once

#include <cstdint>
#include <limits>

namespace brimto {

inline std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t r = static_cast<std::int64_t>(a) + b;
  if (r < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (r > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

}  // namespace brimto
