# libFuzzer targets, built only in the sanitizer configuration. libFuzzer comes
# with clang, while the main build may use another compiler whose sanitizer
# runtime cannot be mixed with clang's, so each target is compiled apart with
# clang from the sources it names, not linked against the project's libraries.
#
#   zolv_fuzz_target(NAME <target> TEST <test> WHAT <words>
#                    SOURCES <file>... HEADER_DIRS <dir>...
#                    [SECONDS <n>] [OPTIONS <flag>...] [SEARCH_OPTIONS <flag>...])
#
# builds ${CMAKE_CURRENT_BINARY_DIR}/<target> from SOURCES (rebuilt when a
# header of HEADER_DIRS changes) as part of the default build. The seeds of
# the calling folder are copied to <build>/seeds, where the caller may add
# more, and new inputs go to <build>/corpus. The test <test> searches for at
# most SECONDS seconds (default 20); <test>Regressions runs every file of the
# folder's regressions/ once, the inputs that once made the target fail.
# OPTIONS go to both runs, SEARCH_OPTIONS to the search only. WHAT names the
# target in the build's messages ("the <WHAT> fuzz target").
# Without the sanitizer configuration or without clang++ no target is made;
# the caller tests if(TARGET <target>) before adding to it.
function(zolv_fuzz_target)
  cmake_parse_arguments(PARSE_ARGV 0 F "" "NAME;TEST;WHAT;SECONDS"
                        "SOURCES;HEADER_DIRS;OPTIONS;SEARCH_OPTIONS")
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

  set(headers "")
  foreach(dir IN LISTS F_HEADER_DIRS)
    file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
    list(APPEND headers ${dir_headers})
  endforeach()
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME})
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${ZOLV_CLANGXX} -std=c++17 -g -O1 -Wall -Wextra
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} ${F_SOURCES} -o ${bin}
    DEPENDS ${F_SOURCES} ${headers}
    COMMENT "Building the ${F_WHAT} fuzz target with clang"
    VERBATIM)
  add_custom_target(${F_NAME} ALL DEPENDS ${bin})

  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  set(seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds)
  add_custom_command(TARGET ${F_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus} ${seeds}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/seeds ${seeds}
    VERBATIM)

  add_test(NAME ${F_TEST}
    COMMAND ${bin} -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=4096
            ${F_OPTIONS} ${F_SEARCH_OPTIONS} ${corpus} ${seeds})
  # Without files libFuzzer would search instead, for ever: no test then.
  file(GLOB regressions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/regressions/*)
  if(regressions)
    add_test(NAME ${F_TEST}Regressions COMMAND ${bin} ${F_OPTIONS} ${regressions})
  endif()
endfunction()
