/* Guest programs: one loadable segment at 0x00100000 holding code first, then
   read-only data, data and bss; the stack sits at the top of main RAM. */
OUTPUT_FORMAT("elf32-tradlittlemips")
OUTPUT_ARCH(mips)
ENTRY(_start)

PHDRS
{
  program PT_LOAD;
}

SECTIONS
{
  . = 0x00100000;
  .text : { KEEP(*(.text.start)) *(.text .text.*) } :program
  .rodata : { *(.rodata .rodata.*) } :program
  .data : { *(.data .data.*) *(.sdata .sdata.*) } :program
  .bss : { __bss_start = .; *(.sbss .sbss.*) *(.bss .bss.*) *(COMMON) . = ALIGN(4); __bss_end = .; } :program
  _stack_top = 0x01FF0000;
  /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.comment) *(.pdr) *(.gnu.attributes) *(.note*) *(.mdebug*) }
}
