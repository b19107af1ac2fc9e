/*
 * Checks the wording of the app's text tables in Arabic, English and French for the block of keys
 * that opens each table. One raw string lists the keys in table order, and another holds sample
 * lines of key, language and exact text; helpers split both into lists that the tests walk
 * through. The first test pins the position of the keys, the second the quoted wording, and the
 * third applies general rules to each key in each language. The last three look at smaller groups:
 * payment labels that must lead back to their keys, menus whose labels must differ, and messages
 * whose line breaks matter. The tests share constant data only, so they can run in any order, but
 * a key added to the block has to go into the list, its count and all three tables together.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <utility>

#include "core/text_tables.h"
#include "core/translator.h"
#include "qstring_printer.h"
#include "support/text_table_util.h"

namespace pos {
namespace {

// Keys of the common words, sales, returns, staff and the application and print settings pages,
// in table order; they open every table.
const char kGeneralKeys[] = R"(
app_name save cancel delete edit add search refresh close success error warning info confirm yes no
sales products product_management categories name_en_product name_fr_product name_ar_product
unit_en_name unit_fr_name edit_category category_name save_category category_added_success
category_added_fail choose_image change_image category_exists please_enter_category_name
edit_category_details update_category delete_category confirm_delete_category
category_deleted_success category_updated_success add_btn_confirm piece carton image unit wholesale
special semi stock cost inventory customers suppliers web_orders_nav web_orders_module expenses
web_orders_title web_orders_refresh_btn web_orders_empty web_orders_load_error
web_orders_customer_label web_orders_phone_label web_orders_total_label web_orders_status_pending
web_orders_status_processing web_orders_status_on_hold web_orders_status_completed
web_orders_status_cancelled web_orders_status_refunded web_orders_status_failed
web_orders_status_out_for_delivery web_orders_subtotal_label web_orders_shipping_label
web_orders_grand_total_label web_orders_double_click_hint web_orders_delete_btn web_orders_save_btn
web_orders_hold_btn web_orders_unhold_btn web_orders_delete_confirm web_orders_save_confirm
web_orders_save_success web_orders_save_error web_orders_address_label web_orders_held_strip_title
web_orders_status_table_processing web_orders_status_table_ready web_orders_table_label
restaurant_tables_title restaurant_tables_add_btn restaurant_tables_delete_btn
restaurant_tables_delete_confirm restaurant_tables_empty_hint restaurant_tables_drag_hint
restaurant_tables_detail_title restaurant_tables_number_label restaurant_tables_capacity_label
restaurant_tables_save_btn restaurant_tables_number_required restaurant_tables_number_exists
restaurant_table_qr_title restaurant_table_qr_desc restaurant_tables_qr_load_error
restaurant_tables_needs_setup restaurant_tables_draw_line_btn restaurant_tables_finish_line_btn
restaurant_tables_delete_line_btn restaurant_tables_delete_line_confirm
restaurant_tables_eraser_btn restaurant_tables_finish_eraser_btn expenses_title expenses_add_new
expenses_name_label expenses_name_placeholder expenses_amount_label expenses_note_label
expenses_note_placeholder expenses_save_btn expenses_refresh_btn expenses_delete_selected_btn
expenses_col_title expenses_col_note expenses_col_date expenses_total_label expenses_fill_required
expenses_invalid_amount expenses_saved_success expenses_save_error expenses_select_to_delete
expenses_confirm_delete expenses_delete_error expenses_subtab_expenses expenses_subtab_employees
wages_add_employee_btn wages_add_employee_title wages_col_name wages_col_phone
wages_col_monthly_salary wages_col_balance wages_col_remaining_salary wages_col_manage
wages_manage_btn wages_name_label wages_phone_label wages_email_label wages_monthly_salary_label
wages_notes_label wages_name_required wages_current_balance wages_add_due_btn
wages_record_payment_btn wages_add_due_title wages_record_payment_title wages_amount_label
wages_note_label wages_invalid_amount wages_history_title wages_col_date wages_col_type
wages_col_amount wages_col_note wages_type_due wages_type_payment wages_expense_payment_label
wages_delete_employee_btn wages_confirm_delete wages_monthly_payment_title wages_col_month
wages_col_payment_percent manufacturing manufacturing_module mfg_title mfg_manage_recipes_btn
mfg_new_order_title mfg_recipe_label mfg_no_active_recipes mfg_qty_label mfg_qty_placeholder
mfg_preview_title mfg_estimated_cost mfg_confirm_btn mfg_history_title mfg_col_product
mfg_col_total_cost mfg_col_unit_cost mfg_no_recipe_selected mfg_status_ok mfg_status_insufficient
mfg_invalid_qty mfg_material_not_found mfg_finished_not_found mfg_insufficient_stock_error
mfg_order_success mfg_order_error mfg_recipes_list_title mfg_no_recipes_yet mfg_add_recipe_btn
mfg_edit_recipe_title mfg_add_recipe_title mfg_finished_product_label
mfg_finished_product_search_placeholder mfg_recipe_name_label mfg_recipe_name_placeholder
mfg_raw_materials_label mfg_material_search_placeholder mfg_qty_per_unit_placeholder
mfg_add_material_btn mfg_finished_product_required mfg_at_least_one_material_required
mfg_finished_cannot_be_raw mfg_delete_recipe_confirm mfg_recipe_save_error mfg_save_recipe_btn
mfg_tab_orders mfg_new_material_btn mfg_material_dialog_add_title mfg_material_dialog_edit_title
mfg_material_name_required mfg_material_barcode_required mfg_material_barcode_exists
mfg_material_save_error mfg_delete_material_confirm mfg_print_requirements_btn
mfg_requirements_print_title mfg_requirements_recipe_line mfg_requirements_item_line
mfg_no_shortage_to_print crm_statement_print_title crm_statement_customer_line
crm_statement_phone_line crm_statement_row_date_line crm_statement_row_amounts_line
crm_statement_total_debt_line mfg_print_requirements_error mfg_export_excel_btn
mfg_requirements_col_needed mfg_requirements_col_stock mfg_requirements_col_shortfall
mfg_export_excel_error reports users settings logout user_label login_title login_subtitle username
password remember_me login copyright login_warning login_error select_language show_password
hide_password shopping_cart customer_search customer_placeholder cash_customer dorvane_online_store
product_search debt_label previous_debt new_debt debt_due_date_label debt_due_date_placeholder
invalid_due_date product quantity price total final_total final_total_label previous_debt_label
new_debt_label paid payment_method cash card credit return_btn clear_btn hold_btn
pending_orders_title empty_cart_hold_warning order_held_success delete_pending_confirm save_invoice
print_invoice add_btn alert_btn discount_badge not_listed_price empty_cart_warning
select_customer_warning save_success debt_added total_debt credit_limit_exceeded_confirm save_error
product_not_available qty_dialog_title product_label qty_label price_label invalid_input
invoice_title store_phone store_address date customer remaining thanks footer_separator print_btn
close_btn return_title search_by_invoice invoice_number_placeholder search_btn manual_add
product_name barcode_placeholder add_to_return return_total return_reason choose_reason damaged
expired wrong_order other custom_reason confirm_return invoice_not_found invoice_found
already_returned exceeds_quantity no_products select_reason return_success return_error
return_fully_returned_label return_invoice_found_msg return_search_error return_enter_product_name
return_enter_valid_qty return_select_valid_invoice all raisins vegetables fruits dried
shortcuts_title shortcuts_text user_management add_user full_name username_small role actions stats
edit_user add_new_user edit_user_data role_label permissions pos_module products_module
inventory_module customers_module suppliers_module reports_module users_module settings_module
save_btn password_field password_placeholder admin_role manager_role cashier_role stats_for
total_sales invoices_count average_invoice last_seen not_logged_yet fill_name_warning
password_required save_failed settings_title app_settings store_settings invoice_settings
barcode_settings backup_settings about date_format time_format time_24h time_12h currency
decimal_places decimal_0 decimal_1 decimal_2 decimal_3 language arabic english french
more_languages dark_mode dark_mode_desc save_app_settings app_settings_saved save_failed_error da
dt dl datl print_settings printer_icon select_printer refresh_list paper_size size_80mm size_58mm
large_printers small_printers copies_count one_copy two_copies for_customer for_both auto_print
enable_auto_print auto_print_desc store_logo print_logo print_logo_desc print_logo_hint
taxes_fees_title vat_percentage_label stamp_percentage_label save_print_settings test_print
print_settings_saved print_settings_failed printers_count select_printer_warning printer_info
selected_printer printer_working
)";

// "key lang text" per line; a "\n" in the text stands for a line break.
const char kQuotedTexts[] = R"~(
app_name ar dorvane_Core
app_name en dorvane_Core
app_name fr dorvane_Core
save ar حفظ
cancel ar إلغاء
delete ar حذف
edit ar تعديل
add ar إضافة
refresh ar تحديث
close en Close
success fr Succès
error fr Erreur
warning fr Avertissement
info fr Info
confirm fr Confirmer
sales fr Ventes
products fr Produits
name_ar_product en Arabic Name (Product)
edit_category ar تعديل فئة
category_name ar اسم الفئة:
category_added_success ar تمت إضافة الفئة بنجاح
choose_image ar اختر صورة 📁
change_image ar تغيير الصورة 📷
category_exists ar هذه الفئة موجودة مسبقاً
please_enter_category_name ar يرجى إدخال اسم الفئة
edit_category_details ar تعديل بيانات الفئة
category_updated_success ar تم تحديث الفئة بنجاح
add_btn_confirm ar إضافة ✅
piece ar قطعة
carton en Carton
image fr Image
unit fr Unité
semi en Semi-Wholesale
stock fr Stock
cost fr Coût
inventory fr Achat
customers fr Clients
suppliers fr Fournisseurs
web_orders_nav fr Commandes
expenses en Expenses
web_orders_title en Web Orders 🛒
web_orders_empty ar لا توجد طلبيات حالياً
web_orders_load_error en Could not load orders, check your internet connection
web_orders_phone_label ar الهاتف
web_orders_status_pending en Pending
web_orders_status_on_hold ar معلّقة
web_orders_status_completed en Finished
web_orders_status_refunded ar مُرجَعة
web_orders_status_failed en Failed
web_orders_subtotal_label ar مجموع الأصناف
web_orders_shipping_label en Shipping
web_orders_double_click_hint ar اضغط مرتين لتغيير الحالة
web_orders_delete_btn en Delete
web_orders_hold_btn ar تعليق
web_orders_unhold_btn en Unhold
web_orders_save_success en Invoice recorded successfully
web_orders_address_label en Address
web_orders_status_table_processing en Preparing
web_orders_table_label ar طاولة رقم
restaurant_tables_title en Restaurant Tables 🍽️
restaurant_tables_add_btn en ➕ Add table
restaurant_tables_delete_btn en 🗑 Delete
restaurant_tables_delete_confirm en Delete this table?
restaurant_tables_empty_hint en No tables yet - click "Add table" to start
restaurant_tables_drag_hint en Drag any table to move it, click it to view details and its QR code
restaurant_tables_detail_title en Table details
restaurant_tables_number_label en Table number
restaurant_tables_capacity_label en Seats
restaurant_tables_save_btn en 💾 Save
restaurant_tables_number_required en Please enter a table number
restaurant_tables_number_exists en This table number is already in use
restaurant_table_qr_title en Table QR code
restaurant_tables_qr_load_error en Failed to load the QR code
restaurant_tables_needs_setup en You must connect the program to the cloud first (Cloud Sync tab)
restaurant_tables_draw_line_btn en 📏 Draw line
restaurant_tables_finish_line_btn en ⏹ Finish drawing
restaurant_tables_delete_line_btn en 🗑 Delete line
restaurant_tables_delete_line_confirm en Delete this line?
restaurant_tables_eraser_btn en 🧹 Eraser
restaurant_tables_finish_eraser_btn en ⏹ Finish erasing
expenses_add_new en Add New Expense
expenses_name_label en Expense Name
expenses_name_placeholder en e.g. Rent, Electricity...
expenses_amount_label en Amount
expenses_note_label en Notes (optional)
expenses_note_placeholder en Additional notes...
expenses_save_btn en Save Expense ✅
expenses_refresh_btn en Refresh List 🔄
expenses_delete_selected_btn en Delete Selected 🗑️
expenses_col_title en Expense
expenses_col_note en Notes
expenses_col_date en Date
expenses_total_label en Total Expenses
expenses_fill_required en Please fill in the expense name and amount
expenses_invalid_amount en Please enter a valid amount
expenses_saved_success en Expense saved successfully
expenses_save_error en An error occurred while saving: {}
expenses_save_error fr Une erreur est survenue lors de l'enregistrement : {}
expenses_select_to_delete fr Veuillez sélectionner une dépense à supprimer
expenses_confirm_delete fr Êtes-vous sûr de vouloir supprimer les dépenses sélectionnées ?
expenses_delete_error en Failed to delete: {}
expenses_subtab_expenses ar المصاريف
expenses_subtab_employees ar الموظفين
wages_add_employee_btn ar + إضافة موظف
wages_add_employee_title ar إضافة موظف جديد
wages_col_name ar الاسم
wages_col_phone ar الهاتف
wages_col_monthly_salary ar الراتب الشهري
wages_col_balance ar المستحق
wages_col_remaining_salary ar باقي الراتب
wages_col_manage ar إدارة
wages_manage_btn ar إدارة
wages_name_label ar الاسم:
wages_phone_label ar الهاتف:
wages_email_label ar البريد الإلكتروني:
wages_monthly_salary_label ar الراتب الشهري:
wages_notes_label ar ملاحظات:
wages_name_required ar يرجى إدخال اسم الموظف
wages_current_balance ar المستحق الحالي
wages_add_due_btn ar + إضافة استحقاق
wages_record_payment_btn ar - تسجيل دفعة
wages_add_due_title ar إضافة استحقاق
wages_record_payment_title ar تسجيل دفعة
wages_amount_label ar المبلغ:
wages_note_label ar ملاحظة:
wages_invalid_amount ar المبلغ غير صحيح
wages_history_title ar سجل المعاملات
wages_col_date ar التاريخ
wages_col_type ar النوع
wages_col_amount ar المبلغ
wages_col_note ar ملاحظة
wages_type_due ar استحقاق
wages_type_payment ar دفع
wages_expense_payment_label ar دفعة
wages_delete_employee_btn ar 🗑️ حذف الموظف
wages_confirm_delete ar هل أنت متأكد من حذف هذا الموظف؟
wages_monthly_payment_title ar سجل السداد الشهري
wages_col_month ar الشهر
wages_col_payment_percent ar نسبة السداد
manufacturing ar التصنيع
manufacturing_module en Manufacturing
mfg_title fr Fabrication
mfg_manage_recipes_btn fr Gérer les recettes
mfg_new_order_title fr Nouvel ordre de fabrication
mfg_recipe_label fr Recette
mfg_no_active_recipes fr Aucune recette active
mfg_qty_label fr Quantité à produire
mfg_qty_placeholder fr ex. 20
mfg_preview_title fr Matières premières consommées
mfg_estimated_cost en Estimated Cost: {0}
mfg_confirm_btn ar تنفيذ أمر الإنتاج
mfg_history_title ar سجل أوامر الإنتاج
mfg_col_product ar المنتج
mfg_col_total_cost ar التكلفة الإجمالية
mfg_col_unit_cost ar تكلفة الوحدة
mfg_no_recipe_selected ar اختر وصفة وأدخل الكمية لعرض المعاينة
mfg_status_ok ar متوفر
mfg_status_insufficient ar غير كافٍ
mfg_invalid_qty ar الرجاء إدخال كمية صحيحة أكبر من صفر
mfg_material_not_found ar المادة الأولية غير موجودة: {0}
mfg_material_not_found en Raw material not found: {0}
mfg_finished_not_found en Finished product not found
mfg_insufficient_stock_error en Insufficient stock for: {0}
mfg_insufficient_stock_error fr Stock insuffisant pour : {0}
mfg_order_success fr Ordre de fabrication exécuté avec succès
mfg_order_error en Error executing production order: {0}
mfg_recipes_list_title ar إدارة الوصفات
mfg_no_recipes_yet ar لا توجد وصفات بعد
mfg_add_recipe_btn ar + إضافة وصفة جديدة
mfg_edit_recipe_title ar تعديل وصفة
mfg_add_recipe_title ar إضافة وصفة جديدة
mfg_finished_product_label ar المنتج النهائي
mfg_finished_product_search_placeholder ar ابحث بالاسم أو الباركود
mfg_recipe_name_label ar اسم الوصفة
mfg_recipe_name_placeholder ar اختياري
mfg_raw_materials_label ar المواد الأولية
mfg_material_search_placeholder ar ابحث عن مادة
mfg_qty_per_unit_placeholder ar الكمية لكل وحدة
mfg_add_material_btn ar + إضافة مادة أولية
mfg_finished_product_required ar الرجاء اختيار المنتج النهائي
mfg_at_least_one_material_required ar أضف مادة أولية واحدة على الأقل
mfg_finished_cannot_be_raw ar لا يمكن أن يكون المنتج النهائي مادة أولية في نفس الوصفة
mfg_delete_recipe_confirm ar هل تريد حذف هذه الوصفة؟
mfg_recipe_save_error ar تعذر حفظ الوصفة: {0}
mfg_recipe_save_error en Failed to save recipe: {0}
mfg_save_recipe_btn en Save Recipe
mfg_tab_orders en Production Orders
mfg_new_material_btn en + Add Raw Material
mfg_material_dialog_add_title en Add New Raw Material
mfg_material_dialog_edit_title en Edit Raw Material: {0}
mfg_material_dialog_edit_title fr Modifier la matière première : {0}
mfg_material_name_required fr Veuillez entrer le nom de la matière première
mfg_material_barcode_required fr Veuillez entrer le code-barres
mfg_material_barcode_exists fr Ce code-barres est déjà utilisé par un autre produit
mfg_material_save_error en Failed to save raw material: {0}
mfg_delete_material_confirm ar هل تريد حذف هذه المادة الأولية؟
mfg_print_requirements_btn ar 🖨 طباعة الاحتياجات
mfg_requirements_print_title ar قائمة احتياجات الإنتاج
mfg_requirements_recipe_line ar {0} — الكمية المطلوبة: {1}
mfg_requirements_recipe_line en {0} — Quantity to Produce: {1}
mfg_requirements_item_line en Needed: {0} / Available: {1} / Shortfall: {2}
mfg_requirements_item_line fr Requis : {0} / Disponible : {1} / Manque : {2}
mfg_no_shortage_to_print fr Aucune pénurie de matières premières à imprimer
crm_statement_print_title fr Relevé de compte client
crm_statement_customer_line en Customer: {0}
crm_statement_phone_line ar الهاتف: {0}
crm_statement_phone_line en Phone: {0}
crm_statement_row_date_line en {0}
crm_statement_row_date_line fr {0}
crm_statement_row_amounts_line en Total: {0} / Paid: {1} / Remaining: {2}
crm_statement_total_debt_line ar إجمالي الدين الحالي: {0}
crm_statement_total_debt_line en Current total debt: {0}
mfg_print_requirements_error en Failed to print requirements: {0}
mfg_print_requirements_error fr Échec de l'impression des besoins : {0}
mfg_export_excel_btn fr 📊 Voir Excel
mfg_requirements_col_needed fr Requis
mfg_requirements_col_stock fr Disponible
mfg_requirements_col_shortfall fr Manque
mfg_export_excel_error en Failed to create Excel file: {0}
reports ar التقارير
users ar المستخدمين
settings ar الإعدادات
logout ar خروج
user_label ar المستخدم :
login_title ar dorvane_Core - تسجيل الدخول
username en Username
login en Login
select_language en Select language:
cash_customer ar العميل النقدي
cash_customer en Cash Customer
cash_customer fr Client Espèces
dorvane_online_store ar دورفان (المتجر الالكتروني)
dorvane_online_store en Dorvane (Online Store)
dorvane_online_store fr Dorvane (Boutique en ligne)
product_search en [F1] Barcode or product name or use arrows...
previous_debt en Previous Debt: {0}
new_debt en New Debt: {0}
invalid_due_date en Invalid due date format (use YYYY-MM-DD)
product fr Produit
quantity fr Qté
price fr Prix
total fr Total
final_total en Final Total: {0}
final_total_label fr Total final :
previous_debt_label fr Dette précédente :
new_debt_label fr Nouvelle dette :
paid fr Payé :
cash ar نقد
cash en Cash
cash fr Espèces
card ar بطاقة
card en Card
card fr Carte
credit ar (دين) أجل
credit en Credit
credit fr Crédit
clear_btn en Clear
empty_cart_hold_warning en The cart is empty, there is nothing to hold
save_invoice en ✅ [F5] Save Invoice
alert_btn en Alert
save_success en ✓ Invoice saved successfully!\nTotal: {0}\nPaid: {1}
debt_added en \nAdded debt for this invoice: {0}
total_debt en \nTotal customer debt: {0}
credit_limit_exceeded_confirm en The customer's total debt will become {0}, exceeding the allowed credit limit ({1}). Do you want to continue anyway?
save_error en Failed to save invoice: {0}
product_label en Product: {0}
invalid_input en Please enter valid numbers: {0}
invoice_title en Invoice #{0}
store_phone en Phone: {0}
store_address en Address: {0}
date ar التاريخ: {0}
date en Date: {0}
customer en Customer: {0}
customer fr Client : {0}
return_title fr Retour produits ↩️
search_btn ar بحث
manual_add en ➕ Add Product Manually
add_to_return en + Add to Return
choose_reason en -- Choose reason --
wrong_order en Wrong order
confirm_return en ✓ Confirm Return
invoice_found en Invoice #{0} - Total: {1} - Date: {2}
already_returned en This invoice was fully returned on {0}
exceeds_quantity en Quantity exceeds allowed amount ({0}). Remaining returnable: {1}
select_reason en Please select a return reason
return_error en Error saving return: {0}
return_fully_returned_label en Fully returned invoice ({0})
return_invoice_found_msg en Invoice #{0} found
return_search_error en Error during search: {0}
return_enter_valid_qty en Please enter a valid quantity
all en All
add_user en + Add User
role en Role
edit_user en Edit
role_label en Role:
products_module en Products 📦
suppliers_module en Suppliers 🤝
settings_module en Settings ⚙️
password_placeholder en Leave empty to keep current password
cashier_role en Cashier
stats_for en Statistics for: {0}
total_sales en Total Sales
average_invoice ar متوسط الفاتورة
last_seen en Last Seen
fill_name_warning en Please fill full name and username
save_failed en Save failed: {0}
app_settings en Application Settings
store_settings en Store Information
invoice_settings en Print Settings
barcode_settings en Barcode Settings
backup_settings en Backup
about en About
arabic ar 🇩🇿 العربية
arabic en 🇸🇦 Arabic
arabic fr 🇸🇦 Arabe
english ar 🇬🇧 English
english en 🇬🇧 English
english fr 🇬🇧 Anglais
french ar 🇫🇷 Français
french en 🇫🇷 French
french fr 🇫🇷 Français
save_failed_error en Save failed: {0}
printer_icon en 🖨️
refresh_list en 🔄 Refresh List
large_printers en Large Printers
one_copy en One Copy
auto_print en ⚡ Auto Print
store_logo en 🖼️ Store Logo on Invoice
taxes_fees_title en 🧾 Taxes & Fees
save_print_settings en 💾 Save Print Settings
print_settings_failed en Failed to save settings: {0}
printers_count en List updated. Printers count: {0}
select_printer_warning en Please select a printer
selected_printer en Selected printer: {0}
)~";

// The order matters as well as the content: the payment label test pairs position i here with
// position i of its own lists, which run Arabic, English, French. Swapping two codes would
// compare, say, the English text with "Espèces", and a fourth code would make that test read index
// 3 of a three-item list.
const QStringList kLangs = {"ar", "en", "fr"};

using test::placeholders;
using test::table;
using test::text_of;
using test::words;

// Rows are compared by position, so a key that is present but in another place fails just like a
// missing one. Keys that follow the block are free to be anything except a repeat of a key inside
// it.
TEST(TextTableGeneral, KeysOpenEveryTableInListOrder) {
  // This list is the expected side throughout the test. It is split once and reused for all
  // languages, so the checks on the list itself come first and a bad list is reported as such, not
  // as three bad tables.
  const QStringList mine = words(kGeneralKeys);
  // The count guards the end of the list, which the row comparison can't do. If the last word,
  // printer_working, were dropped, the remaining 453 keys would still match rows 0 to 452, and the
  // real row 453 would pass as a later key. Adding or removing a key in the block means changing
  // this number too.
  ASSERT_EQ(mine.size(), 454);
  // A set keeps one copy of equal keys, so its size falls below the list's as soon as a key is
  // listed twice. The loops below would not notice a key repeated at the same two rows in both the
  // list and the tables, because the search for repeats starts only after the block.
  ASSERT_EQ(QSet<QString>(mine.begin(), mine.end()).size(), mine.size());
  // The assertions in this loop end the whole test, not just the current pass, so a failure in
  // "ar" leaves "en" and "fr" unchecked in that run.
  for (const QString& lang : kLangs) {
    const QStringList& keys = table(lang).keys;
    // This must come before the row loop, which indexes keys up to the length of the list and
    // would read past the end of a shorter table. The comparison is "at least" and not "equal"
    // because the tables may go on with keys that belong to other blocks.
    ASSERT_GE(keys.size(), mine.size()) << lang.toStdString();
    // The first mismatch stops the test, since one extra or missing row shifts all rows after it.
    // With a new key placed after cancel, row 3 no longer reads delete; that row is the one to
    // look at, and the hundreds after it would only repeat the same news. The second loop uses
    // EXPECT instead, because each repeated key there is a separate finding.
    for (qsizetype i = 0; i < mine.size(); ++i)
      ASSERT_EQ(keys[i], mine[i]) << lang.toStdString() << " at row " << i;
    // No key of this block comes back later in the table.
    for (qsizetype i = mine.size(); i < keys.size(); ++i)
      EXPECT_FALSE(mine.contains(keys[i]))
          << lang.toStdString() << " repeats " << keys[i].toStdString();
  }
}

// Only the pairs of key and language that are listed get pinned to the letter. For example, save
// is quoted in Arabic alone, so its English and French texts can be reworded as long as they meet
// the general rules of the next test. Changing a quoted text in a table means changing its line in
// the list as well.
TEST(TextTableGeneral, QuotedTextsAreUsedExactly) {
  // Counts the lines that were really compared. A loop over an empty result runs no checks and
  // would pass, so the number is needed after the loop.
  int checked = 0;
  // Each line gives three parts: "expenses_col_date en Date" is the key expenses_col_date, the
  // language en and the wanted text Date. The text may hold blanks itself, as in "wrong_order en
  // Wrong order", so only the first two blanks separate parts.
  for (const auto& [key, lang, want] : test::quoted_texts(kQuotedTexts)) {
    // Looking for the key first keeps two failures apart: a key absent from the table ends the
    // test here, while a key with different wording is reported by the next check and the loop
    // goes on to show the others.
    ASSERT_TRUE(table(lang).text.contains(key)) << lang.toStdString() << " " << key.toStdString();
    EXPECT_EQ(text_of(lang, key), want) << lang.toStdString() << " " << key.toStdString();
    // Reached after a wording mismatch too, since EXPECT doesn't leave the loop. The counter
    // therefore measures how much was read from the list, not how much agreed.
    ++checked;
  }
  // A lower bound lets lines be added without touching the number, yet still fails if splitting
  // the list yields nothing or loses a large part of it.
  EXPECT_GE(checked, 300);
}

// Covers each key of the block in each language, quoted or not. The Arabic text serves as the
// yardstick for placeholders: the other languages are compared with it, and the form of the
// placeholders is then checked on the Arabic list alone.
TEST(TextTableGeneral, TextsAreFilledAndKeepTheirPlaceholders) {
  // The anchors make the pattern cover a whole placeholder with a single digit from 0 to 5. "{0}"
  // and "{5}" match; "{}", "{6}" and "{10}" don't. A text that needs a seventh argument would need
  // a wider range here.
  static const QRegularExpression numbered("^\\{[0-5]\\}$");
  // Only these three keys take "{}" arguments in order; the rest number theirs.
  const QStringList in_order = {"confirm_delete_category", "expenses_save_error",
                                "expenses_delete_error"};
  for (const QString& key : words(kGeneralKeys)) {
    // Taken once per key, before the language loop. If the Arabic text itself loses a placeholder,
    // the failures are reported under "en" and "fr", so when both fail for one key, look at the
    // Arabic row first.
    const QStringList want = placeholders(text_of("ar", key));
    // Arabic is included although its placeholders are compared with themselves, because the
    // checks for blank text and for text equal to the key have to cover it as well.
    for (const QString& lang : kLangs) {
      const QString text = text_of(lang, key);
      // Trimming makes a text of nothing but blanks or line breaks count as empty, which a plain
      // isEmpty() would let through.
      EXPECT_FALSE(text.trimmed().isEmpty()) << lang.toStdString() << " " << key.toStdString();
      // Catches a row where the key was left in place of a translation. The comparison is
      // case-sensitive, so "Cash" for the key cash is accepted and "cash" is not.
      EXPECT_NE(text, key) << lang.toStdString();
      // A translation has to offer the same places for values as the Arabic text. For
      // mfg_requirements_item_line, English and French both carry {0}, {1} and {2}; if one of them
      // dropped {1}, the available amount would have nowhere to appear in that language.
      EXPECT_EQ(placeholders(text), want) << lang.toStdString() << " " << key.toStdString();
    }
    // These keys leave the loop early because "{}" has no digit and would fail the numbered
    // pattern below. The list comparison asks for exactly one placeholder: none, two, or a "{0}"
    // in its place all fail.
    if (in_order.contains(key)) {
      EXPECT_EQ(want, QStringList{"{}"}) << key.toStdString();
      continue;
    }
    // Checking the Arabic list is enough, as the loop above has already compared the other
    // languages with it. A key whose text takes no values has an empty list and passes without a
    // check here.
    for (qsizetype i = 0; i < want.size(); ++i)
      EXPECT_TRUE(numbered.match(want[i]).hasMatch())
          << key.toStdString() << " " << want[i].toStdString();
  }
}

// A label must lead to its key whichever language is active, not only the one it was written in:
// with "en" set, "Espèces" still has to give cash. That makes 27 lookups, three methods by three
// active languages by three labels. It also means that a label may not resolve to some other key
// that happens to have the same text.
TEST(TextTableGeneral, PaymentLabelsMapBackToTheirKeys) {
  // One object serves all lookups. The language is set again before each group of labels, so no
  // result depends on the language it starts with or on the one the previous method ended with.
  Languages t;
  // The texts of each method stand in the order of kLangs, and the loop below relies on that.
  const std::pair<const char*, QStringList> labels[] = {
      {"cash", {"نقد", "Cash", "Espèces"}},
      {"card", {"بطاقة", "Card", "Carte"}},
      {"credit", {"(دين) أجل", "Credit", "Crédit"}},
  };
  for (const auto& [key, texts] : labels) {
    // Ties the labels written in this test to the tables before they are used for lookups. If a
    // label is reworded in a table, this check names the language and key, which explains any
    // lookup failure that follows.
    for (qsizetype i = 0; i < kLangs.size(); ++i)
      EXPECT_EQ(text_of(kLangs[i], key), texts[i]) << kLangs[i].toStdString() << " " << key;
    for (const QString& lang : kLangs) {
      // Has to stop the test on failure: if the switch were refused, the lookups would run under
      // the previous language while their messages named this one.
      ASSERT_TRUE(t.set_language(lang));
      for (const QString& label : texts)
        EXPECT_EQ(t.get_key_by_value(label).value_or("(none)"), key)
            << lang.toStdString() << " " << label.toStdString();
    }
  }
}

// Each menu is checked by itself and in one language at a time. The same label may appear in two
// menus, or in two languages of one menu, without failing.
TEST(TextTableGeneral, ChoicesOfOneMenuStayDistinct) {
  // These menus map the shown label back to the stored value, so no two labels may match.
  const QStringList menus[] = {
      {"da", "dt", "dl", "datl"},
      {"decimal_0", "decimal_1", "decimal_2", "decimal_3"},
      {"time_24h", "time_12h"},
      {"choose_reason", "damaged", "expired", "wrong_order", "other"},
      {"admin_role", "manager_role", "cashier_role"},
      {"cash", "card", "credit"},
  };
  for (const QString& lang : kLangs) {
    for (const QStringList& menu : menus) {
      // Created anew for each menu, so labels of one menu can't clash with those of another.
      QSet<QString> seen;
      for (const QString& key : menu) seen.insert(text_of(lang, key));
      // Equal texts collapse into one entry: if two of the four decimal labels read the same, the
      // set holds 3 against a menu size of 4. Texts that differ only in case or in a blank count
      // as distinct. The message names the menu by its first key, so "fr cash" points at the
      // French payment methods.
      EXPECT_EQ(seen.size(), menu.size())
          << lang.toStdString() << " " << menu.first().toStdString();
    }
  }
}

// Guards the breaks that hold these texts together when they are joined or shown. In English the
// saved-sale message has two breaks, for the total and the paid amount; with both debt lines added
// there are 2 + 1 + 1 = 4 breaks and so five lines.
TEST(TextTableGeneral, SaleMessageAndShortcutListKeepTheirLineBreaks) {
  for (const QString& lang : kLangs) {
    // Adds the language to each failure inside this pass, since the checks below print at most the
    // key or the shortcut. It ends with the loop body, so the next language starts with its own
    // label.
    SCOPED_TRACE(lang.toStdString());
    // The debt lines are appended to the saved-sale message, each on a line of its own.
    EXPECT_EQ(text_of(lang, "save_success").count('\n'), 2);
    // The break must come first and be the only one. Without it the added debt would run on
    // directly after the paid amount; with a second one at the end, a blank line would appear
    // between the two debt lines.
    for (const char* key : {"debt_added", "total_debt"}) {
      EXPECT_TRUE(text_of(lang, key).startsWith('\n')) << key;
      EXPECT_EQ(text_of(lang, key).count('\n'), 1) << key;
    }
    // The shortcut list opens with a line break and ends with one followed by eight blanks.
    const QString list = text_of(lang, "shortcuts_text");
    EXPECT_TRUE(list.startsWith('\n'));
    // The trailing blanks are part of the text, so trimming the table's rows or stripping the ends
    // of lines would fail here.
    EXPECT_TRUE(list.endsWith("\n" + QString(8, ' ')));
    // Arabic sets the number of lines, so a shortcut line added to one language has to be added to
    // the others too. For "ar" itself the two sides are the same text.
    EXPECT_EQ(list.count('\n'), text_of("ar", "shortcuts_text").count('\n'));
    // The names of the keys stay in Latin letters in all three languages, Arabic included; only
    // the words around them are translated.
    for (const char* shortcut : {"F1", "F2", "F3", "F4", "F5", "F6", "F12", "Ctrl+C", "Ctrl+P"})
      EXPECT_TRUE(list.contains(QString::fromLatin1(shortcut))) << shortcut;
    // Exactly one break means the description is laid out in two lines in each language.
    EXPECT_EQ(text_of(lang, "auto_print_desc").count('\n'), 1);
  }
}

}  // namespace
}  // namespace pos
