// The source that carries the test programs' precompiled headers (tests/CMakeLists.txt); it
// defines nothing.
