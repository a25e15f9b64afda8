// The translation unit that compiles the Windows test programs' shared precompiled header.
