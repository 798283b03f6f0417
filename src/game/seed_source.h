// Where the generator's reseeds read their value: a seam of its own, apart from any clock that paces frames.
#pragma once

#include <cstdint>

namespace brimto {

class SeedSource {
 public:
  virtual ~SeedSource() = default;
  // The high-resolution counter; false when it cannot be read.
  virtual bool PerformanceCounter(std::uint64_t& value) = 0;
  // Milliseconds since an arbitrary start, the fallback without a counter.
  virtual std::uint32_t Milliseconds() = 0;
};

}  // namespace brimto
