// The kernel-call table: 256 functions and their names, indexed by call
// number. Most calls only stop the guest on the syscall instruction so that
// the user sees what the program asked for; unassigned numbers say so.
#include <cstdio>
#include <utility>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "kernel/syscall.h"
#include "kernel/syscall_internal.h"
#include "memory/emulator_flags.h"

// Turns the low byte of v1 into a function and a name for the guest's kernel call, and supplies
// the helpers those functions share. kAssigned lists the known calls, buildSyscallTable spreads
// them over 256 rows at compile time, and the rows are split into syscall_fct and debug_syscall,
// which use the same index. A call that answers steps pc on with SyscallAdvance and may set v0;
// the pausing functions here leave pc alone and give MipsCpuPause a name. The number is read again
// from MipsCpu at each use, so v1 must stay unchanged until the name has been looked up.
uint8_t SyscallNumber() { return uint8_t(MipsCpu.gpr[3].lo); }

// The number is shown unsigned in hex and signed in decimal, since a guest may pass a negative
// one. A v1 of -26 has the low byte 0xe6, so it selects row 230, SYSCALL__iEnableIntc, and prints
// as "0xe6 -26".
void PrintSyscallTraceLine() {
    const uint8_t n = SyscallNumber();
    printf("%8.8llx : %s 0x%x %d \n", (unsigned long long)MipsCpu.pc, debug_syscall[n], unsigned(n),
           int(int8_t(n)));
}

// Only the value 1 turns the trace on. The result lets a caller print its argument lines under the
// common line, and skip them when that line was not printed.
bool TraceSyscall() {
    if (debug_print_syscall != 1) return false;
    PrintSyscallTraceLine();
    return true;
}

// MIPS instructions are 4 bytes long. A function that returns without this step leaves the guest
// on the same syscall.
void SyscallAdvance() { MipsCpu.pc += 4; }

// Register 2 is v0. The pausing functions below do not write it, so the guest's old value can
// still be inspected while it is stopped.
void SetSyscallResult(uint64_t value) { MipsCpu.gpr[2].lo = value; }

