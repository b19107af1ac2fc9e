/*
 * Defines an empty type with no includes, keeping this header free of the pulls.
 */
#pragma once
struct Answer {};
