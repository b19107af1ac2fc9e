#pragma once
// Cash-register shifts: the drawer opened with a float and closed with a count; the difference
// between the count and the cash the drawer should hold is stored. Shifts belong to this
// computer's drawer and never go to the cloud.

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::sales {

// The payment labels that count as cash, compared exactly.
inline constexpr std::array<const char*, 5> CASH_PAYMENT_VALUES = {"نقد", "نقدي", "Cash", "cash",
                                                                   "Espèces"};

struct ActiveShift {
  qint64 id = 0;
  QString employee_name;
  QString start_time;
  double start_cash = 0;  // a NULL opening cash reads 0
};

struct ShiftClose {
  double expected_cash = 0;
  double difference = 0;  // counted less expected: above 0 a surplus, below a shortage
};

struct ShiftRow {
  qint64 id = 0;
  QVariant employee_name;
  QVariant start_time;
  QVariant end_time;
  QVariant start_cash;
  QVariant end_cash;
  QVariant expected_cash;
  QVariant difference;
  QVariant notes;
};

// The open shift with the highest id, or none.
std::optional<ActiveShift> get_active_shift(db::Connection& conn);

// The opening cash plus what was paid on this shift's cash sales. Sales saved by an older
// version carry no shift: they count when they were saved on this computer from the opening on.
// Sales pulled from the cloud were paid into another drawer and never count.
double compute_expected_cash(db::Connection& conn, const ActiveShift& shift);

struct OpenShiftRequest {
  std::optional<qint64> employee_id;
  QString employee_name;
  double start_cash = 0;
};

struct CloseShiftRequest {
  qint64 shift_id = 0;
  double end_cash = 0;
  QString notes;
  QString closed_by;
};

enum class ShiftRefusal { AlreadyOpen, NotOpen };

struct OpenShiftResult {
  std::optional<ShiftRefusal> refusal;
  qint64 id = 0;
};
struct CloseShiftResult {
  std::optional<ShiftRefusal> refusal;
  ShiftClose close;
};

using ConnectionFactory = std::function<db::Connection()>;

// Refused while a shift is open; else the row and its log row in one write transaction.
OpenShiftResult open_shift(const ConnectionFactory& connect, const OpenShiftRequest& request);
// Closes only an open row; the expected cash is computed inside the same transaction.
CloseShiftResult close_shift(const ConnectionFactory& connect, const CloseShiftRequest& request);
// The closed shifts, newest first.
std::vector<ShiftRow> get_shift_history(const ConnectionFactory& connect, int limit = 50);

// The log sentences, in their stored Arabic form.
QString open_shift_log_details(double start_cash);
QString close_shift_log_details(double expected, double counted, double difference);

}  // namespace pos::sales
