// The format decoders: pull the operand fields a row's format names out of
// the word once, before the program runs. One decoder per format serves
// every row of that format; the executor comes from the row.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"

namespace {

// The record being decoded, named by MipsCpuDecodeRecord for the decoder
// it calls.
DecodedInstruction* decoding = nullptr;

DecodedInstruction& rec() { return *decoding; }

// Each register field is five bits wide, so the mask keeps the result within 0-31. The word
// 0x00851021 (ADDU v0,a0,a1) gives rs 4, rt 5 and rd 2.
constexpr uint32_t fieldRs(uint32_t w) { return (w >> 21) & 31; }
constexpr uint32_t fieldRt(uint32_t w) { return (w >> 16) & 31; }
constexpr uint32_t fieldRd(uint32_t w) { return (w >> 11) & 31; }
constexpr uint32_t fieldSa(uint32_t w) { return (w >> 6) & 31; }
constexpr uint64_t zext16(uint32_t w) { return w & 0xFFFF; }
// The cast to uint16_t drops the opcode and register bits before the sign is taken from bit 15: a
// low half of 0xFFFC becomes -4, while zext16 would give 65532.
constexpr int64_t sext16(uint32_t w) { return int16_t(uint16_t(w)); }
// Offset counted in words from the delay slot, so target = own address + distance.
constexpr int64_t branchDistance(uint32_t w) { return sext16(w) * 4 + 4; }

}  // namespace

template <Format F>
void decodeAs() {
    DecodedInstruction& d = rec();
    const uint32_t w = d.word;
    switch (F) {
    case Format::None: break;
    case Format::RsRtRd: d.rt = fieldRt(w); d.rs = fieldRs(w); d.rd = fieldRd(w); break;
    case Format::RsRt: d.rt = fieldRt(w); d.rs = fieldRs(w); break;
    case Format::Rd: d.rd = fieldRd(w); break;
    case Format::Rs: d.rs = fieldRs(w); break;
    case Format::RsRd: d.rs = fieldRs(w); d.rd = fieldRd(w); break;
    case Format::RtRdSa: d.rt = fieldRt(w); d.rd = fieldRd(w); d.sa = fieldSa(w); break;
    // ADDI keeps its immediate zero-extended until it first runs.
    case Format::ImmZext: d.rt = fieldRt(w); d.rs = fieldRs(w); d.imm = zext16(w); break;
    case Format::ImmSext: d.rt = fieldRt(w); d.rs = fieldRs(w); d.imm = uint64_t(sext16(w)); break;
    case Format::Upper: d.rt = fieldRt(w); d.imm = zext16(w) << 16; break;
    case Format::LoadStore: d.rt = fieldRt(w); d.base = fieldRs(w); d.disp = sext16(w); break;
    case Format::FpuLoadStore: d.ft = fieldRt(w); d.base = fieldRs(w); d.disp = sext16(w); break;
    case Format::Branch2: d.rs = fieldRs(w); d.rt = fieldRt(w); d.disp = branchDistance(w); break;
    case Format::Branch1: d.rs = fieldRs(w); d.disp = branchDistance(w); break;
    case Format::BranchFpu: d.disp = branchDistance(w); break;
    case Format::Jump: d.target = uint64_t(w & 0x03FFFFFF) << 2; break;
    case Format::Cop0: d.rt = fieldRt(w); d.rd = fieldRd(w); d.sel = w & 7; break;
    case Format::FpuTransfer: d.rt = fieldRt(w); d.fs = fieldRd(w); break;
    case Format::Fpu3: d.fd = fieldSa(w); d.fs = fieldRd(w); d.ft = fieldRt(w); break;
    case Format::Fpu2: d.fd = fieldSa(w); d.fs = fieldRd(w); break;
    case Format::FpuCompare: d.fs = fieldRd(w); d.ft = fieldRt(w); break;
    // The code field, bits 6-25, for the trace and the pause message.
    case Format::Code: d.imm = (w >> 6) & 0xFFFFF; break;
    case Format::Count: break;
    }
}

template void decodeAs<Format::None>();
template void decodeAs<Format::RsRtRd>();
template void decodeAs<Format::RsRt>();
template void decodeAs<Format::Rd>();
template void decodeAs<Format::Rs>();
template void decodeAs<Format::RsRd>();
template void decodeAs<Format::RtRdSa>();
template void decodeAs<Format::ImmZext>();
template void decodeAs<Format::ImmSext>();
template void decodeAs<Format::Upper>();
template void decodeAs<Format::LoadStore>();
template void decodeAs<Format::FpuLoadStore>();
template void decodeAs<Format::Branch2>();
template void decodeAs<Format::Branch1>();
template void decodeAs<Format::BranchFpu>();
template void decodeAs<Format::Jump>();
template void decodeAs<Format::Cop0>();
template void decodeAs<Format::FpuTransfer>();
template void decodeAs<Format::Fpu3>();
template void decodeAs<Format::Fpu2>();
template void decodeAs<Format::FpuCompare>();
template void decodeAs<Format::Code>();

// Sub-dispatch: the word's walk ends on the row whose executor and decoder
// fill the record; used when a caller runs a map's decoder by hand.
void pSubDispatch() {
    const OpcodeRow& row = FinalRowOfWord(rec().word);
    rec().handler = row.exec;
    row.pre();
}

void MipsCpuDecodeRecord(DecodedInstruction& d, uint32_t word) {
    d = DecodedInstruction{};
    d.word = word;
    decoding = &d;
    const OpcodeRow& row = FinalRowOfWord(word);
    d.handler = row.exec;
    row.pre();
}
