# Guest programs: C and assembly built with Debian's MIPS cross compiler into
# ELF executables that the emulator can run.
#
#   zolv_guest_program(NAME <name> SOURCES <file>... [OUTPUT_DIR <dir>] [STOPS_ON_PURPOSE]
#                      [COMPILER_DEFAULTS] [DEFAULT_LINK] [EXTRA_FLAGS <flag>...]
#                      [DEPENDS <file>...])
#
# produces <dir>/<name>.elf (default: the current binary dir), linked with the
# start-up file and runtime of samples/, and a target guest_<name> that is part
# of the default build. The global properties ZOLV_GUEST_ELFS and
# ZOLV_GUEST_TARGETS list every program made this way; STOPS_ON_PURPOSE marks
# a program that holds words the interpreter stops on because that is what it
# tests, and lists it in ZOLV_GUEST_STOPPING_ELFS instead of ZOLV_GUEST_ELFS.
# COMPILER_DEFAULTS builds as a user's program usually is: the compiler keeps
# its division checks (a trap after every division) and its branch-likely
# instructions. DEFAULT_LINK links with the toolchain's own linker script
# instead of samples/guest.ld: code at 0x00400000, after the ABI-flags and
# register-info segments, which come first in the program headers.
# EXTRA_FLAGS come after the others, so they may override them (-g -O0 for a
# program to debug). DEPENDS names further files (headers outside samples/)
# the sources include.

find_program(ZOLV_MIPS_CC mipsel-linux-gnu-gcc)

set(ZOLV_GUEST_DIR ${CMAKE_SOURCE_DIR}/samples)
set(ZOLV_GUEST_BASE_CFLAGS
    -O2 -march=r5900 -mabi=32 -msoft-float -G0 -fno-pic -mno-abicalls -static
    -ffreestanding -fno-builtin -nostdlib -nostartfiles
    -fno-stack-protector -fno-asynchronous-unwind-tables -fno-unwind-tables)
set(ZOLV_GUEST_CFLAGS ${ZOLV_GUEST_BASE_CFLAGS} -mno-check-zero-division -mno-branch-likely)

# Every guest program is rebuilt when a header of samples/ changes.
file(GLOB ZOLV_GUEST_HEADERS CONFIGURE_DEPENDS ${ZOLV_GUEST_DIR}/*.h)

function(zolv_guest_program)
  cmake_parse_arguments(G "STOPS_ON_PURPOSE;COMPILER_DEFAULTS;DEFAULT_LINK" "NAME;OUTPUT_DIR" "SOURCES;EXTRA_FLAGS;DEPENDS" ${ARGN})
  if(NOT ZOLV_MIPS_CC)
    message(WARNING "mipsel-linux-gnu-gcc not found: guest program ${G_NAME} is not built")
    return()
  endif()
  if(NOT G_OUTPUT_DIR)
    set(G_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(out ${G_OUTPUT_DIR}/${G_NAME}.elf)
  set(flags ${ZOLV_GUEST_CFLAGS})
  if(G_COMPILER_DEFAULTS)
    set(flags ${ZOLV_GUEST_BASE_CFLAGS})
  endif()
  list(APPEND flags ${G_EXTRA_FLAGS})
  # The start-up code's symbols that guest.ld defines come from the command
  # line with the default script.
  set(link -T ${ZOLV_GUEST_DIR}/guest.ld -Wl,--build-id=none -Wl,-z,max-page-size=16)
  if(G_DEFAULT_LINK)
    set(link -Wl,-e,_start -Wl,--defsym,_stack_top=0x01FF0000 -Wl,--defsym,__bss_end=_end)
  endif()
  set(srcs ${ZOLV_GUEST_DIR}/crt0.S ${ZOLV_GUEST_DIR}/guest_runtime.c)
  foreach(s IN LISTS G_SOURCES)
    get_filename_component(abs ${s} ABSOLUTE)
    list(APPEND srcs ${abs})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUTPUT_DIR}
    COMMAND ${ZOLV_MIPS_CC} ${flags} -I${ZOLV_GUEST_DIR}
            ${link} -o ${out} ${srcs}
    DEPENDS ${srcs} ${ZOLV_GUEST_DIR}/guest.ld ${ZOLV_GUEST_HEADERS} ${G_DEPENDS}
    COMMENT "Building guest program ${G_NAME}.elf"
    VERBATIM)
  add_custom_target(guest_${G_NAME} ALL DEPENDS ${out})
  # every guest program of the project, for the test that checks their code
  if(G_STOPS_ON_PURPOSE)
    set_property(GLOBAL APPEND PROPERTY ZOLV_GUEST_STOPPING_ELFS ${out})
  else()
    set_property(GLOBAL APPEND PROPERTY ZOLV_GUEST_ELFS ${out})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZOLV_GUEST_TARGETS guest_${G_NAME})
endfunction()
