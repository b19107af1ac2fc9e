  // Refuses a text longer than the cap; one exactly at the cap passes.
  if (text.size() > platform::kPictureCap) throw std::runtime_error("over 10 MB");
