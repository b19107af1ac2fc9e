  // Gives no request unless the context has both a store id and an API key.
  if (!context.has_store_id() || !context.has_api_key()) return std::nullopt;
