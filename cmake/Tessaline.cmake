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
  target_compile_definitions(tess_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  target_compile_options(tess_options INTERFACE -fsanitize=undefined -fsanitize-undefined-trap-on-error
                                                -fstack-protector-strong)
  target_link_options(tess_options INTERFACE -static -fstack-protector-strong)
else()
  target_compile_options(tess_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                -fno-omit-frame-pointer)
  target_link_options(tess_options INTERFACE -fsanitize=address,undefined)
endif()

# tess_library(name [STATIC|SHARED] SOURCES ... [DEF file] [LIBS ...])
function(tess_library name kind)
  cmake_parse_arguments(ARG "" "DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tess_options PUBLIC ${ARG_LIBS})
  if(ARG_DEF)
    target_sources(${name} PRIVATE ${ARG_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "")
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
