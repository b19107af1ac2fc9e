# The rules of a small program, each with its one place first.
set(_rules
    "read_clock|src/|time\\(nullptr\\)|src/sales/logic/clock_thread.cpp|reads the clock itself: read_clock is the one"
    "till_total|src/|total \\+=|src/sales/sale_store.cpp|adds up a sale itself: till_total is the one")
message(STATUS "Each rule kept in one place")
