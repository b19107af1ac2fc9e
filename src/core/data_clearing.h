#pragma once

namespace pos {

// Empties the shop's business records (products, customers, sales, purchases, expenses, the
// activity log, ...) and their id counters, keeping settings and employee accounts, and writes
// one reset entry into the emptied activity log. The computer gets a new device id and forgets
// what it sent of the emptied tables, so its new records never take the keys of old ones. All or
// nothing: true once committed, false (nothing changed) on any failure. Never throws.
bool clear_operational_data();

}  // namespace pos
