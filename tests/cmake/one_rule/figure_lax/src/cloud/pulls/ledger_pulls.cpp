// A product's price read by a lax reader of its own.
double safe_float(const json::Value* v) { return number_of(v).value_or(0); }
