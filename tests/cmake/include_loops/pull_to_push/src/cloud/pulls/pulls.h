/*
 * Defines an empty type; including it brings in no other header.
 */
#pragma once
struct Pull {};
