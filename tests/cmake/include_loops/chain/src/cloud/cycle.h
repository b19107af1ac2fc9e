/*
 * Defines an empty type and includes nothing, so the include chain ends here.
 */
#pragma once
struct Cycle {};
