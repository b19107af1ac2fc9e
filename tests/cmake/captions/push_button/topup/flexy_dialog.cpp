/*
 * Builds a button whose text joins a fixed emoji prefix to a looked-up caption.
 */
#include <QPushButton>

#include "core/translator.h"

namespace pos::topup {

QPushButton* offers_button(QWidget* parent) {
  return new QPushButton(ic(QStringLiteral("📋 ") + _(QStringLiteral("flexy_offers_btn"))), parent);
}

}  // namespace pos::topup
