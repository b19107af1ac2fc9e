  // Goes no further when the cloud manager has no API key.
  if (!cloud_manager->has_api_key()) return;
