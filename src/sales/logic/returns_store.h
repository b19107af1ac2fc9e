#pragma once
// Returns without widgets: finding a sale with what is still returnable on it, building a
// return line (bound to the sale's line of that name, or a manual one), and recording the
// return with its stock in one transaction.

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/db.h"

namespace pos::sales {

// A quantity field of a stored sale that does not read as a number.
class ReturnSearchError : public std::runtime_error {
 public:
  explicit ReturnSearchError(const QString& quantity)
      : std::runtime_error("not a number: '" + quantity.toStdString() + "'"), quantity_(quantity) {}
  const QString& quantity() const { return quantity_; }

 private:
  QString quantity_;
};

// One name of the found sale: all its lines together, less what was returned under it.
struct ReturnableName {
  QString name;   // as stored on the sale and in its returns
  QString shown;  // as the receipt prints it in the interface language (a carton's unit)
  double sold = 0;
  double returnable = 0;        // 0 once returned in full
  std::optional<double> price;  // the recorded unit price of its first line
  QString barcode;
};

enum class FindStatus { Blank, NotFound, FullyReturned, Found };

struct FoundSale {
  FindStatus status = FindStatus::Blank;
  qint64 id = 0;
  double total_amount = 0;
  QString date;
  QString last_return_date;
  std::vector<ReturnableName> names;  // in the order the names first appear on the sale
};

// The sale whose id is the trimmed text (compared by the database, so "#12" finds nothing).
FoundSale find_sale_for_return(db::Connection& conn, const QString& invoice_text);

struct ReturnLine {
  QString name;  // the sale's stored name of the line
  double qty = 0;
  double price = 0;
  double total = 0;
  QString barcode;    // the one product whose stock comes back; empty: none
  double factor = 1;  // pieces of stock per returned unit
  QString unit_text;  // that product's unit text, which the carton count follows
};

// NotOnSale: the text is none of the sale's names or barcodes, so nothing would come back.
enum class LineRefusal { EmptyName, InvalidQty, ExceedsQuantity, NotOnSale };

struct LineResult {
  std::optional<LineRefusal> refusal;
  double returnable = 0;  // for ExceedsQuantity
  double remaining = 0;
  std::optional<ReturnLine> line;
};

// The sale's name a typed text stands for: its stored name, the name the receipt shows, a
// line's barcode (the first such name with something left to return), else the same names in
// any case; none when the text is no line of the sale.
const ReturnableName* sale_name_for(const std::vector<ReturnableName>& sale, const QString& text);

// A line of the found sale, taken by either name or its barcode: priced at the recorded price,
// converted by its unit and limited to what is still returnable, counting the lines already
// chosen. A text that is no line of the sale is refused: it would record a return that gives
// nothing back.
LineResult make_return_line(db::Connection& conn, const std::vector<ReturnableName>& sale,
                            const std::vector<ReturnLine>& chosen, const QString& name_text,
                            const QString& qty_text);

// The typed reason when there is one, else the chosen entry; none for the prompt or blank.
std::optional<QString> chosen_reason(const QString& custom_text, const QString& combo_text,
                                     const QString& prompt);

// One `sales_returns` row per line and the stock of each line's product raised, committed
// together; false, with nothing written, when a line of the sale now asks for more than is
// still returnable (returned meanwhile elsewhere). Database errors throw and leave nothing
// behind.
bool record_return(db::Connection& conn, qint64 sale_id, const std::vector<ReturnLine>& lines,
                   const QString& reason);

}  // namespace pos::sales
