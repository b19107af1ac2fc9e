/*
 * Shows one card of port, baud rate and code fields for each entry of FLEXY_OPERATORS and saves
 * all the cards together. A card reads its settings once, when built; from then on its widgets
 * hold the pending values, and form() collects them for the save. A refresh click travels from the
 * card through a callback to the page, which finds the card by its key, has it list the ports
 * again and reports the count. Ports come from the top-up code unless a replacement lister has
 * been set.
 */
#include "settings/flexy_settings_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "core/translator.h"
#include "settings/logic/settings_constants.h"
#include "settings/settings_cards.h"
#include "settings/settings_style.h"
#include "settings/settings_tab.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::settings_ui {

namespace {

// Returned by reference so that the setter below can assign to it. It starts empty, and being a
// local static it is ready on first use, whatever the order in which other statics are set up.
PortLister& port_lister() {
  static PortLister lister;
  return lister;
}

// In port_lister()() the first call fetches the lister and the second runs it. Nothing is cached:
// every call lists the ports again.
std::vector<topup::PortEntry> available_ports() {
  return port_lister() ? port_lister()() : topup::list_available_ports();
}

// Handed both to port_list_entries when a list is filled and to flexy_setting_values on saving, so
// the two work with the same wording.
QString no_ports_entry() { return _(QStringLiteral("flexy_no_ports_found")); }

TextLabel* field_title(const QString& text, int size, QWidget* parent) {
  auto* label = new TextLabel(text, parent);
  label->setFont(cairo_font(size, true));
  ui_style::set_text_color(label, kTitleText);
  return label;
}

// The width is only a minimum. The baud and offers fields are fixed by their caller afterwards,
// while the USSD field is left free to grow.
QLineEdit* field_entry(const QString& name, const QString& text, int width, QWidget* parent) {
  auto* entry = new QLineEdit(text, parent);
  entry->setObjectName(name);
  entry->setFont(cairo_font(13));
  entry->setMinimumWidth(width);
  ui_style::hold_height(entry, 36);
  entry->setAlignment(Qt::AlignCenter);
  // Codes, ports and rates read left to right in every language: "*610*{phone}#" must not be
  // shown reversed.
  entry->setLayoutDirection(Qt::LeftToRight);
  return entry;
}

}  // namespace

// Takes effect at the next listing; a card already built keeps its entries until it is refreshed.
// Passing an empty lister brings the normal port list back.
void set_port_lister_for_tests(PortLister lister) { port_lister() = std::move(lister); }

// One operator's card; its four fields are what the save reads.
class FlexyOperatorCard : public QFrame {
 public:
  FlexyOperatorCard(SettingsTab& tab, const settings::FlexyOperator& op,
                    std::function<void()> on_refresh, QWidget* parent);

  QString operator_key() const { return key_; }
  // Returns the raw text, with no trimming or checking. The port is the edit text, so one typed by
  // hand counts even if the list lacks it. All five values are strings, so swapping two would
  // still compile and save them under the wrong settings.
  topup::OperatorForm form() const {
    return {key_, port_->currentText(), baud_ent_->text(), ussd_ent_->text(), offers_ent_->text()};
  }
  // New values for the list; the shown text stays.
  int refill_ports() {
    const std::vector<topup::PortEntry> ports = available_ports();
    // Must be read before clear(), which empties the edit text. Adding entries to the empty box
    // then selects the first one: with COM7 typed and only COM3 found, the field would turn to
    // COM3 until setEditText puts COM7 back.
    const QString shown = port_->currentText();
    port_->clear();
    const QStringList entries = topup::port_list_entries(ports, no_ports_entry());
    port_->addItems(entries);
    port_->setEditText(shown);
    port_->lineEdit()->setPlaceholderText(topup::port_hint(entries));
    // Counts the ports, not the entries, so that a line saying no ports were found is not reported
    // as one port.
    return static_cast<int>(ports.size());
  }

 private:
  // Names the operator in the port's setting key and in the object names, and is what the page
  // matches on a refresh.
  QString key_;
  // Qt owns these four through their parents. The constructor sets them all, and form() and
  // refill_ports() use them without a null check.
  QComboBox* port_ = nullptr;
  QLineEdit* baud_ent_ = nullptr;
  QLineEdit* ussd_ent_ = nullptr;
  QLineEdit* offers_ent_ = nullptr;
};

