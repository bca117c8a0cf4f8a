#pragma once

namespace tindrel::tool_text {

// Messages and captions of the flash and ROM service functions, exactly as the user sees them.
inline constexpr const char* RequestFailed = "Request to Driver Failed!";
inline constexpr const char* SfEraseOk = "SF Erase OK!";
inline constexpr const char* SfEraseFail = "SF Erase FAIL!";
inline constexpr const char* ResetFailed = "Reset Device Failed";
inline constexpr const char* Replug = "Please un-plug and plug the USB cable!!! Thank you";
inline constexpr const char* FlashDumpOk = "Flash Dump OK!";
inline constexpr const char* FlashDumpFailed = "Flash Dump Failed!";
inline constexpr const char* RomDumpRangeInvalid = "ROM Dump range invalid!";
inline constexpr const char* RomCommunicationError = "ROM communication error!";
inline constexpr const char* RomDumpOk = "Rom Dump OK!";
inline constexpr const char* PathError = "Path Error!";
inline constexpr const char* EepromMode = "EEPROM mode!";
inline constexpr const char* NoMemory = "no memory!";
inline constexpr const char* BlockProtectEnabled = "BP0/BP1 Enable";
inline constexpr const char* BlockProtectDisabled = "BP0/BP1 Disable";

// Captions of the message boxes whose caption is not the application's own.
inline constexpr const char* SfTypeCaption = "SF Type";
inline constexpr const char* FirmwareVersionCaption = "Get F/W Version";

// Captions of the chip erase buttons while they work.
inline constexpr const char* Erasing = "Erase..";
inline constexpr const char* Verifying = "Verify..";
inline constexpr const char* EraseSfIdle = "Erase SF";

} // namespace tindrel::tool_text
