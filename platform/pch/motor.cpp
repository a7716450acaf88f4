// Holds the precompiled header of the engine libraries.
