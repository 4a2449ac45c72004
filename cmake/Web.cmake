# The browser build's libraries (emcmake cmake). The system's header-only
# libraries are reached through a folder of links, so that the rest of
# /usr/include (the host's C library) stays out of the web compiler's path.
enable_language(C)
set(STRADDLE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where scripts/web put the SQLite amalgamation")

set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann glm fast_float stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (run scripts/setup)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${web_headers}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

if(NOT EXISTS "${STRADDLE_WEB_DEPS}/sqlite3.c" OR NOT EXISTS "${STRADDLE_WEB_DEPS}/sqlite3.h")
  message(FATAL_ERROR "web build: no SQLite amalgamation in ${STRADDLE_WEB_DEPS} (scripts/web build fetches it)")
endif()
# One thread, no extensions to load; exclusive locking lets the write-ahead
# log keep its index in memory (the browser's file system has no shared memory).
add_library(straddle_sqlite STATIC "${STRADDLE_WEB_DEPS}/sqlite3.c")
target_include_directories(straddle_sqlite SYSTEM PUBLIC "${STRADDLE_WEB_DEPS}")
target_compile_definitions(straddle_sqlite PRIVATE
  SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_LOCKING_MODE=1
  SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
  SQLITE_OMIT_PROGRESS_CALLBACK SQLITE_MAX_EXPR_DEPTH=0)
target_compile_options(straddle_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS straddle_sqlite)

# The game catches exceptions (JSON parsing, asset checks): the web build
# keeps C++ exceptions on. Clang 14 names coroutines from
# <experimental/coroutine> deprecated; engine/Coroutine.h chooses them on purpose.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Components register themselves from static constructors, so their archives
# are linked whole; CMake knows no whole-archive feature for this platform,
# but wasm-ld takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