namespace {

// pc stays on the syscall, so resuming or stepping asks the same call again.
void PauseOnCall() {
    // The trace comes before the pause, and it is printed again each time the guest is resumed on
    // this call.
    TraceSyscall();
    // One function serves many rows, so the name has to come from the current call number. The
    // table holds string literals, which stay valid for the whole run.
    MipsCpuPause(PauseKind::KernelCall, debug_syscall[SyscallNumber()]);
}

// Fills each row that kAssigned does not list. It prints whether or not the trace is on, and must
// give the number itself because all these rows share one name: 255 prints as "ff h", s8:-1 and
// u8:255. Like PauseOnCall, it leaves pc on the syscall.
void SYSCALL_NI() {
    const uint8_t n = SyscallNumber();
    printf("%8.8llx : Syscall_NI ( %x h) s8:%d u8:%d\n", (unsigned long long)MipsCpu.pc, unsigned(n),
           int(int8_t(n)), unsigned(n));
    MipsCpuPause(PauseKind::KernelCall, "SYSCALL_NI");
}

// The program's end: it pauses like the other calls, recorded as the Exit.
void SYSCALL_Exit() {
    // This needs its own function because PauseOnCall records the kind KernelCall. pc is not
    // advanced here either.
    TraceSyscall();
    MipsCpuPause(PauseKind::Exit, "SYSCALL_Exit");
}

// Keeps a function beside its name until the table is split, so the two exported arrays cannot
// drift apart.
struct SyscallRow {
    SyscallFunction fct;
    const char* name;
};

// Every pausing entry shares PauseOnCall, which names the call from the table.
constexpr SyscallRow Pausing(const char* name) { return {PauseOnCall, name}; }

// A row together with the call number it belongs to. The number is used directly as an index, so
// it must lie in 0 to 255.
struct NumberedRow {
    int number;
    SyscallRow row;
};

// Every number not listed is unassigned.
template <std::size_t N>
constexpr std::array<SyscallRow, 256> buildSyscallTable(const NumberedRow (&rows)[N]) {
    std::array<SyscallRow, 256> t{};
    // The default goes into all 256 rows first, so no function pointer or name is left null; the
    // listed rows then replace it. Reversing the two loops would wipe out the assigned calls.
    for (auto& r : t) r = {SYSCALL_NI, "SYSCALL_NI"};
    // If a number were listed twice, the later row would win without any message.
    for (const auto& r : rows) t[r.number] = r.row;
    return t;
}

// The position of a row in this list has no effect, only its number counts, and gaps such as 26 to
// 31 fall to SYSCALL_NI. To make a pausing call answer, replace its Pausing entry with a function
// and the name to show in the trace.
constexpr NumberedRow kAssigned[] = {
    {0, {Pausing("SYSCALL_RFU000_FullReset")}},
    {1, {Pausing("SYSCALL_ResetEE")}},
    {2, {SYSCALL_SetGsCrt, "SYSCALL_SetGsCrt"}},
    {3, {Pausing("SYSCALL_RFU003")}},
    {4, {SYSCALL_Exit, "SYSCALL_Exit"}},
    {5, {Pausing("SYSCALL_RFU005")}},
    {6, {Pausing("SYSCALL_LoadPS2Exe")}},
    {7, {Pausing("SYSCALL_ExecPS2")}},
    {8, {Pausing("SYSCALL_RFU008")}},
    {9, {Pausing("SYSCALL_RFU009")}},
    {10, {Pausing("SYSCALL_AddSbusIntcHandler")}},
    {11, {Pausing("SYSCALL_RemoveSbusIntcHandler")}},
    {12, {Pausing("SYSCALL_Interrupt2Iop")}},
    {13, {Pausing("SYSCALL_SetVTLBRefillHandler")}},
    {14, {Pausing("SYSCALL_SetVCommonHandler")}},
    {15, {Pausing("SYSCALL_SetVInterruptHandler")}},
    {16, {Pausing("SYSCALL_AddIntcHandler")}},
    {17, {Pausing("SYSCALL_RemoveIntcHandler")}},
    {18, {SYSCALL_AddDmacHandler, "SYSCALL_AddDmacHandler"}},
    {19, {Pausing("SYSCALL_RemoveDmacHandler")}},
    {20, {Pausing("SYSCALL__EnableIntc")}},
    {21, {Pausing("SYSCALL__DisableIntc")}},
    {22, {SYSCALL__EnableDmac, "SYSCALL__EnableDmac"}},
    {23, {Pausing("SYSCALL__DisableDmac")}},
    {24, {Pausing("SYSCALL__SetAlarm")}},
    {25, {Pausing("SYSCALL__ReleaseAlarm")}},
    {32, {Pausing("SYSCALL_CreateThread")}},
    {33, {Pausing("SYSCALL_DeleteThread")}},
    {34, {Pausing("SYSCALL_StartThread")}},
    {35, {Pausing("SYSCALL_ExitThread")}},
    {36, {Pausing("SYSCALL_ExitDeleteThread")}},
    {37, {Pausing("SYSCALL_TerminateThread")}},
    {39, {Pausing("SYSCALL_DisableDispatchThread")}},
    {40, {Pausing("SYSCALL_EnableDispatchThread")}},
    {41, {Pausing("SYSCALL_ChangeThreadPriority")}},
    {43, {Pausing("SYSCALL_RotateThreadReadyQueue")}},
    {45, {Pausing("SYSCALL_ReleaseWaitThread")}},
    {47, {Pausing("SYSCALL_GetThreadId")}},
    {48, {Pausing("SYSCALL_ReferThreadStatus")}},
    {50, {Pausing("SYSCALL_SleepThread")}},
    {51, {Pausing("SYSCALL_WakeupThread")}},
    {53, {Pausing("SYSCALL_CancelWakeupThread")}},
    {55, {Pausing("SYSCALL_SuspendThread")}},
    {57, {Pausing("SYSCALL_ResumeThread")}},
    {59, {Pausing("SYSCALL_JoinThread")}},
    {60, {SYSCALL_RFU060, "SYSCALL_RFU060"}},
    {61, {SYSCALL_RFU061, "SYSCALL_RFU061"}},
    {62, {Pausing("SYSCALL_EndOfHeap")}},
    {63, {Pausing("SYSCALL_RFU063")}},
    {64, {SYSCALL_CreateSema, "SYSCALL_CreateSema"}},
    {65, {SYSCALL_DeleteSema, "SYSCALL_DeleteSema"}},
    {66, {Pausing("SYSCALL_SignalSema")}},
    {68, {SYSCALL_WaitSema, "SYSCALL_WaitSema"}},
    {69, {Pausing("SYSCALL_PollSema")}},
    {71, {Pausing("SYSCALL_ReferSemaStatus")}},
    {73, {Pausing("SYSCALL_RFU073")}},
    {74, {Pausing("SYSCALL_SetOsdConfigParam")}},
    {75, {Pausing("SYSCALL_GetOsdConfigParam")}},
    {76, {Pausing("SYSCALL_GetGsHParam")}},
    {77, {Pausing("SYSCALL_GetGsVParam")}},
    {78, {Pausing("SYSCALL_SetGsHParam")}},
    {79, {Pausing("SYSCALL_SetGsVParam")}},
    {80, {Pausing("SYSCALL_RFU080_CreateEventFlag")}},
    {81, {Pausing("SYSCALL_RFU081_DeleteEventFlag")}},
    {82, {Pausing("SYSCALL_RFU082_SetEventFlag")}},
    {83, {Pausing("SYSCALL_RFU083_iSetEventFlag")}},
    {84, {Pausing("SYSCALL_RFU084_ClearEventFlag")}},
    {85, {Pausing("SYSCALL_RFU085_iClearEventFlag")}},
    {86, {Pausing("SYSCALL_RFU086_WaitEvnetFlag")}},
    {87, {Pausing("SYSCALL_RFU087_PollEvnetFlag")}},
    {88, {Pausing("SYSCALL_RFU088_iPollEvnetFlag")}},
    {89, {Pausing("SYSCALL_RFU089_ReferEventFlagStatus")}},
    {91, {Pausing("SYSCALL_RFU091")}},
    {92, {Pausing("SYSCALL_EnableIntcHandler")}},
    {93, {Pausing("SYSCALL_DisableIntcHandler")}},
    {94, {Pausing("SYSCALL_EnableDmacHandler")}},
    {95, {Pausing("SYSCALL_DisableDmacHandler")}},
    {96, {Pausing("SYSCALL_KSeg0")}},
    {97, {Pausing("SYSCALL_EnableCache")}},
    {98, {Pausing("SYSCALL_DisableCache")}},
    {99, {Pausing("SYSCALL_GetCop0")}},
    {100, {SYSCALL_FlushCache, "SYSCALL_FlushCache"}},
    {102, {Pausing("SYSCALL_CpuConfig")}},
    {107, {Pausing("SYSCALL_sceSifStopDma")}},
    {108, {Pausing("SYSCALL_SetCPUTimerHandler")}},
    {109, {Pausing("SYSCALL_SetCPUTimer")}},
    {110, {Pausing("SYSCALL_ForceRead")}},
    {111, {Pausing("SYSCALL_ForceWrite")}},
    {112, {SYSCALL_GsGetIMR, "SYSCALL_GsGetIMR"}},
    {113, {SYSCALL_GsPutIMR, "SYSCALL_GsPutIMR"}},
    {114, {Pausing("SYSCALL_SetPgifHandler")}},
    {115, {Pausing("SYSCALL_SetVSyncFlag")}},
    {116, {Pausing("SYSCALL_RFU116")}},
    {117, {Pausing("SYSCALL_print")}},
    {118, {Pausing("SYSCALL_sceSifDmaStat")}},
    {119, {SYSCALL_sceSifSetDma, "SYSCALL_sceSifSetDma"}},
    {120, {SYSCALL_sceSifSetDChain, "SYSCALL_sceSifSetDChain"}},
    {121, {Pausing("SYSCALL_sceSifSetReg")}},
    {122, {SYSCALL_sceSifGetReg, "SYSCALL_sceSifGetReg"}},
    {123, {Pausing("SYSCALL_ExecOSD")}},
    {124, {Pausing("SYSCALL_Deci2Call")}},
    {125, {Pausing("SYSCALL_PSMode")}},
    {126, {Pausing("SYSCALL_MachineType")}},
    {127, {Pausing("SYSCALL_GetMemorySize")}},
    {136, {Pausing("SYSCALL_isceSifSetDChain")}},
    {137, {Pausing("SYSCALL_isceSifSetDma")}},
    {138, {Pausing("SYSCALL_isceSifDmaStat")}},
    {143, {SYSCALL_iGsPutIMR, "SYSCALL_iGsPutIMR"}},
    {144, {SYSCALL_iGsGetIMR, "SYSCALL_iGsGetIMR"}},
    {150, {Pausing("SYSCALL_iCpuConfig")}},
    {152, {Pausing("SYSCALL_iFlushCache")}},
    {153, {Pausing("SYSCALL_iGetCop0")}},
    {156, {SYSCALL_UKN_1, "SYSCALL_UKN_1"}},
    {161, {Pausing("SYSCALL_iDisableDmacHandler")}},
    {162, {Pausing("SYSCALL_iEnableDmacHandler")}},
    {163, {Pausing("SYSCALL_iDisableIntcHandler")}},
    {164, {Pausing("SYSCALL_iEnableIntcHandler")}},
    {166, {Pausing("SYSCALL_RFU090_iReferEventFlagStatus")}},
    {184, {Pausing("SYSCALL_iReferSemaStatus")}},
    {186, {Pausing("SYSCALL_iPollSema")}},
    {189, {Pausing("SYSCALL_iSignalSema")}},
    {198, {Pausing("SYSCALL_iResumeThread")}},
    {200, {Pausing("SYSCALL_iSuspendThread")}},
    {202, {Pausing("SYSCALL_iCancelWakeupThread")}},
    {204, {Pausing("SYSCALL_iWakeupThread")}},
    {207, {Pausing("SYSCALL_iReferThreadStatus")}},
    {210, {Pausing("SYSCALL_iReleaseWaitThread")}},
    {212, {Pausing("SYSCALL_iRotateThreadReadyQueue")}},
    {214, {Pausing("SYSCALL_iChangeThreadPriority")}},
    {218, {Pausing("SYSCALL_iTerminateThread")}},
    {225, {Pausing("SYSCALL__iReleaseAlarm")}},
    {226, {Pausing("SYSCALL__iSetAlarm")}},
    {227, {Pausing("SYSCALL__iDisableDmac")}},
    {228, {Pausing("SYSCALL__iEnableDmac")}},
    {229, {Pausing("SYSCALL__iDisableIntc")}},
    {230, {Pausing("SYSCALL__iEnableIntc")}},
};

// Being constexpr, the table is worked out by the compiler, so a number outside 0 to 255 in
// kAssigned stops the build instead of writing past the array.
constexpr std::array<SyscallRow, 256> kSyscallTable = buildSyscallTable(kAssigned);

// The indices 0 to 255 expand in order into one initializer for each slot, so slot n receives the
// function of row n.
template <std::size_t... I>
constexpr std::array<SyscallFunction, 256> functionsOf(std::index_sequence<I...>) {
    return {kSyscallTable[I].fct...};
}

// The same expansion for the names; both must run over the same indices for a name to match its
// function.
template <std::size_t... I>
constexpr std::array<const char*, 256> namesOf(std::index_sequence<I...>) {
    return {kSyscallTable[I].name...};
}

}  // namespace

// With 256 entries, any uint8_t from SyscallNumber is a valid index, so a lookup needs no range
// check.
const std::array<SyscallFunction, 256> syscall_fct = functionsOf(std::make_index_sequence<256>());
// The trace and pause functions above use this array before its definition, relying on the
// declaration in an included header.
const std::array<const char*, 256> debug_syscall = namesOf(std::make_index_sequence<256>());
