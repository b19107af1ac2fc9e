# Reads the sources under ROOT (its src/ and tests/ folders) and fails where a rule the program
# keeps in one place gets a copy: a second size cap for network pictures, a page reading the
# line icons itself, a carton count worked out beside the stock move, a choice (a payment method,
# a filter, a setting) told by its shown, translated text, a document's number written in
# another form, a top-up amount read without the amount budget, a second matcher of lines to
# products, the interface waiting for the API key, the API key read from its settings row, a
# cloud test fixture with row helpers of its own, stored bytes decoded without utf8_text, a
# window maximised by code of its own, a field's text selected as it takes the focus by code of
# its own, a chooser's file type named in words of its own, a
# record's identity at the cloud service made from the device id outside the one place that
# gives it (joined by "+", filled into a "%1:%2" form or joined in SQL), a product marked unsent
# or bound a mark beside the catalogue's two marks, a sale's amounts written beside the one write
# that checks them, an amount printed on a document in a form of
# its own, a move of a supplier's debt that marks the supplier unsent, in whichever order its
# statement sets them, a document that opens its printer beside the roll page and the A4 page, a
# built-in customer's name written beside the one place that holds it, a screen printing a
# document without the target send_document gives it, a value fenced in a document beside
# printing::isolated, a value fenced anywhere beside fenced, a customer's name written beside
# the forms and the pull, a name matched as a reserved customer's beside the one match, the form of
# an own sale's id at the service made or read beside
# remote_sales, a customers row given a service id outside the pull, an upload's marks written
# apart from its answer's ids, the upload's payload reaching into the pulls that read it, a
# setting read by a statement of its own, the marks of an IN list made beside db::placeholders, a customer's deletion written without the debt shown here, a payment linked to her customer's deletion beside the one rule that holds the deletion back for it, a service id read by a reader that takes any value, a delayed call
# whose timer outlives what it was for, a table's columns sized beside CustomTreeTable, a
# translated text closed by a colon of its own, a report naming a customer beside the one label
# that tells customers apart by their stored names, a transaction begun or ended by a statement of
# its own, an answer to records taken by its status or read beside the one reader of the
# service's answers, a date set in a sentence unfenced, a figure a pull or a web order takes
# read beside the one reader.
# Run as: cmake -DROOT=<project folder> -P one_rule.cmake

if(NOT ROOT)
  message(FATAL_ERROR "one_rule: ROOT is not set")
endif()

