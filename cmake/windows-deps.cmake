# What Debian gives the Linux build as packages, built here from the pinned sources that
# scripts/build-windows unpacks (and checks) into KIVO_WINDOWS_SOURCES: SQLite's amalgamation and
# brotli's decoder as static libraries, nlohmann-json (headers only) from the build machine.
# Sets KIVO_SQLITE_LIB, KIVO_BROTLIDEC_LIB and KIVO_JSON_LIB.
enable_language(C)
set(KIVO_WINDOWS_SOURCES "" CACHE PATH "Unpacked SQLite and brotli sources (made by scripts/build-windows)")
set(_sqlite "${KIVO_WINDOWS_SOURCES}/sqlite")
set(_brotli "${KIVO_WINDOWS_SOURCES}/brotli/c")
if(NOT EXISTS "${_sqlite}/sqlite3.c" OR NOT EXISTS "${_brotli}/dec/decode.c")
  message(FATAL_ERROR "No SQLite or brotli sources in '${KIVO_WINDOWS_SOURCES}': build with scripts/build-windows")
endif()

# Third-party C code as its authors ship it: without our warnings-as-errors and outside the link-time
# optimisation, as Debian's libraries are to the Linux build.
add_library(kivo_sqlite3 STATIC "${_sqlite}/sqlite3.c")
target_include_directories(kivo_sqlite3 SYSTEM PUBLIC "${_sqlite}")
# What the host asks of SQLite, and nothing it does not use.
target_compile_definitions(kivo_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION SQLITE_WIN32_NO_ANSI)
set_target_properties(kivo_sqlite3 PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)

file(GLOB _brotli_sources "${_brotli}/common/*.c" "${_brotli}/dec/*.c")
add_library(kivo_brotlidec STATIC ${_brotli_sources})
target_include_directories(kivo_brotlidec SYSTEM PUBLIC "${_brotli}/include")
set_target_properties(kivo_brotlidec PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)

# The build machine's nlohmann-json headers, through a folder of their own: its include folder is
# glibc's, which must never stand before mingw-w64's.
find_path(KIVO_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_json "${CMAKE_BINARY_DIR}/third_party/include")
file(MAKE_DIRECTORY "${_json}")
file(CREATE_LINK "${KIVO_JSON_INCLUDE}/nlohmann" "${_json}/nlohmann" SYMBOLIC)
add_library(kivo_json INTERFACE)
target_include_directories(kivo_json SYSTEM INTERFACE "${_json}")

set(KIVO_SQLITE_LIB kivo_sqlite3)
set(KIVO_BROTLIDEC_LIB kivo_brotlidec)
set(KIVO_JSON_LIB kivo_json)
