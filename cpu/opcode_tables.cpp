// The opcode maps, one row per position, and the columns derived from them.
#include "cpu/opcode_tables.h"
#include <cstddef>
#include <initializer_list>
#include "cpu/executors.h"

namespace {

using F = Format;
using T = TraceShape;

// Builds the row of an instruction with an executor of its own. Fmt is a template argument so that
// one value sets both the predecoder, decodeAs<Fmt>, and the format column; the two cannot
// disagree. A row that leaves out the last arguments has no effects and Translation::None.
template <Format Fmt>
constexpr OpcodeRow E(Executor e, const char* name, TraceShape shape, const char* trace, uint16_t effects = 0,
                      Translation translation = Translation::None) {
    // The shape decides which values go to the trace string, so the two must agree in number and
    // type: RdRtSa goes with "%s,%s,%ld", RdRtSaHex with "%s,%s,%4lx". A row with NoLine has a
    // null string.
    return {e, decodeAs<Fmt>, name, OpcodeKind::Executed, nullptr, Fmt, shape, trace, effects, translation};
}
// Every pause stub shares one executor, which names the instruction from its
// row; the record needs no field.
constexpr OpcodeRow P(const char* name) {
    // The kind, not the executor, tells these rows apart from real ones: RowOfExecutor skips them,
    // and a walk through the maps ends on them. MayPause is set here for every stub, so a listing
    // needs only a name.
    return {PauseStub, decodeAs<F::None>, name, OpcodeKind::PauseStub, nullptr, F::None, T::NoLine, nullptr,
            Fx::MayPause, Translation::None};
}
// Builds a row that leads to another map. Only the address of sub is taken, so a map declared in
// the header can be named here before its definition further down, and rows and maps can point at
// each other.
constexpr OpcodeRow D(const char* name, const OpcodeMap* sub) {
    // The kind and a sub that is not null together make WalkOpcodeMaps go one map deeper. No
    // effects are set, since those belong to the row the walk ends on.
    return {SubDispatch, pSubDispatch, name, OpcodeKind::SubDispatch, sub, F::None, T::NoLine, nullptr, 0, Translation::None};
}
// One row serves every hole in every map, so it cannot say where the hole is. That is why the walk
// can also report the map it ended in.
constexpr OpcodeRow NoInstruction{NI, decodeAs<F::None>, "NI", OpcodeKind::NoInstruction, nullptr, F::None,
                                  T::NoLine, nullptr, Fx::MayPause, Translation::None};

// One listed position of a map. The index is written out, so rows can be left out without shifting
// those after them.
struct At {
    // The value of the map's selector bits, from 0 to N-1.
    std::size_t index;
    // Held by value: buildMap copies it into the finished array, and the list itself need not
    // outlive the call.
    OpcodeRow row;
};

// Positions not listed hold the no-instruction row.
template <std::size_t N>
constexpr std::array<OpcodeRow, N> buildMap(std::initializer_list<At> listed) {
    // N must be one more than the mask of the OpcodeMap that points at the array, or a selector
    // value could index past its end.
    std::array<OpcodeRow, N> map{};
    // The fill comes first so that the listed rows overwrite it; a position left at the {} value
    // would have a null executor and a null name.
    for (std::size_t i = 0; i < N; ++i) map[i] = NoInstruction;
    // An index of N or more stops the build, because the maps are constant expressions and an
    // access out of range is not allowed in one. An index listed twice is not caught: the later
    // row replaces the earlier.
    for (const At& a : listed) map[a.index] = a.row;
    return map;
}

// Copies one field of each row into an array of the same size, at compile time. Position i means
// the same in the map and in the column, so a change to a row reaches the column without a second
// edit.
template <std::size_t N>
constexpr std::array<Executor, N> execColumn(const std::array<OpcodeRow, N>& map) {
    // The {} only gives the array a value to start from; the loop then sets all N entries, holes
    // included, since those hold NI.
    std::array<Executor, N> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].exec;
    return col;
}
// Same method as execColumn, for the predecoders. Both columns come from the same row, so the
// predecoder at a position fills the record for the executor at that position.
template <std::size_t N>
constexpr std::array<Predecoder, N> preColumn(const std::array<OpcodeRow, N>& map) {
    // No entry stays null: holes and pause stubs have decodeAs<F::None>, and rows that lead to
    // another map have pSubDispatch.
    std::array<Predecoder, N> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].pre;
    return col;
}
// Slots comes first so that a caller can give it alone, as in nameColumn<8>, while N is deduced
// from the map.
template <std::size_t Slots, std::size_t N>
constexpr std::array<const char*, Slots> nameColumn(const std::array<OpcodeRow, N>& map) {
    // A column may be longer than its map but not shorter, which would make the loop write past
    // its end.
    static_assert(Slots >= N);
    // Slots from N upward keep the null pointer set here, not "NI"; code that prints a name from a
    // longer column has to allow for it.
    std::array<const char*, Slots> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].name;
    return col;
}

}  // namespace

