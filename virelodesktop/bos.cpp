// Keeps the board library non-empty.
