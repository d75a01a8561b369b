# libFuzzer targets, built only in the sanitizer configuration. libFuzzer comes
# with clang, while the main build may use another compiler whose sanitizer
# runtime cannot be mixed with clang's, so each target is compiled apart with
# clang from the sources it names, not linked against the project's libraries.
#
#   zolv_fuzz_target(NAME <target> TEST <test> WHAT <words>
#                    SOURCES <file>... HEADER_DIRS <dir>...
#                    [INCLUDE_DIRS <dir>...] [LIBRARIES <lib>...] [NO_WARNINGS]
#                    [SEEDS <dir>] [REGRESSIONS <dir>]
#                    [SECONDS <n>] [TIMEOUT <n>] [RSS_LIMIT_MB <n>] [QUIET_RUNS <n>]
#                    [OPTIONS <flag>...] [SEARCH_OPTIONS <flag>...])
#
# builds ${CMAKE_CURRENT_BINARY_DIR}/<target> as part of the default build,
# one object a source so that the build compiles them side by side; every
# object is rebuilt when a header of HEADER_DIRS changes. INCLUDE_DIRS are
# searched after the source root, LIBRARIES are linked in, NO_WARNINGS leaves
# out -Wall -Wextra.
#
# Each target points its standard output at /dev/null itself
# (tests/support/fuzz_quiet_output.h); <test>Quiet checks that it stays empty
# over QUIET_RUNS inputs (default 1000).
#
# The test <test> searches for at most SECONDS seconds (default 20), each
# input at most TIMEOUT seconds (default 10) and RSS_LIMIT_MB megabytes
# (default 4096). New inputs go to <target>_corpus in the build tree; the
# search starts from them and a copy of SEEDS there (<target>_seeds, where
# the caller may add more). <test>Regressions runs each
# file of REGRESSIONS (default: the folder's regressions/) once: the inputs
# that once made the target fail. OPTIONS go to both runs, SEARCH_OPTIONS to
# the search only. WHAT names the target in the build's messages.
#
# Without the sanitizer configuration or without clang++ no target is made;
# a caller adding to the target tests if(TARGET <target>) first.
function(zolv_fuzz_target)
  cmake_parse_arguments(PARSE_ARGV 0 F "NO_WARNINGS"
                        "NAME;TEST;WHAT;SEEDS;REGRESSIONS;SECONDS;TIMEOUT;RSS_LIMIT_MB;QUIET_RUNS"
                        "SOURCES;HEADER_DIRS;INCLUDE_DIRS;LIBRARIES;OPTIONS;SEARCH_OPTIONS")
  if(NOT ZOLV_SANITIZE)
    return()
  endif()
  find_program(ZOLV_CLANGXX clang++)
  if(NOT ZOLV_CLANGXX)
    message(STATUS "clang++ not found: the ${F_WHAT} fuzz target is not built")
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 10)
  endif()
  if(NOT F_RSS_LIMIT_MB)
    set(F_RSS_LIMIT_MB 4096)
  endif()
  if(NOT F_QUIET_RUNS)
    set(F_QUIET_RUNS 1000)
  endif()
  if(NOT F_REGRESSIONS)
    set(F_REGRESSIONS ${CMAKE_CURRENT_SOURCE_DIR}/regressions)
  endif()
  set(warnings -Wall -Wextra)
  if(F_NO_WARNINGS)
    set(warnings "")
  endif()
  set(includes -I${CMAKE_SOURCE_DIR})
  foreach(dir IN LISTS F_INCLUDE_DIRS)
    list(APPEND includes -I${dir})
  endforeach()

  set(headers "")
  foreach(dir IN LISTS F_HEADER_DIRS)
    file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND headers ${dir_headers})
  endforeach()
  set(object_dir ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_objects)
  set(objects "")
  foreach(src IN LISTS F_SOURCES)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(REPLACE "/" "_" obj ${rel})
    set(obj ${object_dir}/${obj}.o)
    add_custom_command(
      OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
      COMMAND ${ZOLV_CLANGXX} -std=c++17 -g -O1 ${warnings}
              -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
              ${includes} -c ${src} -o ${obj}
      DEPENDS ${src} ${headers}
      VERBATIM)
    list(APPEND objects ${obj})
  endforeach()
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME})
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${ZOLV_CLANGXX} -fsanitize=fuzzer,address,undefined ${objects} -o ${bin} ${F_LIBRARIES}
    DEPENDS ${objects}
    COMMENT "Linking the ${F_WHAT} fuzz target with clang"
    VERBATIM)
  add_custom_target(${F_NAME} ALL DEPENDS ${bin})

  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
  set(inputs ${corpus})
  file(MAKE_DIRECTORY ${corpus})
  if(F_SEEDS)
    set(seeds ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_seeds)
    list(APPEND inputs ${seeds})
    add_custom_command(TARGET ${F_NAME} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${F_SEEDS} ${seeds}
      VERBATIM)
  endif()

  add_test(NAME ${F_TEST}
    COMMAND ${bin} -max_total_time=${F_SECONDS} -timeout=${F_TIMEOUT} -rss_limit_mb=${F_RSS_LIMIT_MB}
            ${F_OPTIONS} ${F_SEARCH_OPTIONS} ${inputs})
  # <test>Quiet: a short search from nothing, with none of the command line's
  # help, must print nothing on standard output (a long run's traces once
  # filled the disk).
  set(quiet_out ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_quiet.out)
  add_test(NAME ${F_TEST}Quiet
    COMMAND sh -c "\"$0\" \"$@\" >\"${quiet_out}\" && test ! -s \"${quiet_out}\""
            ${bin} -seed=1 -runs=${F_QUIET_RUNS} -timeout=${F_TIMEOUT} -rss_limit_mb=${F_RSS_LIMIT_MB}
            ${F_SEARCH_OPTIONS})
  # Without files libFuzzer would search instead, for ever: no test then.
  file(GLOB regressions CONFIGURE_DEPENDS ${F_REGRESSIONS}/*)
  if(regressions)
    add_test(NAME ${F_TEST}Regressions COMMAND ${bin} ${F_OPTIONS} ${regressions})
  endif()
endfunction()
