#pragma once
// A shop as a cashier meets it, for the sales page's audits and screenshots: a few products (one
// with a long name), a customer with debt and one held order of that customer.

#include <QString>

namespace pos::test {

inline constexpr const char* kTillLongNameBarcode = "6130003";
inline constexpr const char* kTillBreadBarcode = "6130002";
inline constexpr const char* kTillCustomer = "Karim Benali";
inline constexpr const char* kTillCustomerPriceType = "تجزئة";

// Into the current program folder's database; commits.
void seed_till_shop();

}  // namespace pos::test