# Each rule: the one place, as docs/architecture.md names it; the files it reads (a folder
# prefix, or "" for every file; "-" before a prefix leaves those files out); what a copy looks
# like; the files that hold the rule itself; and what the one place is. Fields are separated by
# "|"; a list of files by ",". Comment lines are not read.
#
# A pattern is matched on a file's whole text, its comments left out and a string literal split
# over lines joined into one, so a statement written over two lines is read as one. A pattern
# keeps to one line unless it says otherwise: its negated classes leave out "\n".
set(_no_name "([^\"\nWn]|n[^a\"\nW])*")
set(_no_where "([^\"\nW]|W[^H\"\n])*")
set(_rules
    "platform::kPictureCap|src/|kPictureCap[ \t]*=|src/platform/logic/picture_file.h|defines a picture size cap: platform::kPictureCap is the one"
    "platform::kPictureCap|src/|constexpr[^=\n]*=[ \t]*platform::kPictureCap|-|renames platform::kPictureCap: use it as it is"
    "platform::kPictureCap|src/|10 \\* 1024 \\* 1024|src/platform/logic/picture_file.h|writes the 10 MB picture cap again: platform::kPictureCap is the one"
    "read_nav_icon|src/|assets/nav_icons|src/ui/logic/nav_icons.cpp,src/app/pictures/|reads the line icons itself: read_nav_icon (ui/logic/nav_icons.h) is their loader"
    "catalog::move_stock|src/|\"[^\"\n]*carton_stock[ \t]*=|src/catalog/logic/stock_move.cpp|works a carton count out itself: catalog::move_stock and carton_stock_follows keep it"
    "chosen_key|src/|[=!]=[ \t]*_\\(|_\\([^;\n]*\\)[ \t]*[=!]=[^=]|-|tells a choice by its translated text: the item's key tells it (chosen_key, ui/option_menu.h)"
    "InvoiceLine|src/printing/,src/previews/|number_text\\(|src/printing/logic/invoice_document.cpp|writes a document's number in a form of its own: InvoiceLine's texts are the one form"
    "topup_amount|src/topup/|parse_number\\(|-|reads a top-up amount without the amount budget: topup_amount reads it with parse_amount"
    "catalog::ProductCatalog|src/|\\[\\^\\)\\]\\*|src/catalog/logic/product_catalog.cpp|matches a line's name without its \"(...)\" itself: catalog::ProductCatalog finds a line's product"
    "may_have_api_key|src/,-src/cloud/,-/logic/|(has_api_key|[^_a-z]api_key)\\(\\)|src/cloud_ui/store_profile_window.cpp|waits for the API key on the interface thread: ask may_have_api_key, and read the key where the request is sent"
    "RequestContext::api_key|src/,-src/cloud/|setting\\((QStringLiteral\\()?\"api_key\"|-|reads the API key from its settings row, emptied once the key is in the credential store: the cloud manager's identity holds it (RequestContext::api_key)"
    "test::DbRows|tests/cloud/|(^|\n)[ \t]*(static )?(void|QVariant|qint64) (exec|value|insert|one)\\(const QString&|-|gives a cloud test its own row helpers: test::DbRows (support/db_rows.h) is the one"
    # A column's text decoded by hand: in the call itself, or in the few statements after its read.
    "utf8_text|src/|QString::fromUtf8\\([A-Za-z_0-9.>\\[-]+\\]?\\.[a-zA-Z]*[dD]ata\\(\\)|QString::fromUtf8\\([^;\n]*sqlite3_column_(text|blob)|sqlite3_column_(text|blob)\\([^;]*[;]([^;]*[;])?([^;]*[;])?[^;]*QString::fromUtf8\\(|src/core/text.h,src/core/text.cpp|decodes stored or received bytes itself, which drops a leading U+FEFF: utf8_text (core/text.h) keeps every character"
    "file_filter|src/|\\(\\*\\.[A-Za-z]|[A-Za-z] \\(\\*\\)[\";]|src/ui/save_dialog.cpp|names a chooser's file type in words of its own: file_filter and image_files_filter (ui/save_dialog.h) name it in the interface language"
    "show_maximized|src/|showMaximized\\(|setWindowState\\([^;\n]*WindowMaximized|src/ui/window_fit.cpp|maximises a window itself: show_maximized (ui/window_fit.h) is the one way, and never sizes a window to the screen"
    # A selection made within three statements of a focus event or change.
    "select_all_on_focus|src/|(FocusIn|focusInEvent|focusChanged)([^;]*[;])?([^;]*[;])?[^;]*selectAll\\(|src/ui/select_on_focus.cpp|selects a field's text itself as it takes the focus, before a click places the cursor or after a key selected it: select_all_on_focus (ui/select_on_focus.h) selects it, by a click or a key"
    # The key joined in C++ (by "+" or a "%1:%2" form filled with the device id) or in SQL.
    "stamp_service_key|src/|[Dd]evice[A-Za-z_]*(\\([^)\n]*\\))?[ \t]*\\+[ \t]*(QLatin1Char\\(':'\\)|QStringLiteral\\(\":|\":)|%[0-9]:%[0-9][^\"\n]*\"[ \t\n]*\\)?[ \t\n]*\\.arg\\([^;]*[Dd]evice|':[a-z_%0-9]+:'|\\|\\|[ \t]*':'[ \t]*\\|\\||src/core/device_id.cpp|makes a record's identity at the service from the device id itself: stamp_service_key (core/device_id.h) gives it once, in the transaction that makes the record"
    # Any mark of the row, written or bound, is the catalogue's own.
    "whole_row_unsent|src/catalog/|is_synced[ \t]*=[ \t]*[0?:@]|src/catalog/logic/product_rows.cpp|marks a product unsent itself: whole_row_unsent and stock_move_unsent (catalog/logic/product_rows.h) tell a stock move from an edit"
    # A sale's total, paid or remaining amount set by a statement of its own.
    "write_sale_figures|src/|UPDATE sales_transactions SET[^\"\n]*[ ,](total_amount|paid_amount|remaining_debt)[ \t]*=|src/sales/logic/sale_figures.cpp|writes a sale's amounts itself, unchecked: write_sale_figures (sales/logic/sale_figures.h) refuses those figures_fault finds and moves the debt after the sale with them"
    "printing::money|src/printing/|format_currency\\(|src/printing/logic/print_primitives.cpp|prints an amount in a form of its own: printing::money keeps its figure whole with its sign"
    # A screen's call of a document that names no target: the settings' printer, never asked.
    "send_document|src/,-/logic/|print_receipt\\([^;\n]*printers(_?\\(\\))?\\)[ \t]*[;]|print_delivery_receipt\\([^;\n]*printers(_?\\(\\))?\\)[ \t]*[;]|print_customer_statement\\([^;\n]*printers(_?\\(\\))?\\)[ \t]*[;]|print_test_page\\([^;\n]*printers(_?\\(\\))?\\)[ \t]*[;]|print_materials_requirements\\([^;\n]*printers(_?\\(\\))?\\)[ \t]*[;]|print_formal_invoice\\([^,;\n]*,[ \t]*\\{\\}|-|sends a document to a printer without its target, so the built-in PDF printer never asks for its file: send_document (printing/send_document.h) resolves the printer and asks"
    "RollPage|src/,-src/platform/|open_printer\\(|src/printing/logic/roll_page.cpp,src/printing/logic/print_primitives.cpp|opens a printer for a document itself, on a paper of its own choosing: a roll document's page is RollPage's, an A4 document's _create_a4_dc's, each asking the printer for its paper"
    # A SET list that moves the debt and marks the row, in either order, and sets no name (an
    # edit of the supplier sets its name).
    # A finished text handed to a line, or as one of its arguments.
    "log_text|src/|(LogText::plain|log_text)\\(([^;]*[^A-Za-z0-9_:>.])?_\\(|-|makes a sync-log line of a translated text, which keeps the language it was made in: log_text (core/log_text.h) keeps the key and arguments, a translated argument made by log_text too"
    "is_built_in_customer|src/|العميل النقدي|دورفان \\(المتجر|src/core/customer_names.h|writes a built-in customer's name itself: kCashCustomer and kOnlineStoreCustomer (core/customer_names.h) hold the names, and is_built_in_customer tells them"
    # A customers row inserted, or a SET list before its WHERE that writes the name.
    "names_a_reserved_customer|src/|(INSERT|REPLACE)( OR [A-Z]+)? INTO customers[ \t]*\\(|UPDATE customers SET${_no_where}[ ,(]name[ \t]*=|src/customers/logic/customer_records.cpp,src/cloud/pulls/customer_pulls.cpp,src/core/schema_defaults.cpp|writes a customer's name beside the forms and the pull, which may make a customer under a built-in or walk-in name: add_customer and update_customer refuse what names_a_reserved_customer (core/customer_names.h) finds, the customers pull what is_reserved_customer_name finds and a rename onto what names_a_reserved_customer finds"
    # A name brought to how it reads (its case folded, its letters decomposed or taken to their
    # skeletons, its marks, tatweel or what draws nothing dropped) beside the one match.
    "names_a_reserved_customer|src/|toCaseFolded\\(|Other_Format|Mark_NonSpacing|NormalizationForm_KD|decomposition\\(|0x0640|\\\\u0640|uspoof_|UCHAR_DEFAULT_IGNORABLE_CODE_POINT|src/core/customer_names.cpp|reads a name as a reserved customer's itself, which a lookalike passes: names_a_reserved_customer (core/customer_names.h) is the one match of a name that passes for a built-in or walk-in customer, its case, tatweel, marks, compatibility forms, spaces and letters of other scripts read as the screens show them"
    # The form itself in a literal, in C++ or SQL.
    "is_service_sale_id|src/|[\"']st_|src/sales/logic/remote_sales.cpp|makes or reads the id of an own sale at the service itself: is_service_sale_id, own_upload_id, sale_of_own_upload_id and holds_no_service_sale_id (sales/logic/remote_sales.h) hold its form"
    "printing::isolated|src/printing/,src/previews/|QChar\\(0x2068\\)|[^_A-Za-z0-9]fenced\\(|src/printing/logic/print_primitives.cpp|fences a value in a document itself: printing::isolated fences it, and a name with direction marks of its own in every document"
    # An opening isolate and its closing mark in one statement, as characters or in a literal.
    "fenced|src/|(QChar\\((0x206[678]|k[A-Za-z]*Isolate)\\)|\\\\u206[678])[^;]*(QChar\\((0x2069|kPop[A-Za-z]*)\\)|\\\\u2069)|src/core/bidi_fence.cpp|fences a value itself, which a direction control left open inside it breaks: fenced (core/bidi_fence.h) balances the value's own controls and closes the fence"
    "take_uploaded_customer_ids|src/|customers SET remote_id|src/cloud/pulls/customer_pulls.cpp,src/core/schema_tables.cpp|gives a customers row a service id itself: the customers pull and take_uploaded_customer_ids (cloud/pulls/customer_pulls.cpp) link one row to one id"
    "take_upload_answer|src/|(mark_sent_rows|take_uploaded_customer_ids|keep_kept_customers|take_introduced_customer_ids)\\(|src/cloud/sync_payload.h,src/cloud/sync_payload.cpp,src/cloud/pulls/pulls.h,src/cloud/pulls/customer_pulls.cpp,src/cloud/upload_answer.cpp|writes an upload's marks or its answer's ids on their own, so a stop between the two leaves rows sent that no upload carries again: take_upload_answer (cloud/upload_answer.h) writes both in one transaction"
    # The pulls read the payload; the payload never reaches back into them.
    "take_upload_answer|src/cloud/sync_payload|#include[ \t]*\"cloud/pulls/|pulls::|-|reaches into the pulls from the upload's payload, which the pulls read, so each leans on the other: take_upload_answer (cloud/upload_answer.h), above both, takes an answer to both"
    # An IN list's marks made by a loop or a list of its own.
    "db::placeholders|src/|(QLatin1String|QStringLiteral)\\(\",\\?\"\\)|QStringList\\([^;\n]*\"\\?\"\\)|src/core/db.cpp|writes the marks of a statement's IN list itself: db::placeholders (core/db.h) writes \"?,?,…\" for n values"
    # A value read from the settings by a statement written in place.
    "stored_setting|src/|\"SELECT value FROM settings|src/core/db.cpp|reads a setting with a statement of its own: stored_setting (core/db.h) reads one on the caller's connection, get_setting on its own"
    "write_customer_tombstone|src/|write_tombstone\\([^;\n]*\"customers\"|INSERT INTO deleted_records[^;\n]*'customers'|src/core/tombstone.cpp|writes a customer's deletion itself, without the debt shown here: write_customer_tombstone (core/tombstone.h) gives it the debt at which alone the service deletes her, and her row's id here, which she takes again if the service keeps her"
    # A payment's customer joined to her deletion here, in either order.
    "DeletionWaitsForPayments|src/|local_id[ \t]*=[ \t]*[A-Za-z_%0-9]*\\.?customer_id|customer_id[ \t]*=[ \t]*[A-Za-z_%0-9]*\\.local_id|src/cloud/deletion_wait.cpp|links a payment to her customer's deletion itself: DeletionWaitsForPayments (cloud/deletion_wait.h) is the one rule by which her payments go up under what her deletion keeps and her deletion waits for them, which the payments push, the upload and the sync cycle take"
    # A reader that takes any value, or the member of an id read by key_text or param.
    "service_id|src/cloud/|(^|[^a-z_])id_text\\(|(key_text|param)\\([^()\n]*find\\([ \t\n]*QStringLiteral\\(\"([a-z]+_)?(id|uuid)\"\\)|-|reads a service id with a reader that takes any value: service_id (cloud/answer_reading.h) takes only an id the service gives, and key_text only what is no id (a barcode, a service key)"
    # A delay of a literal other than 0, or of a name.
    "_safe_after|src/|QTimer::singleShot\\([ \t\n]*([^0 \t\n]|0[^,\n])|src/core/safe_after.cpp|schedules a delayed call with QTimer::singleShot, whose timer stays with the event loop until it fires, its target gone or not: _safe_after (core/safe_after.h) gives the timer to the target, and a cancel stops it"
    # A body's column given a width, or the width split, anywhere but the table itself.
    "fit_column_widths|src/|(body\\(\\)|body_)->setColumnWidth\\(|->resizeSection\\(|split_widths\\(|src/ui/custom_tree_table.cpp,src/ui/logic/column_widths.h,src/ui/logic/column_widths.cpp|sizes a table's columns itself, which cuts an amount or a date where text could give way: CustomTreeTable sizes them by fit_column_widths (ui/logic/column_widths.h)"
    # A translated text and a colon added to it in one statement, or a "%1:" form it fills.
    "colon_label|src/|(^|[^A-Za-z0-9_])_\\([^;]*\\+=?[ \t\n]*(QLatin1Char\\(':'\\)|QChar\\(u?':'\\)|u?':'|(QStringLiteral\\(|QLatin1String\\(|QString\\()?u?\" ?: ?\")|\"%[0-9] ?:[^;]*[^A-Za-z0-9_]_\\(|src/core/colon_label.cpp|closes a translated text with a colon itself, which French sets apart: colon_label, colon_closed and colon_line (core/colon_label.h) close it as the interface language writes it"
    # A report that shows a customer by a translation of its own may group by what it shows.
    "customer_label|src/reports/|(translate|shown)_customer_name\\(|src/reports/logic/grouped_reports.cpp|names a customer in a report itself, which may sum two customers that show alike as one: customer_identity tells them apart by the stored name and customer_label (reports/logic/grouped_reports.h) shows it"
    # A literal that is a transaction's own statement, as the wrapper runs them.
    "db::WriteTransaction|src/|\"(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)(\"| [A-Z])|src/core/db.cpp|begins or ends a transaction with a statement of its own, which the wrapper cannot follow: db::WriteTransaction, db::ReadSnapshot and db::Savepoint (core/db.h) begin and end them, a WriteTransaction never nests into a read snapshot, and a transaction that cannot be rolled back closes its connection"
    # A 2xx taken by its status, or an answer's body read in place.
    "service_answer|src/cloud/,-src/cloud/store_settings.cpp,-src/cloud/activity_upload.cpp,-src/cloud/catalog_pulls.cpp|[=!]=[ \t]*201([^0-9]|$)|201[ \t]*[=!]=|(json::parse[a-z_8]*|read_answer)\\([^;\n]*(->|\\.)(body|text\\(\\))|src/cloud/service_answer.cpp,src/cloud/pulls/pull_frame.cpp|takes a record's answer by its status or reads it itself, which takes a proxy's or a portal's page for the service's answer: service_answer (cloud/service_answer.h) takes only a JSON object, and accepted_status the status of a call whose answer says nothing"
    # A date member handed to a translated sentence as it stands.
    "isolated_dates|src/|(^|[^_A-Za-z0-9])_\\([^;]*[{][^;{}]*[.>]([a-z_]*_)?date[ \t\n]*[,}]|src/ui/logic/bidi_text.cpp|sets a date in a sentence as it stands, which after Arabic words reads from the right: isolated_dates (ui/logic/bidi_text.h) fences it to read year, month, day"
    # A figure from outside read by a reader of its own: a lax number reader, a text parsed in
    # place, or a figure's member taken as it stands.
    "service_figure|src/cloud/pulls/,src/web_orders/|(^|[^a-z_])(number_of|safe_float|safe_int|parse_number|parse_amount|figure_of_text)\\(|toDouble\\(&|(param|param_or)\\([^;\n]*\"([a-z]+_)*(amount|price|cost|qty|quantity|stock|debt|balance|salary|limit|total|points)\"|src/cloud/pulls/pull_frame.cpp,src/web_orders/logic/web_order.cpp|reads a figure from outside itself, which stores 1e308, infinity or a price below zero: service_figure (cloud/pulls/pull_frame.h) reads every figure a pull takes and read_number (web_orders/logic/web_order.h) every figure of a web order, refusing the record alone"
    "service_figure|src/web_orders/|toDouble\\(|src/web_orders/logic/web_order.cpp|reads a web order's figure itself, which takes 1e308 or a quantity below zero: read_number (web_orders/logic/web_order.h) reads every figure of a web order, and checked_figure each one worked out"
    "update_supplier|src/|UPDATE suppliers SET${_no_name}[ ,](debt[ \t]*=${_no_name}[ ,]is_synced|is_synced[ \t]*=${_no_name}[ ,]debt[ \t]*=)${_no_name}(WHERE|\")|-|marks a supplier unsent for a move of its debt, which sends a stale copy of its details: the ledger row and the receipt carry the move, and only an edit of the supplier (update_supplier) marks it")
