# Project-wide helpers.

set(OBX_WARNINGS -Wall -Wextra)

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

# obx_test(NAME SOURCES ... LIBS ...)
# One GoogleTest executable; every test in it is registered with ctest and runs
# offscreen. Tests run from the binary folder, beside the plug-ins.
function(obx_test NAME)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${NAME} ${A_SOURCES})
  target_compile_options(${NAME} PRIVATE ${OBX_WARNINGS})
  target_include_directories(${NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  # Tests that read files of the repository (scripts, schema) find it here.
  target_compile_definitions(${NAME} PRIVATE OBX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OBX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${NAME} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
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
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${out}" "-DDIR=${A_DIR}" "-DNAME=${A_NAME}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_sql.cmake
    DEPENDS ${sql_files} ${CMAKE_SOURCE_DIR}/cmake/embed_sql.cmake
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
