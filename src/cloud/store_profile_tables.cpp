/*
 * Turns fixed lists of translation keys into menu texts and resolves a choice in one menu into the
 * contents of the next. build_geo_data and build_activity_table translate once, and the lookups
 * then compare those finished texts, so a table must be built again after a change of language. On
 * the address side a country choice goes through update_states, which for Algeria hands over to
 * update_municipalities. On the activity side a shown text is turned back into a key for storing,
 * and a stored value, whether key or label, into the text to show.
 */
#include "cloud/store_profile_tables.h"

#include "core/translator.h"

namespace pos::cloud {

namespace {

// Keys only; their texts come from the place texts of each language.
struct AlgerianState {
  const char* key;
  // Up to nine municipalities, the first the state itself (Algiers: its centre).
  std::array<const char*, 9> municipalities;
};

// Row order is menu order, and the first row is the state chosen when Algiers cannot be found. A
// row with fewer than nine municipalities leaves null pointers at its end, which texts() drops;
// "setif" fills all nine, and a tenth would not compile. A municipality key may recur, as
// "bordj_el_houasse" does under "illizi" and "djanet", because municipalities are looked up
// through their state. State texts must differ from each other, since the lookup stops at the
// first match.
constexpr AlgerianState kAlgerianStates[] = {
    {"adrar", {"adrar", "tamentit", "zaouiet_kounta", "regane", "aoulef", "fenoughil"}},
    {"chlef", {"chlef", "oued_fodda", "boukadir", "tenes", "ain_merane", "chettia"}},
    {"laghouat", {"laghouat", "aflou", "ain_madhi", "ksar_el_hirane", "hassi_r_mel"}},
    {"oum_el_bouaghi", {"oum_el_bouaghi", "ain_beida", "ain_m_lila", "ain_fakroun", "meskiana"}},
    {"batna", {"batna", "barika", "ain_touta", "merouana", "arris", "ngaous"}},
    {"bejaia", {"bejaia", "akbou", "el_kseur", "sidi_aich", "aokas", "kherrata"}},
    {"biskra", {"biskra", "sidi_okba", "tolga", "el_outaya", "zeribet_el_oued"}},
    {"bechar", {"bechar", "abadla", "kenadsa", "taghit", "beni_ounif"}},
    {"blida", {"blida", "boufarik", "el_affroun", "larbaa", "bougara", "mouzaia"}},
    {"bouira", {"bouira", "lakhdaria", "sour_el_ghozlane", "ain_bessem", "m_chedallah"}},
    {"tamanrasset", {"tamanrasset", "abalessa", "ain_amguel", "idles"}},
    {"tebessa", {"tebessa", "bir_el_ater", "cheria", "al_ouenza", "morsott"}},
    {"tlemcen", {"tlemcen", "maghnia", "ghazaouet", "sebdou", "ouled_mimoun", "hennaya"}},
    {"tiaret", {"tiaret", "sougueur", "frenda", "ksar_chellala", "mahdia"}},
    {"tizi_ouzou", {"tizi_ouzou", "azazga", "draa_ben_khedda", "tigzirt", "larbaa_nath_irathen"}},
    {"algiers",
     {"algiers_center", "sidi_m_hamed", "bab_el_oued", "el_harrach", "cheraga", "zeralda",
      "dar_el_beida"}},
    {"djelfa", {"djelfa", "hassi_bahbah", "ain_oussera", "messad", "idrissia"}},
    {"jijel", {"jijel", "taher", "milia", "djimla", "chekfa"}},
    {"setif",
     {"setif", "ain_oulmane", "salah_bey", "ouled_tebbane", "el_eulma", "ain_el_kebira", "ain_azel",
      "bougaa", "amousha"}},
    {"saida", {"saida", "ain_el_hadjar", "youb", "sidi_boubekeur", "hassasna"}},
    {"skikda", {"skikda", "el_harrouch", "collo", "azzaba", "tamalous", "sidi_mezghiche"}},
    {"sidi_bel_abbes", {"sidi_bel_abbes", "tessala", "sfisef", "ben_badis", "telagh"}},
    {"annaba", {"annaba", "el_bouni", "el_hadjar", "berrahal", "chetaibi"}},
    {"guelma", {"guelma", "bouchegouf", "heliopolis", "oued_zenati", "hammam_debagh"}},
    {"constantine", {"constantine", "el_khroub", "hamma_bouziane", "zighoud_youcef", "ain_abid"}},
    {"medea", {"medea", "berrouaghia", "ksar_el_boukhari", "beni_slimane", "tablat"}},
    {"mostaganem", {"mostaganem", "ain_tedeles", "hassi_mamache", "bouguirat", "sidi_lakhdar"}},
    {"m_sila", {"m_sila", "bou_saada", "magra", "sidi_aisa", "ouled_derradj"}},
    {"mascara", {"mascara", "sig", "mohammadia", "tighennif", "ghris"}},
    {"ouargla", {"ouargla", "hassi_messaoud", "rouissat", "ain_beida_ouargla", "ngoussa"}},
    {"oran", {"oran", "es_senia", "bir_el_djir", "ain_el_turck", "arzew", "bethioua"}},
    {"el_bayadh", {"el_bayadh", "bougtob", "el_abiodh_sidi_cheikh", "boualem", "chellala"}},
    {"illizi", {"illizi", "bordj_el_houasse", "in_amenas"}},
    {"bordj_bou_arreridj",
     {"bordj_bou_arreridj", "ras_el_ouedi", "bordj_zemoura", "mansoura", "medjana"}},
    {"boumerdes", {"boumerdes", "boudouaou", "dellys", "thenia", "bordj_menaiel"}},
    {"el_tarf", {"el_tarf", "el_kala", "drean", "bouhadjar", "besbes"}},
    {"tindouf", {"tindouf", "oum_el_assel"}},
    {"tissemsilt", {"tissemsilt", "theniet_el_had", "lardjem", "khemisti", "bordj_bounaama"}},
    {"el_oued", {"el_oued", "guemar", "reguiba", "kouinine", "bayadha"}},
    {"khenchela", {"khenchela", "kais", "chechar", "ouled_rechache", "el_hamma"}},
    {"souk_ahras", {"souk_ahras", "sedrata", "madaourouch", "taoura", "haddada"}},
    {"tipaza", {"tipaza", "cherchell", "kolea", "hadjout", "gouraya"}},
    {"mila", {"mila", "chelghoum_laid", "ferjioua", "tadjenanet", "teleghma"}},
    {"ain_defla", {"ain_defla", "khemis_miliana", "miliana", "el_attaf", "djendel"}},
    {"naama", {"naama", "mecheria", "ain_sefra", "assela", "moghrar"}},
    {"ain_temouchent", {"ain_temouchent", "hammam_bou_hadjar", "beni_saf", "el_amria", "el_malah"}},
    {"ghardaia", {"ghardaia", "metlili", "el_meniaa", "berriane", "guerrara"}},
    {"relizane", {"relizane", "oued_rhiou", "mazouna", "ammi_moussa", "el_matmar"}},
    {"el_meghair", {"el_meghair", "djamaa", "tendla", "oum_el_tiour"}},
    {"el_menia", {"el_menia", "hassi_al_fahal", "hassi_gara"}},
    {"ouled_djellal", {"ouled_djellal", "ed_doucen", "sidi_khaled", "al_besbes", "ech_chaiba"}},
    {"bordj_badji_mokhtar", {"bordj_badji_mokhtar", "timiaouine"}},
    {"beni_abbes", {"beni_abbes", "kerzaz", "el_ouata", "tabelbala", "ouled_khodeir"}},
    {"timimoun", {"timimoun", "aougrout", "charouine", "metarfa"}},
    {"touggourt", {"touggourt", "temacine", "megarine", "taibet"}},
    {"djanet", {"djanet", "bordj_el_houasse"}},
    {"ain_salah", {"ain_salah", "foggaret_ez_zoua", "in_ghar"}},
    {"ain_guezzam", {"ain_guezzam", "tin_zaouatine"}},
};
// The first key, "tunis", becomes the selected state when Tunisia is chosen. "mahdia_tunis" is a
// key apart from "mahdia", which already names a municipality of "tiaret" in the table above.
constexpr const char* kTunisianGovernorates[] = {
    "tunis",     "ariana",      "ben_arous", "manouba",  "nabeul",       "zaghouan",
    "bizerte",   "beja_tunis",  "jendouba",  "le_kef",   "siliana",      "kairouan",
    "kasserine", "sidi_bouzid", "sousse",    "monastir", "mahdia_tunis", "sfax",
    "gafsa",     "tozeur",      "kebili",    "gabes",    "mednine",      "tataouine",
};
// Menu order again: "butnan" is what a choice of Libya selects first.
constexpr const char* kLibyanDistricts[] = {
    "butnan", "derna",   "jabal_al_akhdar", "marj",           "benghazi",       "wahat",
    "kufra",  "surt",    "murzuq",          "sabha",          "wadi_al_hayaa",  "misrata",
    "murgub", "tripoli", "jafara",          "zawiya",         "nuqat_al_khams", "jabal_al_gharbi",
    "nalut",  "ghat",    "jufra",           "wadi_al_shatii",
};

// Fixed Arabic labels: stored values from before keys were stored are mapped back through them.
constexpr std::array<const char*, 10> kArabicActivityLabels = {
    "مواد غذائية",    "ملابس", "قطع غيار", "أدوات مدرسية", "أدوات رياضية",
    "خردوات وعقاقير", "مطعم",  "مقهى",     "كشك",          "مواد تجميل"};

// Takes both the plain arrays and the std::array of a state row. The null check matters for the
// latter: "adrar" has six keys and three null slots, and without the check the menu would gain
// three entries that name nothing.
QStringList texts(const auto& keys) {
  QStringList out;
  for (const char* key : keys)
    if (key) out << _(QString::fromLatin1(key));
  return out;
}

}  // namespace

// Copies the state texts out in table order, so the first element here is also the default that
// update_states falls back to.
QStringList GeoData::algerian_state_texts() const {
  QStringList out;
  for (const auto& [state, municipalities] : algerian_states) out << state;
  return out;
}

// Compares with the translated country names held in this object, not with the keys "algeria",
// "tunisia" and "libya". A name in another language therefore gives an empty list.
QStringList GeoData::states_of(const QString& country) const {
  if (country == algeria) return algerian_state_texts();
  if (country == tunisia) return governorates;
  if (country == libya) return districts;
  return {};
}

// Linear search by shown text. An empty result is how update_municipalities learns that the text
// names no Algerian state.
QStringList GeoData::municipalities_of(const QString& state) const {
  for (const auto& [text, municipalities] : algerian_states)
    if (text == state) return municipalities;
  return {};
}

// The language in force during this call is fixed into the result. The three country names are set
// first because the countries list is made from them.
GeoData build_geo_data() {
  GeoData geo;
  geo.algeria = _(QStringLiteral("algeria"));
  geo.tunisia = _(QStringLiteral("tunisia"));
  geo.libya = _(QStringLiteral("libya"));
  geo.countries = {geo.algeria, geo.tunisia, geo.libya};
  for (const AlgerianState& state : kAlgerianStates)
    geo.algerian_states.emplace_back(_(QString::fromLatin1(state.key)),
                                     texts(state.municipalities));
  geo.governorates = texts(kTunisianGovernorates);
  geo.districts = texts(kLibyanDistricts);
  return geo;
}

// The two selections are translated here anew instead of being read from `geo`, so this must run
// in the language `geo` was built in. Otherwise the state text would match no entry and the
// municipality list would come back empty. "algiers_center" is the first municipality of its row,
// so the selection agrees with what update_municipalities would pick for Algiers.
PlaceMenus default_place_menus(const GeoData& geo) {
  PlaceMenus menus;
  menus.country = geo.algeria;
  menus.state = _(QStringLiteral("algiers"));
  menus.municipality = _(QStringLiteral("algiers_center"));
  menus.state_values = geo.algerian_state_texts();
  menus.municipality_values = geo.municipalities_of(menus.state);
  return menus;
}

// Leaves menus.country untouched. The caller has to store the new country there before the call,
// because update_municipalities reads that field and not `choice`: with Tunisia still in it, a
// choice of Algeria would end with "-" as the only municipality.
void update_states(const GeoData& geo, PlaceMenus& menus, const QString& choice) {
  if (choice == geo.algeria) {
    menus.state_values = geo.algerian_state_texts();
    const QString algiers = _(QStringLiteral("algiers"));
    // Algiers stands sixteenth in the table, so it has to be asked for by name. If its text is not
    // among the states, the first state is taken, and value(0) gives an empty text on an empty
    // list where indexing would be out of range.
    menus.state = menus.state_values.contains(algiers) ? algiers : menus.state_values.value(0);
    update_municipalities(geo, menus, menus.state);
    return;
  }
  // An unknown text must stop here: states_of would return an empty list for it and wipe the state
  // menu.
  if (choice != geo.tunisia && choice != geo.libya) return;
  menus.state_values = geo.states_of(choice);
  menus.state = menus.state_values.value(0);
  // These countries have no municipality lists, so the placeholder replaces both the offer and the
  // selection; otherwise a municipality of the previously chosen Algerian state would stay on
  // show.
  menus.municipality_values = {QString::fromLatin1(kNoMunicipality)};
  menus.municipality = QString::fromLatin1(kNoMunicipality);
}

void update_municipalities(const GeoData& geo, PlaceMenus& menus, const QString& choice) {
  QStringList municipalities;
  if (menus.country == geo.algeria) municipalities = geo.municipalities_of(choice);
  // Covers a foreign country and an unknown state alike. It also keeps the list from being empty,
  // which front() below requires.
  if (municipalities.isEmpty()) municipalities = {QString::fromLatin1(kNoMunicipality)};
  menus.municipality_values = municipalities;
  menus.municipality = municipalities.front();
}

// An empty result can mean an unknown key or a key whose translation is empty;
// activity_label_for_stored treats the two alike.
QString ActivityTable::label_of(const QString& key) const {
  for (const auto& [k, label] : business_type_map)
    if (k == key) return label;
  return {};
}

// Tells a stored key from a stored label, which label_of cannot do when a label is empty.
bool ActivityTable::is_key(const QString& text) const {
  for (const auto& [k, label] : business_type_map)
    if (k == text) return true;
  return false;
}

// Keys and Arabic labels are paired by index: position 6 joins "مطعم" to "restaurant". Reordering
// one array without the other would silently map old stored values to the wrong activity.
ActivityTable build_activity_table() {
  ActivityTable table;
  for (const char* key : kStoreActivityKeys) {
    const QString k = QString::fromLatin1(key);
    table.business_type_map.emplace_back(k, _(k));
    table.business_types_display << _(k);
  }
  for (std::size_t i = 0; i < kStoreActivityKeys.size(); ++i)
    table.reverse_map.insert(QString::fromUtf8(kArabicActivityLabels[i]),
                             QString::fromLatin1(kStoreActivityKeys[i]));
  // Runs after the Arabic labels because QHash::insert replaces the value of an existing key: if a
  // shown text equals a fixed label, the current language decides. In a language whose texts are
  // those same labels the entries are simply written again.
  for (const auto& [key, label] : table.business_type_map) table.reverse_map.insert(label, key);
  return table;
}

// Searches only the texts of the current language, since a selection comes from the menu. The
// fixed Arabic labels are left to activity_label_for_stored.
QString get_current_key(const ActivityTable& table, const QString& selection) {
  for (const auto& [key, label] : table.business_type_map)
    if (label == selection) return key;
  return QStringLiteral("alimentation");
}

// Brings a stored value to a key first, then to its text. "restaurant" is a key and is used
// directly; "مطعم" is not, so reverse_map turns it into "restaurant", and both show the same
// label.
QString activity_label_for_stored(const ActivityTable& table, const QString& stored) {
  const QString value = stored.isEmpty() ? QStringLiteral("alimentation") : stored;
  const QString key =
      table.is_key(value) ? value : table.reverse_map.value(value, QStringLiteral("alimentation"));
  const QString label = table.label_of(key);
  // Reached with an empty label only if the translation itself is empty; the first activity's text
  // then stands in.
  return label.isEmpty() ? table.business_types_display.value(0) : label;
}

}  // namespace pos::cloud
