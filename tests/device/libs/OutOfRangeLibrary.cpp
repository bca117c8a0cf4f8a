// A device library that answers outside the documented ranges: a ROM version read that reports
// success and fills nothing, a storage kind of 9, a flash type no part uses. Built a second time
// without SF_CMDread_Status, as a library that lacks a function.
#include "device/TindrelDevice.h"

extern "C" {

int Initialize_DriverInterface(void) {
    return 1;
}
bool UnInitialize_DriverInterface(void) {
    return true;
}
bool GetRomVersion(char*) {
    return true;
}
bool ProbeMem(unsigned char* kind) {
    *kind = 9;
    return true;
}
bool ReqToDriver(unsigned char, uint32_t, unsigned char*, uint32_t) {
    return false;
}
bool GetBypassLength(uint32_t*) {
    return false;
}
bool SetWriteProtect(bool, uint16_t*, unsigned char*) {
    return false;
}
bool EraseSF(void) {
    return false;
}
bool SectorEraseSF(int) {
    return false;
}
int GetFlashType(void) {
    return 42;
}
void SetFlashType(int) {}
bool PullCpuRate(bool) {
    return false;
}
int ResetDevice(void) {
    return 0;
}
bool IsNewSensorTable(void) {
    return false;
}
bool ProcReadFromASIC(uint16_t, unsigned char*) {
    return false;
}
bool ProcWriteToASIC(uint16_t, unsigned char) {
    return false;
}
bool SF_WaitReady(void) {
    return false;
}
#ifndef LEAVE_OUT_STATUS_READ
bool SF_CMDread_Status(unsigned char*) {
    return false;
}
#endif
}
