#pragma once
// The add-on cards of the about page: one card per optional feature, two per row, each
// showing whether the feature is on here and switching it off or on for this computer.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace pos::settings_ui {

class SettingsTab;

class PluginCardsColumn : public QWidget {
  Q_OBJECT

 public:
  PluginCardsColumn(SettingsTab& tab, QWidget* parent);

  QWidget* card(const QString& key) const { return cards_.value(key).card; }
  QLabel* status_label(const QString& key) const { return cards_.value(key).status_lbl; }
  QPushButton* button(const QString& key) const { return cards_.value(key).btn; }

 private:
  // The main window rebuilds itself on the new switches.
  void _apply_plugin_state_live();
  void _activate_plugin_locally(const QString& plugin_key);
  void _deactivate_plugin_locally(const QString& plugin_key);
  // Shows the stored state on the card; nothing for a key without a card.
  void _refresh_plugin_card(const QString& plugin_key);
  struct CardRecord {
    QPointer<QWidget> card;
    QPointer<QLabel> status_lbl;
    QPointer<QPushButton> btn;
    QString name;
  };
  void switch_plugin(const QString& plugin_key, bool enabled);

  SettingsTab& tab_;
  QHash<QString, CardRecord> cards_;
};

}  // namespace pos::settings_ui
