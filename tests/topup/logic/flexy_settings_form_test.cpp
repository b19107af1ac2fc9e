// The top-up settings page's port choice, shown fields and the settings its save stores.
#include "topup/logic/flexy_settings_form.h"

#include <gtest/gtest.h>

#include <QHash>

namespace pos::topup {
namespace {

const QString kNoPorts = QStringLiteral("No port found");

TEST(FlexyPortList, OneEntryPerPortOrTheNoPortsEntry) {
  EXPECT_EQ(port_list_entries({{"COM30", "x"}, {"COM3", "y"}, {"ttyUSB0", ""}}, kNoPorts),
            (QStringList{"COM30 - x", "COM3 - y", "ttyUSB0 - "}));
  EXPECT_EQ(port_list_entries({}, kNoPorts), QStringList{kNoPorts});
}

TEST(FlexyPortList, TheSavedDeviceChoosesItsOwnEntry) {
  const QStringList entries{"COM30 - x", "COM3 - y"};
  struct Case {
    QStringList entries;
    QString saved;
    QString shown;
  } cases[] = {
      {entries, "COM3", "COM3 - y"},
      {entries, "COM30", "COM30 - x"},
      {entries, "COM5", "COM5"},  // not connected: shown alone
      // Nothing saved: an empty box, as the till has no port; the first entry is its hint.
      {entries, "", ""},
      {{kNoPorts}, "", ""},
      {{kNoPorts}, "COM5", "COM5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shown_port(c.entries, c.saved), c.shown) << c.saved.toStdString();
  EXPECT_EQ(port_hint(entries), "COM30 - x");
  EXPECT_EQ(port_hint({kNoPorts}), kNoPorts);
}

TEST(FlexyPortList, TheDeviceStoredIsTheTextBeforeTheSeparator) {
  struct Case {
    QString shown;
    QString stored;
  } cases[] = {
      {"COM3 - y", "COM3"}, {"  COM3  - USB - serial", "COM3"},
      {"COM5", "COM5"},     {" /dev/ttyACM0 ", "/dev/ttyACM0"},
      {kNoPorts, ""},       {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(port_to_store(c.shown, kNoPorts), c.stored) << c.shown.toStdString();
}

// What the till uses: the baud rate and the offers code have defaults there, a template has none
// (the till refuses to send without one), so its box is empty with the default as a hint.
TEST(FlexyFields, StoredValuesElseWhatTheTillUses) {
  QHash<QString, QString> stored;
  auto get = [&stored](const QString& key) { return stored.value(key); };
  OperatorFields mobilis = shown_operator_fields("mobilis", get);
  EXPECT_EQ(mobilis.baud, "9600");
  EXPECT_EQ(mobilis.ussd_template, "");
  EXPECT_EQ(mobilis.ussd_hint, "*610*{phone}*{amount}*0000#");
  EXPECT_EQ(mobilis.offers_code, "*600#");
  OperatorFields other = shown_operator_fields("nobody", get);
  EXPECT_EQ(other.ussd_template, "");
  EXPECT_EQ(other.ussd_hint, "*XXX*{phone}*{amount}#");
  EXPECT_EQ(other.offers_code, "");
  stored = {{"flexy_baud_rate_djezzy", "115200"},
            {"flexy_ussd_template_djezzy", "*770*{phone}*{amount}*12345#"},
            {"flexy_offers_code_djezzy", "*707#"}};
  OperatorFields djezzy = shown_operator_fields("djezzy", get);
  EXPECT_EQ(djezzy.baud, "115200");
  EXPECT_EQ(djezzy.ussd_template, "*770*{phone}*{amount}*12345#");
  EXPECT_EQ(djezzy.ussd_hint, "*770*{phone}*{amount}*00000#");
  EXPECT_EQ(djezzy.offers_code, "*707#");
}

TEST(FlexySave, TwelveTrimmedValuesInCardOrder) {
  const std::vector<OperatorForm> cards = {
      {"mobilis", " COM3 - y ", "  ", " *610*{phone}*{amount}*1234# ", " *600# "},
      {"djezzy", kNoPorts, "115200 ", "", ""},
      {"ooredoo", "COM5", "9600", "*115*{amount}*{phone}#", "*500#"},
  };
  const std::vector<settings::SettingValue> values = flexy_setting_values(cards, kNoPorts);
  QStringList got;
  for (const settings::SettingValue& v : values) got << v.key + "=" + v.value;
  EXPECT_EQ(got, (QStringList{"flexy_com_port_mobilis=COM3", "flexy_baud_rate_mobilis=9600",
                              "flexy_ussd_template_mobilis=*610*{phone}*{amount}*1234#",
                              "flexy_offers_code_mobilis=*600#",
                              "flexy_com_port_djezzy=", "flexy_baud_rate_djezzy=115200",
                              "flexy_ussd_template_djezzy=", "flexy_offers_code_djezzy=",
                              "flexy_com_port_ooredoo=COM5", "flexy_baud_rate_ooredoo=9600",
                              "flexy_ussd_template_ooredoo=*115*{amount}*{phone}#",
                              "flexy_offers_code_ooredoo=*500#"}));
}

}  // namespace
}  // namespace pos::topup
