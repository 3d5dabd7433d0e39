#pragma once

#include <QColor>
#include <cstdint>

namespace quarin::reports {

// Reports and page files carry Windows colour values 0x00BBGGRR.
inline QColor FromWindowsColour(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

inline constexpr std::int32_t kBlack = 0;
inline constexpr std::int32_t kWhite = 0xFFFFFF;

}  // namespace quarin::reports
