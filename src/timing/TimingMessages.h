/*
 * Lists the messages and questions raised by the timing editor, its pre-compile checks and its
 * file code, and pairs each with its text and icon in kTimingMessages. Callers name a
 * TimingMessage. MessageRows lets message code reach the table from the enum type alone. Adding a
 * message therefore means a new enumerator before Count, a row in the same position, and a larger
 * table size.
 */
#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages and questions of the timing table editor, its checks and its files.
enum class TimingMessage {
    // Comments of a timing table file and of a sub-editor's table text.
    FileMissClose,
    // The FileMiss rows are the ones kFileComments carries and the TableEditMiss rows the ones
    // kTableEditComments carries; each pair has the same wording with different capitalisation.
    FileMissOpen,
    TableEditMissClose,
    TableEditMissOpen,
    // Reading a timing table.
    NotTimingTable,
    NoBackendInfo,
    // Each AsicCleared variant repeats the plain message's text and adds the notice that the ASIC
    // settings will be cleared.
    NoBackendInfoAsicCleared,
    WrongBackend,
    WrongBackendAsicCleared,
    // The composite file of a "471R" device.
    HexFailed,
    TableError,
    XuDataError,
    // Load File, Select Table and Save All.
    LoadFileFailed,
    // LoadFileOk and SaveOk are the only rows shown with Icon::Information.
    LoadFileOk,
    HeaderProcessError,
    PartitionProcessError,
    SaveFailed,
    SaveOk,
    // The tree editor's panels.
    FormatTypeSelectError,
    ResolutionSelectError,
    FormatIndexSelectError,
    FrameRateIsZero,
    WidthIsZero,
    HeightIsZero,
    NoVgaData,
    // ConfirmNewDocument is one of eight Icon::Question rows; the other seven are the sub-editors'
    // save questions at the end.
    ConfirmNewDocument,
    // The config editor's derivations.
    InputWidthIsZero,
    InputHeightIsZero,
    ScalingBufferNotEnough,
    PckPerLineIsZero,
    // %s: the command table kind's name.
    TableFormatError,
    TableLengthError,
    // The checks before a compile. %s: the speed's name; %d: the format, resolution, frame rate
    // or config number in the order the text names them.
    NoFormat,
    // Each level adds one %d after the speed name. NoResolution takes the format, NoFrameRate adds
    // the resolution, and FrameRateZero and VideoConfigZero add the frame rate. StillConfigZero
    // stops at the resolution.
    NoResolution,
    NoFrameRate,
    FrameRateZero,
    VideoConfigZero,
    StillConfigZero,
    // These three rows take only the config number and no speed name.
    InitialTableIndexError,
    FrameRateTableIndexError,
    FrameSizeZero,
    UnusedInitialTables,
    UnusedFrameRateTables,
    // Save questions of the sub-editors.
    SaveConfigCaption,
    SaveConfig,
    SaveAsic,
    SaveXu,
    SaveInitialAndIqTable,
    SaveInitialTable,
    SaveFrameRateTable,
    // Count equals the number of messages, 50, which must match the size given to kTimingMessages.
    Count
};

