// Keeps a fixed Arabic text as narrow bytes, so readers must decode it.
const char* kStored = "نقدي عميل";
