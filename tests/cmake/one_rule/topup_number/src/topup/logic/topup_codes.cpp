  // Parses the typed text with parse_number and keeps the result unchanged in v.
  const auto v = parse_number(typed);
