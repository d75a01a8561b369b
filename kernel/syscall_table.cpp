// The kernel-call table: 256 functions and their names, indexed by call
// number. Most calls only stop the guest on the syscall instruction so that
// the user sees what the program asked for; unassigned numbers say so.
#include <cstdio>
#include <utility>
#include "cpu/r5900.h"
#include "kernel/syscall.h"
#include "kernel/syscall_internal.h"
#include "shell/zolv_config.h"

uint8_t SyscallNumber() { return uint8_t(MipsCpu.gpr[3].lo); }

void PrintSyscallTraceLine() {
    const uint8_t n = SyscallNumber();
    printf("%8.8llx : %s 0x%x %d \n", (unsigned long long)MipsCpu.pc, debug_syscall[n], unsigned(n),
           int(int8_t(n)));
}

bool TraceSyscall() {
    if (debug_print_syscall != 1) return false;
    PrintSyscallTraceLine();
    return true;
}

void SyscallAdvance() { MipsCpu.pc += 4; }

void SetSyscallResult(uint64_t value) { MipsCpu.gpr[2].lo = value; }

namespace {

// pc stays on the syscall, so resuming or stepping asks the same call again.
void PauseOnCall() {
    TraceSyscall();
    MipsCpu.runMode = 1;
}

void SYSCALL_NI() {
    const uint8_t n = SyscallNumber();
    printf("%8.8llx : Syscall_NI ( %x h) s8:%d u8:%d\n", (unsigned long long)MipsCpu.pc, unsigned(n),
           int(int8_t(n)), unsigned(n));
    MipsCpu.runMode = 1;
}

void SYSCALL_RFU000_FullReset() { PauseOnCall(); }
void SYSCALL_ResetEE() { PauseOnCall(); }
void SYSCALL_RFU003() { PauseOnCall(); }
void SYSCALL_Exit() { PauseOnCall(); }
void SYSCALL_RFU005() { PauseOnCall(); }
void SYSCALL_LoadPS2Exe() { PauseOnCall(); }
void SYSCALL_ExecPS2() { PauseOnCall(); }
void SYSCALL_RFU008() { PauseOnCall(); }
void SYSCALL_RFU009() { PauseOnCall(); }
void SYSCALL_AddSbusIntcHandler() { PauseOnCall(); }
void SYSCALL_RemoveSbusIntcHandler() { PauseOnCall(); }
void SYSCALL_Interrupt2Iop() { PauseOnCall(); }
void SYSCALL_SetVTLBRefillHandler() { PauseOnCall(); }
void SYSCALL_SetVCommonHandler() { PauseOnCall(); }
void SYSCALL_SetVInterruptHandler() { PauseOnCall(); }
void SYSCALL_AddIntcHandler() { PauseOnCall(); }
void SYSCALL_RemoveIntcHandler() { PauseOnCall(); }
void SYSCALL_RemoveDmacHandler() { PauseOnCall(); }
void SYSCALL__EnableIntc() { PauseOnCall(); }
void SYSCALL__DisableIntc() { PauseOnCall(); }
void SYSCALL__DisableDmac() { PauseOnCall(); }
void SYSCALL__SetAlarm() { PauseOnCall(); }
void SYSCALL__ReleaseAlarm() { PauseOnCall(); }
void SYSCALL_CreateThread() { PauseOnCall(); }
void SYSCALL_DeleteThread() { PauseOnCall(); }
void SYSCALL_StartThread() { PauseOnCall(); }
void SYSCALL_ExitThread() { PauseOnCall(); }
void SYSCALL_ExitDeleteThread() { PauseOnCall(); }
void SYSCALL_TerminateThread() { PauseOnCall(); }
void SYSCALL_DisableDispatchThread() { PauseOnCall(); }
void SYSCALL_EnableDispatchThread() { PauseOnCall(); }
void SYSCALL_ChangeThreadPriority() { PauseOnCall(); }
void SYSCALL_RotateThreadReadyQueue() { PauseOnCall(); }
void SYSCALL_ReleaseWaitThread() { PauseOnCall(); }
void SYSCALL_GetThreadId() { PauseOnCall(); }
void SYSCALL_ReferThreadStatus() { PauseOnCall(); }
void SYSCALL_SleepThread() { PauseOnCall(); }
void SYSCALL_WakeupThread() { PauseOnCall(); }
void SYSCALL_CancelWakeupThread() { PauseOnCall(); }
void SYSCALL_SuspendThread() { PauseOnCall(); }
void SYSCALL_ResumeThread() { PauseOnCall(); }
void SYSCALL_JoinThread() { PauseOnCall(); }
void SYSCALL_EndOfHeap() { PauseOnCall(); }
void SYSCALL_RFU063() { PauseOnCall(); }
void SYSCALL_SignalSema() { PauseOnCall(); }
void SYSCALL_PollSema() { PauseOnCall(); }
void SYSCALL_ReferSemaStatus() { PauseOnCall(); }
void SYSCALL_RFU073() { PauseOnCall(); }
void SYSCALL_SetOsdConfigParam() { PauseOnCall(); }
void SYSCALL_GetOsdConfigParam() { PauseOnCall(); }
void SYSCALL_GetGsHParam() { PauseOnCall(); }
void SYSCALL_GetGsVParam() { PauseOnCall(); }
void SYSCALL_SetGsHParam() { PauseOnCall(); }
void SYSCALL_SetGsVParam() { PauseOnCall(); }
void SYSCALL_RFU080_CreateEventFlag() { PauseOnCall(); }
void SYSCALL_RFU081_DeleteEventFlag() { PauseOnCall(); }
void SYSCALL_RFU082_SetEventFlag() { PauseOnCall(); }
void SYSCALL_RFU083_iSetEventFlag() { PauseOnCall(); }
void SYSCALL_RFU084_ClearEventFlag() { PauseOnCall(); }
void SYSCALL_RFU085_iClearEventFlag() { PauseOnCall(); }
void SYSCALL_RFU086_WaitEvnetFlag() { PauseOnCall(); }
void SYSCALL_RFU087_PollEvnetFlag() { PauseOnCall(); }
void SYSCALL_RFU088_iPollEvnetFlag() { PauseOnCall(); }
void SYSCALL_RFU089_ReferEventFlagStatus() { PauseOnCall(); }
void SYSCALL_RFU091() { PauseOnCall(); }
void SYSCALL_EnableIntcHandler() { PauseOnCall(); }
void SYSCALL_DisableIntcHandler() { PauseOnCall(); }
void SYSCALL_EnableDmacHandler() { PauseOnCall(); }
void SYSCALL_DisableDmacHandler() { PauseOnCall(); }
void SYSCALL_KSeg0() { PauseOnCall(); }
void SYSCALL_EnableCache() { PauseOnCall(); }
void SYSCALL_DisableCache() { PauseOnCall(); }
void SYSCALL_GetCop0() { PauseOnCall(); }
void SYSCALL_CpuConfig() { PauseOnCall(); }
void SYSCALL_sceSifStopDma() { PauseOnCall(); }
void SYSCALL_SetCPUTimerHandler() { PauseOnCall(); }
void SYSCALL_SetCPUTimer() { PauseOnCall(); }
void SYSCALL_ForceRead() { PauseOnCall(); }
void SYSCALL_ForceWrite() { PauseOnCall(); }
void SYSCALL_SetPgifHandler() { PauseOnCall(); }
void SYSCALL_SetVSyncFlag() { PauseOnCall(); }
void SYSCALL_RFU116() { PauseOnCall(); }
void SYSCALL_print() { PauseOnCall(); }
void SYSCALL_sceSifDmaStat() { PauseOnCall(); }
void SYSCALL_sceSifSetReg() { PauseOnCall(); }
void SYSCALL_ExecOSD() { PauseOnCall(); }
void SYSCALL_Deci2Call() { PauseOnCall(); }
void SYSCALL_PSMode() { PauseOnCall(); }
void SYSCALL_MachineType() { PauseOnCall(); }
void SYSCALL_GetMemorySize() { PauseOnCall(); }
void SYSCALL_isceSifSetDChain() { PauseOnCall(); }
void SYSCALL_isceSifSetDma() { PauseOnCall(); }
void SYSCALL_isceSifDmaStat() { PauseOnCall(); }
void SYSCALL_iCpuConfig() { PauseOnCall(); }
void SYSCALL_iFlushCache() { PauseOnCall(); }
void SYSCALL_iGetCop0() { PauseOnCall(); }
void SYSCALL_iDisableDmacHandler() { PauseOnCall(); }
void SYSCALL_iEnableDmacHandler() { PauseOnCall(); }
void SYSCALL_iDisableIntcHandler() { PauseOnCall(); }
void SYSCALL_iEnableIntcHandler() { PauseOnCall(); }
void SYSCALL_RFU090_iReferEventFlagStatus() { PauseOnCall(); }
void SYSCALL_iReferSemaStatus() { PauseOnCall(); }
void SYSCALL_iPollSema() { PauseOnCall(); }
void SYSCALL_iSignalSema() { PauseOnCall(); }
void SYSCALL_iResumeThread() { PauseOnCall(); }
void SYSCALL_iSuspendThread() { PauseOnCall(); }
void SYSCALL_iCancelWakeupThread() { PauseOnCall(); }
void SYSCALL_iWakeupThread() { PauseOnCall(); }
void SYSCALL_iReferThreadStatus() { PauseOnCall(); }
void SYSCALL_iReleaseWaitThread() { PauseOnCall(); }
void SYSCALL_iRotateThreadReadyQueue() { PauseOnCall(); }
void SYSCALL_iChangeThreadPriority() { PauseOnCall(); }
void SYSCALL_iTerminateThread() { PauseOnCall(); }
void SYSCALL__iReleaseAlarm() { PauseOnCall(); }
void SYSCALL__iSetAlarm() { PauseOnCall(); }
void SYSCALL__iDisableDmac() { PauseOnCall(); }
void SYSCALL__iEnableDmac() { PauseOnCall(); }
void SYSCALL__iDisableIntc() { PauseOnCall(); }
void SYSCALL__iEnableIntc() { PauseOnCall(); }

struct SyscallRow {
    SyscallFunction fct;
    const char* name;
};

struct NumberedRow {
    int number;
    SyscallRow row;
};

// Every number not listed is unassigned.
template <std::size_t N>
constexpr std::array<SyscallRow, 256> buildSyscallTable(const NumberedRow (&rows)[N]) {
    std::array<SyscallRow, 256> t{};
    for (auto& r : t) r = {SYSCALL_NI, "SYSCALL_NI"};
    for (const auto& r : rows) t[r.number] = r.row;
    return t;
}

constexpr NumberedRow kAssigned[] = {
    {0, {SYSCALL_RFU000_FullReset, "SYSCALL_RFU000_FullReset"}},
    {1, {SYSCALL_ResetEE, "SYSCALL_ResetEE"}},
    {2, {SYSCALL_SetGsCrt, "SYSCALL_SetGsCrt"}},
    {3, {SYSCALL_RFU003, "SYSCALL_RFU003"}},
    {4, {SYSCALL_Exit, "SYSCALL_Exit"}},
    {5, {SYSCALL_RFU005, "SYSCALL_RFU005"}},
    {6, {SYSCALL_LoadPS2Exe, "SYSCALL_LoadPS2Exe"}},
    {7, {SYSCALL_ExecPS2, "SYSCALL_ExecPS2"}},
    {8, {SYSCALL_RFU008, "SYSCALL_RFU008"}},
    {9, {SYSCALL_RFU009, "SYSCALL_RFU009"}},
    {10, {SYSCALL_AddSbusIntcHandler, "SYSCALL_AddSbusIntcHandler"}},
    {11, {SYSCALL_RemoveSbusIntcHandler, "SYSCALL_RemoveSbusIntcHandler"}},
    {12, {SYSCALL_Interrupt2Iop, "SYSCALL_Interrupt2Iop"}},
    {13, {SYSCALL_SetVTLBRefillHandler, "SYSCALL_SetVTLBRefillHandler"}},
    {14, {SYSCALL_SetVCommonHandler, "SYSCALL_SetVCommonHandler"}},
    {15, {SYSCALL_SetVInterruptHandler, "SYSCALL_SetVInterruptHandler"}},
    {16, {SYSCALL_AddIntcHandler, "SYSCALL_AddIntcHandler"}},
    {17, {SYSCALL_RemoveIntcHandler, "SYSCALL_RemoveIntcHandler"}},
    {18, {SYSCALL_AddDmacHandler, "SYSCALL_AddDmacHandler"}},
    {19, {SYSCALL_RemoveDmacHandler, "SYSCALL_RemoveDmacHandler"}},
    {20, {SYSCALL__EnableIntc, "SYSCALL__EnableIntc"}},
    {21, {SYSCALL__DisableIntc, "SYSCALL__DisableIntc"}},
    {22, {SYSCALL__EnableDmac, "SYSCALL__EnableDmac"}},
    {23, {SYSCALL__DisableDmac, "SYSCALL__DisableDmac"}},
    {24, {SYSCALL__SetAlarm, "SYSCALL__SetAlarm"}},
    {25, {SYSCALL__ReleaseAlarm, "SYSCALL__ReleaseAlarm"}},
    {32, {SYSCALL_CreateThread, "SYSCALL_CreateThread"}},
    {33, {SYSCALL_DeleteThread, "SYSCALL_DeleteThread"}},
    {34, {SYSCALL_StartThread, "SYSCALL_StartThread"}},
    {35, {SYSCALL_ExitThread, "SYSCALL_ExitThread"}},
    {36, {SYSCALL_ExitDeleteThread, "SYSCALL_ExitDeleteThread"}},
    {37, {SYSCALL_TerminateThread, "SYSCALL_TerminateThread"}},
    {39, {SYSCALL_DisableDispatchThread, "SYSCALL_DisableDispatchThread"}},
    {40, {SYSCALL_EnableDispatchThread, "SYSCALL_EnableDispatchThread"}},
    {41, {SYSCALL_ChangeThreadPriority, "SYSCALL_ChangeThreadPriority"}},
    {43, {SYSCALL_RotateThreadReadyQueue, "SYSCALL_RotateThreadReadyQueue"}},
    {45, {SYSCALL_ReleaseWaitThread, "SYSCALL_ReleaseWaitThread"}},
    {47, {SYSCALL_GetThreadId, "SYSCALL_GetThreadId"}},
    {48, {SYSCALL_ReferThreadStatus, "SYSCALL_ReferThreadStatus"}},
    {50, {SYSCALL_SleepThread, "SYSCALL_SleepThread"}},
    {51, {SYSCALL_WakeupThread, "SYSCALL_WakeupThread"}},
    {53, {SYSCALL_CancelWakeupThread, "SYSCALL_CancelWakeupThread"}},
    {55, {SYSCALL_SuspendThread, "SYSCALL_SuspendThread"}},
    {57, {SYSCALL_ResumeThread, "SYSCALL_ResumeThread"}},
    {59, {SYSCALL_JoinThread, "SYSCALL_JoinThread"}},
    {60, {SYSCALL_RFU060, "SYSCALL_RFU060"}},
    {61, {SYSCALL_RFU061, "SYSCALL_RFU061"}},
    {62, {SYSCALL_EndOfHeap, "SYSCALL_EndOfHeap"}},
    {63, {SYSCALL_RFU063, "SYSCALL_RFU063"}},
    {64, {SYSCALL_CreateSema, "SYSCALL_CreateSema"}},
    {65, {SYSCALL_DeleteSema, "SYSCALL_DeleteSema"}},
    {66, {SYSCALL_SignalSema, "SYSCALL_SignalSema"}},
    {68, {SYSCALL_WaitSema, "SYSCALL_WaitSema"}},
    {69, {SYSCALL_PollSema, "SYSCALL_PollSema"}},
    {71, {SYSCALL_ReferSemaStatus, "SYSCALL_ReferSemaStatus"}},
    {73, {SYSCALL_RFU073, "SYSCALL_RFU073"}},
    {74, {SYSCALL_SetOsdConfigParam, "SYSCALL_SetOsdConfigParam"}},
    {75, {SYSCALL_GetOsdConfigParam, "SYSCALL_GetOsdConfigParam"}},
    {76, {SYSCALL_GetGsHParam, "SYSCALL_GetGsHParam"}},
    {77, {SYSCALL_GetGsVParam, "SYSCALL_GetGsVParam"}},
    {78, {SYSCALL_SetGsHParam, "SYSCALL_SetGsHParam"}},
    {79, {SYSCALL_SetGsVParam, "SYSCALL_SetGsVParam"}},
    {80, {SYSCALL_RFU080_CreateEventFlag, "SYSCALL_RFU080_CreateEventFlag"}},
    {81, {SYSCALL_RFU081_DeleteEventFlag, "SYSCALL_RFU081_DeleteEventFlag"}},
    {82, {SYSCALL_RFU082_SetEventFlag, "SYSCALL_RFU082_SetEventFlag"}},
    {83, {SYSCALL_RFU083_iSetEventFlag, "SYSCALL_RFU083_iSetEventFlag"}},
    {84, {SYSCALL_RFU084_ClearEventFlag, "SYSCALL_RFU084_ClearEventFlag"}},
    {85, {SYSCALL_RFU085_iClearEventFlag, "SYSCALL_RFU085_iClearEventFlag"}},
    {86, {SYSCALL_RFU086_WaitEvnetFlag, "SYSCALL_RFU086_WaitEvnetFlag"}},
    {87, {SYSCALL_RFU087_PollEvnetFlag, "SYSCALL_RFU087_PollEvnetFlag"}},
    {88, {SYSCALL_RFU088_iPollEvnetFlag, "SYSCALL_RFU088_iPollEvnetFlag"}},
    {89, {SYSCALL_RFU089_ReferEventFlagStatus, "SYSCALL_RFU089_ReferEventFlagStatus"}},
    {91, {SYSCALL_RFU091, "SYSCALL_RFU091"}},
    {92, {SYSCALL_EnableIntcHandler, "SYSCALL_EnableIntcHandler"}},
    {93, {SYSCALL_DisableIntcHandler, "SYSCALL_DisableIntcHandler"}},
    {94, {SYSCALL_EnableDmacHandler, "SYSCALL_EnableDmacHandler"}},
    {95, {SYSCALL_DisableDmacHandler, "SYSCALL_DisableDmacHandler"}},
    {96, {SYSCALL_KSeg0, "SYSCALL_KSeg0"}},
    {97, {SYSCALL_EnableCache, "SYSCALL_EnableCache"}},
    {98, {SYSCALL_DisableCache, "SYSCALL_DisableCache"}},
    {99, {SYSCALL_GetCop0, "SYSCALL_GetCop0"}},
    {100, {SYSCALL_FlushCache, "SYSCALL_FlushCache"}},
    {102, {SYSCALL_CpuConfig, "SYSCALL_CpuConfig"}},
    {107, {SYSCALL_sceSifStopDma, "SYSCALL_sceSifStopDma"}},
    {108, {SYSCALL_SetCPUTimerHandler, "SYSCALL_SetCPUTimerHandler"}},
    {109, {SYSCALL_SetCPUTimer, "SYSCALL_SetCPUTimer"}},
    {110, {SYSCALL_ForceRead, "SYSCALL_ForceRead"}},
    {111, {SYSCALL_ForceWrite, "SYSCALL_ForceWrite"}},
    {112, {SYSCALL_GsGetIMR, "SYSCALL_GsGetIMR"}},
    {113, {SYSCALL_GsPutIMR, "SYSCALL_GsPutIMR"}},
    {114, {SYSCALL_SetPgifHandler, "SYSCALL_SetPgifHandler"}},
    {115, {SYSCALL_SetVSyncFlag, "SYSCALL_SetVSyncFlag"}},
    {116, {SYSCALL_RFU116, "SYSCALL_RFU116"}},
    {117, {SYSCALL_print, "SYSCALL_print"}},
    {118, {SYSCALL_sceSifDmaStat, "SYSCALL_sceSifDmaStat"}},
    {119, {SYSCALL_sceSifSetDma, "SYSCALL_sceSifSetDma"}},
    {120, {SYSCALL_sceSifSetDChain, "SYSCALL_sceSifSetDChain"}},
    {121, {SYSCALL_sceSifSetReg, "SYSCALL_sceSifSetReg"}},
    {122, {SYSCALL_sceSifGetReg, "SYSCALL_sceSifGetReg"}},
    {123, {SYSCALL_ExecOSD, "SYSCALL_ExecOSD"}},
    {124, {SYSCALL_Deci2Call, "SYSCALL_Deci2Call"}},
    {125, {SYSCALL_PSMode, "SYSCALL_PSMode"}},
    {126, {SYSCALL_MachineType, "SYSCALL_MachineType"}},
    {127, {SYSCALL_GetMemorySize, "SYSCALL_GetMemorySize"}},
    {136, {SYSCALL_isceSifSetDChain, "SYSCALL_isceSifSetDChain"}},
    {137, {SYSCALL_isceSifSetDma, "SYSCALL_isceSifSetDma"}},
    {138, {SYSCALL_isceSifDmaStat, "SYSCALL_isceSifDmaStat"}},
    {143, {SYSCALL_iGsPutIMR, "SYSCALL_iGsPutIMR"}},
    {144, {SYSCALL_iGsGetIMR, "SYSCALL_iGsGetIMR"}},
    {150, {SYSCALL_iCpuConfig, "SYSCALL_iCpuConfig"}},
    {152, {SYSCALL_iFlushCache, "SYSCALL_iFlushCache"}},
    {153, {SYSCALL_iGetCop0, "SYSCALL_iGetCop0"}},
    {156, {SYSCALL_UKN_1, "SYSCALL_UKN_1"}},
    {161, {SYSCALL_iDisableDmacHandler, "SYSCALL_iDisableDmacHandler"}},
    {162, {SYSCALL_iEnableDmacHandler, "SYSCALL_iEnableDmacHandler"}},
    {163, {SYSCALL_iDisableIntcHandler, "SYSCALL_iDisableIntcHandler"}},
    {164, {SYSCALL_iEnableIntcHandler, "SYSCALL_iEnableIntcHandler"}},
    {166, {SYSCALL_RFU090_iReferEventFlagStatus, "SYSCALL_RFU090_iReferEventFlagStatus"}},
    {184, {SYSCALL_iReferSemaStatus, "SYSCALL_iReferSemaStatus"}},
    {186, {SYSCALL_iPollSema, "SYSCALL_iPollSema"}},
    {189, {SYSCALL_iSignalSema, "SYSCALL_iSignalSema"}},
    {198, {SYSCALL_iResumeThread, "SYSCALL_iResumeThread"}},
    {200, {SYSCALL_iSuspendThread, "SYSCALL_iSuspendThread"}},
    {202, {SYSCALL_iCancelWakeupThread, "SYSCALL_iCancelWakeupThread"}},
    {204, {SYSCALL_iWakeupThread, "SYSCALL_iWakeupThread"}},
    {207, {SYSCALL_iReferThreadStatus, "SYSCALL_iReferThreadStatus"}},
    {210, {SYSCALL_iReleaseWaitThread, "SYSCALL_iReleaseWaitThread"}},
    {212, {SYSCALL_iRotateThreadReadyQueue, "SYSCALL_iRotateThreadReadyQueue"}},
    {214, {SYSCALL_iChangeThreadPriority, "SYSCALL_iChangeThreadPriority"}},
    {218, {SYSCALL_iTerminateThread, "SYSCALL_iTerminateThread"}},
    {225, {SYSCALL__iReleaseAlarm, "SYSCALL__iReleaseAlarm"}},
    {226, {SYSCALL__iSetAlarm, "SYSCALL__iSetAlarm"}},
    {227, {SYSCALL__iDisableDmac, "SYSCALL__iDisableDmac"}},
    {228, {SYSCALL__iEnableDmac, "SYSCALL__iEnableDmac"}},
    {229, {SYSCALL__iDisableIntc, "SYSCALL__iDisableIntc"}},
    {230, {SYSCALL__iEnableIntc, "SYSCALL__iEnableIntc"}},
};

constexpr std::array<SyscallRow, 256> kSyscallTable = buildSyscallTable(kAssigned);

template <std::size_t... I>
constexpr std::array<SyscallFunction, 256> functionsOf(std::index_sequence<I...>) {
    return {kSyscallTable[I].fct...};
}

template <std::size_t... I>
constexpr std::array<const char*, 256> namesOf(std::index_sequence<I...>) {
    return {kSyscallTable[I].name...};
}

}  // namespace

const std::array<SyscallFunction, 256> syscall_fct = functionsOf(std::make_index_sequence<256>());
const std::array<const char*, 256> debug_syscall = namesOf(std::make_index_sequence<256>());
