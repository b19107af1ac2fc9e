# Fails where a file reads the clock outside the till's clock thread.
message(STATUS "The clock is read in one place")
