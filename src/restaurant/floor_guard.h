#pragma once
// How the floor plan reports what went wrong with the database.

#include <functional>

class QWidget;

namespace pos::restaurant {

// Runs one database action. A failure prints one "[restaurant_tables_module] " line with `what`
// (a sentence ending in ": ") and the error, and shows a translated error box owned by `owner`;
// false then.
bool run_guarded(QWidget* owner, const char* what, const std::function<void()>& action);
// The translated error of a row that is no longer stored (the text key `key`).
void report_gone(QWidget* owner, const char* key);

}  // namespace pos::restaurant
