# Build rules that every target of the project shares.

if(NOT DEFINED TESS_RUN_TESTS)
  set(TESS_RUN_TESTS ON)
endif()

include(GoogleTest)

# Warnings, hardening and sanitizers for the project's own code (never for third-party sources).
add_library(tess_options INTERFACE)
target_compile_options(tess_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_compile_definitions(tess_options INTERFACE _GLIBCXX_ASSERTIONS)
if(WIN32)
  target_compile_definitions(tess_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                                                    __USE_MINGW_ANSI_STDIO=1)
  target_compile_options(tess_options INTERFACE -fsanitize=undefined -fsanitize-undefined-trap-on-error
                                                -fstack-protector-strong)
  target_link_options(tess_options INTERFACE -static -fstack-protector-strong)
else()
  # Coverage marks in every library too, not only in a fuzz target's own file: without them the
  # fuzzer cannot see which inputs reach new code in what it tests.
  target_compile_options(tess_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
  target_link_options(tess_options INTERFACE -fsanitize=address,undefined)
endif()

# tess_library(name [STATIC|SHARED] SOURCES ... [DEF file] [LIBS ...])
function(tess_library name kind)
  cmake_parse_arguments(ARG "" "DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tess_options PUBLIC ${ARG_LIBS})
  if(ARG_DEF)
    get_filename_component(ARG_DEF ${ARG_DEF} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    target_sources(${name} PRIVATE ${ARG_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "")
    # The export table is a contract: it must match the .def file exactly, in both widths.
    add_custom_command(TARGET ${name} POST_BUILD
                       COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-exports.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${name}>
                               ${ARG_DEF}
                       VERBATIM)
  endif()
endfunction()

# tess_test(name LABEL label SOURCES ... [LIBS ...] [DEPENDS targets...])
# A GoogleTest program; each test runs in its own process, folder and HKEY_CURRENT_USER.
function(tess_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tess_options tess_test_main ${ARG_LIBS})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(TESS_RUN_TESTS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
                         PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 120)
  endif()
endfunction()

# tess_bench(name SOURCES ... [LIBS ...] [DEPENDS ...]): a program that prints one line per figure,
# "name ratio limit", and exits nonzero when a figure misses its limit. Run by ./dev bench.
function(tess_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE tess_options ${ARG_LIBS})
  if(ARG_DEPENDS)
    add_dependencies(bench_${name} ${ARG_DEPENDS})
  endif()
endfunction()

# tess_fuzz(name SOURCES ... [LIBS ...]): a libFuzzer target of the host preset, run by ./dev fuzz.
function(tess_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE tess_options ${ARG_LIBS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# nlohmann/json for the stand-ins' stores. Only its own folder is linked into the build tree:
# the host's include folder must never reach the cross compiler.
set(TESS_JSON_INCLUDE ${CMAKE_BINARY_DIR}/third-party/include)
if(NOT EXISTS ${TESS_JSON_INCLUDE}/nlohmann)
  file(MAKE_DIRECTORY ${TESS_JSON_INCLUDE})
  file(CREATE_LINK /usr/include/nlohmann ${TESS_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(tess_json INTERFACE)
target_include_directories(tess_json SYSTEM INTERFACE ${TESS_JSON_INCLUDE})
