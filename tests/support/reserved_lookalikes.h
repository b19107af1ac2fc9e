#pragma once
// Names that a screen draws exactly as a built-in customer's, written in other Unicode forms:
// a decomposed accent, a joiner that draws nothing inside a word and in place of the space,
// Arabic vowel marks, the Arabic presentation forms of "عميل نقدي" and of the cash customer's
// stored "العميل النقدي", a Cyrillic "а", the Persian yeh, fullwidth letters, the digit "0" for
// the letter, Cyrillic and Greek capitals in a name in capitals. And, beside them, names that
// hold the same words yet read as names of their own.

namespace pos::test {

inline constexpr const char* kReservedLookalikes[] = {
    "Client Espe\u0300ces",
    "Ca\u034Fsh Customer",
    "\u0639\u064E\u0645\u0650\u064A\u0644 \u0646\u064E\u0642\u0652\u062F\u0650\u064A",
    "\uFECB\uFEE4\uFEF4\uFEDE \uFEE7\uFED8\uFEAA\uFEF1",
    "\uFE8D\uFEDF\uFECC\uFEE4\uFEF4\uFEDE \uFE8D\uFEDF\uFEE8\uFED8\uFEAA\uFEF1",
    "Cash\u034FCustomer",
    "C\u0430sh Customer",
    "\u0639\u0645\u06CC\u0644 \u0646\u0642\u062F\u06CC",
    "\uFF23\uFF41\uFF53\uFF48 Customer",
    "Cash Cust0mer",
    "CASH CUST0MER",
    "Dorvane (0nline Store)",
    "CAS\u041D CUS\u0422O\u041CER",
    "DORVANE (O\u039DLI\u039DE STORE)",
};

inline constexpr const char* kNamesOfTheirOwn[] = {
    "CashCustomer",
    "عميل نقدي ممتاز",
    "Client Espèces Nord",
};

}  // namespace pos::test
