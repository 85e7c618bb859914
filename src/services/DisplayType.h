#pragma once
// What linked shapes show while a presentation is edited. The numbers are the ones the types have
// always had: a presentation's display-type tag stores them, and they are the positions of the
// toolbar's list and of the Display sub-menu's buttons.
#include <cstdint>

namespace grenlow {

enum class DisplayType : std::int32_t {
    None = 0,             // none chosen or read yet
    Value = 1,            // the value itself
    Connection = 2,       // the connection's name
    Column = 3,           // the column's name
    Index = 4,            // the row number
    ColumnIndex = 5,      // the column's name, a blank, the row number
    ConnectionColumn = 6, // the connection's name, a blank, the column's name
};

// The display type a stored number or list position stands for. Any other number is kept as it is:
// it shows nothing, and a presentation that read it from its tag writes it back unchanged.
constexpr DisplayType DisplayTypeFromNumber(std::int32_t number)
{
    return static_cast<DisplayType>(number);
}

// The number a display type is stored as.
constexpr std::int32_t DisplayTypeNumber(DisplayType type)
{
    return static_cast<std::int32_t>(type);
}

} // namespace grenlow
