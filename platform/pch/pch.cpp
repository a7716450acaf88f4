// Holds the precompiled header for every target.
