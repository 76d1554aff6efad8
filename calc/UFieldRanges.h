#pragma once

// The ranges of the windows' numeric fields, by the quantity they hold. The windows give them to
// their fields, and the routines' property tests draw their inputs from them: a range changed
// here changes both.

struct TFieldRange {
    double Min;
    double Max;
};

namespace FieldRange {

// Every strength and percentage, typed or computed.
inline constexpr TFieldRange Strength{0, 100};
// Litres, typed or computed: up to 2^31.
inline constexpr TFieldRange Volume{0, 2147483648.0};
// The water of the sugar and brine window reaches 2^31 + 256, its sugar or salt only 2^31.
inline constexpr TFieldRange Water{0, 2147483904.0};
inline constexpr TFieldRange Solute{0, 2147483648.0};
// The temperatures of the alcoholmeter's table, °C.
inline constexpr TFieldRange Temperature{10, 44};
// 2^31 + 256 either way: far beyond any coefficient of the table, so it never clamps one.
inline constexpr TFieldRange Coefficient{-2147483904.0, 2147483904.0};

} // namespace FieldRange
