/*
 * Builds a check box with a looked-up caption; a non-null parent owns it.
 */
#include <QCheckBox>

#include "core/translator.h"

namespace pos::settings {

QCheckBox* reminders_switch(QWidget* parent) {
  return new QCheckBox(_(QStringLiteral("debt_notifications_enable")), parent);
}

}  // namespace pos::settings
