#pragma once
// What the modem sends back for a USSD request: the one reader of "+CUSD:" answers, the
// decoding of their text, and the numbered items of an operator menu.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pos::topup {

// The text field of a reply made readable: trimmed of blanks and quotes, then, when it is a
// hex text of more than 8 digits whose length is a multiple of 4, decoded as UTF-16 big-endian
// — but only when that gives Latin or Arabic letters, digits, punctuation and blanks, so a
// voucher number stays its digits. Otherwise the trimmed text.
QString _decode_cusd_text(const QString& raw);

struct CusdReply {
  enum class Kind {
    None,   // no "+CUSD:" and no "ERROR": nothing usable yet
    Error,  // "ERROR" (or "+CME ERROR: ...") before any "+CUSD:"
    Reply,  // a "+CUSD:" answer
    // A "+CUSD:" answer that cannot be read: neither a status nor a text, a text whose closing
    // quote never came, something other than a text after the status, a UCS2 text that does
    // not decode, or control characters in its text. Never a network's words to show or store.
    Unreadable,
  };
  Kind kind = Kind::None;
  int status = 0;         // the answer's status; 0 when it has none
  bool has_text = false;  // the answer holds a quoted text
  QString message;        // that text, decoded, untrimmed
};

// Reads everything the modem sent after a request. The text runs from the first to the last
// double quote after "+CUSD:" (quotes inside it and later quoted lines are taken in); schemes
// "72" and "8" are UCS2, any other goes through _decode_cusd_text. An answer without a text
// holds its status alone.
CusdReply parse_cusd(const QString& received);

// The line of the answer, from "+CUSD:" to its end ("+CUSD: 2"): what a reply without a text
// is kept as, without what the modem sent before it.
QString cusd_answer_line(const QString& received);

// How much of `received` makes a whole answer, once its last line is in: "+CUSD: <status>" on a
// line of its own, or "+CUSD: <status>,"<text>",<scheme>" up to the end of its line. Whatever
// follows is not the answer. Nullopt while no whole answer has come.
std::optional<qsizetype> whole_cusd_length(const QString& received);

// Numbered lines of a menu ("1- Offer", "٢) Offer": Arabic-Indic digits read as ASCII ones),
// as (number, label) pairs in the order of the lines.
std::vector<std::pair<QString, QString>> parse_menu_options(const QString& text);

}  // namespace pos::topup
