// General-register writes of the GS: GSwrite decodes one 64-bit register
// value into the state records of gs_state.h, gsSetCtxt selects the drawing
// context whose records the current pointers name.
#pragma once
#include <cstdint>

// `data` holds the 64-bit value as two 32-bit words, low word first. Register
// numbers without a record change nothing; after every call the current
// pointers name the context of the primitive record in use.
void GSwrite(const uint32_t* data, uint32_t reg);

// c is 0 or 1 (only bit 0 is used).
void gsSetCtxt(int32_t c);
