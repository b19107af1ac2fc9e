/*
 * Checks one block of translation keys in the Arabic, English and French tables: its place in each
 * table, the wording, the placeholders, the line breaks, and labels that other code reads back or
 * compares. Two literals drive most of it: kBusinessKeys fixes which keys exist and in what order,
 * and kQuotedTexts fixes exact wording for part of them. Most tests read the tables directly
 * through the test helpers, while the two that look up payment labels and the top-up notice go
 * through a Languages object with a language selected. No test leaves state for another, so they
 * can run alone or in any order. A key added to or removed from the block has to be changed in the
 * literal and in the counts that the tests assert.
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

// Keys of purchases, products, top-up, documents, customers, suppliers and reports, in table
// order; they close the listed rows of every table.
const char kBusinessKeys[] = R"(
language_changed language_selected restart_required articles_de_sport fournitures_scolaires
pieces_detachees vetements alimentation droguerie cafe kiosque cosmetiques inv_tab_title
inv_add_category_btn inv_manage_categories_btn inv_add_product_btn inv_tab_purchases
inv_tab_current_stock inv_search_placeholder inv_col_barcode inv_col_name inv_col_category
inv_col_stock inv_col_price inv_col_status inv_status_available inv_status_out inv_status_low
inv_no_category inv_supplier_label inv_supplier_search_placeholder inv_add_short inv_prev_debt
inv_product_search_label inv_product_search_placeholder inv_qty_placeholder inv_default_unit
inv_cost_placeholder inv_unit_cost_label inv_price_special_placeholder
inv_price_wholesale_placeholder inv_price_semi_placeholder inv_expiry_placeholder
inv_price_retail_placeholder inv_col_product_name inv_col_total inv_col_actions inv_total_label
inv_paid_amount_label inv_new_debt_label inv_confirm_purchase_btn inv_select_supplier_first
inv_select_supplier_short inv_import_photo_btn inv_ocr_processing inv_unlinked_item_badge
inv_ocr_no_items_found inv_ocr_import_summary inv_ocr_import_summary_counted count_ocr_extracted
count_ocr_extracted_one count_ocr_matched count_ocr_matched_one count_ocr_unlinked
count_ocr_unlinked_one inv_ocr_requires_64bit inv_ocr_downloading_engine
inv_ocr_extracting_engine inv_ocr_download_incomplete inv_select_product_first inv_check_data_error
inv_empty_list inv_saved_success inv_new_supplier_title inv_new_supplier_heading
inv_supplier_name_field inv_phone_example inv_address_full_placeholder inv_initial_debt_field
inv_notes_field inv_notes_placeholder inv_save_supplier_btn inv_enter_supplier_name
inv_supplier_added_success inv_supplier_add_failed inv_manage_categories_title
inv_categories_list_title
inv_add_new_category_btn inv_no_categories inv_add_category_title inv_category_name_ar_label
inv_category_name_en_label inv_category_name_fr_label inv_category_name_ar_placeholder
inv_category_name_en_placeholder inv_category_name_fr_placeholder inv_category_image_label
inv_remove_image_btn inv_category_image_note inv_enter_category_name_ar inv_category_added_named
inv_generic_error inv_edit_category_title inv_edit_category_heading inv_save_changes_btn
inv_category_updated_named inv_name_exists inv_cancel_btn inv_confirm_delete_category_q
inv_delete_category_warning inv_delete_category_warning_one inv_confirm_delete_title
inv_category_deleted_named inv_delete_error
inv_only_category_cannot_delete inv_only_category_cannot_delete_one inv_reassign_category_title
inv_reassign_category_msg inv_reassign_category_msg_one
inv_reassign_confirm_btn inv_add_product_title inv_new_product_heading inv_product_name_label
inv_barcode_label inv_category_label inv_min_stock_label inv_retail_price_label
inv_wholesale_price_label inv_semi_price_label inv_special_price_label inv_purchase_cost_label
inv_product_image_label inv_choose_image_short inv_name_barcode_required inv_save_error
inv_product_added_success inv_save_product_btn splash_subtitle splash_loading splash_copyright
splash_step_sales splash_step_inventory splash_step_customers splash_step_products
splash_step_reports splash_step_settings splash_step_ui splash_step_done activity_log_nav
default_admin_name default_mobile_user_name default_staff_name logs_device_computer
logs_device_mobile pt_import_excel pt_export_excel pt_export_empty pt_export_success
pt_export_success_one pt_export_error
pt_filter_btn pt_columns_btn pt_columns_dialog_title pt_columns_dialog_header pt_view_image
pt_no_image pt_product_image_title pt_cannot_display_image pt_no_image_available
pt_edit_product_title pt_tab_prices pt_tab_unit pt_tab_sync pt_tab_languages pt_barcode
pt_barcode_duplicate common_loading flexy_settings_nav flexy_settings_title
flexy_ussd_template_notice flexy_port_title flexy_no_ports_found flexy_ports_count
flexy_ports_count_one flexy_baud_title
flexy_ussd_template_title flexy_settings_saved cash_register_nav cash_register_open_title
cash_register_close_title cash_register_opening_cash_label cash_register_expected_cash_label
cash_register_counted_cash_label cash_register_difference_label cash_register_open_btn
cash_register_close_btn cash_register_invalid_amount cash_register_opened_success
cash_register_closed_success cash_register_history_title cash_register_no_history flexy_offers_btn
flexy_offers_code_title flexy_offers_code_missing flexy_offers_alt_code flexy_reply_placeholder
flexy_reply_send flexy_insert_phone flexy_session_connecting flexy_session_choose
flexy_session_ended flexy_add_to_invoice flexy_end_session flexy_sales_button flexy_dialog_title
flexy_phone_label flexy_amount_label flexy_enter_phone flexy_enter_valid_amount
flexy_no_template_configured flexy_operator_not_detected flexy_sending_status flexy_send_failed
flexy_network_reply_title flexy_confirm_add_to_invoice flexy_cart_item_prefix flexy_send_btn
pt_name_duplicate pt_product_cost pt_special_price pt_wholesale_price pt_semi_wholesale_price
pt_retail_price pt_available_qty pt_min_qty pt_unit_of_measure pt_unit_name_placeholder
pt_count_placeholder pt_can_sell_by_unit pt_the_mentioned_unit pt_unit_cost pt_unit_special_price
pt_unit_wholesale_price pt_unit_semi_wholesale_price pt_unit_retail_price pt_unit_available_qty
pt_unit_min_qty pt_carton_image pt_category pt_product_image pt_location pt_pin_product
pt_is_raw_material pt_expiry_date_label pt_expiry_date_placeholder pt_show_expiry_on_website
pt_col_expiry pt_invalid_expiry_date pt_show_on_website pt_show_price_on_website pt_enable_discount
pt_discounted_price_label pt_sale_price_label pt_enable_discount_on pt_price_of
pt_barcode_name_required pt_category_required pt_barcode_already_used pt_name_already_used
pt_product_not_found_refresh pt_product_saved pt_confirm_delete_product pt_delete_product_btn
pt_cancel_x pt_import_success pt_import_success_one pt_import_error pt_advanced_filter_title
pt_advanced_filter_heading
pt_low_stock_only pt_general_category pt_apply_filter inv_facture_title inv_customer_info
inv_bill_to inv_payment_method inv_col_index inv_col_designation inv_col_unit inv_col_qty
inv_col_unit_price inv_unit_piece inv_total_ht inv_vat inv_stamp inv_total_ttc inv_amount_in_words
inv_arreted_at inv_stamped_signed inv_date_label inv_rc_label inv_nif_label inv_nis_label
inv_cb_label inv_address_label inv_phone_label inv_email_label inv_cash_payment inv_card_payment
inv_credit_payment crm_title crm_customers_subtab crm_sales_log_subtab crm_add_customer
crm_balance_all crm_balance_has_debt crm_balance_zero crm_search_placeholder crm_date_to
crm_date_from crm_col_actions crm_columns_dialog_title crm_columns_dialog_header crm_col_invoices
crm_col_sales crm_col_new_debt crm_col_price_type crm_col_status crm_col_term crm_col_debt
crm_col_limit crm_col_phone crm_col_name crm_yes crm_no crm_debt_alive crm_debt_dead crm_edit_btn
crm_details_btn crm_customer_label crm_customer_search_placeholder crm_product_search_placeholder
crm_search_btn crm_sales_log_refresh_btn crm_filter_all crm_filter_today crm_filter_yesterday
crm_filter_week crm_filter_month date_from_label date_to_label logs_title logs_search_placeholder
logs_col_employee logs_col_details logs_col_name_id logs_date_from_placeholder
logs_date_to_placeholder log_sale_action log_purchase_action crm_sl_col_actions crm_sl_col_due_date
crm_sl_col_remaining crm_sl_col_paid crm_sl_col_total crm_sl_col_customer crm_sl_col_invoice_no
crm_sl_col_datetime crm_edit_customer_title crm_add_customer_title crm_name_label crm_phone_label
crm_email_label crm_notes_label crm_notes_placeholder crm_rc_label crm_nif_label crm_nis_label
crm_address_label crm_allow_credit_label crm_initial_debt_label crm_credit_limit_label
crm_debt_status_label crm_price_type_label crm_save_customer crm_save_new_customer
crm_delete_customer crm_delete_confirm crm_customer_updated crm_customer_deleted crm_customer_added
crm_name_required crm_save_failed crm_delete_failed crm_customer_details_title crm_total_debt
crm_credit_limit crm_phone_number crm_customer_name crm_sales_payments_log crm_tree_col_num
crm_tree_col_date crm_tree_col_total crm_tree_col_paid crm_tree_col_remaining crm_record_payment
crm_print_statement_btn crm_print_failed crm_recalculate_debt crm_record_payment_title
crm_current_debt crm_current_debt_label crm_paid_amount_label crm_notes_optional_label
crm_confirm_payment crm_enter_valid_amount crm_payment_recorded crm_payment_failed
crm_recalculate_confirm crm_recalculate_done crm_recalculate_failed crm_invoice_details_title
crm_date_label crm_col_product crm_col_unit_price crm_col_qty crm_col_total_amount crm_invoice_total
crm_previous_debt crm_paid_amount crm_remaining_debt crm_new_total_debt crm_print_invoice
crm_print_sending crm_print_title sh_invoice_details_title sh_invoice_details_title_customer
sh_gross_total_label sh_net_total_label sh_print_receipt_btn sh_print_delivery_btn
sh_print_invoice_btn inv_default_footer_text preview_print_btn preview_cancel_btn
preview_export_pdf_btn preview_view_pdf_btn preview_print_error_title preview_export_error_title
preview_view_error_title preview_save_pdf_dialog_title preview_export_success receipt_thank_you_text
receipt_preview_title delivery_preview_title delivery_receipt_title delivery_confirm_text
delivery_signature_label suppliers_title suppliers_tab_management suppliers_tab_purchase_log
suppliers_total_debt suppliers_current_debt suppliers_choose_label suppliers_search_placeholder
suppliers_product_search_placeholder suppliers_view_history_btn suppliers_edit_btn
suppliers_pay_debt_btn suppliers_add_btn suppliers_recalc_btn suppliers_col_name suppliers_col_type
suppliers_col_purchase_value suppliers_col_payment_amount suppliers_col_user suppliers_device_phone
suppliers_device_computer supplier_type_purchase supplier_type_payment
suppliers_select_first_warning suppliers_pay_debt_title suppliers_pay_debt_header
suppliers_amount_placeholder suppliers_note_placeholder suppliers_payment_recorded
suppliers_confirm_payment_btn suppliers_not_found suppliers_edit_title suppliers_name_placeholder
suppliers_phone_placeholder suppliers_current_debt_placeholder suppliers_name_label
suppliers_phone_label suppliers_current_debt_label suppliers_name_required
suppliers_updated suppliers_update_failed suppliers_save_changes_btn suppliers_add_title
suppliers_initial_debt_placeholder suppliers_added suppliers_add_failed suppliers_save_btn
suppliers_transaction_details_title suppliers_invoice_number_suffix suppliers_operation_label
suppliers_no_items_registered suppliers_new_debt_label suppliers_paid_amount_label
suppliers_invoice_total_label suppliers_edit_transaction_title suppliers_edit_transaction_header
suppliers_transaction_updated suppliers_save_transaction_btn suppliers_recalc_success
suppliers_recalc_failed suppliers_no_notes suppliers_product_search_label suppliers_add_item_btn
suppliers_edit_invoice_title suppliers_invoice_header suppliers_invalid_item_data
suppliers_invoice_read_failed suppliers_unknown_supplier suppliers_total_amount_label
suppliers_purchase_updated suppliers_delete_invoice_btn suppliers_confirm_delete_invoice
suppliers_invoice_deleted rpt_header_title rpt_tab_dashboard rpt_tab_sales rpt_tab_zakat
rpt_tab_returns rpt_tab_profits rpt_tab_cashier rpt_tab_inventory rpt_loading_dashboard
rpt_loading_sales rpt_loading_zakat rpt_to_date_placeholder rpt_from_date_placeholder
rpt_total_sales rpt_invoice_count rpt_items_sold rpt_returns_label rpt_cash_label rpt_card_label
rpt_credit_label rpt_split_label rpt_total_purchases rpt_purchase_invoice_count rpt_items_purchased
rpt_purchases_returned rpt_cash_purchases_paid rpt_card_purchases_paid rpt_credit_purchases_value
rpt_total_expenses rpt_net_profit rpt_by_customer rpt_by_product rpt_by_category
rpt_by_payment_method rpt_sales_by_customer_title rpt_sales_by_product_title
rpt_sales_by_category_title rpt_sales_by_payment_title rpt_customer_col rpt_category_col
rpt_sale_amount_label rpt_unspecified rpt_other_label rpt_tab_purchases rpt_loading_purchases
rpt_by_supplier rpt_by_payment_status rpt_purchases_by_supplier_title rpt_purchases_by_product_title
rpt_purchases_by_category_title rpt_purchases_by_payment_status_title rpt_supplier_col
rpt_payment_status_col rpt_purchase_amount_label rpt_no_supplier rpt_paid_status_label
rpt_debt_status_label rpt_zakat_title rpt_zakat_calc_title rpt_zakat_value_col rpt_zakat_item_col
rpt_inventory_value_item rpt_customer_debt_item rpt_customer_debt_item_one rpt_supplier_debt_item
rpt_cash_available_label
rpt_al_hawl_total rpt_zakat_results_title rpt_nisab_label rpt_customer_debt_card
rpt_customer_debt_card_one rpt_al_hawl_label
rpt_zakat_due_label rpt_zakat_fetch_failed rpt_zakat_eligible rpt_zakat_not_eligible
rpt_zakat_summary_template rpt_returns_report_title rpt_col_date rpt_col_reason rpt_col_customer
rpt_profits_by_customer_title rpt_profits_by_product_title rpt_profits_by_category_title
rpt_profit_amount_label rpt_no_category rpt_by_sales_tab rpt_by_time_tab rpt_by_profit_tab
rpt_by_sale_invoices_tab rpt_by_purchase_invoices_tab rpt_cashier_by_sales_title
rpt_sales_value_label rpt_cashier_by_time_title rpt_hours_count_label rpt_cashier_by_profit_title
rpt_cashier_by_sale_invoices_title rpt_sale_invoices_count_label
rpt_cashier_by_purchase_invoices_title rpt_purchase_invoices_count_label rpt_user_col rpt_hours_unit
rpt_by_purchase_value_tab rpt_by_sale_value_tab rpt_inventory_by_purchase_title
rpt_purchase_value_label rpt_inventory_by_sale_title rpt_sale_value_label
)";

// "key ¦ Arabic ¦ English ¦ French", one key a line; "~" marks a language not checked here and
// "\n" in a text stands for a line break.
const char kQuotedTexts[] = R"~(
language_selected ¦ ~ ¦ Selected language: {0} ¦ ~
articles_de_sport ¦ أدوات رياضية ¦ Sports Equipment ¦ Articles de sport
fournitures_scolaires ¦ أدوات مدرسية ¦ School Supplies ¦ Fournitures scolaires
pieces_detachees ¦ قطع غيار ¦ Spare Parts ¦ Pièces détachées
vetements ¦ ملابس ¦ Clothing ¦ Vêtements
alimentation ¦ مواد غذائية ¦ Food Stuffs ¦ Alimentation
droguerie ¦ خردوات وعقاقير ¦ Hardware & Drugstore ¦ Droguerie
cafe ¦ مقهى ¦ Café ¦ Café
kiosque ¦ كشك ¦ Kiosk ¦ Kiosque
cosmetiques ¦ مواد تجميل ¦ Cosmetics ¦ Produits cosmétiques
inv_status_available ¦ متوفر ¦ Available ¦ Disponible
inv_status_out ¦ نفذ ¦ Out of stock ¦ Épuisé
inv_status_low ¦ منخفض ¦ Low ¦ Faible
inv_no_category ¦ بدون فئة ¦ No category ¦ Sans catégorie
inv_prev_debt ¦ {0} :دين سابق ¦ Previous debt: {0} ¦ Dette précédente : {0}
inv_default_unit ¦ وحدة ¦ Unit ¦ Unité
inv_unit_cost_label ¦ * تكلفة الوحدة ¦ * Unit cost ¦ * Coût unitaire
inv_price_special_placeholder ¦ خاص ¦ Special ¦ Spécial
inv_price_wholesale_placeholder ¦ جملة ¦ Wholesale ¦ Gros
inv_price_semi_placeholder ¦ نصف جملة ¦ Semi-wholesale ¦ Demi-gros
inv_price_retail_placeholder ¦ تجزئة ¦ Retail ¦ Détail
inv_col_product_name ¦ اسم المنتج ¦ Product Name ¦ Nom du produit
inv_total_label ¦ {0} :الإجمالي ¦ Total: {0} ¦ Total : {0}
inv_new_debt_label ¦ {0} :الدين الجديد ¦ New debt: {0} ¦ Nouvelle dette : {0}
inv_select_supplier_first ¦ يرجى اختيار مورد أولاً قبل البدء في إضافة المنتجات ¦ Please select a supplier first before adding products ¦ Veuillez d'abord sélectionner un fournisseur avant d'ajouter des produits
inv_select_supplier_short ¦ يرجى اختيار مورد أولاً ¦ Please select a supplier first ¦ Veuillez d'abord sélectionner un fournisseur
inv_ocr_import_summary ¦ ~ ¦ Extracted {0} items: {1} auto-matched to a registered product, {2} unlinked (review the table and adjust before confirming) ¦ ~
inv_check_data_error ¦ تأكد من إدخال البيانات بشكل صحيح: {0} ¦ Please make sure the data is entered correctly: {0} ¦ Veuillez vérifier que les données sont correctement saisies : {0}
inv_empty_list ¦ القائمة فارغة ¦ The list is empty ¦ La liste est vide
inv_saved_success ¦ تم حفظ فاتورة المشتريات وتحديث الدين والمخزن ¦ Purchase invoice saved and debt/stock updated ¦ Facture d'achat enregistrée, dette et stock mis à jour
inv_new_supplier_title ¦ إضافة مورد جديد ¦ Add New Supplier ¦ Ajouter un nouveau fournisseur
inv_supplier_name_field ¦ اسم المورد: * ¦ Supplier Name: * ¦ Nom du fournisseur : *
inv_phone_example ¦ مثال: 0661234567 ¦ Example: 0661234567 ¦ Exemple : 0661234567
inv_address_full_placeholder ¦ العنوان الكامل ¦ Full address ¦ Adresse complète
inv_initial_debt_field ¦ الدين الأولي: ¦ Initial debt: ¦ Dette initiale :
inv_notes_field ¦ ملاحظات: ¦ Notes: ¦ Remarques :
inv_notes_placeholder ¦ ملاحظات إضافية ¦ Additional notes ¦ Remarques supplémentaires
inv_save_supplier_btn ¦ حفظ المورد ✅ ¦ Save Supplier ✅ ¦ Enregistrer le fournisseur ✅
inv_enter_supplier_name ¦ يرجى إدخال اسم المورد ¦ Please enter supplier name ¦ Veuillez entrer le nom du fournisseur
inv_supplier_added_success ¦ تم إضافة المورد '{0}' بنجاح ¦ Supplier '{0}' added successfully ¦ Fournisseur « {0} » ajouté avec succès
inv_supplier_add_failed ¦ تعذر إضافة المورد: {0} ¦ Failed to add supplier: {0} ¦ Échec de l'ajout du fournisseur : {0}
inv_category_added_named ¦ ~ ¦ Category '{0}' added successfully ¦ ~
inv_generic_error ¦ ~ ¦ An error occurred: {0} ¦ ~
inv_category_updated_named ¦ ~ ¦ Category '{0}' updated successfully ¦ ~
inv_cancel_btn ¦ إلغاء X ¦ Cancel X ¦ Annuler X
inv_confirm_delete_category_q ¦ هل أنت متأكد من حذف الفئة '{0}'؟ ¦ Are you sure you want to delete category '{0}'? ¦ Êtes-vous sûr de vouloir supprimer la catégorie « {0} » ?
inv_delete_category_warning ¦ ~ ¦ ⚠️ Warning: {0} product(s) belong to this category. Their category will be set to 'No category'. ¦ ~
inv_category_deleted_named ¦ تم حذف الفئة '{0}' بنجاح ¦ Category '{0}' deleted successfully ¦ Catégorie « {0} » supprimée avec succès
inv_delete_error ¦ حدث خطأ أثناء الحذف: {0} ¦ An error occurred while deleting: {0} ¦ Une erreur s'est produite lors de la suppression : {0}
inv_only_category_cannot_delete ¦ لا يمكن حذف الفئة '{0}' لأنها الفئة الوحيدة المتاحة حالياً، وتحتوي على {1} منتج لا يمكن أن يبقى بدون فئة. يمكنك تعديل اسمها بدلاً من حذفها. ¦ Cannot delete category '{0}' because it is the only category available, and {1} product(s) cannot be left without a category. You can rename it instead of deleting it. ¦ Impossible de supprimer la catégorie « {0} » car c'est la seule disponible, et {1} produit(s) ne peuvent pas rester sans catégorie. Vous pouvez la renommer au lieu de la supprimer.
inv_reassign_category_title ¦ نقل المنتجات إلى فئة أخرى ¦ Move products to another category ¦ Déplacer les produits vers une autre catégorie
inv_reassign_category_msg ¦ تحتوي فئة '{0}' على {1} منتج. اختر الفئة الجديدة لنقل هذه المنتجات إليها قبل حذف الفئة: ¦ Category '{0}' contains {1} product(s). Choose the category to move them to before deleting it: ¦ La catégorie « {0} » contient {1} produit(s). Choisissez la catégorie vers laquelle les déplacer avant de la supprimer :
inv_reassign_confirm_btn ¦ نقل وحذف الفئة ¦ Move and delete category ¦ Déplacer et supprimer la catégorie
inv_category_label ¦ الفئة: ¦ Category: ¦ Catégorie :
inv_save_error ¦ ~ ¦ Failed to save: {0} ¦ ~
inv_save_product_btn ¦ حفظ المنتج ✅ ¦ Save Product ✅ ¦ Enregistrer le produit ✅
splash_subtitle ¦ برنامج تسيير نقاط البيع الذكي ¦ Smart Point of Sale Management Software ¦ Logiciel de gestion de point de vente intelligent
splash_loading ¦ جاري تحميل البرنامج... ¦ Loading the program... ¦ Chargement du programme...
splash_step_sales ¦ جاري تحميل وحدة المبيعات... ¦ Loading sales module... ¦ Chargement du module de vente...
splash_step_inventory ¦ جاري تحميل وحدة المخزون... ¦ Loading inventory module... ¦ Chargement du module de stock...
splash_step_customers ¦ جاري تحميل وحدة العملاء... ¦ Loading customers module... ¦ Chargement du module clients...
splash_step_products ¦ جاري تحميل المنتجات... ¦ Loading products... ¦ Chargement des produits...
splash_step_reports ¦ جاري تحميل التقارير... ¦ Loading reports... ¦ Chargement des rapports...
splash_step_settings ¦ جاري تحميل الإعدادات... ¦ Loading settings... ¦ Chargement des paramètres...
splash_step_ui ¦ جاري تجهيز الواجهة الرئيسية... ¦ Preparing the main interface... ¦ Préparation de l'interface principale...
splash_step_done ¦ تم التحميل بنجاح! جاري التشغيل... ¦ Loaded successfully! Starting... ¦ Chargement réussi ! Démarrage...
activity_log_nav ¦ السجل ¦ Log ¦ Journal d'activité
default_admin_name ¦ المدير العام ¦ General Manager ¦ Directeur Général
default_mobile_user_name ¦ مستخدم الهاتف ¦ Mobile User ¦ Utilisateur mobile
default_staff_name ¦ موظف ¦ Staff ¦ Employé
logs_device_computer ¦ كمبيوتر ¦ Computer ¦ Ordinateur
logs_device_mobile ¦ هاتف ¦ Phone ¦ Téléphone
pt_export_excel ¦ تصدير Excel 📤 ¦ Export Excel 📤 ¦ Exporter Excel 📤
pt_export_success ¦ ~ ¦ {0} product(s) exported successfully ¦ ~
pt_export_error ¦ ~ ¦ An error occurred during export: {0} ¦ ~
pt_product_image_title ¦ ~ ¦ Product Image ({0}) ¦ ~
pt_cannot_display_image ¦ ~ ¦ Could not display the image: {0} ¦ ~
pt_edit_product_title ¦ ~ ¦ Edit Product: {0} ¦ ~
pt_barcode ¦ الباركود ¦ Barcode ¦ Code-barres
pt_barcode_duplicate ¦ ~ ¦ This barcode is already used by another product ({0}) - the same barcode cannot be used for two products ¦ ~
flexy_settings_nav ¦ فليكسي ¦ Flexy ¦ Flexy
flexy_settings_title ¦ إعدادات فليكسي ¦ Flexy Settings ¦ Paramètres Flexy
flexy_ussd_template_notice ¦ خانة كود USSD لكل مشغّل (موبيليس/جيزي/أوريدو) تبقى فارغة حتى تُدخل فيها كوداً، ولا يُرسَل أي شحن بدونه. النص الرمادي داخل الخانة كود استرشادي أولي غير مؤكَّد رسمياً - اكتبه، وجرّب شحن مبلغ صغير حقيقي أولاً للتأكد من صحته قبل الاعتماد عليه، وعدِّله إن تغيّر أو كان خاطئاً. أبقِ {phone} و{amount} كما هما دوماً؛ البرنامج يستبدلهما تلقائياً برقم الهاتف والمبلغ الفعليين عند كل عملية. ¦ Each operator's (Mobilis/Djezzy/Ooredoo) USSD code box stays empty until you enter a code, and no top-up is sent without one. The grey hint in the box is an initial reference code, not officially verified - type it in, test with a small real top-up first to confirm it works before relying on it, and correct it if it has changed or is wrong. Always keep {phone} and {amount} as-is; the app substitutes the real phone number and amount automatically on every transaction. ¦ La case du code USSD de chaque opérateur (Mobilis/Djezzy/Ooredoo) reste vide tant que vous n'y saisissez pas de code, et aucune recharge n'est envoyée sans code. L'indication grisée dans la case est un code indicatif initial, non vérifié officiellement - saisissez-le, testez avec une petite recharge réelle d'abord pour confirmer qu'il fonctionne avant de vous y fier, et corrigez-le s'il a changé ou est incorrect. Gardez toujours {phone} et {amount} tels quels ; le programme les remplace automatiquement par le vrai numéro et le vrai montant à chaque opération.
flexy_port_title ¦ منفذ المودم (COM Port) ¦ Modem Port (COM Port) ¦ Port du modem (COM Port)
flexy_no_ports_found ¦ لم يُعثَر على أي منفذ - تأكد من توصيل المودم ¦ No port found - make sure the modem is connected ¦ Aucun port trouvé - vérifiez que le modem est connecté
flexy_ports_count ¦ تم العثور على {0} منفذ متاح ¦ {0} available port(s) found ¦ {0} port(s) disponible(s) trouvé(s)
flexy_baud_title ¦ معدّل الإرسال (Baud Rate) ¦ Baud Rate ¦ Débit (Baud Rate)
flexy_ussd_template_title ¦ قالب كود USSD ¦ USSD Code Template ¦ Modèle de code USSD
flexy_settings_saved ¦ تم حفظ إعدادات فليكسي بنجاح ¦ Flexy settings saved successfully ¦ Paramètres Flexy enregistrés avec succès
cash_register_nav ¦ تسوية الصندوق ¦ Cash Register ¦ ~
cash_register_open_title ¦ فتح وردية ¦ Open Shift ¦ ~
cash_register_close_title ¦ إغلاق الوردية ¦ Close Shift ¦ ~
cash_register_opening_cash_label ¦ النقد الافتتاحي ¦ Opening Cash ¦ ~
cash_register_expected_cash_label ¦ النقد المتوقع ¦ Expected Cash ¦ ~
cash_register_counted_cash_label ¦ المبلغ المعدود ¦ Counted Amount ¦ ~
cash_register_difference_label ¦ الفرق ¦ Difference ¦ ~
cash_register_open_btn ¦ فتح الوردية ¦ Open Shift ¦ ~
cash_register_close_btn ¦ إغلاق الوردية ¦ Close Shift ¦ ~
cash_register_invalid_amount ¦ يرجى إدخال مبلغ صحيح ¦ Please enter a valid amount ¦ ~
cash_register_opened_success ¦ تم فتح الوردية بنجاح ¦ Shift opened successfully ¦ ~
cash_register_closed_success ¦ تم إغلاق الوردية وتسوية الصندوق بنجاح ¦ Shift closed and cash register reconciled successfully ¦ ~
cash_register_history_title ¦ سجل الورديات ¦ Shift History ¦ ~
cash_register_no_history ¦ لا توجد ورديات سابقة ¦ No past shifts ¦ ~
flexy_offers_btn ¦ العروض والباقات ¦ Offers & Packages ¦ ~
flexy_offers_code_title ¦ كود قائمة العروض والباقات (USSD) ¦ Offers menu USSD code ¦ Code USSD du menu des offres
flexy_offers_code_missing ¦ لم يُضبَط كود قائمة العروض لهذه الشبكة - أدخله من الإعدادات ← الإضافات ← فليكسي ¦ The offers menu code is not set for this network - enter it in Settings > Add-ons > Flexy ¦ ~
flexy_offers_alt_code ¦ إن لم يعمل، جرّب أيضاً: {0} ¦ If it does not work, also try: {0} ¦ Si ça ne fonctionne pas, essayez aussi : {0}
flexy_reply_placeholder ¦ رد حر (رقم أو نص)... ¦ Free reply (number or text)... ¦ ~
flexy_reply_send ¦ إرسال ¦ Send ¦ ~
flexy_insert_phone ¦ رقم الزبون ¦ Customer no. ¦ ~
flexy_session_connecting ¦ جارٍ الاتصال بالمودم وجلب القائمة... ¦ Connecting to the modem and loading the menu... ¦ ~
flexy_session_choose ¦ اختر بنداً من القائمة أو اكتب رداً ¦ Pick an item from the menu or type a reply ¦ ~
flexy_session_ended ¦ انتهت الجلسة - راجع رد الشبكة ثم أضِفها للفاتورة إن نجحت ¦ Session ended - check the network reply, then add to invoice if it succeeded ¦ ~
flexy_add_to_invoice ¦ إضافة للفاتورة ¦ Add to invoice ¦ ~
flexy_end_session ¦ إنهاء الجلسة ¦ End session ¦ ~
flexy_enter_valid_amount ¦ يرجى إدخال مبلغ صحيح أكبر من صفر ¦ Please enter a valid amount greater than zero ¦ ~
flexy_operator_not_detected ¦ تعذّر التعرّف على مشغّل الاتصالات من هذا الرقم - تأكد أنه يبدأ بـ05 أو 06 أو 07 ¦ Could not detect the mobile operator from this number - make sure it starts with 05, 06 or 07 ¦ ~
flexy_sending_status ¦ ... جارٍ الإرسال، يرجى الانتظار ¦ Sending, please wait... ¦ ~
flexy_send_failed ¦ فشل الإرسال: {0} ¦ Send failed: {0} ¦ ~
flexy_confirm_add_to_invoice ¦ ~ ¦ Operator reply:\n{0}\n\nDoes this confirm the top-up actually succeeded? If so, press Yes to add it to the sale invoice ¦ ~
flexy_cart_item_prefix ¦ فليكسي ¦ Flexy ¦ ~
pt_name_duplicate ¦ ~ ¦ This name is already used by another product (barcode: {0}) - the same name cannot be used for two products ¦ ~
pt_min_qty ¦ الكمية الدنيا ¦ Minimum Quantity ¦ Quantité minimale
pt_can_sell_by_unit ¦ ~ ¦ Can be sold by {0} ¦ ~
pt_unit_cost ¦ ~ ¦ {0} Cost ¦ ~
pt_unit_special_price ¦ ~ ¦ Special Price ({0}) ¦ ~
pt_unit_wholesale_price ¦ ~ ¦ Wholesale Price ({0}) ¦ ~
pt_unit_semi_wholesale_price ¦ ~ ¦ Semi-Wholesale Price ({0}) ¦ ~
pt_unit_retail_price ¦ ~ ¦ Retail Price ({0}) ¦ ~
pt_unit_available_qty ¦ ~ ¦ Available Quantity ({0}) ¦ ~
pt_unit_min_qty ¦ ~ ¦ Minimum Quantity ({0}) ¦ ~
pt_expiry_date_label ¦ تاريخ نهاية الصلاحية ¦ Expiry Date ¦ Date de péremption
pt_expiry_date_placeholder ¦ مثال: 2026-12-31 ¦ e.g. 2026-12-31 ¦ ex. 2026-12-31
pt_col_expiry ¦ نهاية الصلاحية ¦ Expiry ¦ Péremption
pt_invalid_expiry_date ¦ صيغة تاريخ نهاية الصلاحية غير صحيحة (استخدم YYYY-MM-DD) ¦ Invalid expiry date format (use YYYY-MM-DD) ¦ Format de date de péremption invalide (utilisez AAAA-MM-JJ)
pt_sale_price_label ¦ ~ ¦ Sale Price: {0} ¦ ~
pt_enable_discount_on ¦ ~ ¦ Enable discount on {0} ¦ ~
pt_price_of ¦ ~ ¦ {0} Price: {1} ¦ ~
pt_barcode_already_used ¦ ~ ¦ This barcode is already registered to product: {0} ¦ ~
pt_name_already_used ¦ ~ ¦ This name is already used by another product (barcode: {0}) ¦ ~
pt_product_not_found_refresh ¦ ~ ¦ Could not open this product for editing - its barcode may have changed in a previous edit and the list hasn't refreshed yet. Reload the products list and try again ({0}) ¦ ~
pt_delete_product_btn ¦ حذف المنتج 🗑️ ¦ Delete Product 🗑️ ¦ Supprimer le produit 🗑️
pt_import_success ¦ تم استيراد {0} منتج بنجاح ¦ {0} product(s) imported successfully ¦ {0} produit(s) importé(s) avec succès
pt_import_error ¦ حدث خطأ أثناء الاستيراد: {0} ¦ An error occurred during import: {0} ¦ Une erreur s'est produite lors de l'importation : {0}
pt_advanced_filter_title ¦ فلترة متقدمة ¦ Advanced Filter ¦ Filtrage avancé
pt_advanced_filter_heading ¦ خيارات الفلترة المتقدمة ¦ Advanced Filter Options ¦ Options de filtrage avancé
pt_low_stock_only ¦ منتجات المخزون المنخفض فقط ¦ Low stock products only ¦ Produits en stock faible uniquement
pt_apply_filter ¦ تطبيق الفلتر ¦ Apply Filter ¦ Appliquer le filtre
inv_facture_title ¦ فاتورة ¦ Invoice ¦ Facture
inv_amount_in_words ¦ ~ ¦ Amount in words ¦ Arrêtée la présente facture à la somme de
inv_rc_label ¦ رقم السجل التجاري ¦ Trade Register No. (RC) ¦ RC
inv_nif_label ¦ رقم التعريف الجبائي ¦ Tax ID No. (NIF) ¦ NIF
inv_nis_label ¦ رقم التعريف الإحصائي ¦ Statistical ID No. (NIS) ¦ NIS
inv_cb_label ¦ رقم الحساب البنكي ¦ Bank Account No. (CB) ¦ CB
inv_address_label ¦ العنوان ¦ Address ¦ Adresse
inv_email_label ¦ البريد الإلكتروني ¦ Email ¦ E-mail
inv_cash_payment ¦ نقداً ¦ Cash ¦ Espèce
inv_card_payment ¦ بطاقة ¦ Card ¦ Carte
inv_credit_payment ¦ دين ¦ Credit ¦ Crédit
crm_customers_subtab ¦ إدارة العملاء ¦ Customers ¦ Clients
crm_sales_log_subtab ¦ سجل المبيعات ¦ Sales Log ¦ Historique des ventes
crm_balance_all ¦ كل الأرصدة ¦ All Balances ¦ Tous les soldes
crm_balance_has_debt ¦ لديه دين مستحق ¦ Has Outstanding Debt ¦ A une dette en cours
crm_balance_zero ¦ رصيد صفر ¦ Zero Balance ¦ Solde nul
crm_col_actions ¦ الإجراءات ¦ Actions ¦ Actions
crm_columns_dialog_title ¦ أعمدة جدول العملاء ¦ Customers Table Columns ¦ Colonnes du tableau des clients
crm_columns_dialog_header ¦ فعِّل الأعمدة التي تريد إظهارها فقط ¦ Enable only the columns you want to show ¦ Activez uniquement les colonnes que vous voulez afficher
crm_col_invoices ¦ الفواتير ¦ Invoices ¦ Factures
crm_col_sales ¦ المبيعات ¦ Sales ¦ Ventes
crm_col_new_debt ¦ الجديد ¦ New ¦ Nouveau
crm_col_price_type ¦ السعر ¦ Price ¦ Prix
crm_col_status ¦ الحالة ¦ Status ¦ Statut
crm_col_term ¦ الأجل ¦ Credit ¦ Crédit
crm_col_debt ¦ الدين ¦ Debt ¦ Dette
crm_col_limit ¦ الحد ¦ Limit ¦ Limite
crm_col_phone ¦ الهاتف ¦ Phone ¦ Téléphone
crm_col_name ¦ اسم العميل ¦ Customer Name ¦ Nom du client
crm_yes ¦ نعم ✅ ¦ Yes ✅ ¦ Oui ✅
crm_no ¦ لا ❌ ¦ No ❌ ¦ Non ❌
crm_debt_alive ¦ دين حي ¦ Active Debt ¦ Dette active
crm_debt_dead ¦ دين ميت ¦ Written Off ¦ Dette annulée
crm_edit_btn ¦ تعديل ¦ Edit ¦ Modifier
crm_details_btn ¦ تفاصيل ¦ Details ¦ Détails
crm_search_btn ¦ 🔍 بحث ¦ 🔍 Search ¦ 🔍 Rechercher
crm_filter_all ¦ الكل ¦ All ¦ Tout
crm_filter_today ¦ اليوم ¦ Today ¦ Aujourd'hui
crm_filter_yesterday ¦ أمس ¦ Yesterday ¦ Hier
crm_filter_week ¦ الأسبوع ¦ Week ¦ Semaine
crm_filter_month ¦ الشهر ¦ Month ¦ Mois
date_from_label ¦ من ¦ From ¦ Du
date_to_label ¦ إلى ¦ To ¦ Au
logs_title ¦ 📋 سجل النشاطات والتغييرات ¦ 📋 Activity & Changes Log ¦ 📋 Journal des activités et modifications
logs_search_placeholder ¦ بحث في السجل (اسم العميل، المنتج، الموظف...) ¦ Search log (customer name, product, employee...) ¦ Rechercher dans le journal (nom client, produit, employé...)
logs_col_employee ¦ الموظف ¦ Employee ¦ Employé
logs_col_details ¦ التفاصيل ¦ Details ¦ Détails
logs_col_name_id ¦ الاسم/المعرف ¦ Name/ID ¦ Nom/ID
logs_date_from_placeholder ¦ من: YYYY-MM-DD ¦ From: YYYY-MM-DD ¦ De : YYYY-MM-DD
logs_date_to_placeholder ¦ إلى: YYYY-MM-DD ¦ To: YYYY-MM-DD ¦ À : YYYY-MM-DD
log_sale_action ¦ بيع ¦ Sale ¦ Vente
log_purchase_action ¦ شراء ¦ Purchase ¦ Achat
crm_sl_col_actions ¦ الإجراءات ¦ Actions ¦ Actions
crm_sl_col_remaining ¦ باقي الدين ¦ Remaining Debt ¦ Dette restante
crm_sl_col_paid ¦ المبلغ المدفوع ¦ Amount Paid ¦ Montant payé
crm_sl_col_total ¦ قيمة البيع ¦ Sale Value ¦ Valeur de vente
crm_sl_col_customer ¦ العميل ¦ Customer ¦ Client
crm_sl_col_invoice_no ¦ رقم الفاتورة ¦ Invoice No. ¦ N° facture
crm_sl_col_datetime ¦ التاريخ والوقت ¦ Date & Time ¦ Date et heure
crm_save_failed ¦ ~ ¦ Save failed: {} ¦ ~
crm_delete_failed ¦ ~ ¦ Delete failed: {} ¦ ~
crm_customer_details_title ¦ ~ ¦ Customer Details: {} ¦ ~
crm_print_failed ¦ ~ ¦ Print failed: {} ¦ ~
crm_current_debt ¦ ~ ¦ Current debt: {} ¦ ~
crm_payment_recorded ¦ ~ ¦ Amount {} recorded successfully ¦ ~
crm_payment_failed ¦ ~ ¦ Failed to record payment: {} ¦ ~
crm_recalculate_done ¦ ~ ¦ Recalculation done. New debt: {} ¦ ~
crm_recalculate_failed ¦ ~ ¦ Recalculation failed: {} ¦ ~
crm_invoice_details_title ¦ ~ ¦ Invoice Details: #{} ¦ ~
crm_date_label ¦ ~ ¦ Date: {} ¦ ~
sh_invoice_details_title_customer ¦ تفاصيل فاتورة بيع للعميل: {0} ¦ Sale Invoice Details for: {0} ¦ Détails de la facture de vente pour : {0}
sh_print_receipt_btn ¦ 🧾 طباعة صندوق ¦ 🧾 Print Receipt ¦ 🧾 Imprimer le reçu
sh_print_delivery_btn ¦ 📦 طباعة وصل استلام ¦ 📦 Print Delivery Slip ¦ 📦 Imprimer le bon de livraison
sh_print_invoice_btn ¦ 📄 طباعة فاتورة ¦ 📄 Print Invoice ¦ 📄 Imprimer la facture
inv_default_footer_text ¦ شكراً لزيارتكم ¦ Thank you for visiting us ¦ Merci de votre visite
receipt_thank_you_text ¦ شكراً لتعاملكم معنا ¦ Thank you for your business ¦ Merci pour votre confiance
delivery_confirm_text ¦ ~ ¦ We acknowledge delivery of the following goods to: {0} ¦ ~
suppliers_total_debt ¦ ~ ¦ Total suppliers debt: {0} ¦ ~
suppliers_current_debt ¦ ~ ¦ Current debt: {0} ¦ ~
suppliers_col_type ¦ نوع العملية ¦ Operation Type ¦ Type d'opération
suppliers_col_user ¦ المستخدم ¦ User ¦ Utilisateur
suppliers_device_phone ¦ الهاتف ¦ Phone ¦ Téléphone
suppliers_device_computer ¦ الكمبيوتر ¦ Computer ¦ Ordinateur
supplier_type_purchase ¦ شراء مشتريات ¦ Purchase ¦ ~
supplier_type_payment ¦ سداد دين ¦ Debt Payment ¦ ~
suppliers_pay_debt_header ¦ ~ ¦ Pay debt for supplier: {0} ¦ ~
suppliers_update_failed ¦ ~ ¦ Failed to update supplier: {0} ¦ ~
suppliers_initial_debt_placeholder ¦ الدين الأولي ¦ Initial debt ¦ Dette initiale
suppliers_added ¦ ~ ¦ Supplier {0} added successfully ¦ ~
suppliers_add_failed ¦ ~ ¦ Failed to add supplier: {0} ¦ ~
suppliers_invoice_number_suffix ¦ ~ ¦ (Invoice No. {0}) ¦ ~
suppliers_operation_label ¦ ~ ¦ Operation: {0} ¦ ~
suppliers_recalc_failed ¦ ~ ¦ Failed to update balances: {0} ¦ ~
suppliers_edit_invoice_title ¦ ~ ¦ Edit Invoice: {0} ¦ ~
suppliers_invoice_header ¦ ~ ¦ Supplier: {0} | Recorded on {1} ¦ ~
suppliers_invoice_read_failed ¦ ~ ¦ Failed to read invoice data: {0} ¦ ~
suppliers_total_amount_label ¦ ~ ¦ Total: {0} ¦ Total : {0}
rpt_tab_dashboard ¦ لوحة التحكم ¦ Dashboard ¦ ~
rpt_tab_sales ¦ تقارير المبيعات ¦ Sales Reports ¦ ~
rpt_tab_zakat ¦ الزكاة ¦ Zakat ¦ Zakat
rpt_tab_returns ¦ المرتجعات ¦ Returns ¦ Retours
rpt_tab_profits ¦ الفوائد ¦ Profits ¦ Bénéfices
rpt_tab_cashier ¦ الكاشير ¦ Cashier ¦ Caissier
rpt_tab_inventory ¦ المخزون ¦ Inventory ¦ Inventaire
rpt_loading_zakat ¦ ... جاري حساب الحول والنصاب ¦ Calculating Hawl and Nisab... ¦ Calcul du Hawl et du Nisab...
rpt_cash_label ¦ النقد (كاش) ¦ Cash ¦ Espèces
rpt_card_label ¦ البطاقة ¦ Card ¦ Carte
rpt_credit_label ¦ الآجل ¦ Credit ¦ Crédit
rpt_unspecified ¦ غير محدد ¦ Unspecified ¦ Non spécifié
rpt_other_label ¦ أخرى ¦ Other ¦ Autre
rpt_tab_purchases ¦ تقارير المشتريات ¦ Purchase Reports ¦ ~
rpt_zakat_value_col ¦ ~ ¦ Value ({0}) ¦ ~
rpt_customer_debt_item ¦ ~ ¦ Active customer debts (+) - {0} customer(s) ¦ ~
rpt_customer_debt_card ¦ ~ ¦ Active customer debts\n({0} customer(s)) ¦ ~
rpt_zakat_fetch_failed ¦ فشل جلب البيانات: {0} ¦ Failed to fetch data: {0} ¦ Échec de la récupération des données : {0}
rpt_zakat_summary_template ¦ ~ ¦ 🔍 Calculation Summary:\n\n• Calculated Hawl: {0}\n• Required Nisab: {1}\n• Status: {2}\n• Zakat Due: {3} (2.5%)\n\n💰 Customer Debt Details:\n• Total active customer debts: {4}\n• Number of customers with active debt: {5}\n\n📌 Notes:\n- Hawl = Inventory value + active customer debts - supplier debts + cash on hand\n- Only debts classified as "active" (not "written off") are counted\n- The Nisab is adjustable from the app settings\n- Zakat rate: 2.5% ¦ ~
rpt_returns_report_title ¦ ↩️ تقرير المرتجعات ¦ ↩️ Returns Report ¦ ↩️ Rapport des retours
rpt_col_date ¦ التاريخ ¦ Date ¦ Date
rpt_col_reason ¦ السبب ¦ Reason ¦ Motif
rpt_col_customer ¦ العميل ¦ Customer ¦ Client
rpt_no_category ¦ بدون فئة ¦ No Category ¦ Sans catégorie
rpt_hours_unit ¦ ساعة ¦ hr ¦ h
rpt_by_purchase_value_tab ¦ حسب قيمة الشراء ¦ By Purchase Value ¦ Par valeur d'achat
rpt_by_sale_value_tab ¦ حسب قيمة البيع ¦ By Sale Value ¦ Par valeur de vente
rpt_inventory_by_purchase_title ¦ المخزون حسب قيمة الشراء ¦ Inventory by Purchase Value ¦ Inventaire par valeur d'achat
rpt_purchase_value_label ¦ قيمة الشراء ¦ Purchase Value ¦ Valeur d'achat
rpt_inventory_by_sale_title ¦ المخزون حسب قيمة البيع ¦ Inventory by Sale Value ¦ Inventaire par valeur de vente
rpt_sale_value_label ¦ قيمة البيع ¦ Sale Value ¦ Valeur de vente
)~";

// The order matters beyond iteration: language i is checked against column i + 1 of kQuotedTexts,
// since column 0 holds the key. With "ar" at index 0, the Arabic text is cells[1], and French at
// index 2 is cells[3]. Reordering this list without reordering the columns would compare each
// table with another language's wording.
const QStringList kLangs = {"ar", "en", "fr"};

using test::placeholders;
using test::table;
using test::text_of;
using test::words;

// Builds the label streamed into failure messages, for instance "fr crm_yes" for the French text
// of that key. The loops run over hundreds of keys in three languages, so without it a failed
// check would not tell which row it came from. It returns std::string because that can be streamed
// into a googletest message directly.
std::string trace(const QString& lang, const QString& key) {
  return (lang + " " + key).toStdString();
}

// Finds the block by its first key, then walks the table row by row from there, so a missing,
// extra or swapped key inside the block fails at the first row that differs. Rows after the block
// are accepted, because only the start and the length are bounded. The other tests take their keys
// from the same literal, so this is the one that ties that literal to the real tables.
TEST(TextTableBusiness, KeysCloseTheListedRowsInListOrder) {
  // Splitting the literal keeps its order, and that order is what the row comparison below relies
  // on. The line breaks inside the literal carry no meaning, so keys can be rewrapped freely as
  // long as their sequence stays the same.
  const QStringList mine = words(kBusinessKeys);
  // The fixed count catches a key dropped from the literal itself, which the comparison with the
  // tables might otherwise report only as a confusing shift. It must be raised or lowered together
  // with the literal. ASSERT ends the test here, because the later steps mean little with a wrong
  // list.
  ASSERT_EQ(mine.size(), 638);
  // A set drops repeats, so equal sizes prove that the literal names each key once. If one key
  // stood there twice, the list would still hold 638 entries but the set 637. Uniqueness here also
  // makes the later search for repeats in the table meaningful.
  ASSERT_EQ(QSet<QString>(mine.begin(), mine.end()).size(), mine.size());
  for (const QString& lang : kLangs) {
    // Taken by reference to the key list of this language's table. The rows are compared as
    // stored, so the test sees the table order itself and not the order of some lookup structure.
    const QStringList& keys = table(lang).keys;
    // Yields the first place where the block's opening key occurs, or -1 when the table lacks it.
    // If that key also stood earlier in the table, the search would land on the wrong row and the
    // row comparison would fail there.
    const qsizetype start = keys.indexOf(mine.first());
    // Rejects two cases at once: -1, when the first key is absent, and 0, when nothing precedes
    // the block. The second matters for the closing check of this test, which reads the row just
    // before the block in the Arabic and English tables and needs an index of at least 0.
    ASSERT_GE(start, 1) << lang.toStdString();
    // Keeps keys[start + i] inside the list for the loop below. With a start of 700, for example,
    // the last row read is 700 + 637 = 1337, so the table needs at least 1338 keys. A table cut
    // short stops the test here with a clear message instead of reading past its end.
    ASSERT_LE(start + mine.size(), keys.size()) << lang.toStdString();
    // Stops at the first differing row on purpose. One key inserted or lost shifts every row after
    // it, so carrying on would print hundreds of failures that all have the same cause.
    for (qsizetype i = 0; i < mine.size(); ++i)
      ASSERT_EQ(keys[start + i], mine[i]) << lang.toStdString() << " at block row " << i;
    // No key of this block stands anywhere else in the table.
    for (qsizetype i = 0; i < keys.size(); ++i) {
      // Skips the half-open range that the loop above has already matched. The row at start +
      // mine.size() is outside the block and is searched like the rows before it.
      if (i >= start && i < start + mine.size()) continue;
      // Uses EXPECT, unlike the checks above, so that one run lists all the stray repeats in this
      // language. Each is a separate finding and none makes the next one unreliable. The row
      // comparison cannot see such a repeat, since it looks only inside the block.
      EXPECT_FALSE(mine.contains(keys[i]))
          << lang.toStdString() << " repeats " << keys[i].toStdString();
    }
  }
  // The place names come just before this block; French keeps none of the Libyan districts.
  for (const QString& lang : {QString("ar"), QString("en")})
    EXPECT_EQ(table(lang).keys[table(lang).keys.indexOf(mine.first()) - 1], "wadi_al_shatii");
}

// Turns every line of kQuotedTexts into up to three comparisons, one for each language whose cell
// is not "~". The match is exact, including emoji, spaces before French punctuation and the
// placement of "{0}", so a change of wording in a table has to be made in the literal too.
TEST(TextTableBusiness, QuotedTextsAreUsedExactly) {
  // Counts compared cells, not lines. A line such as the one for crm_yes adds 3, while one that
  // quotes only the English text, such as the one for inv_generic_error, adds 1.
  int checked = 0;
  // The literal begins and ends with a line break, which would give an empty first and last piece.
  // Skipping empty parts removes them, as otherwise the check for four cells would fail on them.
  // fromUtf8 is needed because the literal holds Arabic, accented letters and emoji as bytes.
  for (const QString& line : QString::fromUtf8(kQuotedTexts).split('\n', Qt::SkipEmptyParts)) {
    // The spaces belong to the separator, so the cells come out without padding and can be
    // compared as they are. The broken bar is used because texts may hold an ordinary one: the
    // English text of suppliers_invoice_header contains " | " and must stay in one cell.
    const QStringList cells = line.split(QStringLiteral(" ¦ "));
    // A lost or extra separator is caught here, before cells[i + 1] is read with i up to 2, which
    // needs an index of 3. It also stops a cell from sliding into the column of another language.
    ASSERT_EQ(cells.size(), 4) << line.toStdString();
    for (qsizetype i = 0; i < kLangs.size(); ++i) {
      QString want = cells[i + 1];
      // A cell that is exactly "~" leaves that language unchecked and uncounted here. Its text is
      // still covered by the tests that go through every key of the block, for instance those on
      // placeholders and line breaks.
      if (want == "~") continue;
      // In a raw string literal "\n" stays two characters, a backslash and an "n", which is what
      // lets a text with several lines sit on one line of the literal. They become a real line
      // break only now, after the split into lines; done earlier, the split would cut such a text
      // apart.
      want.replace("\\n", "\n");
      // Separates a key that has no text in this table from one whose text is different. Without
      // it a misspelt key in the literal would show up as a wording difference and point the
      // reader to the wrong place.
      ASSERT_TRUE(table(kLangs[i]).text.contains(cells[0])) << trace(kLangs[i], cells[0]);
      EXPECT_TEXT_EQ(text_of(kLangs[i], cells[0]), want) << trace(kLangs[i], cells[0]);
      // Reached after a mismatch as well, since the comparison above does not end the test. The
      // total therefore says how much was compared and is not lowered by wrong wording.
      ++checked;
    }
  }
  // A floor and not an exact number, so more quotes can be added without touching it. It guards
  // against the test passing while checking little, as it would if many cells were turned into "~"
  // or a large part of the literal were lost.
  EXPECT_GE(checked, 650);
}

// Applies the same rules to every key of the block, quoted or not. The Arabic text gives the
// placeholder list for a key, the other two languages must match it, and the form of that list is
// then judged once per key. Since the languages are already held equal, a flaw in the form is
// reported once instead of three times.
TEST(TextTableBusiness, TextsAreFilledAndKeepTheirPlaceholders) {
  // Only these customer-screen keys take "{}" arguments in order; the rest number theirs.
  const QSet<QString> in_order = {
      "crm_save_failed",           "crm_delete_failed",    "crm_customer_details_title",
      "crm_print_failed",          "crm_current_debt",     "crm_payment_recorded",
      "crm_payment_failed",        "crm_recalculate_done", "crm_recalculate_failed",
      "crm_invoice_details_title", "crm_date_label"};
  // Matches the invisible Unicode characters that steer text direction: the marks U+200E, U+200F
  // and U+061C, the embeddings and overrides U+202A to U+202E, and the isolates U+2066 to U+2069.
  // They are easily pasted in with Arabic text and do not show in an editor, yet they make two
  // texts that look alike compare as different. The doubled backslashes leave a single one for the
  // regular expression.
  static const QRegularExpression bidi_controls(
      QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  // Counts keys and not texts: it goes up at most once for each key, outside the loop over the
  // languages.
  int numbered_keys = 0;
  for (const QString& key : words(kBusinessKeys)) {
    // Arabic serves as the reference only because one list has to. If the Arabic text itself loses
    // a placeholder, the failures are therefore reported against the English and French texts of
    // that key, and the message alone does not show which side is wrong.
    const QStringList want = placeholders(text_of("ar", key));
    for (const QString& lang : kLangs) {
      const QString text = text_of(lang, key);
      // Trimming first means that a text made only of spaces or line breaks counts as empty too.
      EXPECT_FALSE(text.trimmed().isEmpty()) << trace(lang, key);
      // Catches a row where the key was left in place of a translation. The comparison is
      // case-sensitive, which several rows depend on: the French text "Droguerie" passes for the
      // key droguerie only because of its capital letter, and "Kiosque" for kiosque likewise.
      EXPECT_NE(text, key) << trace(lang, key);
      EXPECT_FALSE(text.contains(bidi_controls)) << trace(lang, key);
      // Lists are equal only when they have the same length and the same entries in the same
      // positions. A translation that drops "{1}", or uses "{0}" twice where Arabic has it once,
      // fails here. For Arabic the check compares the list with itself and cannot fail.
      EXPECT_EQ(placeholders(text), want) << trace(lang, key);
    }
    // This key has to be tested before the numbered case below: its markers are names, so the set
    // built there, "{0}" and "{1}", could not match them.
    if (key == "flexy_ussd_template_notice") {
      // The names are a fixed part of the text, because the notice tells the user to keep exactly
      // these two markers in the code they type. Translating the word inside the braces would make
      // the instruction wrong.
      EXPECT_EQ(want, (QStringList{"{phone}", "{amount}"}));
    } else if (in_order.contains(key)) {
      // Each of these keys takes exactly one argument, so the list must hold a single bare "{}".
      // Writing "{0}" in one of them fails here, and so does a second "{}". Characters around it
      // are free, as in the "#{}" of the invoice title.
      EXPECT_EQ(want, QStringList{"{}"}) << key.toStdString();
    } else if (!want.isEmpty()) {
      // Numbered from 0 without gaps, each number once.
      QSet<QString> expected;
      // Builds the numbers that a list of this length must use. For two placeholders arg() turns
      // "{%1}" into "{0}" and then "{1}"; the percent sign belongs to QString and does not appear
      // in the result.
      for (qsizetype i = 0; i < want.size(); ++i) expected.insert(QString("{%1}").arg(i));
      // Comparing sets ignores the order, so a text may put "{1}" before "{0}" where its grammar
      // asks for it. A gap fails, as {0} and {2} do not equal {0} and {1}. A repeat fails as well:
      // "{0}" used twice has a length of 2, so {0} and {1} are expected, but the set found holds
      // only {0}.
      EXPECT_EQ(QSet<QString>(want.begin(), want.end()), expected) << key.toStdString();
      // Keys without placeholders, the eleven bare "{}" keys and the top-up notice do not reach
      // this line. The total asserted at the end changes whenever a key gains its first numbered
      // placeholder or loses its last one, even if all three languages were changed together and
      // agree.
      ++numbered_keys;
    }
  }
  // Every other key the list gives with placeholders.
  EXPECT_EQ(numbered_keys, 80);
}

// Puts the labels of one menu into a set and compares sizes, so two equal labels show up as a
// smaller set. If crm_yes and crm_no had the same text, the set would hold 1 entry against 2 keys.
// The key "restaurant" belongs to one menu here although it is not in kBusinessKeys, since the
// menu has to be tested whole. An option added to one of these menus belongs in its list as well.
TEST(TextTableBusiness, LabelsReadBackByTheirScreensStayDistinct) {
  // Each menu turns the label shown back into its stored value, so no two labels may match.
  const QStringList menus[] = {
      {"inv_price_retail_placeholder", "inv_price_special_placeholder",
       "inv_price_wholesale_placeholder", "inv_price_semi_placeholder"},
      {"crm_debt_alive", "crm_debt_dead"},
      {"crm_balance_all", "crm_balance_has_debt", "crm_balance_zero"},
      {"crm_filter_all", "crm_filter_today", "crm_filter_yesterday", "crm_filter_week",
       "crm_filter_month"},
      {"alimentation", "vetements", "pieces_detachees", "fournitures_scolaires",
       "articles_de_sport", "droguerie", "restaurant", "cafe", "kiosque", "cosmetiques"},
      {"supplier_type_purchase", "supplier_type_payment"},
      {"inv_status_available", "inv_status_low", "inv_status_out"},
      {"inv_cash_payment", "inv_card_payment", "inv_credit_payment"},
      {"crm_yes", "crm_no"},
  };
  for (const QString& lang : kLangs) {
    // Menus are judged one at a time and within one language. The same word may appear in two
    // menus, or in two languages, because a label is turned back into a value only among the
    // options of its own menu.
    for (const QStringList& menu : menus) {
      QSet<QString> seen;
      // The set compares exact strings, so labels that differ only in case or in one accent count
      // as distinct.
      for (const QString& key : menu) seen.insert(text_of(lang, key));
      // Names only the first key of the menu, which is enough to find the group. The message shows
      // the two sizes and not the labels that coincide, so the texts of that menu have to be
      // compared by hand.
      EXPECT_EQ(seen.size(), menu.size()) << trace(lang, menu.first());
    }
    // The quick filters share their state with the marker "custom".
    for (const char* key : {"crm_filter_all", "crm_filter_today", "crm_filter_yesterday",
                            "crm_filter_week", "crm_filter_month"})
      EXPECT_NE(text_of(lang, key), "custom") << trace(lang, key);
  }
}

// Compares every caption with every other one in both directions, because containment is not
// symmetric. With eight tabs that makes 56 ordered pairs for each language. If the sales tab were
// shortened to "Reports", it would be contained in "Purchase Reports", and choosing it would mark
// both buttons as active.
TEST(TextTableBusiness, ReportTabLabelsNeverContainOneAnother) {
  // The tab bar marks as active every button whose caption contains the chosen caption.
  const QStringList tabs = {"rpt_tab_dashboard", "rpt_tab_sales",    "rpt_tab_purchases",
                            "rpt_tab_zakat",     "rpt_tab_returns",  "rpt_tab_profits",
                            "rpt_tab_cashier",   "rpt_tab_inventory"};
  for (const QString& lang : kLangs) {
    for (const QString& a : tabs) {
      for (const QString& b : tabs) {
        // Any string contains itself, so a tab paired with itself would fail every time. The skip
        // compares keys and not captions, which means that two different tabs with the same
        // caption are still compared and reported.
        if (a == b) continue;
        // Stricter than asking for different captions: equal ones fail, and so does one that is
        // only a part of another. The match is case-sensitive, so "sales" inside a longer caption
        // does not collide with "Sales".
        EXPECT_FALSE(text_of(lang, a).contains(text_of(lang, b)))
            << lang.toStdString() << ": " << a.toStdString() << " contains " << b.toStdString();
      }
    }
  }
}

// Guards the reverse lookup from label to key, where several keys share one word. In English
// "Cash" is the text of both inv_cash_payment and rpt_cash_label, yet the lookup must answer
// "cash". That result hangs on the order of the rows, so moving the document or report keys ahead
// of the checkout keys would break it even though no text had changed.
TEST(TextTableBusiness, LaterPaymentWordsLeaveCheckoutLabelsToTheirKeys) {
  Languages t;
  // Some pairs are close on purpose. "Espèces" must give cash while "Espèce" gives
  // inv_cash_payment, so a lookup that accepted a prefix would fail. The last two Arabic labels
  // differ only in the form of one alif, and must still lead to rpt_credit_label and crm_col_term,
  // so folding those letters together would mix them up.
  const std::pair<const char*, const char*> cases[] = {
      // The checkout labels still find the checkout keys, which come first.
      {"Cash", "cash"},
      {"Espèces", "cash"},
      {"بطاقة", "card"},
      {"Carte", "card"},
      {"Credit", "credit"},
      {"Crédit", "credit"},
      // Words only the documents and reports use find their own keys.
      {"دين", "inv_credit_payment"},
      {"نقداً", "inv_cash_payment"},
      {"Espèce", "inv_cash_payment"},
      {"النقد (كاش)", "rpt_cash_label"},
      {"الآجل", "rpt_credit_label"},
      {"الأجل", "crm_col_term"},
  };
  for (const QString& lang : kLangs) {
    // The selection is state of the one object reused in this loop, so it has to succeed before
    // the lookups. If it failed, they would run under the language chosen before and the message
    // would name the wrong one.
    ASSERT_TRUE(t.set_language(lang));
    // Every label is looked up under every language, not only its own, which gives 36 lookups.
    // "Crédit" must therefore lead to the credit key while Arabic or English is selected too. A
    // label that finds nothing turns into "(none)", which is no key in the list, so it fails with
    // a readable message.
    for (const auto& [label, key] : cases)
      EXPECT_EQ(t.get_key_by_value(QString::fromUtf8(label)).value_or("(none)"), key)
          << lang.toStdString() << " " << label;
  }
}

// Checks in both directions that line breaks stand only where they belong: the four listed keys
// must have one in every language, and the other keys of the block must have none. It then looks
// closer at the texts whose layout carries meaning. A key that becomes multi-line has to be added
// to the list.
TEST(TextTableBusiness, MultiLineTextsKeepTheirLines) {
  const QStringList multi_line = {"flexy_confirm_add_to_invoice", "rpt_customer_debt_card",
                                  "rpt_customer_debt_card_one", "rpt_zakat_summary_template"};
  for (const QString& lang : kLangs) {
    // Adds the language to every failure inside this loop body, including the checks that stream
    // no message of their own, such as those on the card title.
    SCOPED_TRACE(lang.toStdString());
    for (const QString& key : words(kBusinessKeys))
      EXPECT_EQ(text_of(lang, key).contains('\n'), multi_line.contains(key)) << key.toStdString();
    // The operator's reply stands alone on its line, followed by an empty line.
    EXPECT_TRUE(text_of(lang, "flexy_confirm_add_to_invoice").contains("\n{0}\n\n"));
    // The card title breaks once, before the customer count.
    const QString card = text_of(lang, "rpt_customer_debt_card");
    // The next check depends on this one: with exactly one break, everything after it is the
    // second line. A break added elsewhere in the title would be caught here and not by that
    // check.
    EXPECT_EQ(card.count('\n'), 1);
    // section('\n', 1) returns the text from the second line to the end. For "Active customer
    // debts\n({0} customer(s))" that is "({0} customer(s))", which begins as required. The words
    // after the number are left to each language.
    EXPECT_TRUE(card.section('\n', 1).startsWith("({0}"));
    // The zakat summary has sixteen lines, blank where the English one is, each value on the
    // same line in every language.
    const QStringList lines = text_of(lang, "rpt_zakat_summary_template").split('\n');
    // Empty pieces are kept in both splits, because the blank lines take part in the comparison.
    // In the English text they are at indexes 1, 6 and 10; dropping them would move every later
    // line and hide a missing gap.
    const QStringList english = text_of("en", "rpt_zakat_summary_template").split('\n');
    // Lines are paired by index below, so a text with a different number of lines would be
    // compared against the wrong partners. The test ends here in that case instead of reporting
    // each shifted line.
    ASSERT_EQ(lines.size(), 16);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // Compares only whether a line is blank, not its words, so the headings and notes may be
      // translated freely while the groups of the summary stay apart at the same places.
      EXPECT_EQ(lines[i].isEmpty(), english[i].isEmpty()) << "line " << i;
      EXPECT_EQ(placeholders(lines[i]), placeholders(english[i])) << "line " << i;
    }
  }
}

// Reads the notice through Languages::get, with no arguments, and requires both markers to come
// out unchanged. The placeholder test looks at the stored text; this one covers what is handed to
// a caller, where a formatting step could replace or reject a name in braces.
TEST(TextTableBusiness, TopUpNoticeShowsItsFieldNamesLiterally) {
  Languages t;
  for (const QString& lang : kLangs) {
    ASSERT_TRUE(t.set_language(lang));
    const QString notice = t.get("flexy_ussd_template_notice");
    // A notice equal to its own key is no text to show, and comparing the two gives a clearer
    // failure than the missing markers would.
    EXPECT_NE(notice, "flexy_ussd_template_notice") << lang.toStdString();
    // Needs the check after it. indexOf returns -1 for a marker that is absent, so a notice
    // without "{phone}" would pass this comparison as long as "{amount}" was there.
    EXPECT_LT(notice.indexOf("{phone}"), notice.indexOf("{amount}")) << lang.toStdString();
    // Together with the comparison above this proves that both markers are present: "{phone}" is
    // at 0 or later, and "{amount}" comes after it, so its index cannot be -1 either.
    EXPECT_GE(notice.indexOf("{phone}"), 0) << lang.toStdString();
  }
}

}  // namespace
}  // namespace pos
