# Reads the widget files under SRC and fails on a string literal holding Arabic letters: what a
# page or dialog shows comes from the text tables through `_()`, in the interface's language.
# Run as: cmake -DSRC=<src folder> -P arabic_texts.cmake
#
# A widget file is any file of a folder whose CMakeLists.txt declares a pos_module or links
# Qt6::Widgets, outside its logic/ folders. Comments are not read.

if(NOT SRC)
  message(FATAL_ERROR "arabic_texts: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# file|text|reason: Arabic literals a widget file keeps. The text is the literal's whole content.
set(_allowed
    # Values the database stores as they are, whatever the interface language.
    "car_parts/car_parts_catalog_tab.cpp|موظف|the employee name stored with a sale when none is signed in"
    "customers/crm_tab.cpp|موظف|the employee name stored with a payment when none is signed in"
    "products/products_list_tab.cpp|موظف|the employee name stored in the log when none is signed in"
    "sales/sales_tab.cpp|موظف|the employee name stored with a sale when none is signed in"
    "topup/flexy_dialog.cpp|موظف|the employee name stored with a top-up when none is signed in"
    "topup/flexy_offers_window.cpp|موظف|the employee name stored with a top-up when none is signed in"
    "web_orders/web_orders_tab.cpp|موظف|the employee name stored with a sale when none is signed in"
    "products_editor/product_editor.cpp|قطعة|the stored unit of a product sold by the piece"
    "products_editor/product_editor_unit.cpp|قطعة|1|the stored unit of a product sold by the piece"
    "reminders/logs_tab.cpp|الكل|the stored action types the log is filtered by"
    "reminders/logs_tab.cpp|إضافة|the stored action types the log is filtered by"
    "reminders/logs_tab.cpp|تعديل|the stored action types the log is filtered by"
    "reminders/logs_tab.cpp|حذف|the stored action types the log is filtered by"
    "reminders/logs_tab.cpp|بيع|the stored action types the log is filtered by"
    "reminders/logs_tab.cpp|شراء|the stored action types the log is filtered by"
    # A language named in its own script, as its choice is shown in every language.
    "products/category_form.cpp|العربية|the tab of the Arabic name, named in Arabic"
    "security/login_window.cpp|🇩🇿 العربية|the Arabic language choice, named in Arabic"
    # Lines printed on the console, never shown: they keep the bytes they are logged with.
    "car_parts/barcode_scanner_window.cpp|[car_parts_catalog_module] فشل التقاط صورة الكاميرا: |a console line"
    "car_parts/car_parts_catalog_tab.cpp|[car_parts_catalog_module] فشل جلب الكتالوج: |a console line"
    "car_parts/car_parts_catalog_tab.cpp|[car_parts_catalog_module] فشل تنزيل صورة القطعة: |a console line"
    "car_parts/car_parts_catalog_tab.cpp|[car_parts_catalog_module] فشل قراءة صورة الباركود: |a console line"
    "car_parts/car_parts_catalog_tab.cpp|فشل قراءة الفئات: |a console line"
    "car_parts/car_parts_catalog_tab.cpp|فشل تطبيق نتيجة |a console line"
    "products_editor/product_editor_actions.cpp|[open_add_product_dialog] فشل إنشاء فئة '|a console line"
    "products_editor/product_editor_actions.cpp|' محلياً: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل تحميل الطاولات: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل تحميل الخطوط: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل إضافة الطاولة: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل حفظ موضع الطاولة: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل إضافة الخط: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل حذف الخط: |a console line"
    "restaurant/restaurant_tables_tab.cpp|فشل حفظ طرف الخط: |a console line"
    "restaurant/table_detail_dialog.cpp|فشل حفظ الطاولة: |a console line"
    "restaurant/table_detail_dialog.cpp|فشل حذف الطاولة: |a console line"
    "restaurant/table_qr_section.cpp|[restaurant_tables_module] فشل جلب رمز QR: unknown error|a console line"
    "restaurant/table_qr_section.cpp|[restaurant_tables_module] فشل حفظ رمز QR: |a console line"
    "sales/category_strip.cpp|خطأ في تحميل صورة الفئة |a console line"
    "sales/product_grid.cpp|خطأ في تحميل أيقونة المنتج الافتراضية: |a console line"
    "sales/product_grid.cpp|خطأ في تحميل الصورة: |a console line"
    "settings/settings_tab.cpp|خطأ في حفظ السجل في قاعدة البيانات: |a console line"
    "settings/settings_tab.cpp| (log_text تم تدميره)|a console line"
    "settings/settings_tab.cpp| (log_text غير موجود)|a console line"
    "settings/settings_tab.cpp|خطأ في تحميل السجل: |a console line"
    "settings/settings_tab.cpp|فشل تحديث واجهة المنتجات الخاصة: |a console line"
    "web_orders/web_orders_tab.cpp|[web_orders_module] فشل تحميل الطلبيات: |a console line"
    "web_orders/web_orders_tab.cpp|فشل بناء بطاقة الطلبية |a console line"
    "web_orders/web_orders_tab.cpp|فشل طلب: |a console line"
    "web_orders/web_orders_tab.cpp|فشل إعادة عرض الطلبيات: |a console line")

include(${CMAKE_CURRENT_LIST_DIR}/arabic_literals.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/widget_files.cmake)
pos_sources(${SRC} TRUE _files)

set(_faults "")
foreach(_file ${_files})
  file(READ ${SRC}/${_file} _text)
  if(NOT _text MATCHES "${_arabic}")
    continue()
  endif()
  _protect("${_text}" _text)
  string(REGEX MATCHALL "[^\n]*${_arabic}[^\n]*" _lines "${_text}")
  foreach(_line ${_lines})
    string(REGEX MATCH "${_code}" _line "${_line}")
    string(REGEX MATCHALL "${_string}|${_char}" _tokens "${_line}")
    foreach(_token ${_tokens})
      if(NOT _token MATCHES "^\"" OR NOT _token MATCHES "${_arabic}")
        continue()
      endif()
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" _literal "${_token}")
      _report(_faults _allowed "${_file}" "${_literal}" "shows " " outside the text tables")
    endforeach()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "Arabic texts outside the text tables:${_faults}")
endif()
message(STATUS "Widget texts kept in the text tables in ${SRC}")
