#pragma once
// Size columns: quantities are stored per size position S1 … Sn in every detail table; n comes
// from the host procedure GetSizeCount.
#include <cstdint>

namespace vq {

// n, asked of the host database at every call (nothing is cached).
std::int16_t SizeColumnCount(std::int16_t posted);

}  // namespace vq
