#pragma once
// The shared widget kit in one include: dialogs, tables, live scaling, labels and text
// helpers, the calendar, the option menu, stored pictures and the quick add-supplier form.
// Including it builds nothing and reads nothing; every member is declared in its own header.

#include "core/safe_after.h"
#include "ui/add_supplier_window.h"
#include "ui/arabic_label.h"
#include "ui/calendar_popup.h"
#include "ui/colors.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/live_scaling.h"
#include "ui/logic/bidi_text.h"
#include "ui/logic/stored_images.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/option_menu.h"
#include "ui/window_fit.h"
