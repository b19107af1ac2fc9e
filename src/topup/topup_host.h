#pragma once
// What the top-up windows need of the sales page that opens them.

#include <QString>
#include <functional>

namespace pos::topup {

class TopupEngine;

struct TopupHost {
  // Written into the top-up log.
  QString employee_name;
  // Puts the confirmed top-up on the sale as a line of its own.
  std::function<void(const QString& name, double qty, double price, const QString& barcode)>
      add_line;
  // Whether the cart holds a line with this barcode.
  std::function<bool(const QString& barcode)> cart_has;
  // A window closed: the page takes the keyboard back.
  std::function<void()> done;
  // Null: the GSM modem.
  TopupEngine* engine = nullptr;
};

}  // namespace pos::topup