FlexyOperatorCard::FlexyOperatorCard(SettingsTab& tab, const settings::FlexyOperator& op,
                                     std::function<void()> on_refresh, QWidget* parent)
    : QFrame(parent), key_(QString::fromLatin1(op.key)) {
  setObjectName(QStringLiteral("flexy_card_") + key_);
  ui_style::style_panel(this, ColorPair("white", "#242424"), 10, ColorPair("#ecf0f1", "#ecf0f1"),
                        1);
  const bool from_left = tab.starts_left();
  const Qt::Alignment start = start_alignment(from_left);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(20, 15, 20, 10);
  col->setSpacing(0);

  auto* name = new TextLabel(_(QString::fromLatin1(op.name_key)), this);
  name->setObjectName(QStringLiteral("flexy_name_") + key_);
  name->setFont(cairo_font(17, true));
  ui_style::set_text_color(name, kAccentText);
  col->addWidget(name, 0, start);
  col->addSpacing(10);
  col->addWidget(
      field_title(_(QStringLiteral("flexy_port_title")) + QStringLiteral(" 🔌"), 14, this), 0,
      start);
  col->addSpacing(5);

  auto* port_row_w = new QWidget(this);
  QBoxLayout* port_row = side_row(from_left, port_row_w);
  port_row->setContentsMargins(0, 0, 0, 0);
  port_row->setSpacing(10);
  port_ = new QComboBox(port_row_w);
  port_->setObjectName(QStringLiteral("flexy_port_") + key_);
  // Editable so that a port which is not plugged in now can still be shown, typed and saved.
  port_->setEditable(true);
  port_->setLayoutDirection(Qt::LeftToRight);
  port_->setFont(cairo_font(13));
  port_->setMinimumWidth(320);
  ui_style::hold_height(port_, 38);
  const QStringList entries = topup::port_list_entries(available_ports(), no_ports_entry());
  port_->addItems(entries);
  // Comes after addItems, which selects the first entry of an empty box and would overwrite the
  // text chosen here from the list and the stored port.
  port_->setEditText(
      topup::shown_port(entries, tab.get_setting(QStringLiteral("flexy_com_port_") + key_)));
  port_->lineEdit()->setPlaceholderText(topup::port_hint(entries));
  port_row->addWidget(port_);
  auto* refresh = action_button(_(QStringLiteral("refresh_list")), ColorPair("#3498db"),
                                ColorPair("#2980b9"), 13, 38, 100, port_row_w);
  refresh->setFont(cairo_font(13, true));
  refresh->setObjectName(QStringLiteral("flexy_refresh_") + key_);
  port_row->addWidget(refresh);
  port_row->addStretch(1);
  col->addWidget(port_row_w);
  col->addSpacing(10);

  const topup::OperatorFields shown = topup::shown_operator_fields(
      key_, [&tab](const QString& key) { return tab.get_setting(key); });
  auto* second_w = new QWidget(this);
  QBoxLayout* second = side_row(from_left, second_w);
  second->setContentsMargins(0, 0, 0, 0);
  second->setSpacing(20);
  auto* baud_col = new QVBoxLayout();
  baud_col->setSpacing(5);
  baud_col->addWidget(
      field_title(_(QStringLiteral("flexy_baud_title")) + QStringLiteral(" ⚙️"), 13, second_w),
      0, start);
  baud_ent_ = field_entry(QStringLiteral("flexy_baud_") + key_, shown.baud, 140, second_w);
  baud_ent_->setFixedWidth(140);
  baud_col->addWidget(baud_ent_, 0, start);
  second->addLayout(baud_col);
  auto* ussd_col = new QVBoxLayout();
  ussd_col->setSpacing(5);
  ussd_col->addWidget(
      field_title(_(QStringLiteral("flexy_ussd_template_title")) + QStringLiteral(" #️⃣"), 13,
                  second_w),
      0, start);
  ussd_ent_ = field_entry(QStringLiteral("flexy_ussd_") + key_, shown.ussd_template, 280, second_w);
  // The hint is only a placeholder: it shows while the field is empty, and form() reads text(), so
  // it is never saved as a template.
  ussd_ent_->setPlaceholderText(shown.ussd_hint);
  ussd_col->addWidget(ussd_ent_);
  // Only this column stretches. If the baud column is 140 px wide, a 600 px row leaves 600 - 140 -
  // 20 = 440 px for the template.
  second->addLayout(ussd_col, 1);
  col->addWidget(second_w);
  col->addSpacing(10);

  col->addWidget(
      field_title(_(QStringLiteral("flexy_offers_code_title")) + QStringLiteral(" 📋"), 13, this), 0,
      start);
  col->addSpacing(5);
  offers_ent_ = field_entry(QStringLiteral("flexy_offers_") + key_, shown.offers_code, 280, this);
  offers_ent_->setFixedWidth(280);
  col->addWidget(offers_ent_, 0, start);
  // Appears only for an operator that has an alternative code. The label is for reading; the save
  // takes just the entry above it.
  if (const std::optional<QString> alt = settings::flexy_alt_offers_code(key_)) {
    auto* hint = new TextLabel(_(QStringLiteral("flexy_offers_alt_code"), {*alt}), this);
    hint->setObjectName(QStringLiteral("flexy_alt_hint_") + key_);
    hint->setFont(cairo_font(11));
    ui_style::set_text_color(hint, ColorPair("gray"));
    col->addSpacing(3);
    col->addWidget(hint, 0, start);
  }
  col->addSpacing(5);

  // The card is the connection's context, so the callback is dropped along with it. on_refresh
  // must not be empty, or the click would throw.
  connect(refresh, &QPushButton::clicked, this, std::move(on_refresh));
}

