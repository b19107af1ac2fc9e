// Hands the work to Qt's global thread pool and returns without waiting.
void load_products(std::function<void()> work) { QThreadPool::globalInstance()->start(work); }
