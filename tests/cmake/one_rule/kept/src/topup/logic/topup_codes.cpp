  // Parses the typed text with parse_amount and keeps the result unchanged in v.
  const auto v = parse_amount(typed);