FlexySettingsPage::FlexySettingsPage(SettingsTab& tab, QWidget* parent)
    : QWidget(parent), tab_(tab) {
  setObjectName(QStringLiteral("flexy_settings_page"));
  const bool from_left = tab.starts_left();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(40, 20, 40, 20);
  QVBoxLayout* body = nullptr;
  outer->addWidget(page_scroll(this, &body), 1);
  // The scroll area itself is not kept; the widget that carries its content layout becomes the
  // parent of everything below.
  QWidget* container = body->parentWidget();

  auto* header_w = new QWidget(container);
  QBoxLayout* header = side_row(from_left, header_w);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(10);
  auto* title = new TextLabel(_(QStringLiteral("flexy_settings_title")), header_w);
  title->setObjectName(QStringLiteral("flexy_settings_title"));
  title->setFont(cairo_font(20, true));
  ui_style::set_text_color(title, kTitleText);
  header->addWidget(title);
  auto* phone = new TextLabel(QStringLiteral("📱"), header_w);
  phone->setFont(cairo_font(20));
  header->addWidget(phone);
  header->addStretch(1);
  body->addWidget(header_w);
  body->addSpacing(15);

  auto* notice_box = new QFrame(container);
  ui_style::style_panel(notice_box, ColorPair("#f8f9fa", "#2b2b2b"), 8);
  auto* notice_layout = new QVBoxLayout(notice_box);
  notice_layout->setContentsMargins(15, 10, 15, 10);
  auto* notice = new QLabel(_(QStringLiteral("flexy_ussd_template_notice")), notice_box);
  notice->setObjectName(QStringLiteral("flexy_notice"));
  notice->setFont(cairo_font(12));
  notice->setWordWrap(true);
  notice->setAlignment(physical_start(from_left) | Qt::AlignVCenter);
  ui_style::set_text_color(notice, ColorPair("#e67e22"));
  notice_layout->addWidget(notice);
  body->addWidget(notice_box);
  body->addSpacing(20);

  for (const settings::FlexyOperator& op : settings::FLEXY_OPERATORS) {
    const QString key = QString::fromLatin1(op.key);
    // The key is captured by value because it is a local of this loop pass, while the click comes
    // long after.
    auto* card = new FlexyOperatorCard(
        tab, op, [this, key] { refresh_ports_for(key); }, container);
    body->addWidget(card);
    body->addSpacing(10);
    // Plain pointers for lookup and saving, in the order of the operator table; the container owns
    // the cards.
    cards_.push_back(card);
  }

  auto* save = action_button(_(QStringLiteral("save_settings")), ColorPair("#27ae60"),
                             ColorPair("#219150"), 14, 42, 200, container);
  save->setObjectName(QStringLiteral("flexy_save_btn"));
  save->setFont(cairo_font(14, true));
  connect(save, &QPushButton::clicked, this, &FlexySettingsPage::save_flexy_settings);
  body->addSpacing(10);
  body->addWidget(save, 0, Qt::AlignHCenter);
  body->addSpacing(20);
  body->addStretch(1);
}

// Refills just the card whose button was clicked; the others keep their lists. A count of zero is
// reported in the same box, and an unknown key does nothing.
void FlexySettingsPage::refresh_ports_for(const QString& operator_key) {
  for (FlexyOperatorCard* card : cards_) {
    if (card->operator_key() != operator_key) continue;
    const int found = card->refill_ports();
    show_info(window(), _(QStringLiteral("success")),
              counted(QStringLiteral("flexy_ports_count"), found));
    return;
  }
}

void FlexySettingsPage::save_flexy_settings() {
  std::vector<topup::OperatorForm> forms;
  for (const FlexyOperatorCard* card : cards_) forms.push_back(card->form());
  // Both building the values and storing them sit inside the try, so an exception from either ends
  // in the one error box and skips the success message. The cards keep their text for another
  // attempt.
  try {
    tab_.update_settings(topup::flexy_setting_values(forms, no_ports_entry()));
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("save_failed_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("flexy_settings_saved")));
}

}  // namespace pos::settings_ui
