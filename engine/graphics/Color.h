#pragma once
/// Colours: linear RGBA floats in 0..1 (glm::vec4), with conversions from 8-bit channels
/// and from the "#RRGGBB" / "#RRGGBBAA" text that content files use.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

/// Red, green, blue, alpha; each 0..1.
using Color = glm::vec4;

inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color kClear{0.f, 0.f, 0.f, 0.f};

/// A colour from four 8-bit channels (each divided by 255).
Color ColorFromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
/// A colour from "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt when malformed.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine
