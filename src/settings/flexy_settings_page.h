#pragma once
// The mobile top-up settings page: one card per operator with the modem's port and baud rate,
// the top-up template and the offers-menu code, and one save for all of them.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "topup/logic/flexy_settings_form.h"

namespace pos::settings_ui {

class FlexyOperatorCard;
class SettingsTab;

class FlexySettingsPage : public QWidget {
  Q_OBJECT

 public:
  FlexySettingsPage(SettingsTab& tab, QWidget* parent);

  // Lists the card's ports again, keeping its shown port, and tells how many were found.
  void refresh_ports_for(const QString& operator_key);
  // Stores the twelve values in one transaction, then confirms; a failed write is told.
  void save_flexy_settings();

 private:
  SettingsTab& tab_;
  // flexy_operator_widgets, in card order.
  std::vector<FlexyOperatorCard*> cards_;
};

// The serial ports the cards offer; the system's (list_available_ports) unless a test sets
// another lister (empty: the system's again).
using PortLister = std::function<std::vector<topup::PortEntry>()>;
void set_port_lister_for_tests(PortLister lister);

}  // namespace pos::settings_ui
