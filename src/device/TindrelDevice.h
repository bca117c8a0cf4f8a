/* The device-access functions a camera maker's shared object exports for Tindrel.
 *
 * Plain C, so that any compiler can build a library that Tindrel loads with dlopen. Tindrel
 * resolves every function below by name when it starts and refuses a library that lacks one.
 *
 * Calling rules the library may rely on:
 * - Tindrel makes one call at a time: no two calls overlap, whichever thread makes them.
 * - Every user action opens with Initialize_DriverInterface and, once that opened, closes with
 *   UnInitialize_DriverInterface; every other call happens between the two.
 * - Calls may block for as long as the device needs (an erase, a page program).
 * - Every buffer is the caller's; the library writes only within the length it is given and keeps
 *   no pointer after the call returns.
 *
 * What Tindrel does with a result outside the range documented here: it takes it as the nearest
 * failure (GetRomVersion and ProbeMem fail, GetFlashType reads as 0) and never uses it to index
 * anything. A function that crashes takes Tindrel down with it.
 */
#ifndef TINDREL_DEVICE_H
#define TINDREL_DEVICE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TINDREL_DEVICE_EXPORT __attribute__((visibility("default")))
#else
#define TINDREL_DEVICE_EXPORT
#endif

/* Opens the camera plugged in now. 1 or more: open; 1 is the ISP driver mode and 2 the default
 * driver mode. -1: no camera is plugged. -2: the camera's backend is unknown. Any other value
 * below 1: the camera failed to initialise. Only a result of 1 or more is followed by
 * UnInitialize_DriverInterface. */
TINDREL_DEVICE_EXPORT int Initialize_DriverInterface(void);

/* Closes the camera; what the action changed must be kept. false: it could not be closed
 * cleanly, and Tindrel tells the operator that changes may be lost. */
TINDREL_DEVICE_EXPORT bool UnInitialize_DriverInterface(void);

/* Fills version[0..7] with the chip's ROM version: bytes 0..4 the tag text (three digits of the
 * chip family, the letter R, one more character), byte 5 the firmware generation, bytes 6 and 7
 * further version bytes. version holds at least 8 bytes; nothing beyond byte 7 is written.
 * false: no version was read. Tindrel hands the buffer in zeroed; a true that leaves the tag
 * empty (byte 0 still 0) counts as false. */
TINDREL_DEVICE_EXPORT bool GetRomVersion(char* version);

/* Sets *kind to the storage kind: 0 no storage, 1 serial flash, 2 EEPROM. false: not probed. A
 * kind above 2 counts as false. */
TINDREL_DEVICE_EXPORT bool ProbeMem(unsigned char* kind);

/* Moves exactly length bytes between buffer and the device at address. request: 6 write serial
 * flash, 7 read serial flash, 9 read the chip's internal ROM, 12 write EEPROM, 13 read EEPROM.
 * Addresses are byte addresses, at most 0xFFFF (EEPROM addresses are 16-bit). true only when all
 * length bytes moved; false for any other request code and for a range the device does not
 * have. */
TINDREL_DEVICE_EXPORT bool ReqToDriver(unsigned char request, uint32_t address,
                                       unsigned char* buffer, uint32_t length);

/* Sets *length to the count of leading non-code bytes of a ROM code file for this chip.
 * false: unknown. */
TINDREL_DEVICE_EXPORT bool GetBypassLength(uint32_t* length);

/* protect false lifts the serial flash's write protection, true restores it. Before the lifting
 * call Tindrel sets *status to 0xFFFF; the library may store there (and in *protection) what it
 * needs to restore, and the restoring call gets the same two variables back. The result is not
 * acted upon. */
TINDREL_DEVICE_EXPORT bool SetWriteProtect(bool protect, uint16_t* status,
                                           unsigned char* protection);

/* Erases the whole serial flash. true: erased. */
TINDREL_DEVICE_EXPORT bool EraseSF(void);

/* Erases one 4 KiB sector, 0..15, of the serial flash. true: erased. */
TINDREL_DEVICE_EXPORT bool SectorEraseSF(int sector);

/* The flash type set last with SetFlashType: 3 SST, 8 PMC, 0 none set yet. Any other value
 * reads as 0. */
TINDREL_DEVICE_EXPORT int GetFlashType(void);

/* Sets the flash type the library works with: 0, 3 (SST) or 8 (PMC). */
TINDREL_DEVICE_EXPORT void SetFlashType(int code);

/* true raises the chip's clock for a burn, false lowers it again. The result is not acted
 * upon. */
TINDREL_DEVICE_EXPORT bool PullCpuRate(bool raise);

/* Resets the chip. 0: failed. 1: the camera must be unplugged and plugged again. Any other
 * value: done. */
TINDREL_DEVICE_EXPORT int ResetDevice(void);

/* true: the device keeps its sensor table in the directory form (a table count, the tables'
 * big-endian addresses, then the tables). */
TINDREL_DEVICE_EXPORT bool IsNewSensorTable(void);

/* Reads one chip register into *value. The flash tools use registers 0x1080..0x1093, the serial
 * flash command port. false: not read. */
TINDREL_DEVICE_EXPORT bool ProcReadFromASIC(uint16_t reg, unsigned char* value);

/* Writes one chip register. false: not written. */
TINDREL_DEVICE_EXPORT bool ProcWriteToASIC(uint16_t reg, unsigned char value);

/* Waits until the serial flash has finished its last write or erase. false: it did not. */
TINDREL_DEVICE_EXPORT bool SF_WaitReady(void);

/* Reads the serial flash's status register into *status. false: not read. */
TINDREL_DEVICE_EXPORT bool SF_CMDread_Status(unsigned char* status);

#ifdef __cplusplus
}
#endif

#endif
