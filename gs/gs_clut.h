// Colour lookup table of textured sprites with 8- or 4-bit texel indices:
// the 256 colour words and the fills that build it from local memory for
// the current TEX0, TEXCLUT and TEXA.
#pragma once
#include <array>
#include <cstdint>

extern std::array<uint32_t, 256> clutEntries;

// Fills from the table's source, a word address in local memory (wrapping).
void copy_clut_pscm32(uint32_t source);    // 8-bit indices, 32-bit entries
void copy_clut_pscm324(uint32_t source);   // 4-bit indices, 32-bit entries
void copy_clut_cpsm16(uint32_t source);    // 16-bit entries, alpha from TEXA

// Word address of the table's source: TEX0's CBP, moved by TEXCLUT's
// offsets when CSM is 1.
uint32_t clutSource();

// Builds the table for the current TEX0 (8-bit or 4-bit indices).
void buildClut();