# store_profile_window.cpp reads the key on its worker, to fill the form once the credential
# store has answered.

# The small trees that break the rules on purpose, for this check's own tests.
set(_skipped "tests/cmake/")

set(_files)
foreach(_dir src tests)
  if(IS_DIRECTORY ${ROOT}/${_dir})
    file(GLOB_RECURSE _found RELATIVE ${ROOT} ${ROOT}/${_dir}/*.cpp ${ROOT}/${_dir}/*.h)
    list(FILTER _found EXCLUDE REGEX "^${_skipped}")
    list(APPEND _files ${_found})
  endif()
endforeach()
list(SORT _files)

# TRUE when `file` starts with, or holds, one of the comma-separated `prefixes` (a prefix
# beginning with "/" may stand anywhere in the path).
function(_one_rule_matches file prefixes out)
  set(_hit FALSE)
  string(REPLACE "," ";" _list "${prefixes}")
  foreach(_prefix ${_list})
    string(FIND "${file}" "${_prefix}" _at)
    if(_at EQUAL 0 OR (_prefix MATCHES "^/" AND _at GREATER -1))
      set(_hit TRUE)
    endif()
  endforeach()
  set(${out} ${_hit} PARENT_SCOPE)
endfunction()

# Each rule's fields in variables of its own (a pattern may hold ";", which a list would split,
# so a rule writes its ";" as "[;]"), and for each rule the files it reads.
set(_count 0)
foreach(_rule ${_rules})
  # The pattern may hold "|" itself: the first two fields, the last two, and the pattern between.
  string(FIND "${_rule}" "|" _bar)
  math(EXPR _from "${_bar} + 1")
  string(SUBSTRING "${_rule}" ${_from} -1 _rest)
  string(FIND "${_rest}" "|" _bar)
  string(SUBSTRING "${_rest}" 0 ${_bar} _scope)
  math(EXPR _from "${_bar} + 1")
  string(SUBSTRING "${_rest}" ${_from} -1 _rest)
  string(FIND "${_rest}" "|" _bar REVERSE)
  math(EXPR _from "${_bar} + 1")
  string(SUBSTRING "${_rest}" ${_from} -1 _why_${_count})
  string(SUBSTRING "${_rest}" 0 ${_bar} _rest)
  string(FIND "${_rest}" "|" _bar REVERSE)
  math(EXPR _from "${_bar} + 1")
  string(SUBSTRING "${_rest}" ${_from} -1 _holders)
  string(SUBSTRING "${_rest}" 0 ${_bar} _pattern_${_count})
  string(REPLACE "," ";" _scope_list "${_scope}")
  set(_in)
  set(_out)
  foreach(_s ${_scope_list})
    if(_s MATCHES "^-")
      string(SUBSTRING "${_s}" 1 -1 _s)
      list(APPEND _out "${_s}")
    else()
      list(APPEND _in "${_s}")
    endif()
  endforeach()
  list(JOIN _in "," _in)
  list(JOIN _out "," _out)
  foreach(_file ${_files})
    _one_rule_matches("${_file}" "${_in}" _read)
    if(_read AND _out)
      _one_rule_matches("${_file}" "${_out}" _left_out)
      if(_left_out)
        set(_read FALSE)
      endif()
    endif()
    if(_read AND NOT _holders STREQUAL "-")
      _one_rule_matches("${_file}" "${_holders}" _holder)
      if(_holder)
        set(_read FALSE)
      endif()
    endif()
    if(_read)
      set("_read_${_count}_${_file}" TRUE)
    endif()
  endforeach()
  math(EXPR _count "${_count} + 1")
endforeach()
math(EXPR _last_rule "${_count} - 1")

# Each file is read once: what a comment says is not code (from "//" or "/*" after a space or at
# a line's start, and a block comment's " * " lines), and a literal split over lines is one.
set(_faults)
foreach(_file ${_files})
  set(_text)
  foreach(_i RANGE ${_last_rule})
    if(NOT _read_${_i}_${_file})
      continue()
    endif()
    if(NOT DEFINED _text)
      file(READ ${ROOT}/${_file} _text)
      string(REGEX REPLACE "(^|[ \t\n])(//|/\\*)[^\n]*" "\\1" _text "${_text}")
      string(REGEX REPLACE "(^|\n)[ \t]*\\*( [^\n]*)?" "\\1" _text "${_text}")
      string(REGEX REPLACE "\"[ \t]*\n[ \t]*\"" "" _text "${_text}")
    endif()
    if(_text MATCHES "${_pattern_${_i}}")
      list(APPEND _faults "${_file}: ${_why_${_i}}")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(REMOVE_DUPLICATES _faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "A rule kept in one place has a copy:\n  ${_lines}")
endif()
message(STATUS "Each rule kept in one place in ${ROOT}")
