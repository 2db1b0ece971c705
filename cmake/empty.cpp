// Keeps a layer linkable while it has no translation units of its own.
