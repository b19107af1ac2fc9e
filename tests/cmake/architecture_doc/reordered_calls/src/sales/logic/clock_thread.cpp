// Starts a thread that the document does not name.
void start_clock() {
  std::thread ticks([] { tick(); });
  ticks.join();
}
