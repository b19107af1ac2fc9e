/*
 * Defines an empty type without includes; the pulls' frame header builds on it.
 */
#pragma once
struct Context {};
