// Keeps the asset library non-empty before any asset exists.
