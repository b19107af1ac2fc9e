#pragma once
// class CartLine { is in the till's own header.

class CartLine;

double line_total(const CartLine& line);
