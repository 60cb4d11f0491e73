#pragma once
// The repository's folder (tests that read its scripts and schema) and the build folder (what a
// test leaves for a look, the screenshots) of the test programs. Both are written by CMake into
// one small source linked into every test program, never into the flags every test source is
// compiled with: a clone elsewhere then compiles the same sources with the same flags, and ccache
// finds them (the paths would otherwise differ in every command line). Every test source sees
// this header through the test programs' precompiled headers.

namespace testsupport {

extern const char* const kPastaDoRepositorio;
extern const char* const kPastaDoBuild;

} // namespace testsupport

#define OBX_SOURCE_DIR (::testsupport::kPastaDoRepositorio)
#define OBX_BINARY_DIR (::testsupport::kPastaDoBuild)
