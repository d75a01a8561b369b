// What the kernel-call functions share: the trace line every traced call
// begins with, the step past the syscall instruction, the working calls the
// table names, and the FlushCache counter.
#pragma once
#include <cstdint>

// The call number as the table sees it: bits 0-7 of v1.
uint8_t SyscallNumber();
// "%8.8llx : %s 0x%x %d \n" with pc, the entry's name and the call number.
void PrintSyscallTraceLine();
// The common line when the kernel-call trace is on; returns whether it is.
bool TraceSyscall();
// pc past the syscall instruction.
void SyscallAdvance();
// v0 bits 0-63; bits 64-127 keep their value.
void SetSyscallResult(uint64_t value);

extern uint64_t NbFlushCache;

void SYSCALL_SetGsCrt();
void SYSCALL_RFU060();
void SYSCALL_RFU061();
void SYSCALL_CreateSema();
void SYSCALL_DeleteSema();
void SYSCALL_WaitSema();
void SYSCALL_FlushCache();
void SYSCALL_GsGetIMR();
void SYSCALL_sceSifSetDChain();
void SYSCALL_sceSifGetReg();
void SYSCALL_iGsPutIMR();
void SYSCALL_iGsGetIMR();
void SYSCALL_UKN_1();
void SYSCALL_AddDmacHandler();
void SYSCALL__EnableDmac();
void SYSCALL_GsPutIMR();
void SYSCALL_sceSifSetDma();

// A 32-bit word of main RAM at a physical offset; 0 for a word that does not
// lie wholly inside main RAM.
uint32_t MainRamWord(uint64_t offset);
