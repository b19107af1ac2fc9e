#pragma once
// Customer names the database stores in Arabic whatever the interface language: the program
// writes and matches them as they are; a screen shows them through a translation.

namespace pos {

// The walk-in customer of a web order without one, as old sales store it too: it never carries
// a debt.
inline constexpr const char* kWalkInCustomer = "نقدي عميل";

}  // namespace pos
