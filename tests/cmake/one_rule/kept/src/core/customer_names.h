/* Defines two reserved customer names once, as narrow strings shared by the includers. */
inline constexpr const char* kCashCustomer = "العميل النقدي";
inline constexpr const char* kOnlineStoreCustomer = "دورفان (المتجر الالكتروني)";
