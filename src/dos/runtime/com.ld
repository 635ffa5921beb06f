/* The DOS build's .COM: one segment, whose first 100h bytes are DOS's PSP;
 * the image from 100h, the entry first; the static storage after it, zeroed
 * by the start-up; the stack below the end of the segment, or of the block
 * DOS gave where that is smaller. */
OUTPUT_FORMAT(binary)
ENTRY(dos_start)

/* The most the program may grow to: a policy, not a limit of DOS's. */
dos_image_limit = 40 * 1024;
/* Stack: the dialogue's frames, the output's buffer, the reader's block and
 * the line ends' copy, with room to spare. */
dos_stack_size = 8 * 1024;

SECTIONS
{
    dos_psp = 0;
    dos_main = main;
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        dos_init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        dos_init_array_end = .;
    }
    .data : { *(.data .data.*) }
    dos_image_end = .;
    .bss (NOLOAD) : {
        dos_bss_start = .;
        *(.bss .bss.* COMMON)
        dos_bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.*) }
}

/* What the run needs of the block DOS gives it, in paragraphs from the
 * PSP: the start-up ends with a message where the block is smaller. */
dos_paragraphs_needed = (dos_bss_end + dos_stack_size + 15) / 16;

ASSERT(dos_image_end - 0x100 <= dos_image_limit,
       "TIMBANG.COM is larger than 40 KB: see docs/dos.md for what it is made of")
ASSERT(dos_bss_end + dos_stack_size <= 0x10000,
       "the static storage and the stack do not fit in the .COM's segment")
