  // Stops early when the cloud manager rules out an API key.
  if (!cloud_manager->may_have_api_key()) return;
