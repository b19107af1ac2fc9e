/*
 * Defines an empty type, independent of the pulls' headers.
 */
#pragma once
struct Push {};
