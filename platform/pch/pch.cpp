// Holds the precompiled header of the windows.
