# Project-wide helpers.

# The project's warnings. Qt, SQLite and the other libraries come in through imported targets,
# whose headers are system includes and do not warn. OBX_WERROR=ON turns every warning of the
# project's own code into an error.
set(OBX_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual)
option(OBX_WERROR "Treat the project's warnings as errors (on for every developer build, as CI builds)" ON)
if(OBX_WERROR)
  list(APPEND OBX_WARNINGS -Werror)
endif()

# OBX_SANITIZE=ON (make asan): AddressSanitizer and UndefinedBehaviorSanitizer on everything
# built, with debug information and frame pointers for readable reports.
option(OBX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(OBX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' instrumentation makes GCC 12 report std::function members inside the standard
  # library's regex as maybe uninitialized, and std::string's small copies as overlapping memcpy
  # (false reports of the optimiser); the release build keeps both warnings.
  list(APPEND OBX_WARNINGS -Wno-maybe-uninitialized -Wno-restrict)
endif()

# Adds every direct sub-folder of DIR that holds a CMakeLists.txt, in name order.
function(obx_add_subdirectories DIR)
  file(GLOB children RELATIVE ${DIR} ${DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${DIR}/${child} AND EXISTS ${DIR}/${child}/CMakeLists.txt
       AND NOT child MATCHES "^(build.*|var|cmake|\\..*)$")
      add_subdirectory(${DIR}/${child})
    endif()
  endforeach()
endfunction()

# obx_library(NAME [SHARED|STATIC] SOURCES ... [LIBS ...] [PUBLIC_LIBS ...])
# A library of the project: warnings on, the repository root on the include path.
function(obx_library NAME)
  cmake_parse_arguments(A "SHARED;STATIC" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  set(kind STATIC)
  if(A_SHARED)
    set(kind SHARED)
  endif()
  add_library(${NAME} ${kind} ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS})
  target_include_directories(${NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} PUBLIC ${A_PUBLIC_LIBS})
endfunction()

# obx_executable(NAME SOURCES ... [LIBS ...])
# A program of the project, in the common bin folder beside the plug-ins.
function(obx_executable NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS})
endfunction()

# obx_plugin(NAME SOURCES ... [LIBS ...])
# A plug-in of the fiscal module: lib<NAME>.so in the common bin folder, loaded by the host
# with dlopen. Only what the sources mark as exported (the entry points) is visible; the
# framework and every static library linked in stay inside, so each plug-in has its own
# globals. The host and `make demo` build every plug-in declared here.
function(obx_plugin NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${NAME} MODULE ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} framework)
  # The framework whole: units that register themselves at load (the JSON field maps) are
  # referenced by nothing and would otherwise be dropped by the linker.
  target_link_options(${NAME} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:framework>" "LINKER:--no-whole-archive")
  target_link_options(${NAME} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${NAME} PROPERTIES
    PREFIX "lib"
    OUTPUT_NAME "${NAME}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${OBX_BIN_DIR})
  set_property(GLOBAL APPEND PROPERTY OBX_PLUGINS ${NAME})
endfunction()

# The test programs' own sources are built at -O1: their code drives the libraries (built at the
# build type's level) and is compiled far more often than it runs; -O1 keeps the warnings that
# need the optimiser.
set(OBX_TEST_OPCOES -O1)

# obx_test(NAME SOURCES ... [LIBS ...] [GUI [SETTINGS text]] [NO_QT])
# One GoogleTest executable; every test in it is registered with ctest and runs
# offscreen. Tests run from the binary folder, beside the plug-ins. Its sources take the test
# programs' precompiled headers (tests/CMakeLists.txt): with GUI those with the window headers;
# with NO_QT, for a program that links no Qt library, those without Qt.
# The main: GoogleTest's own, unless a source defines main(), or with GUI the window tests'
# main of tests/support/gui_test_main.h (one application object, scripted modal runs, the
# database packages registered, and the installation settings SETTINGS in a temporary file
# named by OBRIX_CONFIG). A program linking erpdb records the package calls (erpdb::journal).
function(obx_test NAME)
  cmake_parse_arguments(A "GUI;NO_QT" "SETTINGS" "SOURCES;LIBS" ${ARGN})
  set(sources ${A_SOURCES})
  set(libs ${A_LIBS})
  if(A_GUI)
    string(REPLACE "\\" "\\\\" settings "${A_SETTINGS}")
    string(REPLACE "\"" "\\\"" settings "${settings}")
    string(REPLACE "\n" "\\n" settings "${settings}")
    set(main ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_main.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT
"// Generated by obx_test(${NAME} GUI): the window tests' main.
#include \"tests/support/gui_test_main.h\"

int main(int argc, char** argv) {
    return testsupport::RodaTestesDeJanelas(argc, argv, \"${NAME}_\", \"${settings}\");
}
" @ONLY)
    list(APPEND sources ${main})
    list(APPEND libs erpdb Qt6::Widgets)
  endif()
  # The repository's and the build's folders (tests/support/pastas.h), and the stand-in's package
  # calls recorded for the tests (off in every other program).
  list(APPEND sources $<TARGET_OBJECTS:obx_test_pastas>)
  if("erpdb" IN_LIST libs)
    list(APPEND sources $<TARGET_OBJECTS:obx_test_diario>)
  endif()
  add_executable(${NAME} ${sources})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS} ${OBX_TEST_OPCOES})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${libs} GTest::gtest GTest::gmock GTest::gtest_main fmt::fmt)
  if(A_NO_QT)
    target_precompile_headers(${NAME} REUSE_FROM obx_test_pch_sem_qt)
  elseif(A_GUI)
    target_precompile_headers(${NAME} REUSE_FROM obx_test_pch_janelas)
  else()
    target_precompile_headers(${NAME} REUSE_FROM obx_test_pch)
  endif()
  gtest_discover_tests(${NAME}
    WORKING_DIRECTORY ${OBX_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# obx_bench(NAME SOURCES ... LIBS ...): a Google Benchmark executable under bench/.
function(obx_bench NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} benchmark::benchmark)
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# obx_embed_sql(TARGET target DIR folder NAME catalog)
# Embeds every .sql file below DIR into TARGET as the catalog NAME, with the accessor
# NAMESql() (declare it with OBX_SQL_CATALOG(NAME), platform/db/sqlfiles.h). A file added,
# changed or removed is picked up by the next build.
function(obx_embed_sql)
  cmake_parse_arguments(A "" "TARGET;DIR;NAME" "" ${ARGN})
  file(GLOB_RECURSE sql_files CONFIGURE_DEPENDS ${A_DIR}/*.sql)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_sql.cpp)
  # The list of files is a dependency of its own (rewritten only when it changes), so that a
  # file renamed or removed re-embeds the catalog even when no file is newer than the output.
  set(names ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_sql.files)
  string(REPLACE ";" "\n" listed "${sql_files}")
  file(CONFIGURE OUTPUT ${names} CONTENT "${listed}\n")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${out}" "-DDIR=${A_DIR}" "-DNAME=${A_NAME}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_sql.cmake
    DEPENDS ${sql_files} ${names} ${CMAKE_SOURCE_DIR}/cmake/embed_sql.cmake
    COMMENT "Embedding the SQL files of ${A_NAME}"
    VERBATIM)
  target_sources(${A_TARGET} PRIVATE ${out})
endfunction()

# obx_taxcalc_module(target): links a generator module's static library into the taxcalc
# plug-in (its registration call goes into taxcalc/registro_geradores.cpp).
function(obx_taxcalc_module TARGET)
  set_property(GLOBAL APPEND PROPERTY OBX_TAXCALC_MODULES ${TARGET})
endfunction()

include(GoogleTest)
