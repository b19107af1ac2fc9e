/*
 * Checks the shipped text tables for Arabic, English and French against key lists and wordings
 * written out here as raw strings. The lists are split into keys, looked up through table(), and
 * compared for order, exact wording, placeholders, framing, label uniqueness and place-name
 * spelling. Tables are only read, and the shared data here is constant, so the tests can run in
 * any order. A change to a table key, its position or a quoted wording has to be mirrored in these
 * lists, and a new place name also moves the counts and slice positions used further down.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <tuple>

#include "core/text_tables.h"
#include "support/text_table_util.h"

namespace pos {
namespace {

// Keys of the settings, sync, activity-log, about, add-on and car-parts texts, in table order.
const char kSettingsKeys[] = R"(
backup_title instant_backup backup_desc create_backup restore_backup restore_desc import_file
auto_settings save_path daily_backup backup_interval_label backup_interval_15min
backup_interval_30min backup_interval_1hour backup_interval_3hours backup_interval_12hours
backup_interval_1day backup_interval_1week save_settings_btn backup_settings_saved
debt_notifications_enable debt_notification_interval_label debt_notif_interval_10min
debt_notif_interval_30min debt_notif_interval_1hour debt_notif_interval_8hours
debt_notif_interval_1day debt_notification_popup_title debt_notification_line
expiry_notification_line low_stock_notification_line choose_backup_folder logs actions_log
status size type no_logs factory_reset factory_reset_warning confirm_factory_reset are_you_sure
db_not_found restore_success restore_failed backup_failed data_deletion_warning confirm_reset
reset_success reset_failed backup_created_success restore_confirm_text severe_warning
factory_reset_confirm_text server_confirm_title server_confirm_text server_msg_not_cleared
server_msg_cleared server_msg_failed store_data_cleared_success local_data_clear_failed
store_data store_icon store_logo_label logo_help_text default_logo no_file choose_file
store_name store_email_label phone_number address invoice_footer save_store_data
store_data_saved logo_uploaded logo_upload_failed barcode_tab_title barcode_independent_notice
barcode_type_title barcode_ean13_desc barcode_code128_desc barcode_printer_title
select_printer_placeholder barcode_default_copies_title label_dimensions_title label_gap
label_height label_width label_dimensions_hint label_content_title print_price_checkbox
print_name_checkbox printer_language_title lang_escpos_desc lang_zpl_desc lang_tspl_desc
printer_language_hint test_barcode_print barcode_settings_saved barcode_test_info
cloud_sync_title visit_store_btn connection_settings server_url_label website_url_label
test_connection store_id_label api_key_label update_store_data cloud_sync_nav addons_nav
addons_none_enabled register_new_store field_visibility_nav field_visibility_title
field_visibility_hint field_visibility_product_columns field_visibility_special_price
field_visibility_wholesale field_visibility_semi_wholesale field_visibility_expiry_date
field_visibility_commercial_register field_visibility_tax_id field_visibility_statistical_id
field_visibility_saved special_products_nav special_products_enable special_products_desc
whitelist_emails_title whitelist_email_hint whitelist_empty_state whitelist_email_invalid
whitelist_email_add_failed whitelist_email_delete_failed special_products_no_store save_settings
sync_now qr_code_btn qr_code_title qr_code_desc download_qr_btn qr_download_success
qr_no_store_warning required_fields_error store_status store_registered store_not_registered
store_open store_closed store_status_desc link_status_app link_status_desc preview_label
last_syncs auto_sync_settings enable_auto_sync sync_frequency sync_direct sync_5min sync_15min
sync_30min sync_1hour sync_12hour sync_1day store_name_ar store_name_fr store_name_en
choose_logo phone_label email_label address_label country_label state_label municipality_label
location_label activity_type_label copy api_key_copied store_id_copied submit_btn enabled
disabled status_direct status_next_sync log_conn_retry log_auto_open log_auto_close
log_auto_sync_start log_auto_sync_status log_link_status log_interval_direct
log_interval_seconds log_testing_conn log_conn_success log_settings_saved log_status_confirmed
log_website_updated log_website_error log_website_unreachable log_sync_starting
log_sync_disabled log_sync_success log_sync_failed_code log_sync_error log_pull_success
log_pull_success_counted count_pull_added count_pull_added_one count_products_updated
count_products_updated_one
log_pull_no_new log_pull_failed log_pull_error log_update_success log_update_failed
log_activity_pulled log_supplier_transactions_pulled log_supplier_transactions_pulled_one
log_supplier_transactions_removed log_supplier_transactions_removed_one
log_suppliers_pulled log_sales_payments_pulled log_sales_removed_synced
log_customer_debts_reconciled log_customers_pulled_new log_customers_removed_synced
log_customer_back_for_records log_expenses_pulled log_production_orders_pulled log_wage_employees_pulled_new
log_wage_employees_balance_synced log_wage_employees_removed_synced log_wage_transactions_pulled
log_pull_starting log_status_updating log_website_sync_error log_submitting_data
log_sending_to_website log_website_update_success log_website_response_error
log_website_access_error log_server_sync_confirmed log_server_error_detailed
log_store_data_updated_success update register system store_entity name_label activity_label
store_name_required msg_update_full_success msg_update_website_only_success
msg_api_key_invalid_title msg_api_key_invalid_message label_new_api_key btn_save_api_key
btn_later msg_api_key_wrong msg_api_key_saved msg_update_server_only_warning
msg_update_failed_all retail restaurant pharmacy clothing grocery error_auth_failed
error_server_response error_server_unavailable store_updated_details store_status_changed
reset_action server_reset_log data_cleared_success unknown_store misc_products
logd_edit_customer logd_delete_customer logd_customer_payment logd_add_customer
logd_store_conn_updated logd_store_conn_updated_no_id logd_store_status_changed logd_server_reset
logd_add_expense
logd_delete_expense logd_purchase_from_supplier logd_add_category logd_edit_category
logd_delete_category logd_add_product_barcode logd_edit_or_add_product logd_delete_product
logd_edit_sales_invoice logd_delete_sales_invoice logd_sale_to_customer logd_supplier_payment
logd_edit_supplier logd_add_supplier about_info check_updates update_available_title
update_available_msg already_latest_version plugins_available_title plugins_cloud_sync_desc
plugins_web_orders_desc plugins_flexy_desc restaurant_tables_nav plugins_restaurant_tables_desc
car_parts_catalog_nav plugins_car_parts_catalog_desc car_parts_catalog_title
car_parts_catalog_add_btn car_parts_catalog_search_placeholder car_parts_catalog_needs_setup
car_parts_catalog_load_error car_parts_catalog_no_results car_parts_catalog_use_btn
car_parts_catalog_add_title car_parts_catalog_field_name car_parts_catalog_field_name_en
car_parts_catalog_field_name_fr car_parts_catalog_field_reference car_parts_catalog_field_models
car_parts_catalog_field_image car_parts_catalog_name_required car_parts_catalog_save_btn
car_parts_catalog_save_error car_parts_catalog_loading car_parts_catalog_field_barcode
car_parts_catalog_field_category car_parts_catalog_field_manufacturer
car_parts_catalog_field_country car_parts_catalog_pick_label
car_parts_catalog_new_manufacturer_models_placeholder car_parts_catalog_save_manufacturer_btn
car_parts_catalog_save_country_btn car_parts_catalog_pick_models_title
car_parts_catalog_pick_company_title car_parts_catalog_pick_category_title
car_parts_catalog_pick_country_title car_parts_catalog_scan_title
car_parts_catalog_scan_opening_camera car_parts_catalog_scan_unavailable
car_parts_catalog_path_or_url_placeholder car_parts_catalog_model_panel_hint
car_parts_catalog_pick_manufacturer_first car_parts_catalog_save_model_btn
car_parts_catalog_saving car_parts_catalog_activities_title car_parts_catalog_back_to_activities
invoice_ocr_nav plugins_invoice_ocr_desc plugins_status_enabled plugins_status_disabled
plugins_status_paused plugins_deactivate_btn plugins_activate_local_btn update_check_failed
log_updating_status
)";

// Place-name keys in table order: countries, Algerian provinces and municipalities, Tunisian
// governorates, Libyan districts.
const char kPlaceKeys[] = R"(
algeria tunisia libya adrar chlef laghouat oum_el_bouaghi batna bejaia biskra bechar blida
bouira tamanrasset tebessa tlemcen tiaret tizi_ouzou algiers djelfa jijel setif saida skikda
sidi_bel_abbes annaba guelma constantine medea mostaganem m_sila mascara ouargla oran el_bayadh
illizi bordj_bou_arreridj boumerdes el_tarf tindouf tissemsilt el_oued khenchela souk_ahras
tipaza mila ain_defla naama ain_temouchent ghardaia relizane el_meghair el_menia ouled_djellal
bordj_badji_mokhtar beni_abbes timimoun touggourt djanet ain_salah ain_guezzam tamentit
zaouiet_kounta regane aoulef fenoughil oued_fodda boukadir tenes ain_merane chettia aflou
ain_madhi ksar_el_hirane hassi_r_mel ain_beida ain_m_lila ain_fakroun meskiana barika ain_touta
merouana arris ngaous akbou el_kseur sidi_aich aokas kherrata sidi_okba tolga el_outaya
zeribet_el_oued abadla kenadsa taghit beni_ounif boufarik el_affroun larbaa bougara mouzaia
lakhdaria sour_el_ghozlane ain_bessem m_chedallah abalessa ain_amguel idles bir_el_ater cheria
al_ouenza morsott maghnia ghazaouet sebdou ouled_mimoun hennaya sougueur frenda ksar_chellala
mahdia azazga draa_ben_khedda tigzirt larbaa_nath_irathen algiers_center sidi_m_hamed
bab_el_oued el_harrach cheraga zeralda dar_el_beida hassi_bahbah ain_oussera messad idrissia
taher milia djimla chekfa ain_oulmane salah_bey ouled_tebbane el_eulma ain_el_kebira ain_azel
bougaa amousha ain_el_hadjar youb sidi_boubekeur hassasna el_harrouch collo azzaba tamalous
sidi_mezghiche tessala sfisef ben_badis telagh el_bouni el_hadjar berrahal chetaibi bouchegouf
heliopolis oued_zenati hammam_debagh el_khroub hamma_bouziane zighoud_youcef ain_abid
berrouaghia ksar_el_boukhari beni_slimane tablat ain_tedeles hassi_mamache bouguirat
sidi_lakhdar bou_saada magra sidi_aisa ouled_derradj sig mohammadia tighennif ghris
hassi_messaoud rouissat ain_beida_ouargla ngoussa es_senia bir_el_djir ain_el_turck arzew
bethioua bougtob el_abiodh_sidi_cheikh boualem bordj_el_houasse in_amenas ras_el_ouedi
bordj_zemoura mansoura medjana boudouaou dellys thenia bordj_menaiel el_kala drean bouhadjar
besbes oum_el_assel theniet_el_had lardjem khemisti bordj_bounaama guemar reguiba kouinine
bayadha kais chechar ouled_rechache el_hamma sedrata madaourouch taoura haddada cherchell kolea
hadjout gouraya chelghoum_laid ferjioua tadjenanet teleghma khemis_miliana miliana el_attaf
djendel mecheria ain_sefra assela moghrar hammam_bou_hadjar beni_saf el_amria el_malah metlili
el_meniaa berriane guerrara oued_rhiou mazouna ammi_moussa el_matmar djamaa tendla oum_el_tiour
hassi_al_fahal hassi_gara ed_doucen sidi_khaled al_besbes ech_chaiba timiaouine kerzaz el_ouata
tabelbala ouled_khodeir aougrout charouine metarfa temacine megarine taibet foggaret_ez_zoua
in_ghar tin_zaouatine tunis ariana ben_arous manouba nabeul zaghouan bizerte beja_tunis jendouba
le_kef siliana kairouan kasserine sidi_bouzid sousse monastir mahdia_tunis sfax gafsa tozeur
kebili gabes mednine tataouine butnan derna jabal_al_akhdar marj benghazi wahat kufra surt
murzuq sabha wadi_al_hayaa misrata murgub tripoli jafara zawiya nuqat_al_khams jabal_al_gharbi
nalut ghat jufra wadi_al_shatii
)";

// "key lang text" per line; a "\n" in the text stands for a line break.
const char kQuotedTexts[] = R"~(
debt_notification_line en {0}  —  {1}  (Due: {2})
expiry_notification_line en {0}  —  Expired (Date: {1})
low_stock_notification_line en {0}  —  Low stock ({1} of {2})
restore_failed en Failed to restore data: {0}
backup_failed en Backup failed: {0}
reset_failed en Reset failed: {0}
backup_created_success en Backup created successfully at:\n{0}
server_msg_failed en but failed to clear server data ({0})
store_data_cleared_success en Store data cleared successfully {0}.\nPlease restart the application
logo_upload_failed en Failed to upload logo: {0}
barcode_test_info en Barcode type: {0}\nPrinter: {1}\nPrinter language: {2}\n\n✅ Settings are ready to print
store_open ar ✅ المحل مفتوح
store_open en ✅ Store Open
store_open fr ✅ Magasin Ouvert
store_closed ar ❌ المحل مغلق
store_closed en ❌ Store Closed
store_closed fr ❌ Magasin Fermé
phone_label ar رقم الهاتف:
phone_label en Phone Number:
phone_label fr Numéro de Téléphone :
status_next_sync en Next Sync: {0}s
log_conn_retry en ⚠️ Warning: Connection failed (Attempt {0}/{1})...
log_auto_sync_status en ⚙️ Auto Sync: {0}
log_link_status en ⚙️ Link status with app: {0}
log_interval_seconds en ⏱️ Sync interval changed to {0} seconds
log_website_error en ⚠️ Website returned code: {0}
log_sync_success en ✅ Sync successful ({0} products, {1} customers, {2} suppliers, {3} deletions)
log_sync_failed_code en ❌ Sync failed: Server returned {0}
log_sync_error en ❌ Sync error: {0}
log_pull_success en ✅ Updates pulled: {0} added and {1} products updated
log_pull_failed en ⚠️ Failed to pull products: {0}
log_pull_error en ❌ Error while pulling products: {0}
log_update_failed en ❌ Failed to update store data on website: {0}
log_activity_pulled en 📥 Pulled {0} new activity logs from server
log_supplier_transactions_pulled en 📥 Pulled {0} new supplier transactions from server
log_supplier_transactions_removed en 🗑️ Removed {0} purchase invoice(s) locally (deleted from another device)
log_suppliers_pulled en 📥 Pulled {0} new supplier(s) from server
log_sales_payments_pulled en 📥 Pulled {0} new sales and {1} new customer payments from server
log_sales_removed_synced en 🗑️ Removed {0} sale invoice(s) locally (deleted on another device)
log_customer_debts_reconciled en 💰 Corrected debt for {0} customer(s) to match the real server value
log_customers_pulled_new en 📥 Pulled {0} new customer(s) from another device
log_customers_removed_synced en 🗑️ Removed {0} customer(s) locally (deleted on another device)
log_expenses_pulled en 📥 Pulled {0} new expenses from server
log_production_orders_pulled en 📥 Pulled {0} new production orders from server
log_wage_employees_pulled_new en 📥 Pulled {0} new employee(s) from another device
log_wage_employees_balance_synced en 💰 Corrected balance for {0} employee(s) to match the real server value
log_wage_employees_removed_synced en 🗑️ Deactivated {0} employee(s) locally (deleted on another device)
log_wage_transactions_pulled en 📥 Pulled {0} new wage transaction(s) from server
log_status_updating en 🔄 Updating status to: {0}...
log_website_sync_error en ❌ Website sync error: {0}
log_submitting_data en 🚀 {0} store data: {1}...
log_website_response_error en ⚠️ Website responded with code: {0}
log_website_access_error en ⚠️ Website unreachable: {0}
log_server_error_detailed en ⚠️ {0} ({1})
log_store_data_updated_success ar تم {0} بيانات المحل بنجاح. ({1})
log_store_data_updated_success en {0} store data successful. ({1})
log_store_data_updated_success fr {0} des données du magasin réussie. ({1})
system ar نظام
system en System
system fr Système
name_label ar الاسم
name_label en Name
name_label fr Nom
activity_label ar النشاط
activity_label en Activity
activity_label fr Activité
msg_update_failed_all en Full update failed:\n1. Website: Unreachable\n2. Main server: {0}
error_server_response en Server responded with {0}
store_updated_details en Server connection settings updated (ID: {0})
store_status_changed en Store status changed to: {0}
server_reset_log en Store data cleared from server (ID: {0})
logd_edit_customer ar تعديل بيانات العميل: {0}
logd_edit_customer en Edited customer data: {0}
logd_edit_customer fr Modification des données du client : {0}
logd_delete_customer ar حذف العميل: {0}
logd_delete_customer en Deleted customer: {0}
logd_delete_customer fr Client supprimé : {0}
logd_customer_payment ar تسجيل دفعة بقيمة {0} للعميل {1}
logd_customer_payment en Recorded a payment of {0} for customer {1}
logd_customer_payment fr Paiement de {0} enregistré pour le client {1}
logd_add_customer ar إضافة عميل جديد: {0}
logd_add_customer en Added new customer: {0}
logd_add_customer fr Nouveau client ajouté : {0}
logd_store_conn_updated ar تم تحديث إعدادات الاتصال بالسيرفر (ID: {0})
logd_store_conn_updated en Server connection settings updated (ID: {0})
logd_store_conn_updated fr Paramètres de connexion au serveur mis à jour (ID : {0})
logd_store_status_changed ar تم تغيير حالة المتجر إلى: {0}
logd_store_status_changed en Store status changed to: {0}
logd_store_status_changed fr Statut du magasin changé à : {0}
logd_server_reset ar تم مسح بيانات المحل من السيرفر (ID: {0})
logd_server_reset en Store data cleared from server (ID: {0})
logd_server_reset fr Données du magasin effacées du serveur (ID : {0})
logd_add_expense ar إضافة مصروف جديد: {0} (القيمة: {1})
logd_add_expense en Added new expense: {0} (Amount: {1})
logd_add_expense fr Nouvelle dépense ajoutée : {0} (Montant : {1})
logd_delete_expense ar حذف مصروف: {0} (القيمة: {1})
logd_delete_expense en Deleted expense: {0} (Amount: {1})
logd_delete_expense fr Dépense supprimée : {0} (Montant : {1})
logd_purchase_from_supplier ar عملية شراء من المورد: {0} (إجمالي: {1})
logd_purchase_from_supplier en Purchase from supplier: {0} (Total: {1})
logd_purchase_from_supplier fr Achat auprès du fournisseur : {0} (Total : {1})
logd_add_category ar تم إضافة فئة جديدة: {0}
logd_add_category en Added new category: {0}
logd_add_category fr Nouvelle catégorie ajoutée : {0}
logd_edit_category ar تم تعديل بيانات الفئة: {0}
logd_edit_category en Edited category data: {0}
logd_edit_category fr Données de la catégorie modifiées : {0}
logd_delete_category ar تم حذف الفئة: {0}
logd_delete_category en Deleted category: {0}
logd_delete_category fr Catégorie supprimée : {0}
logd_add_product_barcode ar إضافة منتج جديد: {0} (باركود: {1})
logd_add_product_barcode en Added new product: {0} (Barcode: {1})
logd_add_product_barcode fr Nouveau produit ajouté : {0} (Code-barres : {1})
logd_edit_or_add_product ar {0} المنتج: {1} (باركود: {2})
logd_edit_or_add_product en {0} product: {1} (Barcode: {2})
logd_edit_or_add_product fr {0} du produit : {1} (Code-barres : {2})
logd_delete_product ar حذف المنتج: {0} (باركود: {1})
logd_delete_product en Deleted product: {0} (Barcode: {1})
logd_delete_product fr Produit supprimé : {0} (Code-barres : {1})
logd_edit_sales_invoice ar تعديل فاتورة بيع #{0} للعميل: {1}
logd_edit_sales_invoice en Edited sales invoice #{0} for customer: {1}
logd_edit_sales_invoice fr Facture de vente #{0} modifiée pour le client : {1}
logd_delete_sales_invoice ar حذف فاتورة بيع #{0} للعميل: {1}
logd_delete_sales_invoice en Deleted sales invoice #{0} for customer: {1}
logd_delete_sales_invoice fr Facture de vente #{0} supprimée pour le client : {1}
logd_sale_to_customer ar عملية بيع للعميل: {0} (إجمالي: {1})
logd_sale_to_customer en Sale to customer: {0} (Total: {1})
logd_sale_to_customer fr Vente au client : {0} (Total : {1})
logd_supplier_payment ar سداد دين للمورد: {0} (المبلغ: {1})
logd_supplier_payment en Debt payment to supplier: {0} (Amount: {1})
logd_supplier_payment fr Paiement de dette au fournisseur : {0} (Montant : {1})
logd_edit_supplier ar تعديل بيانات المورد: {0} -> {1}
logd_edit_supplier en Edited supplier data: {0} -> {1}
logd_edit_supplier fr Données du fournisseur modifiées : {0} -> {1}
logd_add_supplier ar إضافة مورد جديد: {0}
logd_add_supplier en Added new supplier: {0}
logd_add_supplier fr Nouveau fournisseur ajouté : {0}
update_available_msg en A new version is available ({0}) — your current version is {1}.\nDo you want to open the download page?
already_latest_version en You are using the latest version ({0}) ✅
update_check_failed en Could not check for updates: {0}
backup_title ar 💾 النسخ الاحتياطي
instant_backup ar نسخ احتياطي فوري
backup_desc ar إنشاء نسخة كاملة من البيانات الحالية
create_backup ar 🚢 إنشاء نسخة الآن
restore_backup ar استيراد نسخة احتياطية
restore_desc ar استعادة بيانات من نسخة محفوظة على الجهاز
import_file ar 📥 استيراد من ملف
auto_settings ar الإعدادات التلقائية
save_path ar مسار الحفظ:
daily_backup ar تفعيل النسخ الاحتياطي التلقائي
backup_interval_label ar تكرار النسخ:
backup_interval_15min ar كل ربع ساعة
backup_interval_30min ar كل نصف ساعة
backup_interval_1hour ar كل ساعة
backup_interval_3hours ar كل ثلاث ساعات
backup_interval_12hours ar كل نصف يوم
backup_interval_1day ar كل يوم
backup_interval_1week ar كل اسبوع
save_settings_btn ar حفظ الإعدادات
backup_settings_saved ar تم حفظ إعدادات النسخ الاحتياطي بنجاح
debt_notification_popup_title ar تذكير
debt_notification_line ar {0}  —  {1}  (تاريخ السداد: {2})
expiry_notification_line fr {0}  —  Expiré (Date : {1})
choose_backup_folder ar اختيار مجلد الحفظ
type ar النوع
factory_reset ar 🗑️ إعادة ضبط النظام
confirm_factory_reset ar إعادة الضبط المصنع
db_not_found ar قاعدة البيانات غير موجودة!
restore_success ar تمت استعادة البيانات بنجاح. يرجى إعادة تشغيل البرنامج
restore_failed ar فشل في استعادة البيانات: {0}
backup_failed fr Échec de la sauvegarde : {0}
backup_created_success ar تم إنشاء النسخة الاحتياطية بنجاح في:\n{0}
restore_confirm_text en Are you sure? Restoring a backup will completely replace the current data.
severe_warning en Severe Warning
factory_reset_confirm_text en Do you want to continue?\n\nThis action will permanently delete all products, sales, customers and suppliers while keeping connection settings and employees.
server_confirm_title en Server Confirmation
server_confirm_text en Do you also want to delete all data from the server (and mobile app)?
server_msg_not_cleared en and server data was not cleared
server_msg_cleared en and server data was cleared successfully
server_msg_failed fr mais l'effacement des données du serveur a échoué ({0})
local_data_clear_failed ar فشل في مسح البيانات المحلية.
store_logo_label ar شعار المتجر:
phone_number ar رقم الهاتف:
address ar العنوان:
barcode_tab_title en Barcode Print Settings
barcode_ean13_desc en Store standard
select_printer_placeholder en -- Select Printer --
label_gap en Gap
label_dimensions_hint en Measure your labels and enter the values here
print_name_checkbox en Print product name
lang_zpl_desc en Zebra, SATO
test_barcode_print en 🖨️ Test Barcode Print
test_connection en Test Connection
store_id_label fr ID du Magasin :
api_key_label fr Clé API :
update_store_data fr Mettre à jour les données du magasin cloud
cloud_sync_nav fr Sync Cloud
addons_nav fr Extensions
register_new_store en Register New Store
field_visibility_nav en Field Visibility
field_visibility_hint en Enable or disable the following fields in the Purchases tab and the Add/Edit Product dialog, to hide fields you don't use.
field_visibility_wholesale en Wholesale Price
field_visibility_commercial_register en Commercial Register No.
field_visibility_saved en Field visibility settings saved successfully
special_products_desc en When enabled: all your products disappear from the public catalog and search, and are only visible to logged-in WooCommerce customers whose email is in the list below.
whitelist_empty_state en No emails added yet
whitelist_email_delete_failed en Failed to delete the email
save_settings en 💾 Save Settings
qr_code_btn en QR Code
download_qr_btn ar 💾 تحميل الرمز
qr_download_success ar تم حفظ رمز QR بنجاح
qr_no_store_warning en You must register the store first before showing the QR code
required_fields_error fr Les champs suivants sont obligatoires :
link_status_app en Link status with app activity (Open/Close)
sync_frequency en Sync Frequency:
sync_15min en Every 15 minutes
sync_12hour en Every 12 hours
store_name_ar en Store Name (Arabic):
store_name_fr en Store Name (French):
store_name_en en Store Name (English):
choose_logo en Choose Image
email_label en Email Address:
address_label en Address:
country_label en Country:
state_label en State/Gov:
municipality_label en Municipality:
location_label en Geo-Location:
activity_type_label en Activity Type:
copy en Copy
api_key_copied en API key copied to clipboard
store_id_copied en Store ID copied to clipboard
submit_btn en Update Cloud Store Data Now
disabled en Disabled
status_direct fr Synchro : Directe
log_auto_open en 🚀 Link Status enabled: Opening store automatically...
log_interval_direct en ⏱️ Sync interval changed to Direct
log_settings_saved en 💾 Server settings saved
log_website_updated ar 🚀 تم تحديث الموقع بنجاح
log_sync_disabled en ⚠️ Sync disabled: Store not registered
log_pull_no_new ar ℹ️ لا توجد منتجات جديدة للسحب من السيرفر
log_pull_failed ar ⚠️ فشل سحب المنتجات: {0}
log_pull_error fr ❌ Erreur lors de la récupération des produits : {0}
log_supplier_transactions_pulled ar 📥 تم سحب {0} عملية مورد جديدة من السيرفر
log_supplier_transactions_removed fr 🗑️ {0} facture(s) d'achat supprimée(s) localement (supprimée(s) depuis un autre appareil)
log_sales_payments_pulled ar 📥 تم سحب {0} عملية بيع و{1} دفعة عميل جديدة من السيرفر
log_sales_removed_synced fr 🗑️ {0} facture(s) de vente supprimée(s) localement (supprimée(s) sur un autre appareil)
log_customers_pulled_new ar 📥 تم سحب {0} عميل جديد من جهاز آخر
log_customers_removed_synced fr 🗑️ {0} client(s) supprimé(s) localement (supprimé(s) sur un autre appareil)
log_production_orders_pulled ar 📥 تم سحب {0} أمر إنتاج جديد من السيرفر
log_wage_employees_pulled_new fr 📥 {0} nouvel(le)(s) employé(s) récupéré(s) d'un autre appareil
log_wage_employees_removed_synced ar 🗑️ تم تعطيل {0} موظف محلياً (حُذف من جهاز آخر)
log_wage_transactions_pulled fr 📥 {0} nouvelle(s) opération(s) de salaire récupérée(s) du serveur
log_pull_starting fr 📥 Récupération des mises à jour des produits du serveur...
log_sending_to_website ar 🌐 جاري إرسال البيانات إلى موقعك الإلكتروني...
log_website_update_success ar 🚀 تم تحديث بيانات المحل على الموقع الإلكتروني بنجاح
log_website_response_error ar ⚠️ الموقع الإلكتروني رد بـ {0}
log_website_access_error fr ⚠️ Site web inaccessible : {0}
log_server_sync_confirmed fr ✅ Synchro confirmée avec le serveur principal
update ar تحديث
register ar تسجيل
msg_update_full_success ar تم تحديث البيانات في موقعك والسيرفر الرئيسي بنجاح!
msg_update_website_only_success ar تم تحديث بيانات موقعك الإلكتروني بنجاح!\n\n(ملاحظة: السيرفر الرئيسي غير متاح حالياً، لكن موقعك أصبح محدثاً الآن)
msg_api_key_invalid_title en Store key no longer valid
btn_save_api_key en Save key
msg_api_key_saved en The new API key was saved successfully.
msg_update_server_only_warning fr Mis à jour sur le serveur principal, mais votre site était inaccessible pour mise à jour directe.
restaurant ar مطعم
error_auth_failed ar خطأ في التوثيق (API Key غير صالح)
error_server_response ar السيرفر رد بـ {0}
error_server_unavailable en Main server currently unavailable
unknown_store ar محل غير معروف
misc_products en Miscellaneous Products
check_updates en Check for Updates 🔄
update_available_title en 🎉 New Update Available
update_available_msg fr Une nouvelle version est disponible ({0}) — votre version actuelle est {1}.\nVoulez-vous ouvrir la page de téléchargement?
plugins_available_title ar 🧩 الإضافات المتوفرة
plugins_cloud_sync_desc ar مزامنة المنتجات والمبيعات والمخزون تلقائياً بين البرنامج والسحابة وباقي أجهزتك
plugins_web_orders_desc ar استلام طلبيات الزبائن مباشرة من متجرك الإلكتروني داخل البرنامج
plugins_flexy_desc ar شحن رصيد الهاتف (فليكسي) مباشرة من تبويب البيع عبر مودم GSM/USB متصل بالجهاز
restaurant_tables_nav ar طاولات المطعم
plugins_restaurant_tables_desc ar مخطط مرئي لطاولات المطعم برمز QR خاص بكل طاولة، يفتح للزبون قائمة الأطباق ليطلب منها مباشرة
car_parts_catalog_nav ar قطع غيار السيارات
plugins_car_parts_catalog_desc ar كتالوج قطع غيار مشترك بين كل التجار - ابحث عن قطعة موجودة بدل إعادة إدخالها وتصويرها، أو أضف قطعة جديدة بحرية
car_parts_catalog_title en Car Parts Catalog
car_parts_catalog_needs_setup en You must activate Cloud Sync first to use the shared catalog
car_parts_catalog_use_btn en Use This Part
car_parts_catalog_field_name_en en Name (English)
car_parts_catalog_field_models en Compatible Models
car_parts_catalog_save_btn en Add to Catalog
car_parts_catalog_field_barcode en Barcode
car_parts_catalog_field_country en Country of Origin
car_parts_catalog_save_manufacturer_btn en Save Manufacturer
car_parts_catalog_pick_category_title en Choose a category
car_parts_catalog_scan_opening_camera en Opening camera...
car_parts_catalog_save_model_btn en Save Model
invoice_ocr_nav en Purchase Invoice Extraction
plugins_invoice_ocr_desc en Photograph/open a paper purchase invoice and automatically extract its items (fully on-device, no internet needed) - review the extracted items before confirming
plugins_status_enabled en ✅ Enabled
plugins_status_paused en ⏸️ Paused
plugins_deactivate_btn en ⏸️ Deactivate
plugins_activate_local_btn en ▶️ Reactivate
update_check_failed fr Impossible de vérifier les mises à jour : {0}
m_sila en M'Sila
el_meghair en El M'Ghair
hassi_r_mel en Hassi R'Mel
ain_m_lila en Ain M'lila
m_chedallah en M'Chedallah
sidi_m_hamed en Sidi M'Hamed
ain_beida_ouargla en Ain Beida
ras_el_ouedi en Ras El Oued
chelghoum_laid en Chelghoum Laïd
hassi_al_fahal en Hassi El Fahal
al_besbes en Besbes
beja_tunis en Beja
mahdia_tunis en Mahdia
algeria fr Algérie
tunisia fr Tunisie
libya fr Libye
bejaia fr Béjaïa
bechar fr Béchar
tebessa fr Tébessa
algiers fr Alger
setif fr Sétif
saida fr Saïda
sidi_bel_abbes fr Sidi Bel Abbès
medea fr Médéa
boumerdes fr Boumerdès
ain_defla fr Aïn Defla
naama fr Naâma
ain_temouchent fr Aïn Témouchent
ghardaia fr Ghardaïa
beni_abbes fr Béni Abbès
ain_salah fr Aïn Salah
ain_guezzam fr Aïn Guezzam
algiers_center fr Alger Centre
ain_oulmane fr Aïn Oulmane
oum_el_bouaghi en Oum El Bouaghi
tizi_ouzou en Tizi Ouzou
algeria ar الجزائر
tunisia ar تونس
libya ar ليبيا
algeria en Algeria
tunisia en Tunisia
libya en Libya
algiers ar الجزائر
algiers_center ar الجزائر الوسطى
tunis ar تونس
)~";

// Tests that loop over this list pick up a language added here without other changes. The quoted
// texts and the expectations for the reset warning and the about text name their languages
// themselves, so a new language needs its own entries there. Arabic also serves as the reference
// when placeholders are compared.
const QStringList kLangs = {"ar", "en", "fr"};

using test::placeholders;
using test::table;
using test::words;

// The keys of `wanted` as they stand in `lang`, in table order, must form one unbroken run.
void expect_contiguous_run(const QString& lang, const QStringList& wanted) {
  // The key list of a table keeps its order, which is what this helper examines; the texts behind
  // the keys play no part here. A key that is listed but has no text would still pass, and the
  // tests on the texts have to catch that.
  const QStringList& keys = table(lang).keys;
  // The run is located by its first key alone, so wanted must not be empty, and the match taken is
  // the first one in the table. Keys may stand before and after the run; their number is not
  // checked.
  const qsizetype start = keys.indexOf(wanted.first());
  // indexOf() gives -1 when the key is absent, while 0 is a valid start at the head of the table.
  // Stopping here keeps a negative start out of the index arithmetic below.
  ASSERT_GE(start, 0) << lang.toStdString() << ": " << wanted.first().toStdString();
  // Proves that the loop below stays inside the list. With 693 wanted keys and a start at 40, the
  // table needs at least 733 keys; a shorter one ends the helper here instead of being indexed
  // past its end.
  ASSERT_LE(start + wanted.size(), keys.size()) << lang.toStdString();
  // Equality at each offset rules out a missing, extra or swapped key inside the run. One inserted
  // key shifts everything behind it, so the loop stops at the first mismatch, whose offset points
  // to the place of the change, rather than reporting hundreds of follow-up differences.
  for (qsizetype i = 0; i < wanted.size(); ++i)
    ASSERT_EQ(keys[start + i], wanted[i]) << lang.toStdString() << " at offset " << i;
}

// Joins both key lists and looks for them as a single run in each language, so a key added to one
// table but forgotten in another fails for that language. The sizes are checked first, which
// separates a slip in the lists above from a fault in the tables.
TEST(TextTableSettings, KeysStandInListOrderInEveryLanguage) {
  // Positions matter from here on: offset 0 of the joined run is backup_title, offset 362 is
  // log_updating_status and offset 363 is algeria. An offset in a failure message can be read
  // against the two raw strings in this way.
  const QStringList mine = words(kSettingsKeys);
  const QStringList places = words(kPlaceKeys);
  // Fixed counts catch a key dropped from or added to the raw strings by accident, which the run
  // check alone could miss: a list cut short at its end would still match the table. They also
  // guarantee a non-empty list for the helper, which calls first() on it. Adding a key means
  // raising the number.
  ASSERT_EQ(mine.size(), 363);
  ASSERT_EQ(places.size(), 330);
  // A failed ASSERT inside the helper returns from the helper only, not from this test. The loop
  // therefore goes on, and a fault in Arabic does not hide one in English or French.
  for (const QString& lang : kLangs) {
    // Failures are reported at lines inside the shared helper, so the trace adds which pass of
    // this loop led there. It lasts until the end of the loop body and is replaced on the next
    // pass.
    SCOPED_TRACE(lang.toStdString());
    // The place names follow the settings block directly.
    expect_contiguous_run(lang, mine + places);
  }
}

// Compares the wordings listed above with the tables character for character, including emoji,
// punctuation and blanks. In debt_notification_line, for instance, two blanks on either side of
// the dash are part of the expected text. Only the quoted pairs of key and language are covered,
// so many keys appear here in one language and not in the others.
TEST(TextTableSettings, QuotedTextsAreUsedExactly) {
  // Counts the entries that got as far as a comparison, for the check after the loop.
  int checked = 0;
  // Each entry unpacks into key, language and expected text. The line for restore_failed in
  // English gives "restore_failed", "en" and "Failed to restore data: {0}"; the text itself holds
  // blanks, so only the first two blanks of a line separate fields.
  for (const auto& [key, lang, want] : test::quoted_texts(kQuotedTexts)) {
    // Looking up a missing key would give an empty string and a puzzling text difference below.
    // Testing for presence first names the real cause, and it ends the test at the first key that
    // is absent.
    ASSERT_TRUE(table(lang).text.contains(key)) << lang.toStdString() << " " << key.toStdString();
    // A wrong wording does not stop the loop, so one run lists all differing texts up to the end
    // or up to a missing key. The language and key are streamed because the line number is the
    // same for all entries.
    EXPECT_EQ(table(lang).text.value(key), want) << lang.toStdString() << " " << key.toStdString();
    ++checked;
  }
  // A loop over an empty result would pass without comparing anything. The lower bound makes the
  // test fail if the raw string is no longer split as expected, and being a bound rather than an
  // exact count, it leaves room to add or drop a few quoted lines.
  EXPECT_GE(checked, 300);
}

// Applies three general rules to the keys of both lists: a text is not blank, is not just its own
// key, and holds the same placeholders as the Arabic one. This reaches the texts that have no
// quoted wording above.
TEST(TextTableSettings, TextsAreFilledAndKeepTheirPlaceholders) {
  for (const QString& key : words(kSettingsKeys) + words(kPlaceKeys)) {
    // Arabic is the yardstick for placeholders, fetched once per key before the languages are
    // compared. When the loop reaches Arabic itself the placeholder comparison holds trivially, so
    // for that language only the first two checks carry weight.
    const QString ar = table("ar").text.value(key);
    for (const QString& lang : kLangs) {
      // A key without a text in this language is passed over, so this test says nothing about
      // completeness. For place names that is covered further down: the French test asserts
      // presence, and the English test compares with a name that is never empty.
      if (!table(lang).text.contains(key)) continue;
      const QString text = table(lang).text.value(key);
      // Trimming first means that a text made only of blanks or line breaks counts as empty. Texts
      // with deliberate framing, such as the reset warning, still pass because words remain after
      // trimming.
      EXPECT_FALSE(text.trimmed().isEmpty()) << lang.toStdString() << " " << key.toStdString();
      // Catches an entry that was filled with its key as a stopgap. The comparison is
      // case-sensitive, so the English text "Copy" for the key copy is accepted while "copy" would
      // not be.
      EXPECT_NE(text, key) << lang.toStdString();
      // A translation that loses or renumbers a placeholder would leave out a value or show the
      // wrong one. For logd_edit_or_add_product the three languages have to agree on {0}, {1} and
      // {2}, whatever words stand around them.
      EXPECT_EQ(placeholders(text), placeholders(ar))
          << lang.toStdString() << " " << key.toStdString();
    }
  }
}

// Covers two texts whose line breaks and blanks are part of their content, which makes them easy
// to damage when a table is tidied or reformatted. The warning is compared as a whole; the about
// text is taken apart into lines, so further lines may be added to it without breaking the test.
TEST(TextTableSettings, FramedAndMultiLineTextsKeepTheirShape) {
  // The reset card trims a leading line break and a trailing line break with 16 blanks.
  const std::pair<const char*, const char*> warning[] = {
      {"ar",
       "تحذير: هذا الإجراء سيقوم بحذف جميع البيانات (المنتجات، الفواتير، العملاء، التقارير) وإعادة "
       "البرنامج إلى حالته الأصلية كأنه مثبت للتو"},
      {"en",
       "Warning: This action will delete all data (products, invoices, customers, reports) and "
       "reset the application to its original state"},
      {"fr",
       "Attention : Cette action supprimera toutes les données (produits, factures, clients, "
       "rapports) et réinitialisera l'application"},
  };
  // The quoted parts hold only the sentence, and the frame is added in the comparison. All three
  // languages thus have to share one frame, and a change to it is made in a single place.
  for (const auto& [lang, quoted] : warning) {
    // No presence check is needed here: a missing entry yields an empty string, which can't equal
    // the framed sentence.
    const QString text = table(lang).text.value("factory_reset_warning");
    // The expected value is a line break, the sentence, a second line break and then exactly 16
    // blanks with nothing after them. Exact equality means that an editor stripping trailing
    // blanks from the table, or a changed indentation, shows up as a failure.
    EXPECT_EQ(text, "\n" + QString::fromUtf8(quoted) + "\n" + QString(16, ' ')) << lang;
  }
  // The about text opens with a line break, names the program and carries both lines.
  const std::tuple<const char*, const char*, const char*> about[] = {
      {"ar", "تاريخ الإصدار: {0}", "رقم النسخة: {1}"},
      {"en", "Release Date: {0}", "Version: {1}"},
      {"fr", "Date de sortie : {0}", "Version : {1}"},
  };
  // Each row gives the two lines that differ by language; the program name is the same in all
  // three and is therefore written into the check itself. The French lines have a blank before the
  // colon, which has to be kept.
  for (const auto& [lang, date_line, version_line] : about) {
    // Splitting keeps empty parts, so a leading line break turns into an empty first element:
    // "\nA\nB" becomes "", "A" and "B". The check on the first line below depends on this.
    const QStringList lines = table(lang).text.value("about_info").split('\n');
    // An empty text splits into one empty element, which would satisfy the check for an empty
    // first line. Requiring more than one element rejects a missing or blank about text before
    // that can happen.
    ASSERT_GT(lines.size(), 1) << lang;
    // Empty means no characters at all, so blanks ahead of the first line break would fail here.
    EXPECT_TRUE(lines.first().isEmpty()) << lang;
    // contains() on a list of strings compares whole elements. The name has to stand alone on its
    // line, without indentation or further words, and its position among the lines is left open.
    EXPECT_TRUE(lines.contains("dorvane_Core")) << lang;
    // The placeholder is part of the expected line, so the date has to stay {0} and the version
    // {1} in each language. Swapping the two numbers in one translation would fail here even
    // though the set of placeholders is unchanged.
    EXPECT_TRUE(lines.contains(QString::fromUtf8(date_line))) << lang;
    EXPECT_TRUE(lines.contains(QString::fromUtf8(version_line))) << lang;
  }
}

// Checks two properties that depend on how labels are used rather than on their wording. Labels
// are compared within one menu only, so the backup and sync menus may both use the same words for
// one hour. The captions must end in the colon itself: a blank before it, as French writes it, is
// fine, while a blank after it fails.
TEST(TextTableSettings, ChoiceLabelsStayDistinctAndFieldLabelsEndWithColon) {
  // A menu maps its shown labels back to values, so labels of one menu must differ.
  const QStringList menus[] = {
      {"debt_notif_interval_10min", "debt_notif_interval_30min", "debt_notif_interval_1hour",
       "debt_notif_interval_8hours", "debt_notif_interval_1day"},
      {"backup_interval_15min", "backup_interval_30min", "backup_interval_1hour",
       "backup_interval_3hours", "backup_interval_12hours", "backup_interval_1day",
       "backup_interval_1week"},
      {"sync_direct", "sync_5min", "sync_15min", "sync_30min", "sync_1hour", "sync_12hour",
       "sync_1day"},
  };
  // Uniqueness is tested per language because a translation can merge two choices that are
  // distinct elsewhere, for example by rendering two intervals with the same phrase.
  for (const QString& lang : kLangs) {
    for (const QStringList& menu : menus) {
      // The set starts afresh for each menu, otherwise labels legitimately shared by two menus
      // would count as duplicates.
      QSet<QString> seen;
      // Equal labels collapse into one element of the set. Missing texts come back as empty
      // strings, so two of them in one menu collide as well, but a single one still counts as a
      // distinct label.
      for (const QString& key : menu) seen.insert(table(lang).text.value(key));
      // The sync menu has seven entries, so seven distinct labels are required; two equal ones
      // leave six in the set and fail. The message names the first key of the menu, which is
      // enough to tell the three menus apart.
      EXPECT_EQ(seen.size(), menu.size())
          << lang.toStdString() << " " << menu.first().toStdString();
    }
    // The store page shows these as field captions (the logo caption drops its colon).
    for (const char* key :
         {"store_name", "phone_number", "store_email_label", "address", "store_logo_label"})
      EXPECT_TRUE(table(lang).text.value(key).endsWith(':')) << lang.toStdString() << " " << key;
  }
}

// Derives the expected English name from the key and compares it with the table, so most places
// need no quoted text. The key bordj_bou_arreridj becomes "Bordj Bou Arreridj" by the rule. Names
// that the rule can't produce are listed as exceptions, and a new place with an apostrophe or a
// qualifying suffix in its key belongs there too.
TEST(TextTablePlaces, EnglishNamesAreTheKeyWordsCapitalised) {
  // Exceptions fall into a few kinds. Apostrophes can't be derived, since m_sila would give "M
  // Sila". A suffix that only keeps keys apart must not be shown, as in beja_tunis, which stands
  // beside bejaia and reads "Beja". The rest differ in spelling from their key, such as
  // ras_el_ouedi, shown as "Ras El Oued".
  const QHash<QString, QString> spelled = {
      {"m_sila", "M'Sila"},
      {"el_meghair", "El M'Ghair"},
      {"hassi_r_mel", "Hassi R'Mel"},
      {"ain_m_lila", "Ain M'lila"},
      {"m_chedallah", "M'Chedallah"},
      {"sidi_m_hamed", "Sidi M'Hamed"},
      {"ain_beida_ouargla", "Ain Beida"},
      {"ras_el_ouedi", "Ras El Oued"},
      {"chelghoum_laid", "Chelghoum Laïd"},
      {"hassi_al_fahal", "Hassi El Fahal"},
      {"al_besbes", "Besbes"},
      {"beja_tunis", "Beja"},
      {"mahdia_tunis", "Mahdia"},
  };
  // Runs over countries, provinces, municipalities, governorates and districts alike; the spelling
  // rule makes no difference between them.
  for (const QString& key : words(kPlaceKeys)) {
    // The copy is edited in place below, so the key itself stays intact for the exception lookup
    // and the failure message.
    QStringList parts = key.split('_');
    // Only the first letter of a part changes, the others stay as in the key. Indexing p[0] needs
    // non-empty parts, so a place key must not begin or end with an underscore or contain two in a
    // row.
    for (QString& p : parts) p[0] = p[0].toUpper();
    // The derived name is the fallback and an exception wins over it. For el_meghair the rule
    // gives "El Meghair", but the map supplies "El M'Ghair"; for batna nothing is listed and
    // "Batna" stands.
    const QString want = spelled.value(key, parts.join(' '));
    // The expected name is never empty, so a place without an English text fails here too. The
    // French test below starts from these English names, and a mistake found here can therefore
    // show up there a second time.
    EXPECT_EQ(table("en").text.value(key), want) << key.toStdString();
  }
}

// Derives the French name from the English one and uses the set to say where that must not work.
// Places outside the set have to match the derived name, and places inside it have to differ from
// it, so the set can't collect entries that are no longer exceptions. French names with a listed
// spelling are checked for exact wording only where they are quoted above.
TEST(TextTablePlaces, FrenchNamesEveryPlaceInLatinScript) {
  // A French name reads as in English, "Ain" written "Aïn", unless French spells it its own way.
  const QSet<QString> french_spelling = {
      "algeria",   "tunisia",         "libya",     "bejaia",         "bechar",         "tebessa",
      "algiers",   "setif",           "saida",     "sidi_bel_abbes", "medea",          "boumerdes",
      "naama",     "ain_temouchent",  "ghardaia",  "beni_abbes",     "algiers_center", "tenes",
      "sidi_aich", "draa_ben_khedda", "cheraga",   "zeralda",        "heliopolis",     "bou_saada",
      "sidi_aisa", "es_senia",        "bethioua",  "thenia",         "theniet_el_had", "drean",
      "kolea",     "mecheria",        "el_meniaa", "manouba",        "beja_tunis",     "kebili",
      "gabes",     "mednine",         "kufra",     "surt",           "murzuq",         "sabha",
      "zawiya",
  };
  // Word boundaries limit the replacement to "Ain" as a separate word, wherever it stands in the
  // name, and leave longer words that contain these letters alone. Being static, the pattern is
  // built once and reused for all places.
  static const QRegularExpression spring("\\bAin\\b");
  for (const QString& key : words(kPlaceKeys)) {
    // Presence is required outright for French, with no fallback to the key or to another
    // language. The test ends at the first missing place, since the comparisons below would have
    // nothing to work on.
    ASSERT_TRUE(table("fr").text.contains(key)) << key.toStdString();
    const QString fr = table("fr").text.value(key);
    // Goes through the name character by character and rejects Arabic script, which would point to
    // an Arabic name copied into the French table. Testing against Arabic rather than for Latin
    // lets through blanks and apostrophes, which belong to no single script.
    for (const QChar c : fr) EXPECT_NE(c.script(), QChar::Script_Arabic) << key.toStdString();
    const QString en = table("en").text.value(key);
    // Membership depends on the result after the replacement, not on accents as such. ain_defla is
    // absent because "Aïn Defla" follows from the rule, while ain_temouchent is listed because
    // "Aïn Témouchent" needs one more accent. chelghoum_laid is absent too, as its English name
    // already has the "ï".
    if (french_spelling.contains(key)) {
      // A listed place whose French name equals the derived one fails, which tells the maintainer
      // to take it out of the set. replace() changes the string it is called on, so it works on a
      // copy and leaves en as it was.
      EXPECT_NE(fr, QString(en).replace(spring, "Aïn")) << key.toStdString();
    } else {
      // For ain_salah the English "Ain Salah" turns into "Aïn Salah" and has to match the table. A
      // name without that word passes through unchanged, so here French and English must be
      // identical, as for "Batna".
      EXPECT_EQ(fr, QString(en).replace(spring, "Aïn")) << key.toStdString();
    }
  }
}

// Checks uniqueness inside each menu and not across the whole list, because names repeat
// legitimately between menus. In Arabic the country algeria and the province algiers have the same
// text, and so do tunisia and tunis; a single set over all places would report them as duplicates.
TEST(TextTablePlaces, NamesOfOneMenuDifferInEveryLanguage) {
  // The address menus are keyed by shown name; two equal names in one menu would merge.
  const QStringList places = words(kPlaceKeys);
  // The slices are positions in the place list: 0 to 2 countries, 3 to 60 Algerian provinces, 284
  // to 307 Tunisian governorates and 308 to 329 Libyan districts. Positions 61 to 283 hold
  // municipalities and are in no slice, since names recur among them: ain_beida and
  // ain_beida_ouargla both read "Ain Beida" in English. Adding a province means widening 58 to 59
  // and moving both later starts by one.
  const QStringList menus[] = {places.mid(0, 3), places.mid(3, 58), places.mid(284, 24),
                               places.mid(308, 22)};
  // Pins the start of the Tunisian slice. A municipality added or removed earlier in the list
  // shifts all later positions, and without this check the slice would quietly cover the wrong
  // places and could still pass.
  ASSERT_EQ(places[284], "tunis");
  // The Tunisian slice ends where this one begins, as 284 plus 24 is 308, so this line confirms
  // its length as well. The 22 districts from here run to position 329, the last of the 330
  // places.
  ASSERT_EQ(places[308], "butnan");
  for (const QString& lang : kLangs) {
    // Slices hold keys, not names, so the same four serve all three languages.
    for (const QStringList& menu : menus) {
      QSet<QString> seen;
      // The key itself stands in for a missing text. Several places without a text thus stay
      // distinct instead of collapsing into one empty string, and a failure here means that two
      // names are really equal.
      for (const QString& key : menu) seen.insert(table(lang).text.value(key, key));
      // A smaller set means at least two places of the menu share a name in this language. The
      // message gives the first key of the menu, such as adrar for the provinces, but not the pair
      // that collided; that has to be looked up in the table.
      EXPECT_EQ(seen.size(), menu.size())
          << lang.toStdString() << " " << menu.first().toStdString();
    }
  }
}

}  // namespace
}  // namespace pos
