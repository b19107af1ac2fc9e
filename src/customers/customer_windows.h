#pragma once
// The customer form, the edit form and the account window as the customers screen opens them.

#include "core/user.h"
#include "customers/crm_tab.h"

namespace pos {

CustomerWindows customer_record_windows(const UserData& user);

}  // namespace pos
