/*
 * Defines an empty type and depends on no other header.
 */
#pragma once
struct Pull {};
