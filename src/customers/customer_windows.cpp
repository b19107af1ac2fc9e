/*
 * Supplies the functions that open the add form, the edit form and the details window. Each holds
 * its own copy of the user, so it can be called long after customer_record_windows() has returned.
 * The edit and details functions print an exception to standard output and open nothing.
 */
#include "customers/customer_windows.h"

#include <cstdio>
#include <exception>

#include "customers/customer_details_window.h"
#include "customers/customer_form_card.h"

namespace pos {

CustomerWindows customer_record_windows(const UserData& user) {
  CustomerWindows w;
  w.add = [user](QWidget* parent, std::function<void()> on_saved) {
    CustomerFormCard::open(parent, user, std::nullopt, std::move(on_saved));
  };
  w.edit = [user](QWidget* parent, qint64 id, std::function<void()> on_saved) {
    try {
      std::optional<customers::CustomerRecord> record;
      {
        auto conn = connect_db();
        record = customers::load_customer(conn, id);
      }
      // A customer who no longer exists gives no record: nothing opens and on_saved is not called.
      if (record) CustomerFormCard::open(parent, user, std::move(record), std::move(on_saved));
    } catch (const std::exception& e) {
      std::printf("Error opening edit modal: %s\n", e.what());
    }
  };
  w.details = [user](QWidget* parent, qint64 id, std::function<void()> on_saved) {
    try {
      CustomerDetailsWindow::open(parent, id, user, std::move(on_saved));
    } catch (const std::exception& e) {
      std::printf("Error opening details modal: %s\n", e.what());
    }
  };
  return w;
}

}  // namespace pos