// Indexed by bits 26-31. The word 0x8C000000 gives 35, the LW row; 0x4A000000 gives 18, where the
// walk stops at the COP2 stub whatever the lower bits are. Holes, such as 19 and 29, hold
// NoInstruction. Each load and store has MayPause besides Load or Store, and each likely branch
// has Likely besides Branch; a new row of these kinds needs both.
constexpr std::array<OpcodeRow, 64> normal_map = buildMap<64>({
    {0, D("SPECIAL", &special_opc_map)},
    {1, D("REGIMM", &regimm_opc_map)},
    {2, E<F::Jump>(J, "J", T::Jump, "j %8llx", Fx::Branch, Translation::J)},
    {3, E<F::Jump>(JAL, "JAL", T::Jump, "jal %8llx", Fx::Branch | Fx::Link, Translation::JAL)},
    {4, E<F::Branch2>(BEQ, "BEQ", T::Branch2, "beq %s,%s,%4llx", Fx::Branch, Translation::BEQ)},
    {5, E<F::Branch2>(BNE, "BNE", T::Branch2, "bne %s,%s,%4llx", Fx::Branch, Translation::BNE)},
    {6, E<F::Branch1>(BLEZ, "BLEZ", T::Branch1, "blez %s,%4llx", Fx::Branch, Translation::BLEZ)},
    {7, E<F::Branch1>(BGTZ, "BGTZ", T::Branch1, "bgtz %s,%4llx", Fx::Branch, Translation::BGTZ)},
    {8, E<F::ImmZext>(ADDI, "ADDI", T::RtRsImm, "addi %s,%s,%4llx", 0, Translation::ADDI)},
    {9, E<F::ImmSext>(ADDIU, "ADDIU", T::RtRsImm, "addiu %s,%s,%4llx", 0, Translation::ADDIU)},
    {10, E<F::ImmSext>(SLTI, "SLTI", T::RtRsImm, "slti %s,%s,%4llx", 0, Translation::SLTI)},
    {11, E<F::ImmSext>(SLTIU, "SLTIU", T::RtRsImm, "sltiu %s,%s,%8llx", 0, Translation::SLTIU)},
    {12, E<F::ImmZext>(ANDI, "ANDI", T::RtRsImm, "andi %s,%s,%4llx", 0, Translation::ANDI)},
    {13, E<F::ImmZext>(ORI, "ORI", T::RtRsImm, "ori\t%s,%s,%4llx", 0, Translation::ORI)},
    {14, E<F::ImmZext>(XORI, "XORI", T::RtRsImm, "xori %s,%s,%4llx", 0, Translation::XORI)},
    {15, E<F::Upper>(LUI, "LUI", T::RtImm, "lui %s,%4llx", 0, Translation::LUI)},
    {16, D("COP0", &cop0_opc_map)},
    {17, D("COP1", &cop1_opc_map)},
    {18, P("COP2")},
    {20, E<F::Branch2>(BEQL, "BEQL", T::Branch2, "beql %s,%s,%4llx", Fx::Branch | Fx::Likely, Translation::BEQL)},
    {21, E<F::Branch2>(BNEL, "BNEL", T::Branch2, "bnel %s,%s,%4llx", Fx::Branch | Fx::Likely, Translation::BNEL)},
    {22, E<F::Branch1>(BLEZL, "BLEZL", T::Branch1, "blezl %s,%4llx", Fx::Branch | Fx::Likely, Translation::BLEZL)},
    {23, E<F::Branch1>(BGTZL, "BGTZL", T::Branch1, "bgtzl %s,%4llx", Fx::Branch | Fx::Likely, Translation::BGTZL)},
    {24, E<F::ImmSext>(DADDI, "DADDI", T::RtRsImm, "daddi %s,%s,%4llx", 0, Translation::DADDI)},
    {25, E<F::ImmSext>(DADDIU, "DADDIU", T::RtRsImm, "daddiu %s,%s,%4llx", 0, Translation::DADDIU)},
    {26, E<F::LoadStore>(LDL, "LDL", T::LoadStore, "ldl %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LDL)},
    {27, E<F::LoadStore>(LDR, "LDR", T::LoadStore, "ldr %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LDR)},
    {28, D("SPECIAL2", &special2_opc_map)},
    {30, E<F::LoadStore>(LQ, "LQ", T::LoadStore, "lq %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LQ)},
    {31, E<F::LoadStore>(SQ, "SQ", T::LoadStore, "sq %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SQ)},
    {32, E<F::LoadStore>(LB, "LB", T::LoadStore, "lb %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LB)},
    {33, E<F::LoadStore>(LH, "LH", T::LoadStore, "lh %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LH)},
    {34, E<F::LoadStore>(LWL, "LWL", T::LoadStore, "ldl %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LWL)},
    {35, E<F::LoadStore>(LW, "LW", T::LoadStore, "lw %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LW)},
    {36, E<F::LoadStore>(LBU, "LBU", T::LoadStore, "lbu %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LBU)},
    {37, E<F::LoadStore>(LHU, "LHU", T::LoadStore, "lhu %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LHU)},
    {38, E<F::LoadStore>(LWR, "LWR", T::LoadStore, "ldr %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LWR)},
    {39, E<F::LoadStore>(LWU, "LWU", T::LoadStore, "lwu %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LWU)},
    {40, E<F::LoadStore>(SB, "SB", T::LoadStore, "sb %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SB)},
    {41, E<F::LoadStore>(SH, "SH", T::LoadStore, "sh %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SH)},
    {42, E<F::LoadStore>(SWL, "SWL", T::LoadStore, "sdl %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SWL)},
    {43, E<F::LoadStore>(SW, "SW", T::LoadStore, "sd %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SW)},
    {44, E<F::LoadStore>(SDL, "SDL", T::LoadStore, "sdl %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SDL)},
    {45, E<F::LoadStore>(SDR, "SDR", T::LoadStore, "sdr %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SDR)},
    {46, E<F::LoadStore>(SWR, "SWR", T::LoadStore, "sdr %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SWR)},
    {47, E<F::None>(CACHE, "CACHE", T::Bare, "CACHE", 0, Translation::CACHE)},
    {49, E<F::FpuLoadStore>(LWC1, "LWC1", T::FpuLoad, "%s = %8.8llx ", Fx::Load | Fx::MayPause, Translation::LWC1)},
    {51, E<F::None>(PREF, "PREF", T::Bare, "PREF", 0, Translation::PREF)},
    {54, P("LQC2")},
    {55, E<F::LoadStore>(LD, "LD", T::LoadStore, "ld %s,%4llx(%s)", Fx::Load | Fx::MayPause, Translation::LD)},
    {57, E<F::FpuLoadStore>(SWC1, "SWC1", T::FpuStore, "sdwc1 fp%d,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SWC1)},
    {62, P("SQC2")},
    {63, E<F::LoadStore>(SD, "SD", T::LoadStore, "sd %s,%4llx(%s)", Fx::Store | Fx::MayPause, Translation::SD)},
});

// Indexed by bits 0-5 once the primary opcode is 0. The word 0x03E00008 gives 8, the JR row.
// SYSCALL is the one row in the tables with KernelCall, and it has neither a trace line nor a
// translation. The shift amount field has five bits, 0 to 31, so 64-bit shifts by 32 to 63 have
// rows of their own, 60, 62 and 63. Row 0 is SLL, though the all-zero word gets nop_row from
// FinalRowOfWord.
constexpr std::array<OpcodeRow, 64> special_map = buildMap<64>({
    {0, E<F::RtRdSa>(SLL, "SLL", T::RdRtSa, "sll %s,%s,%ld", 0, Translation::SLL)},
    {2, E<F::RtRdSa>(SRL, "SRL", T::RdRtSa, "srl %s,%s,%ld", 0, Translation::SRL)},
    {3, E<F::RtRdSa>(SRA, "SRA", T::RdRtSa, "sra %s,%s,%ld", 0, Translation::SRA)},
    {4, E<F::RsRtRd>(SLLV, "SLLV", T::RdRtRs, "sllv %s,%s,%s", 0, Translation::SLLV)},
    {6, E<F::RsRtRd>(SRLV, "SRLV", T::RdRtRs, "srlv %s,%s,%s", 0, Translation::SRLV)},
    {7, E<F::RsRtRd>(SRAV, "SRAV", T::RdRtRs, "srav %s,%s,%s", 0, Translation::SRAV)},
    {8, E<F::Rs>(JR, "JR", T::JumpReg, "jr %s with %s=%8llx", Fx::Branch, Translation::JR)},
    {9, E<F::RsRd>(JALR, "JALR ", T::JumpLinkReg, "jalr %s,%s with %s=%8llx", Fx::Branch | Fx::Link, Translation::JALR)},
    {10, E<F::RsRtRd>(MOVZ, "MOVZ", T::RdRsRt, "movz %s,%s,%s", 0, Translation::MOVZ)},
    {11, E<F::RsRtRd>(MOVN, "MOVN", T::RdRsRt, "movn %s,%s,%s ", 0, Translation::MOVN)},
    {12, E<F::None>(SYSCALL, "SYSCALL", T::NoLine, nullptr, Fx::KernelCall | Fx::MayPause)},
    {13, E<F::Code>(BREAK, "BREAK", T::Code, "break %lx", Fx::MayPause)},
    {15, E<F::None>(SYNC, "SYNC", T::Bare, "SYNC", 0, Translation::SYNC)},
    {16, E<F::Rd>(MFHI, "MFHI", T::Rd, "mhi %s", Fx::HiLo, Translation::MFHI)},
    {17, E<F::RsRtRd>(MTHI, "MTHI", T::Rs, "mthi %s", Fx::HiLo, Translation::MTHI)},
    {18, E<F::Rd>(MFLO, "MFLO", T::Rd, "mflo %s", Fx::HiLo, Translation::MFLO)},
    {19, E<F::RsRtRd>(MTLO, "MTLO", T::Rs, "mtlo %s", Fx::HiLo, Translation::MTLO)},
    {20, E<F::RsRtRd>(DSLLV, "DSLLV", T::RdRtRs, "dsllv %s,%s,%s", 0, Translation::DSLLV)},
    {22, E<F::RsRtRd>(DSRLV, "DSRLV", T::RdRtRs, "srlv %s,%s,%s", 0, Translation::DSRLV)},
    {23, E<F::RsRtRd>(DSRAV, "DSRAV", T::RdRtRs, "dsrav %s,%s,%s", 0, Translation::DSRAV)},
    {24, E<F::RsRtRd>(MULT, "MULT", T::RdRsRt, "mult %s,%s,%s", Fx::HiLo, Translation::MULT)},
    {25, E<F::RsRtRd>(MULTU, "MULTU", T::RdRsRt, "multu %s,%s,%s", Fx::HiLo, Translation::MULTU)},
    {26, E<F::RsRt>(DIV, "DIV", T::RsRt, "div %s,%s", Fx::HiLo, Translation::DIV)},
    {27, E<F::RsRt>(DIVU, "DIVU", T::RsRt, "divu %s,%s", Fx::HiLo, Translation::DIVU)},
    {32, E<F::RsRtRd>(ADD, "ADD", T::RdRtRs, "add\t%s,%s,%s", 0, Translation::ADD)},
    {33, E<F::RsRtRd>(ADDU, "ADDU", T::RdRtRs, "addu %s,%s,%s", 0, Translation::ADDU)},
    {34, E<F::RsRtRd>(SUB, "SUB", T::RdRsRt, "sub\t%s,%s,%s", 0, Translation::SUB)},
    {35, E<F::RsRtRd>(SUBU, "SUBU", T::RdRsRt, "subu %s,%s,%s", 0, Translation::SUBU)},
    {36, E<F::RsRtRd>(AND, "AND", T::RdRsRt, "and\t%s,%s,%s", 0, Translation::AND)},
    {37, E<F::RsRtRd>(OR, "OR", T::RdRsRt, "or %s,%s,%s", 0, Translation::OR)},
    {38, E<F::RsRtRd>(XOR, "XOR", T::RdRsRt, "or %s,%s,%s", 0, Translation::XOR)},
    {39, E<F::RsRtRd>(NOR, "NOR", T::RdRsRt, "nor %s,%s,%s", 0, Translation::NOR)},
    {40, E<F::Rd>(MFSA, "MFSA", T::Rd, "mfsa %s")},
    {41, E<F::RsRtRd>(MTSA, "MTSA", T::Rs, "mtsa %s")},
    {42, E<F::RsRtRd>(SLT, "SLT", T::RdRsRt, "slt %s,%s,%s", 0, Translation::SLT)},
    {43, E<F::RsRtRd>(SLTU, "SLTU", T::RdRsRt, "sltu %s,%s,%s", 0, Translation::SLTU)},
    {44, E<F::RsRtRd>(DADD, "DADD", T::RdRsRt, "dadd %s,%s,%s", 0, Translation::DADD)},
    {45, E<F::RsRtRd>(DADDU, "DADDU", T::RdRsRt, "daddu %s,%s,%s", 0, Translation::DADDU)},
    {46, E<F::RsRtRd>(DSUB, "DSUB", T::RdRsRt, "dsub %s,%s,%s", 0, Translation::DSUB)},
    {47, E<F::RsRtRd>(DSUBU, "DSUBU", T::RdRsRt, "dsubu %s,%s,%s", 0, Translation::DSUBU)},
    {48, E<F::RsRt>(TGE, "TGE", T::RsRt, "tge %s,%s", Fx::MayPause, Translation::TGE)},
    {49, E<F::RsRt>(TGEU, "TGEU", T::RsRt, "tgeu %s,%s", Fx::MayPause, Translation::TGEU)},
    {50, E<F::RsRt>(TLT, "TLT", T::RsRt, "tlt %s,%s", Fx::MayPause, Translation::TLT)},
    {51, E<F::RsRt>(TLTU, "TLTU", T::RsRt, "tltu %s,%s", Fx::MayPause, Translation::TLTU)},
    {52, E<F::RsRt>(TEQ, "TEQ", T::RsRt, "teq %s,%s", Fx::MayPause, Translation::TEQ)},
    {54, E<F::RsRt>(TNE, "TNE", T::RsRt, "tne %s,%s", Fx::MayPause, Translation::TNE)},
    {56, E<F::RtRdSa>(DSLL, "DSLL", T::RdRtSaHex, "dsll %s,%s,%4lx", 0, Translation::DSLL)},
    {58, E<F::RtRdSa>(DSRL, "DSRL", T::RdRtSaHex, "dsrl %s,%s,%4lx", 0, Translation::DSRL)},
    {59, E<F::RtRdSa>(DSRA, "DSRA", T::RdRtSaHex, "dsra %s,%s,%4lx", 0, Translation::DSRA)},
    {60, E<F::RtRdSa>(DSLL32, "DSLL32", T::RdRtSaHex, "dsll32 %s,%s,%4lx", 0, Translation::DSLL32)},
    {62, E<F::RtRdSa>(DSRL32, "DSRL32", T::RdRtSaHex, "dsrl32 %s,%s,%4lx", 0, Translation::DSRL32)},
    {63, E<F::RtRdSa>(DSRA32, "DSRA32", T::RdRtSaHex, "dsra32 %s,%s,%4lx", 0, Translation::DSRA32)},
});

// Indexed by bits 16-20, where other formats keep rt. The word 0x04010000 gives 1, BGEZ;
// 0x04110000 gives 17, BGEZAL. The four linking branches at 16-19 have Translation::None, unlike
// the plain ones at 0-3, so a new effect or translation for one group does not carry over to the
// other.
constexpr std::array<OpcodeRow, 32> regimm_map = buildMap<32>({
    {0, E<F::Branch1>(BLTZ, "BLTZ", T::Branch1, "bltz %s,%4llx", Fx::Branch, Translation::BLTZ)},
    {1, E<F::Branch1>(BGEZ, "BGEZ", T::Branch1, "bgez %s,%4llx", Fx::Branch, Translation::BGEZ)},
    {2, E<F::Branch1>(BLTZL, "BLTZL", T::Branch1, "bltzl %s,%4llx", Fx::Branch | Fx::Likely, Translation::BLTZL)},
    {3, E<F::Branch1>(BGEZL, "BGEZL", T::Branch1, "bgezl %s,%4llx", Fx::Branch | Fx::Likely, Translation::BGEZL)},
    {8, E<F::ImmSext>(TGEI, "TGEI", T::RsImm, "tgei %s,%4llx", Fx::MayPause, Translation::TGEI)},
    {9, E<F::ImmSext>(TGEIU, "TGEIU", T::RsImm, "tgeiu %s,%4llx", Fx::MayPause, Translation::TGEIU)},
    {10, E<F::ImmSext>(TLTI, "TLTI", T::RsImm, "tlti %s,%4llx", Fx::MayPause, Translation::TLTI)},
    {11, E<F::ImmSext>(TLTIU, "TLTIU", T::RsImm, "tltiu %s,%4llx", Fx::MayPause, Translation::TLTIU)},
    {12, E<F::ImmSext>(TEQI, "TEQI", T::RsImm, "teqi %s,%4llx", Fx::MayPause, Translation::TEQI)},
    {14, E<F::ImmSext>(TNEI, "TNEI", T::RsImm, "tnei %s,%4llx", Fx::MayPause, Translation::TNEI)},
    {16, E<F::Branch1>(BLTZAL, "BLTZAL", T::Branch1, "bltzal %s,%4llx", Fx::Branch | Fx::Link)},
    {17, E<F::Branch1>(BGEZAL, "BGEZAL", T::Branch1, "bgezal %s,%4llx", Fx::Branch | Fx::Link)},
    {18, E<F::Branch1>(BLTZALL, "BLTZALL", T::Branch1, "bltzall %s,%4llx", Fx::Branch | Fx::Likely | Fx::Link)},
    {19, E<F::Branch1>(BGEZALL, "BGEZALL", T::Branch1, "bgezall %s,%4llx", Fx::Branch | Fx::Likely | Fx::Link)},
    {24, E<F::ImmZext>(MTSAB, "MTSAB", T::RsImm, "mtsab %s,%4llx")},
    {25, E<F::ImmZext>(MTSAH, "MTSAH", T::RsImm, "mtsah %s,%4llx")},
});

// Rows 16-31 all lead to the C0 map, whatever bits 21-24 hold.
constexpr std::array<OpcodeRow, 32> cop0_map = [] {
    // Built in a lambda because the listed rows alone are not enough: the array has to be changed
    // after buildMap and still be a constant.
    auto map = buildMap<32>({
        {0, E<F::Cop0>(MF0, "MF0", T::Cop0, "mfc0 %s,%s,%ld")},
        {4, E<F::Cop0>(MT0, "MT0", T::Cop0, "mtc0 %s,%s,%ld")},
        {8, P("BC0")},
    });
    // Indices 16-31 are those with bit 25 of the word set. 0x42000038 gives 16 and 0x43E00038
    // gives 31; both go on to the C0 map and end at its row 56, EI. The loop runs after buildMap,
    // so it would also replace a row listed above at 16 or higher.
    for (std::size_t i = 16; i < 32; ++i) map[i] = D("C0", &cop0c0_opc_map);
    return map;
}();

// Indexed by bits 0-5, reached from the upper half of cop0_map. The word 0x42000018 gives 24 and
// ends at the ERET stub. EI and DI are the rows here with executors of their own, and they write
// no trace line.
constexpr std::array<OpcodeRow, 64> cop0c0_map = buildMap<64>({
    {1, P("TLBR")},
    {2, P("TLBWI")},
    {6, P("TLBWR")},
    {8, P("TLBP")},
    {24, P("ERET")},
    {56, E<F::None>(EI, "EI", T::NoLine, nullptr)},
    {57, E<F::None>(DI, "DI", T::NoLine, nullptr)},
});

// Indexed by bits 0-5 once the primary opcode is 28. Rows 8, 9, 40, 41, 48 and 49 go on to maps
// selected by bits 6-10. The shifts at 52-63 have to stand here directly, since for them bits 6-10
// are the shift amount. MULT1 is the one row of this map with a translation; the others leave it
// at None.
constexpr std::array<OpcodeRow, 64> special2_map = buildMap<64>({
    {0, E<F::RsRtRd>(MADD, "MADD", T::RdRsRt, "madd %s,%s,%s", Fx::HiLo)},
    {1, E<F::RsRtRd>(MADDU, "MADDU", T::RdRsRt, "maddu %s,%s,%s", Fx::HiLo)},
    {4, E<F::RsRtRd>(PLZCW, "PLZCW", T::RdRs, "plzcw %s,%s")},
    {8, D("MMI0", &mmi0_opc_map)},
    {9, D("MMI2", &mmi2_opc_map)},
    {16, E<F::RsRtRd>(MFHI1, "MFHI1", T::Rd, "mfhi1 %s", Fx::HiLo)},
    {17, E<F::RsRtRd>(MTHI1, "MTHI1", T::Rs, "mthi1 %s", Fx::HiLo)},
    {18, E<F::RsRtRd>(MFLO1, "MFLO1", T::Rd, "mflo1 %s", Fx::HiLo)},
    {19, E<F::RsRtRd>(MTLO1, "MTLO1", T::Rs, "mtlo1 %s", Fx::HiLo)},
    {24, E<F::RsRtRd>(MULT1, "MULT1", T::RdRsRt, "mult1 %s,%s,%s", Fx::HiLo, Translation::MULT1)},
    {25, E<F::RsRtRd>(MULTU1, "MULTU1", T::RdRsRt, "multu1 %s,%s,%s", Fx::HiLo)},
    {26, E<F::RsRtRd>(DIV1, "DIV1", T::RsRt, "div1 %s,%s", Fx::HiLo)},
    {27, E<F::RsRtRd>(DIVU1, "DIVU1", T::RsRt, "divu1 %s,%s", Fx::HiLo)},
    {32, E<F::RsRtRd>(MADD1, "MADD1", T::RdRsRt, "madd1 %s,%s,%s", Fx::HiLo)},
    {33, E<F::RsRtRd>(MADDU1, "MADDU1", T::RdRsRt, "maddu1 %s,%s,%s", Fx::HiLo)},
    {40, D("MMI1", &mmi1_opc_map)},
    {41, D("MMI3", &mmi3_opc_map)},
    {48, D("PMFHL", &pmfhl_opc_map)},
    {49, D("PMTHL", &pmthl_opc_map)},
    {52, E<F::RtRdSa>(PSLLH, "PSLLH", T::RdRtSa, "psllh %s,%s,%ld")},
    {54, E<F::RtRdSa>(PSRLH, "PSRLH", T::RdRtSa, "psrlh %s,%s,%ld")},
    {55, E<F::RtRdSa>(PSRAH, "PSRAH", T::RdRtSa, "psrah %s,%s,%ld")},
    {60, E<F::RtRdSa>(PSLLW, "PSLLW", T::RdRtSa, "psllw %s,%s,%ld")},
    {62, E<F::RtRdSa>(PSRLW, "PSRLW", T::RdRtSa, "psrlw %s,%s,%ld")},
    {63, E<F::RtRdSa>(PSRAW, "PSRAW", T::RdRtSa, "psraw %s,%s,%ld")},
});

// The multimedia sub-maps, indexed by bits 6-10.
constexpr std::array<OpcodeRow, 32> mmi0_map = buildMap<32>({
    {0, E<F::RsRtRd>(PADDW, "PADDW", T::RdRsRt, "paddw %s,%s,%s")},
    {1, E<F::RsRtRd>(PSUBW, "PSUBW", T::RdRsRt, "psubw %s,%s,%s")},
    {2, E<F::RsRtRd>(PCGTW, "PCGTW", T::RdRsRt, "pcgtw %s,%s,%s")},
    {3, E<F::RsRtRd>(PMAXW, "PMAXW", T::RdRsRt, "pmaxw %s,%s,%s")},
    {4, E<F::RsRtRd>(PADDH, "PADDH", T::RdRsRt, "paddh %s,%s,%s")},
    {5, E<F::RsRtRd>(PSUBH, "PSUBH", T::RdRsRt, "psubh %s,%s,%s")},
    {6, E<F::RsRtRd>(PCGTH, "PCGTH", T::RdRsRt, "pcgth %s,%s,%s")},
    {7, E<F::RsRtRd>(PMAXH, "PMAXH", T::RdRsRt, "pmaxh %s,%s,%s")},
    {8, E<F::RsRtRd>(PADDB, "PADDB", T::RdRsRt, "paddb %s,%s,%s")},
    {9, E<F::RsRtRd>(PSUBB, "PSUBB", T::RdRsRt, "psubb %s,%s,%s")},
    {10, E<F::RsRtRd>(PCGTB, "PCGTB", T::RdRsRt, "pcgtb %s,%s,%s")},
    {16, E<F::RsRtRd>(PADDSW, "PADDSW", T::RdRsRt, "paddsw %s,%s,%s")},
    {17, E<F::RsRtRd>(PSUBSW, "PSUBSW", T::RdRsRt, "psubsw %s,%s,%s")},
    {18, E<F::RsRtRd>(PEXTLW, "PEXTLW", T::RdRsRt, "pextlw %s,%s,%s")},
    {19, E<F::RsRtRd>(PPACW, "PPACW", T::RdRsRt, "ppacw %s,%s,%s")},
    {20, E<F::RsRtRd>(PADDSH, "PADDSH", T::RdRsRt, "paddsh %s,%s,%s")},
    {21, E<F::RsRtRd>(PSUBSH, "PSUBSH", T::RdRsRt, "psubsh %s,%s,%s")},
    {22, E<F::RsRtRd>(PEXTLH, "PEXTLH", T::RdRsRt, "pextlh %s,%s,%s")},
    {23, E<F::RsRtRd>(PPACH, "PPACH", T::RdRsRt, "ppach %s,%s,%s")},
    {24, E<F::RsRtRd>(PADDSB, "PADDSB", T::RdRsRt, "paddsb %s,%s,%s")},
    {25, E<F::RsRtRd>(PSUBSB, "PSUBSB", T::RdRsRt, "psubsb %s,%s,%s")},
    {26, E<F::RsRtRd>(PEXTLB, "PEXTLB", T::RdRsRt, "pextlb %s,%s,%s")},
    {27, E<F::RsRtRd>(PPACB, "PPACB", T::RdRsRt, "ppacb %s,%s,%s")},
    {30, E<F::RsRtRd>(PEXT5, "PEXT5", T::RdRt, "pext5 %s,%s")},
    {31, E<F::RsRtRd>(PPAC5, "PPAC5", T::RdRt, "ppac5 %s,%s")},
});

// Reached through row 40 of the SPECIAL2 map. Position 0 is a hole here: the word 0x70000028 has
// primary opcode 28, function 40 and zero in bits 6-10, so it ends at NoInstruction with
// mmi1_opc_map as the map reported.
constexpr std::array<OpcodeRow, 32> mmi1_map = buildMap<32>({
    {1, E<F::RsRtRd>(PABSW, "PABSW", T::RdRt, "pabsw %s,%s")},
    {2, E<F::RsRtRd>(PCEQW, "PCEQW", T::RdRsRt, "pceqw %s,%s,%s")},
    {3, E<F::RsRtRd>(PMINW, "PMINW", T::RdRsRt, "pminw %s,%s,%s")},
    {4, E<F::RsRtRd>(PADSBH, "PADSBH", T::RdRsRt, "padsbh %s,%s,%s")},
    {5, E<F::RsRtRd>(PABSH, "PABSH", T::RdRt, "pabsh %s,%s")},
    {6, E<F::RsRtRd>(PCEQH, "PCEQH", T::RdRsRt, "pceqh %s,%s,%s")},
    {7, E<F::RsRtRd>(PMINH, "PMINH", T::RdRsRt, "pminh %s,%s,%s")},
    {10, E<F::RsRtRd>(PCEQB, "PCEQB", T::RdRsRt, "pceqb %s,%s,%s")},
    {16, E<F::RsRtRd>(PADDUW, "PADDUW", T::RdRsRt, "padduw %s,%s,%s")},
    {17, E<F::RsRtRd>(PSUBUW, "PSUBUW", T::RdRsRt, "psubuw %s,%s,%s")},
    {18, E<F::RsRtRd>(PEXTUW, "PEXTUW", T::RdRsRt, "pextuw %s,%s,%s")},
    {20, E<F::RsRtRd>(PADDUH, "PADDUH", T::RdRsRt, "padduh %s,%s,%s")},
    {21, E<F::RsRtRd>(PSUBUH, "PSUBUH", T::RdRsRt, "psubuh %s,%s,%s")},
    {22, E<F::RsRtRd>(PEXTUH, "PEXTUH", T::RdRsRt, "pextuh %s,%s,%s")},
    {24, E<F::RsRtRd>(PADDUB, "PADDUB", T::RdRsRt, "paddub %s,%s,%s")},
    {25, E<F::RsRtRd>(PSUBUB, "PSUBUB", T::RdRsRt, "psubub %s,%s,%s")},
    {26, E<F::RsRtRd>(PEXTUB, "PEXTUB", T::RdRsRt, "pextub %s,%s,%s")},
    {27, E<F::RsRtRd>(QFSRV, "QFSRV", T::RdRsRt, "qfsrv %s,%s,%s")},
});

// Reached through row 9 of the SPECIAL2 map. Rows that read or write HI and LO have to say so with
// Fx::HiLo, as the multiplies, divides and PMFHI and PMFLO do; the moves, shifts and logic between
// general registers leave the effects at 0.
constexpr std::array<OpcodeRow, 32> mmi2_map = buildMap<32>({
    {0, E<F::RsRtRd>(PMADDW, "PMADDW", T::RdRsRt, "pmaddw %s,%s,%s", Fx::HiLo)},
    {2, E<F::RsRtRd>(PSLLVW, "PSLLVW", T::RdRtRs, "psllvw %s,%s,%s")},
    {3, E<F::RsRtRd>(PSRLVW, "PSRLVW", T::RdRtRs, "psrlvw %s,%s,%s")},
    {4, E<F::RsRtRd>(PMSUBW, "PMSUBW", T::RdRsRt, "pmsubw %s,%s,%s", Fx::HiLo)},
    {8, E<F::RsRtRd>(PMFHI, "PMFHI", T::Rd, "pmfhi %s", Fx::HiLo)},
    {9, E<F::RsRtRd>(PMFLO, "PMFLO", T::Rd, "pmflo %s", Fx::HiLo)},
    {10, E<F::RsRtRd>(PINTH, "PINTH", T::RdRsRt, "pinth %s,%s,%s")},
    {12, E<F::RsRtRd>(PMULTW, "PMULTW", T::RdRsRt, "pmultw %s,%s,%s", Fx::HiLo)},
    {13, E<F::RsRtRd>(PDIVW, "PDIVW", T::RsRt, "pdivw %s,%s", Fx::HiLo)},
    {14, E<F::RsRtRd>(PCPYLD, "PCPYLD", T::RdRsRt, "pcpyld %s,%s,%s")},
    {16, E<F::RsRtRd>(PMADDH, "PMADDH", T::RdRsRt, "pmaddh %s,%s,%s", Fx::HiLo)},
    {17, E<F::RsRtRd>(PHMADH, "PHMADH", T::RdRsRt, "phmadh %s,%s,%s", Fx::HiLo)},
    {18, E<F::RsRtRd>(PAND, "PAND", T::RdRsRt, "pand %s,%s,%s")},
    {19, E<F::RsRtRd>(PXOR, "PXOR", T::RdRsRt, "pxor %s,%s,%s")},
    {20, E<F::RsRtRd>(PMSUBH, "PMSUBH", T::RdRsRt, "pmsubh %s,%s,%s", Fx::HiLo)},
    {21, E<F::RsRtRd>(PHMSBH, "PHMSBH", T::RdRsRt, "phmsbh %s,%s,%s", Fx::HiLo)},
    {26, E<F::RsRtRd>(PEXEH, "PEXEH", T::RdRt, "pexeh %s,%s")},
    {27, E<F::RsRtRd>(PREVH, "PREVH", T::RdRt, "prevh %s,%s")},
    {28, E<F::RsRtRd>(PMULTH, "PMULTH", T::RdRsRt, "pmulth %s,%s,%s", Fx::HiLo)},
    {29, E<F::RsRtRd>(PDIVBW, "PDIVBW", T::RsRt, "pdivbw %s,%s", Fx::HiLo)},
    {30, E<F::RsRtRd>(PEXEW, "PEXEW", T::RdRt, "pexew %s,%s")},
    {31, E<F::RsRtRd>(PROT3W, "PROT3W", T::RdRt, "prot3w %s,%s")},
});

// Reached through row 41 of the SPECIAL2 map. Many positions pair with those of mmi2_map: 0, 12
// and 13 hold the unsigned forms of PMADDW, PMULTW and PDIVW, and 8 and 9 write HI and LO where
// that map's rows read them. A row put in the wrong one of the two maps still builds, so check the
// function field, 9 or 41.
constexpr std::array<OpcodeRow, 32> mmi3_map = buildMap<32>({
    {0, E<F::RsRtRd>(PMADDUW, "PMADDUW", T::RdRsRt, "pmadduw %s,%s,%s", Fx::HiLo)},
    {3, E<F::RsRtRd>(PSRAVW, "PSRAVW", T::RdRtRs, "psravw %s,%s,%s")},
    {8, E<F::RsRtRd>(PMTHI, "PMTHI", T::Rs, "pmthi %s", Fx::HiLo)},
    {9, E<F::RsRtRd>(PMTLO, "PMTLO", T::Rs, "pmtlo %s", Fx::HiLo)},
    {10, E<F::RsRtRd>(PINTEH, "PINTEH", T::RdRsRt, "pinteh %s,%s,%s")},
    {12, E<F::RsRtRd>(PMULTUW, "PMULTUW", T::RdRsRt, "pmultuw %s,%s,%s", Fx::HiLo)},
    {13, E<F::RsRtRd>(PDIVUW, "PDIVUW", T::RsRt, "pdivuw %s,%s", Fx::HiLo)},
    {14, E<F::RsRtRd>(PCPYUD, "PCPYUD", T::RdRsRt, "pcpyud %s,%s,%s")},
    {18, E<F::RsRtRd>(POR, "POR", T::RdRsRt, "por %s,%s,%s")},
    {19, E<F::RsRtRd>(PNOR, "PNOR", T::RdRsRt, "pnor %s,%s,%s")},
    {26, E<F::RsRtRd>(PEXCH, "PEXCH", T::RdRt, "pexch %s,%s")},
    {27, E<F::RsRtRd>(PCPYH, "PCPYH", T::RdRt, "pcpyh %s,%s")},
    {30, E<F::RsRtRd>(PEXCW, "PEXCW", T::RdRt, "pexcw %s,%s")},
});

// The formats of PMFHL and PMTHL.
constexpr std::array<OpcodeRow, 32> pmfhl_map = buildMap<32>({
    {0, E<F::RsRtRd>(PMFHL_LW, "PMFHL_LW", T::Rd, "pmfhl.lw %s", Fx::HiLo)},
    {1, E<F::RsRtRd>(PMFHL_UW, "PMFHL_UW", T::Rd, "pmfhl.uw %s", Fx::HiLo)},
    {2, E<F::RsRtRd>(PMFHL_SLW, "PMFHL_SLW", T::Rd, "pmfhl.slw %s", Fx::HiLo)},
    {3, E<F::RsRtRd>(PMFHL_LH, "PMFHL_LH", T::Rd, "pmfhl.lh %s", Fx::HiLo)},
    {4, E<F::RsRtRd>(PMFHL_SH, "PMFHL_SH", T::Rd, "pmfhl.sh %s", Fx::HiLo)},
});

// Only format 0 is listed; the other 31 values of bits 6-10 end at NoInstruction.
constexpr std::array<OpcodeRow, 32> pmthl_map = buildMap<32>({
    {0, E<F::RsRtRd>(PMTHL_LW, "PMTHL_LW", T::Rs, "pmthl.lw %s", Fx::HiLo)},
});

// Indexed by the format in bits 21-25. The word 0x46000000 gives 16 and goes on to the COP1_S map,
// 0x46800020 gives 20 and goes on to COP1_W. A format with no row, such as 17 in 0x46200000, ends
// here at NoInstruction. MFC1 and MTC1 have translations, the control register moves CFC1 and CTC1
// none; the latter print the register as a number, hence RtFsNumber with %ld.
constexpr std::array<OpcodeRow, 32> cop1_map = buildMap<32>({
    {0, E<F::FpuTransfer>(MFC1, "MFC1", T::RtFs, "mfc1 %s,%s", 0, Translation::MFC1)},
    {2, E<F::FpuTransfer>(CFC1, "CFC1", T::RtFsNumber, "cfc1 %s,%ld")},
    {4, E<F::FpuTransfer>(MTC1, "MTC1", T::RtFs, "mtc1 %s,%s", 0, Translation::MTC1)},
    {6, E<F::FpuTransfer>(CTC1, "CTC1", T::RtFsNumber, "ctc1 %s,%ld")},
    {8, D("BC1", &cop1_bc1_opc_map)},
    {16, D("COP1_S", &cop1_s_opc_map)},
    {20, D("COP1_W", &cop1_W_L_opc_map)},
});

// Indexed by bits 16-17 alone, so bits 18-20 do not matter: 0x45010000 and 0x45050000 both give
// row 1, BC1T. Bit 16 picks the condition tested for and bit 17 the likely form.
constexpr std::array<OpcodeRow, 4> cop1_bc1_map = buildMap<4>({
    {0, E<F::BranchFpu>(BC1F, "BC1F", T::BranchFpu, "bc1f %lx,%4llx", Fx::Branch)},
    {1, E<F::BranchFpu>(BC1T, "BC1T", T::BranchFpu, "bc1t %lx,%4llx", Fx::Branch)},
    {2, E<F::BranchFpu>(BC1FL, "BC1FL", T::BranchFpu, "bc1fl %lx,%4llx", Fx::Branch | Fx::Likely)},
    {3, E<F::BranchFpu>(BC1TL, "BC1TL", T::BranchFpu, "bc1tl %lx,%4llx", Fx::Branch | Fx::Likely)},
});

// Indexed by bits 0-5. The rows that write the accumulator, such as ADDA_S and MADDA_S, name no
// destination register and so share F::FpuCompare with the C_ rows. Their shape differs: FsFt
// prints two registers, while Compare starts with one more value, for the %lx. No row here has
// effects or a translation.
constexpr std::array<OpcodeRow, 64> cop1_s_map = buildMap<64>({
    {0, E<F::Fpu3>(ADD_S, "ADD_S", T::FdFsFt, "add_s %s,%s,%s")},
    {1, E<F::Fpu3>(SUB_S, "SUB_S", T::FdFsFt, "sub_s %s,%s,%s\n")},
    {2, E<F::Fpu3>(MUL_S, "MUL_S", T::FdFsFt, "mul_s %s,%s,%s")},
    {3, E<F::Fpu3>(DIV_S, "DIV_S", T::FdFsFt, "div_s %s,%s,%s")},
    {4, E<F::Fpu3>(SQRT_S, "SQRT_S", T::FdFt, "sqrt_s %s,%s")},
    {5, E<F::Fpu2>(ABS_S, "ABS_S", T::FdFs, "abs_s %s,%s")},
    {6, E<F::Fpu2>(MOV_S, "MOV_S", T::FdFs, "mov_s %s,%s")},
    {7, E<F::Fpu2>(NEG_S, "NEG_S", T::FdFs, "mov_s %s,%s")},
    {22, E<F::Fpu3>(RSQRT_S, "RSQRT_S", T::FdFsFt, "rsqrt_s %s,%s,%s")},
    {24, E<F::FpuCompare>(ADDA_S, "ADDA_S", T::FsFt, "adda_s %s,%s")},
    {25, E<F::FpuCompare>(SUBA_S, "SUBA_S", T::FsFt, "suba_s %s,%s")},
    {26, E<F::FpuCompare>(MULA_S, "MULA_S", T::FsFt, "mula_s %s,%s")},
    {28, E<F::Fpu3>(MADD_S, "MADD_S", T::FdFsFt, "madd_s %s,%s,%s")},
    {29, E<F::Fpu3>(MSUB_S, "MSUB_S", T::FdFsFt, "msub_s %s,%s,%s")},
    {30, E<F::FpuCompare>(MADDA_S, "MADDA_S", T::FsFt, "madda_s %s,%s")},
    {31, E<F::FpuCompare>(MSUBA_S, "MSUBA_S", T::FsFt, "msuba_s %s,%s")},
    {36, E<F::Fpu2>(CVT_W_S, "CVT_W_S", T::FdFs, "cvt_w_s\t%s, %s")},
    {40, E<F::Fpu3>(MAX_S, "NI", T::FdFsFt, "max_s %s,%s,%s")},
    {41, E<F::Fpu3>(MIN_S, "NI", T::FdFsFt, "min_s %s,%s,%s")},
    {48, E<F::FpuCompare>(C_F_S, "C_F_S", T::Compare, "c_f_s %lx,%s,%s")},
    {50, E<F::FpuCompare>(C_EQ_S, "C_EQ_S", T::Compare, "c_eq_s %lx,%s,%s")},
    {52, E<F::FpuCompare>(C_OLT_S, "C_OLT_S", T::Compare, "c_olt_s %lx,%s,%s")},
    {54, E<F::FpuCompare>(C_OLE_S, "C_OLE_S", T::Compare, "c_ole_s %lx,%s,%s")},
});

// Indexed by bits 0-5 like the single-precision map, but with one row: 0x46800020 gives 32, and
// any other function ends at NoInstruction.
constexpr std::array<OpcodeRow, 64> cop1_W_L_map = buildMap<64>({
    {32, E<F::Fpu2>(CVTS_W, "CVT_S", T::FsFd, "cvt_w_s\t%s,%s")},
});

// Nothing dispatches here; kept so the names and stubs exist as the maps list them.
constexpr std::array<OpcodeRow, 2> cop1_movcf_map = buildMap<2>({
    {0, P("MOVF_fmt")},
    {1, P("MOVT_fmt")},
});

// Entry i is the executor of row i: normal_opc[35] is LW, normal_opc[0] is SubDispatch and
// normal_opc[19], a hole, is NI.
constexpr std::array<Executor, 64> normal_opc = execColumn(normal_map);
// Entry 0 is SLL, not NOP; the NOP executor is in none of these columns.
constexpr std::array<Executor, 64> special_opc = execColumn(special_map);
// The size of each column is that of its map, so the selector that indexes the map fits the column
// too.
constexpr std::array<Executor, 32> regimm_opc = execColumn(regimm_map);
// Entries 16-31 are all SubDispatch, taken from the rows the lambda adds; a column made before
// that loop would hold NI there.
constexpr std::array<Executor, 32> cop0_opc = execColumn(cop0_map);
// The TLB rows and ERET give the same PauseStub here, so the executor alone does not tell which
// instruction it stands for.
constexpr std::array<Executor, 64> cop0c0_opc = execColumn(cop0c0_map);
// SubDispatch stands at six places here, 8, 9, 40, 41, 48 and 49; the column does not say which
// map follows, only the row's sub does.
constexpr std::array<Executor, 64> special2_opc = execColumn(special2_map);
// Entries 8, 16 and 20 are SubDispatch.
constexpr std::array<Executor, 32> cop1_opc = execColumn(cop1_map);
// Four entries, enough for the two selector bits; an index made from bits 16-20 would run past the
// end.
constexpr std::array<Executor, 4> cop1_bc1_opc = execColumn(cop1_bc1_map);
// Has no SubDispatch entry: a walk that gets to this map ends in it.
constexpr std::array<Executor, 64> cop1_s_opc = execColumn(cop1_s_map);
// Entry 32 is CVTS_W and the other 63 are NI.
constexpr std::array<Executor, 64> cop1_W_L_opc = execColumn(cop1_W_L_map);
// Both entries are PauseStub.
constexpr std::array<Executor, 2> cop1_movcf_opc = execColumn(cop1_movcf_map);

// Takes the same index as normal_opc: pnormal_opc[2] is decodeAs<F::Jump>, for J, and
// pnormal_opc[0] is pSubDispatch.
constexpr std::array<Predecoder, 64> pnormal_opc = preColumn(normal_map);
// Instructions with the same format share a predecoder, so an entry here does not identify an
// instruction as one in special_opc does.
constexpr std::array<Predecoder, 64> pspecial_opc = preColumn(special_map);
// Branches use F::Branch1 and traps F::ImmSext, though both stand in one map; the format belongs
// to the row, not to the map.
constexpr std::array<Predecoder, 32> pregimm_opc = preColumn(regimm_map);
// Entries 16-31 are pSubDispatch, to match SubDispatch in cop0_opc.
constexpr std::array<Predecoder, 32> pcop0_opc = preColumn(cop0_map);
// All 64 entries are decodeAs<F::None>, as stubs, holes, EI and DI need no field from the word.
constexpr std::array<Predecoder, 64> pcop0c0_opc = preColumn(cop0c0_map);
// The shifts at 52-63 use F::RtRdSa, and the rows that lead to sub-maps pSubDispatch.
constexpr std::array<Predecoder, 64> pspecial2_opc = preColumn(special2_map);
// The four register moves share decodeAs<F::FpuTransfer>.
constexpr std::array<Predecoder, 32> pcop1_opc = preColumn(cop1_map);
// All four entries are decodeAs<F::BranchFpu>; the executors make the difference between them.
constexpr std::array<Predecoder, 4> pcop1_bc1_opc = preColumn(cop1_bc1_map);
// Three formats are in use, Fpu3, Fpu2 and FpuCompare, besides F::None in the holes.
constexpr std::array<Predecoder, 64> pcop1_s_opc = preColumn(cop1_s_map);
// Entry 32 uses F::Fpu2 and the rest F::None.
constexpr std::array<Predecoder, 64> pcop1_W_L_opc = preColumn(cop1_W_L_map);
// Stubs need no field, so both entries are decodeAs<F::None>.
constexpr std::array<Predecoder, 2> pcop1_movcf_opc = preColumn(cop1_movcf_map);

// Names are for display and come straight from the rows: entry 0 is "SPECIAL", entry 35 "LW" and
// entry 19, a hole, "NI".
constexpr std::array<const char*, 64> debug_normal_opc = nameColumn<64>(normal_map);
// A name is the row's text as written, spaces included, so comparing it with an instruction's name
// is not a sound way to identify a row; compare executors instead.
constexpr std::array<const char*, 64> debug_special_opc = nameColumn<64>(special_map);
constexpr std::array<const char*, 32> debug_regimm_opc = nameColumn<32>(regimm_map);
// Entries 16-31 all read "C0", the name of the map they lead to.
constexpr std::array<const char*, 32> debug_cop0_opc = nameColumn<32>(cop0_map);
// Names tell the pause stubs apart where the executor column cannot.
constexpr std::array<const char*, 64> debug_cop0c0_opc = nameColumn<64>(cop0c0_map);
constexpr std::array<const char*, 64> debug_special2_opc = nameColumn<64>(special2_map);
constexpr std::array<const char*, 32> debug_cop1_opc = nameColumn<32>(cop1_map);
// Longer than its map: entries 0-3 are the names from BC1F to BC1TL and entries 4-7 are null. The
// other name columns are as long as their maps and have no null entry.
constexpr std::array<const char*, 8> debug_cop1_bc1_opc = nameColumn<8>(cop1_bc1_map);
constexpr std::array<const char*, 64> debug_cop1_s_opc = nameColumn<64>(cop1_s_map);
constexpr std::array<const char*, 64> debug_cop1_W_L_opc = nameColumn<64>(cop1_W_L_map);
constexpr std::array<const char*, 2> debug_cop1_movcf_opc = nameColumn<2>(cop1_movcf_map);

// Selectors: the primary map by bits 26-31, the function maps by bits 0-5,
// REGIMM by bits 16-20, COP0 and COP1 by their format in bits 21-25 and BC1
// by bits 16-17. The MOVF/MOVT map is reached from nowhere.
const OpcodeMap normal_opc_map = {normal_map.data(), 26, 63, "normal_opc", "r5900:dbg_opcode", nullptr, nullptr};
// The mask is applied after the shift and must be the number of rows less one: 63 for 64 rows.
// RowOfExecutor also runs from 0 to the mask inclusive, so a larger mask would read past the
// array.
const OpcodeMap special_opc_map = {special_map.data(), 0, 63, "special_opc", "r5900:dbg_opcode_special",
                                   nullptr, nullptr};
// Shift 16 and mask 31 take bits 16-20: 0x04110000 shifted right by 16 is 0x0411, and its low five
// bits are 17.
const OpcodeMap regimm_opc_map = {regimm_map.data(), 16, 31, "regimm_opc", "r5900:dbg_opcode_regimm",
                                  nullptr, nullptr};
// The last two fields are the maps named before and after this one in an NI line. They play no
// part in the walk, which follows only the sub of a row.
const OpcodeMap cop0_opc_map = {cop0_map.data(), 21, 31, "cop0_opc", "r5900:dbg_opcode_cop0", nullptr,
                                &cop0c0_opc_map};
// Names the COP0 map before its own, the reverse of the entry above.
const OpcodeMap cop0c0_opc_map = {cop0c0_map.data(), 0, 63, "cop0c0_opc", "r5900:dbg_opcode_cop0c0",
                                  &cop0_opc_map, nullptr};
// Names the primary map after its own, as its sub-maps below do.
const OpcodeMap special2_opc_map = {special2_map.data(), 0, 63, "special2_opc", "r5900:dbg_opcode_special2",
                                    nullptr, &normal_opc_map};
// The same shift and mask as COP0, but here the upper half of the map is not one block: 16 and 20
// lead to different maps.
const OpcodeMap cop1_opc_map = {cop1_map.data(), 21, 31, "cop1_opc", "r5900:dbg_opcode_cop1", nullptr, nullptr};
// Mask 3 matches the four rows; a mask of 31 would need a map of 32.
const OpcodeMap cop1_bc1_opc_map = {cop1_bc1_map.data(), 16, 3, "cop1_bc1_opc", "r5900:debug_cop1_BC1_opc",
                                    nullptr, nullptr};
// Selects by the function bits, which the walk looks at only after bits 21-25 have given 16.
const OpcodeMap cop1_s_opc_map = {cop1_s_map.data(), 0, 63, "cop1_s_opc", "r5900:debug_cop1_S_opc", nullptr,
                                  nullptr};
// Selects by the same bits as the COP1_S map; format 20 instead of 16 is what leads here.
const OpcodeMap cop1_W_L_opc_map = {cop1_W_L_map.data(), 0, 63, "cop1_W_L_opc", "r5900:debug_cop1_W_opc",
                                    nullptr, nullptr};
// The multimedia sub-maps select by bits 6-10; their NI lines name the
// SPECIAL2 row before their own and the primary row after it.
const OpcodeMap mmi0_opc_map = {mmi0_map.data(), 6, 31, "mmi0_opc", "r5900:dbg_opcode_mmi0", &special2_opc_map,
                                &normal_opc_map};
// The shift of 6 is what separates the sub-maps from the SPECIAL2 map above them: bits 0-5 are
// used up by then.
const OpcodeMap mmi1_opc_map = {mmi1_map.data(), 6, 31, "mmi1_opc", "r5900:dbg_opcode_mmi1", &special2_opc_map,
                                &normal_opc_map};
const OpcodeMap mmi2_opc_map = {mmi2_map.data(), 6, 31, "mmi2_opc", "r5900:dbg_opcode_mmi2", &special2_opc_map,
                                &normal_opc_map};
const OpcodeMap mmi3_opc_map = {mmi3_map.data(), 6, 31, "mmi3_opc", "r5900:dbg_opcode_mmi3", &special2_opc_map,
                                &normal_opc_map};
// A format of PMFHL is one more step of the walk: 0x700000F0 gives 28, then 48, then 3, and ends
// at PMFHL_LH.
const OpcodeMap pmfhl_opc_map = {pmfhl_map.data(), 6, 31, "pmfhl_opc", "r5900:dbg_opcode_pmfhl",
                                 &special2_opc_map, &normal_opc_map};
const OpcodeMap pmthl_opc_map = {pmthl_map.data(), 6, 31, "pmthl_opc", "r5900:dbg_opcode_pmthl",
                                 &special2_opc_map, &normal_opc_map};
// Has no entry in kAllMaps and is the sub of no row, so neither the walk nor RowOfExecutor gets to
// it.
const OpcodeMap cop1_movcf_opc_map = {cop1_movcf_map.data(), 16, 1, "cop1_movcf_opc",
                                      "r5900:debug_cop1_movcf_opc", nullptr, nullptr};

namespace {
// The builder sends the all-zero word to NOP without consulting the maps.
constexpr OpcodeRow nop_row = E<F::None>(NOP, "NOP", T::NoLine, nullptr, 0, Translation::NOP);
}  // namespace

// Follows a word from the primary map to the row that decides it. For 0x70000008 the primary row
// 28 leads to SPECIAL2, its row 8 to MMI0, and bits 6-10, being zero, give PADDW. The result may
// also be a pause stub or NoInstruction, so callers have to look at the kind. The reference is to
// a static table and stays valid.
const OpcodeRow& WalkOpcodeMaps(uint32_t word, const OpcodeMap** map) {
    // at is the map that row was taken from; the two have to move together, or the map reported at
    // the end would be the wrong one.
    const OpcodeMap* at = &normal_opc_map;
    const OpcodeRow* row = &RowInMap(*at, word);
    // Ends because no sub-map leads back to one above it; a row whose sub pointed at an earlier
    // map could make this loop run forever. A SubDispatch row with a null sub is returned as it
    // is.
    while (row->kind == OpcodeKind::SubDispatch && row->sub) {
        at = row->sub;
        row = &RowInMap(*at, word);
    }
    // Callers that only want the row pass null. For a hole the map is the useful part, since all
    // holes share the same contents.
    if (map) *map = at;
    return *row;
}

// The walk with the one exception the maps do not hold. Word 0 would go through SPECIAL to its row
// 0 and come back as SLL; here it gives NOP. Use this one where the answer must match what the
// builder makes of a word.
const OpcodeRow& FinalRowOfWord(uint32_t word, const OpcodeMap** map) {
    if (word != 0) return WalkOpcodeMaps(word, map);
    // nop_row is in no map, so the primary map is reported for it; searching that map's rows for
    // the returned reference finds nothing.
    if (map) *map = &normal_opc_map;
    return nop_row;
}

namespace {
// The maps RowOfExecutor searches, in order. A new map has to be added here as well as to the row
// that leads to it, or its executors are not found. The MOVF/MOVT map is left out, which changes
// no result, as its rows are stubs.
const OpcodeMap* const kAllMaps[] = {&normal_opc_map, &special_opc_map, &regimm_opc_map, &cop0_opc_map,
                                     &cop0c0_opc_map, &special2_opc_map, &cop1_opc_map, &cop1_bc1_opc_map,
                                     &cop1_s_opc_map, &cop1_W_L_opc_map, &mmi0_opc_map, &mmi1_opc_map,
                                     &mmi2_opc_map, &mmi3_opc_map, &pmfhl_opc_map, &pmthl_opc_map};
}  // namespace

// Finds the row of an executor by comparing addresses, the first match in the order of kAllMaps
// winning. Only rows of kind Executed count, since PauseStub, SubDispatch and NI each stand in
// many rows and name no single instruction. The search may read all 676 rows, so a caller that
// needs it often should keep the result.
const OpcodeRow* RowOfExecutor(Executor e) {
    for (const OpcodeMap* map : kAllMaps)
        for (uint32_t i = 0; i <= map->mask; ++i)
            if (map->rows[i].kind == OpcodeKind::Executed && map->rows[i].exec == e) return &map->rows[i];
    // Null for the shared executors and also for NOP, whose row is outside the maps; callers have
    // to check before using the result.
    return nullptr;
}