// Each row holds the enumerator, its printf-style text, a second string that is empty in every
// row, and the icon. Rows follow the enumerator order.
inline constexpr MessageTable<TimingMessage, 50> kTimingMessages{{
    {TimingMessage::FileMissClose, "Syntax error:miss */", "", Icon::Warning},
    {TimingMessage::FileMissOpen, "Syntax error:miss /*", "", Icon::Warning},
    {TimingMessage::TableEditMissClose, "Syntax Error:Miss */", "", Icon::Warning},
    {TimingMessage::TableEditMissOpen, "Syntax Error:Miss /*", "", Icon::Warning},
    {TimingMessage::NotTimingTable, "This File Is Not Timing Table Structure !!", "",
     Icon::Warning},
    {TimingMessage::NoBackendInfo, "The File Does Not Have Backend Info. !!", "", Icon::Warning},
    {TimingMessage::NoBackendInfoAsicCleared,
     "The File Does Not Have Backend Info. !! The ASIC Settings Will Be Cleared !!", "",
     Icon::Warning},
    {TimingMessage::WrongBackend, "The File Is Not For This Backend !!", "", Icon::Warning},
    {TimingMessage::WrongBackendAsicCleared,
     "The File Is Not For This Backend !! The ASIC Settings Will Be Cleared !!", "", Icon::Warning},
    {TimingMessage::HexFailed, "HexCStringToDec failed, please check your data!", "",
     Icon::Warning},
    {TimingMessage::TableError, "Table error!", "", Icon::Warning},
    {TimingMessage::XuDataError, "# XU Information data error!", "", Icon::Warning},
    {TimingMessage::LoadFileFailed, "Load File Failed !!", "", Icon::Warning},
    {TimingMessage::LoadFileOk, "Load File OK !!", "", Icon::Information},
    {TimingMessage::HeaderProcessError, "CompositeTableHeaderProcess error!", "", Icon::Warning},
    {TimingMessage::PartitionProcessError, "CompositeTablePartitionProcess error!", "",
     Icon::Warning},
    {TimingMessage::SaveFailed, "Save to File failed!!", "", Icon::Warning},
    {TimingMessage::SaveOk, "Save to File OK !!", "", Icon::Information},
    {TimingMessage::FormatTypeSelectError, "Format Type Select Error !!", "", Icon::Warning},
    {TimingMessage::ResolutionSelectError, "Resolution Select Error !!", "", Icon::Warning},
    {TimingMessage::FormatIndexSelectError, "Format Index Select Error !!", "", Icon::Warning},
    {TimingMessage::FrameRateIsZero, "Frame Rate Is 0 !!", "", Icon::Warning},
    {TimingMessage::WidthIsZero, "Width Is 0 !!", "", Icon::Warning},
    {TimingMessage::HeightIsZero, "Height Is 0 !!", "", Icon::Warning},
    {TimingMessage::NoVgaData, "No VGA Data !!", "", Icon::Warning},
    {TimingMessage::ConfirmNewDocument,
     "All Modifications Will Be Cleared !!\nAre You Sure To Do This Process ?", "", Icon::Question},
    {TimingMessage::InputWidthIsZero, "Input Window Width is 0 !!", "", Icon::Warning},
    {TimingMessage::InputHeightIsZero, "Input Window Height is 0 !!", "", Icon::Warning},
    {TimingMessage::ScalingBufferNotEnough, "Scaling buffer is not enough !!", "", Icon::Warning},
    {TimingMessage::PckPerLineIsZero, "PCK Per Line is 0 !!", "", Icon::Warning},
    {TimingMessage::TableFormatError, "%s Format Error !!", "", Icon::Warning},
    {TimingMessage::TableLengthError, "%s Length Is Greater Than Buffer !!", "", Icon::Warning},
    {TimingMessage::NoFormat, "%s => Number of Format is 0 !!", "", Icon::Warning},
    {TimingMessage::NoResolution, "%s => Format %d => Number of Resolution is 0 !!", "",
     Icon::Warning},
    {TimingMessage::NoFrameRate, "%s => Format %d => Resolution %d => Number of Frame Rate is 0 !!",
     "", Icon::Warning},
    {TimingMessage::FrameRateZero,
     "%s => Format %d => Resolution %d => Frame Rate %d => Frame Rate is 0 !!", "", Icon::Warning},
    {TimingMessage::VideoConfigZero,
     "%s => Format %d => Resolution %d => Frame Rate %d => Config(Video) is 0 !!", "",
     Icon::Warning},
    {TimingMessage::StillConfigZero, "%s => Format %d => Resolution %d => Config(Still) is 0 !!",
     "", Icon::Warning},
    {TimingMessage::InitialTableIndexError, "Config %d => Initial Table Index Error !!", "",
     Icon::Warning},
    {TimingMessage::FrameRateTableIndexError, "Config %d => Frame Rate Table Index Error !!", "",
     Icon::Warning},
    {TimingMessage::FrameSizeZero, "Config %d => Frame Size is 0 !!", "", Icon::Warning},
    {TimingMessage::UnusedInitialTables,
     "Some Initial Table Is Not Used !\r\nClick OK To Delete Them !", "", Icon::Warning},
    {TimingMessage::UnusedFrameRateTables,
     "Some Frame Rate Table Is Not Used !\r\nClick OK To Delete Them !", "", Icon::Warning},
    {TimingMessage::SaveConfigCaption, "Save Changes to Config (%s) ?", "", Icon::Question},
    {TimingMessage::SaveConfig, "Save Changes to Config %d ?", "", Icon::Question},
    {TimingMessage::SaveAsic, "Save Changes to ASIC Settings & Common Head/Tail ?", "",
     Icon::Question},
    {TimingMessage::SaveXu, "Save Changes to XU Edit ?", "", Icon::Question},
    {TimingMessage::SaveInitialAndIqTable, "Save Changes to Initial & IQ Table %d ?", "",
     Icon::Question},
    {TimingMessage::SaveInitialTable, "Save Changes to Initial Table %d ?", "", Icon::Question},
    {TimingMessage::SaveFrameRateTable, "Save Changes to Frame Rate Table %d ?", "",
     Icon::Question},
}};
// Ties the table to the enum at compile time, so an added, removed or reordered enumerator without
// the matching row stops the build.
static_assert(HasEveryRowInOrder(kTimingMessages));

// The argument's value is ignored and every TimingMessage returns the same table; the parameter
// only selects this overload by type.
constexpr const auto& MessageRows(TimingMessage) {
    return kTimingMessages;
}

} // namespace tindrel
