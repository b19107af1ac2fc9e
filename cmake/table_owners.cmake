# Reads the sources under SRC and fails when a shared table is written outside its owner, when
# a widget file holds SQL on it, or when a product is looked up outside the catalogue. Run as: cmake -DSRC=<src folder> -P table_owners.cmake
#
# A widget file is any file of a folder whose CMakeLists.txt declares a pos_module or links
# Qt6::Widgets, outside its logic/ folders.

if(NOT SRC)
  message(FATAL_ERROR "table_owners: SRC is not set")
endif()

# table -> the folder (under SRC) that alone writes it.
set(_owners
    "products=catalog/"
    "sales_transactions=sales/logic/"
    "sales_returns=sales/logic/"
    "suppliers=suppliers/logic/"
    "supplier_transactions=suppliers/logic/"
    "customers=customers/"
    "customer_payments=customers/logic/")

# file or folder|table|reason: writes outside the owner that stay where they are. The schema and
# the data clearing name their tables through lists, which this check does not read.
set(_allowed
    "core/repairs.cpp|sales_transactions|one-time repairs, each with its done-flag"
    "cloud/catalog_pulls.cpp|products|the category pull leaves the products of a category the service removed without one, still synced"
    "core/schema_defaults.cpp|customers|the two built-in customers, seeded once"
    "core/schema_tables.cpp|customers|sync marks only: rows sharing a service id keep it on the first, before its unique index"
    "customers/accounts/logic/customer_debt.cpp|customer_payments|merge_customer_into moves the payments with the debt of a row the service took as another, uncount_payment takes a refused one out of the debt"
    "core/schema_migrations.cpp|supplier_transactions|the one-time move of old purchase notes to items_json"
    "ui/logic/add_supplier_store.cpp|suppliers|the add-supplier dialog both purchase pages open, below the suppliers module"
    "cloud/debt_backfills.cpp|supplier_transactions|sync marks only, below the owners' layer"
    "cloud/debt_backfills.cpp|customer_payments|sync marks only, below the owners' layer"
    "cloud/pushes.cpp|customer_payments|sync marks only: a payment refused for good, and its refusal told"
    "cloud/debt_backfills.cpp|customers|sync marks only, below the owners' layer"
    "cloud/relays.cpp|supplier_transactions|sync marks only, below the owners' layer"
    "cloud/pulls/|suppliers|the pulls apply the service's suppliers below the owners' layer"
    "cloud/pulls/|supplier_transactions|the pulls apply the service's ledger rows below the owners' layer"
    "cloud/pulls/|customers|the pulls apply the service's customers and debts below the owners' layer"
    "cloud/pulls/|customer_payments|the pulls apply the service's payments below the owners' layer")

# Finding one product by its barcode or name is the catalogue's (catalog/): the others call it.
# file or folder|reason: look-ups that stay where they are.
set(_lookups_allowed
    "core/product_names.cpp|below the catalogue: the translations of a logged or printed name"
    "products_editor/logic/product_store.cpp|the editor's whole row, read into its own typed record"
    "cloud/pulls/|the pulls compare the stored row below the catalogue's layer"
    "cloud/catalog_pulls.cpp|the catalogue pull compares the five columns it may change and the pending mark")
# Folders that read products only through the catalogue.
set(_read_through_catalog "sales/")

set(_write_verbs "(UPDATE|INSERT INTO|INSERT OR [A-Z]+ INTO|REPLACE INTO|DELETE FROM)")
set(_any_verbs "(FROM|JOIN|UPDATE|INTO)")
set(_gap "[ \t\r\n\"]+")
# The same, also across a "\n" written inside a string.
set(_sql_gap "([ \t\r\n\"]|\\\\n)+")
set(_end "([^a-z0-9_]|$)")

include(${CMAKE_CURRENT_LIST_DIR}/widget_files.cmake)
pos_widget_folders(${SRC} _widget_dirs)

set(_faults)
file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/*.cpp ${SRC}/*.h)
list(SORT _files)
foreach(_file ${_files})
  file(READ ${SRC}/${_file} _text)
  pos_is_widget_file("${_file}" "${_widget_dirs}" _widget)
  string(FIND "${_file}" "catalog/" _at)
  if(NOT _at EQUAL 0)
    if(_text MATCHES "FROM${_sql_gap}products${_sql_gap}WHERE${_sql_gap}(barcode|name)[ \t]*(=|IN[ \t(])")
      set(_ok FALSE)
      foreach(_entry ${_lookups_allowed})
        string(REPLACE "|" ";" _entry "${_entry}")
        list(GET _entry 0 _allowed_path)
        string(FIND "${_file}" "${_allowed_path}" _at)
        if(_at EQUAL 0)
          set(_ok TRUE)
        endif()
      endforeach()
      if(NOT _ok)
        list(APPEND _faults "${_file}: looks up a product by barcode or name, which catalog/ does")
      endif()
    endif()
    foreach(_dir ${_read_through_catalog})
      string(FIND "${_file}" "${_dir}" _at)
      if(_at EQUAL 0 AND _text MATCHES "${_any_verbs}${_gap}products${_end}")
        list(APPEND _faults "${_file}: reads products, which ${_dir} reads through catalog/")
      endif()
    endforeach()
  endif()
  foreach(_pair ${_owners})
    string(REPLACE "=" ";" _pair "${_pair}")
    list(GET _pair 0 _table)
    list(GET _pair 1 _owner)
    if(_widget AND _text MATCHES "${_any_verbs}${_gap}${_table}${_end}")
      list(APPEND _faults "${_file}: a widget file holds SQL on ${_table}")
    endif()
    string(FIND "${_file}" "${_owner}" _at)
    if(NOT _at EQUAL 0 AND _text MATCHES "${_write_verbs}${_gap}${_table}${_end}")
      set(_ok FALSE)
      foreach(_entry ${_allowed})
        string(REPLACE "|" ";" _entry "${_entry}")
        list(GET _entry 0 _allowed_file)
        list(GET _entry 1 _allowed_table)
        string(FIND "${_file}" "${_allowed_file}" _in)
        if(_in EQUAL 0 AND _allowed_table STREQUAL _table)
          set(_ok TRUE)
        endif()
      endforeach()
      if(NOT _ok)
        list(APPEND _faults "${_file}: writes ${_table}, which only ${_owner} writes")
      endif()
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _lines)
  message(FATAL_ERROR "Table owners broken:\n  ${_lines}")
endif()
message(STATUS "Table owners kept in ${SRC}")
