// Whole burn runs against the simulated camera, seen through a recording observer: the order of
// captions, progress and window changes, every failure of the table with its restore, the
// disconnect of the camera in each step, and the CRC16 table.
#include "RunRig.h"
#include "common/FileMessages.h"
#include "device/sim/SimulatedCamera.h"
#include "image/Crc16.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "run/BurnWorker.h"
#include "run/Heartbeat.h"
#include "run/RecoveryMessages.h"
#include "support/TempFolder.h"
#include "timing/TimingBackend.h"

#include <algorithm>
#include <condition_variable>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;
using namespace std::chrono_literals;

// The message after a failure that names the recovery copy the failed pass kept.
std::string KeptCopyText(const RunRig& rig) {
    // The name is spelled out, so each failed pass in these tests must keep its copy under exactly
    // this name in the rig's work folder.
    const auto copy = rig.work / "recovery" / "694R-20261213-223802.bin";
    // Only the text is compared, with the copy's path filled into the CopyKept message.
    return MessageOf(RecoveryMessage::CopyKept, {copy.string()}).text;
}

TEST(BurnRun, Fixed694PassShowsEveryStepInOrderAndBurnsTheCrc16Table) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    // On failure the recorded events are printed.
    ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);

    // Go and the controls go off, the progress range is set to 0..68, each step's caption is laid
    // out, then each step shows "....." and its result with time, and the bar moves to 18, 24, 48
    // and 68; the window and buttons come back before SUCCESS is shown.
    const std::vector<std::string> expected{
        "GO=Default driver mode!",
        "window off",
        "buttons off",
        "range 0..68 step 1",
        "pos 0",
        "LOOP=Left : 1",
        "ERASE=ERASE",
        "CHECK=CHECK",
        "PROG=PROG",
        "VERIFY=VERIFY",
        "RESULT=RESULT",
        "pos 0",
        "ERASE=ERASE.....",
        "ERASE=ERASE DONE!\n0.00 s",
        "pos 18",
        "CHECK=CHECK.....",
        "CHECK=ERASE DATA OK!\n0.00 s",
        "pos 24",
        "PROG=PROG.....",
        "PROG=PROG DONE!\n0.00 s",
        "pos 48",
        "VERIFY=VERIFY.....",
        "VERIFY=Verify OK!\n0.00 s",
        "pos 68",
        "window on",
        "LOOP=Loop Test",
        "GO=GO",
        "buttons on",
        "RESULT=SUCCESS\n0.00 s",
        "window off",
        "window on",
    };
    EXPECT_EQ(rig.observer.events, expected);

    // The table covers what was burned, big-endian, at 0xCF00: the ROM code's first 4 KiB at 0
    // and the sensor table at 18.
    const auto flash = rig.camera->flash();
    // The ROM entry is the CRC of bytes 0..0xFFF. The sensor entry is the CRC of the 0x7800 bytes
    // from 0x4800, taken over a subspan so that it starts at offset 0.
    const std::uint16_t rom = Crc16(flash, 0, 0x1000);
    const std::uint16_t sensor = Crc16(flash.subspan(0x4800, 0x7800), 0, 0x7800);
    // High byte first: a CRC of 0xABCD is stored as 0xAB, then 0xCD.
    EXPECT_EQ(flash[kFixedCrc16], rom >> 8);
    EXPECT_EQ(flash[kFixedCrc16 + 1], rom & 0xFF);
    EXPECT_EQ(flash[kFixedCrc16 + 18], sensor >> 8);
    EXPECT_EQ(flash[kFixedCrc16 + 19], sensor & 0xFF);
    // The bytes before the sensor table equal the prepared image.
    EXPECT_TRUE(std::equal(flash.begin(), flash.begin() + 0x4800, rig.images.flash.begin()));

    // The protection is restored, the device reset, and the connection closed last.
    const auto names = rig.callNames();
    const auto& calls = rig.camera->calls();
    // Searching from the end finds the last SetWriteProtect, which must switch the protection back
    // on with 1.
    const auto protect = std::find_if(calls.rbegin(), calls.rend(), [](const auto& c) {
        return c.function == "SetWriteProtect";
    });
    ASSERT_NE(protect, calls.rend());
    EXPECT_EQ(protect->arguments.at(0), 1);
    EXPECT_EQ(names.back(), "UnInitialize_DriverInterface");
    EXPECT_NE(std::find(names.begin(), names.end(), "ResetDevice"), names.end());
    EXPECT_FALSE(rig.camera->isOpen());
    EXPECT_FALSE(rig.state.image->WholeEepromImage);
    EXPECT_TRUE(rig.state.image->BurnSensorTable);
}

// Each failure of the table: its message, its caption, the message naming the recovery copy,
// then the restore; no "SUCCESS".
TEST(BurnRun, EveryStepFailureShowsItsMessageAndCaptionAndRestoresTheWindow) {
    // The blank check reads the table's address too: the read back fails by its call number.
    RunRig good(kFixed694);
    good.fillFixed694();
    ASSERT_TRUE(good.run());
    // callsAtCaption holds how many library calls had been made when a caption was shown; fault
    // call numbers count from 1.
    const auto verified = good.observer.callsAtCaption.find("VERIFY=Verify OK!\n0.00 s");
    ASSERT_NE(verified, good.observer.callsAtCaption.end());
    // If 200 calls were made by Verify OK, call 201 writes the CRC16 table and 202 reads it back,
    // so FailNth 202 fails only the read.
    const auto crcRead = static_cast<std::uint32_t>(verified->second + 2);

    // Each case: the fault, the messages it must show in order, and the caption shown on failure,
    // which is null for the three CRC16 cases.
    const struct {
        const char* name;
        Fault fault;
        std::vector<std::string> messages;
        const char* caption;
    } cases[] = {
        {"erase", {FaultKind::Erase, 0}, {"Chip Erase Failed!"}, "ERASE=ERASE FAIL!"},
        {"blank check",
         {FaultKind::FlipAt, 0x100},
         {"Error! Erase Data[100]==fe", "Chip erase fail!"},
         "CHECK=ERASE DATA ERR!"},
        {"program",
         {FaultKind::WriteAt, 0x4900},
         {"Request to Driver Failed!", "Chip program fail!"},
         "PROG=PROG FAIL!"},
        {"verify",
         {FaultKind::StuckAt, 0x20},
         {"Rom Code Compare Fail!", "Chip program verify fail!"},
         "VERIFY=Verify FAIL!"},
        {"CRC16 write",
         {FaultKind::WriteAt, kFixedCrc16},
         {"Request to Driver ( Write CRC16 data ) Failed!"},
         nullptr},
        {"CRC16 read",
         {FaultKind::FailNth, crcRead},
         {"Request to Driver ( Read CRC16 data ) Failed!"},
         nullptr},
        {"CRC16 compare",
         {FaultKind::StuckAt, kFixedCrc16 + 2},
         {"CRC16 Data Compare Fail!"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so only this case's fault is active.
        RunRig rig(kFixed694);
        rig.fillFixed694();
        rig.profile.faults = {c.fault};
        EXPECT_FALSE(rig.run());
        auto messages = c.messages;
        // Every failure ends its messages with the one naming the kept copy.
        messages.push_back(KeptCopyText(rig));
        EXPECT_EQ(rig.observer.messageTexts(), messages);
        const auto& events = rig.observer.events;
        // IndexOf gives events.size() when the text is absent, which the assertion below catches.
        const auto failedAt = IndexOf(events, "message " + c.messages.back());
        ASSERT_LT(failedAt, events.size());
        // After the step's last message the events must be exactly: its caption if it has one, the
        // kept-copy message, then the restore.
        std::vector<std::string> tail;
        if (c.caption)
            tail.push_back(c.caption);
        tail.push_back("message " + KeptCopyText(rig));
        tail.insert(tail.end(), kRestore.begin(), kRestore.end());
        EXPECT_EQ(std::vector(events.begin() + static_cast<long>(failedAt) + 1, events.end()),
                  tail);
        EXPECT_FALSE(rig.camera->isOpen());
        EXPECT_EQ(rig.callNames().back(), "UnInitialize_DriverInterface");
    }
}

// The camera is pulled at the first library call of each step in turn: the run ends with that
// step's messages and caption, the message naming the recovery copy once the storage was saved,
// the window comes back, and the connection is closed (which the pulled camera refuses).
TEST(BurnRun, DisconnectInEveryStepEndsTheRunAndRestoresTheWindow) {
    TempFolder folder;
    // saveAll with a target path makes the run also write target files, so the last case has a
    // step to pull the camera in.
    const auto prepare = [&](RunRig& rig) {
        rig.fillFixed694();
        rig.options.targets.saveAll = true;
        rig.options.targets.targetPath = (folder / "SOURCE").string();
    };
    RunRig good(kFixed694);
    prepare(good);
    ASSERT_TRUE(good.run()) << testing::PrintToString(good.observer.events);
    // The call count at a caption; a missing caption fails the test and gives 0.
    const auto at = [&](const std::string& caption) {
        const auto found = good.observer.callsAtCaption.find(caption);
        EXPECT_NE(found, good.observer.callsAtCaption.end()) << caption;
        return found == good.observer.callsAtCaption.end() ? 0u : found->second;
    };
    const auto names = good.callNames();
    // The 0-based index of EraseSF, so the +1 below makes it the call's number.
    const auto eraseCall =
        static_cast<std::size_t>(std::find(names.begin(), names.end(), "EraseSF") - names.begin());
    // The first call after Verify OK is the CRC16 write.
    const std::size_t crcWrite = at("VERIFY=Verify OK!\n0.00 s") + 1;

    const struct {
        const char* step;
        std::size_t call;
        std::vector<std::string> messages;
        const char* caption;
        // The storage was saved before the step: the copy stays.
        bool kept;
    } cases[] = {
        // The storage is read whole first.
        {"backup",
         at("ERASE=ERASE.....") + 1,
         {"Request to Driver Failed!", "BackupData Failed!"},
         nullptr,
         false},
        {"erase", eraseCall + 1, {"Chip Erase Failed!"}, "ERASE=ERASE FAIL!", true},
        {"blank check",
         at("CHECK=CHECK.....") + 1,
         {"Request to Driver Failed!", "Chip erase fail!"},
         "CHECK=ERASE DATA ERR!",
         true},
        {"program", at("PROG=PROG.....") + 1, {"Chip program fail!"}, "PROG=PROG FAIL!", true},
        {"verify",
         at("VERIFY=VERIFY.....") + 1,
         {"Chip program verify fail!"},
         "VERIFY=Verify FAIL!",
         true},
        {"CRC16", crcWrite, {"Request to Driver ( Write CRC16 data ) Failed!"}, nullptr, true},
        // The CRC16 step's write and read, then the all-in-one copy's read.
        {"target files", crcWrite + 2, {}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        RunRig rig(kFixed694);
        prepare(rig);
        // The camera is pulled at this call number and refuses every call after it.
        rig.profile.faults = {{FaultKind::DisconnectAt, static_cast<std::uint32_t>(c.call)}};
        EXPECT_FALSE(rig.run());
        auto texts = rig.observer.messageTexts();
        ASSERT_FALSE(texts.empty());
        // The pulled camera refuses the close, so this message always comes last; it and the
        // kept-copy message are popped before the step's own messages are checked.
        EXPECT_EQ(texts.back(), "Close Device Failed!");
        texts.pop_back();
        if (c.kept) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), KeptCopyText(rig));
            texts.pop_back();
        }
        // The step's own message comes last, after whatever its reader showed first.
        ASSERT_GE(texts.size(), c.messages.size());
        // Only the last messages are compared, since a reader may show its own message first.
        EXPECT_TRUE(std::equal(c.messages.begin(), c.messages.end(),
                               texts.end() - static_cast<long>(c.messages.size())))
            << testing::PrintToString(texts);
        std::vector<std::string> tail;
        if (c.caption)
            tail.push_back(c.caption);
        if (c.kept)
            tail.push_back("message " + KeptCopyText(rig));
        tail.insert(tail.end(), kRestore.begin(), kRestore.end());
        // The close failure follows the restore, so the window is back before the close is tried.
        tail.push_back("message Close Device Failed!");
        EXPECT_TRUE(EndsWith(rig.observer.events, tail))
            << testing::PrintToString(rig.observer.events);
        // The connection counts as closed even though the close was refused.
        EXPECT_FALSE(rig.camera->isOpen());
        EXPECT_EQ(rig.callNames().back(), "UnInitialize_DriverInterface");
    }
}

TEST(BurnRun, LoopCountOutOfRangeRestoresTheWindowWithoutAPass) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    // 101 is refused before any pass: no step runs and no erase is made.
    rig.options.loopCount = 101;
    EXPECT_FALSE(rig.run());
    std::vector<std::string> expected{"GO=Default driver mode!", "window off", "buttons off"};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    EXPECT_EQ(rig.observer.events, expected);
    const auto names = rig.callNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "EraseSF"), names.end());
}

TEST(BurnRun, TwoPassesCountDownAndBurnTwice) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.loopCount = 2;
    ASSERT_TRUE(rig.run());
    const auto& events = rig.observer.events;
    // Left : 2 must come before Left : 1, and the check below makes sure Left : 1 is there at all.
    EXPECT_LT(IndexOf(events, "LOOP=Left : 2"), IndexOf(events, "LOOP=Left : 1"));
    EXPECT_LT(IndexOf(events, "LOOP=Left : 1"), events.size());
    const auto names = rig.callNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "EraseSF"), 2);
    // The count runs down to 0 after the last pass.
    EXPECT_EQ(rig.state.image->LoopCount, 0);
}

// A loop whose second pass fails is a failed run: no "SUCCESS", no reset.
TEST(BurnRun, ALaterPassThatFailsIsNotReportedAsSuccess) {
    RunRig good(kFixed694);
    good.fillFixed694();
    good.options.loopCount = 2;
    ASSERT_TRUE(good.run());
    const auto names = good.callNames();
    // A second search after the first EraseSF finds the second pass's erase.
    const auto secondErase =
        std::find(std::find(names.begin(), names.end(), "EraseSF") + 1, names.end(), "EraseSF");
    ASSERT_NE(secondErase, names.end());

    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.loopCount = 2;
    rig.profile.faults = {
        {FaultKind::FailNth, static_cast<std::uint32_t>(secondErase - names.begin() + 1)}};
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(rig.observer.messageTexts(),
              (std::vector<std::string>{"Chip Erase Failed!", KeptCopyText(rig)}));
    const auto& events = rig.observer.events;
    // Left : 1 shows that the second pass started, so the first pass had finished.
    EXPECT_LT(IndexOf(events, "LOOP=Left : 1"), events.size());
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const std::string& e) { return e.starts_with("RESULT=SUCCESS"); }));
    const auto calls = rig.callNames();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "ResetDevice"), calls.end());
}

TEST(BurnRun, ParametersOnlyReadsTheDeviceWritesTheFileAndLeavesTheStorage) {
    TempFolder folder;
    RunRig rig(kFixed694);
    rig.fillFixed694();
    // Nothing is burned; only the parameters file is asked for.
    rig.options.burnToDevice = false;
    rig.options.targets.saveParameters = true;
    rig.options.targets.targetPath = (folder / "SOURCE").string();
    ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);
    EXPECT_TRUE(std::equal(rig.camera->flash().begin(), rig.camera->flash().end(),
                           rig.images.flash.begin()));
    for (const auto& call : rig.camera->calls()) {
        EXPECT_NE(call.function, "EraseSF");
        if (call.function == "ReqToDriver") {
            // Argument 0 is the request code: no flash write may be sent.
            EXPECT_NE(call.arguments.at(0), request::WriteSerialFlash);
        }
    }
    // The target path is a prefix: "SOURCE" becomes "SOURCE-PAR.DAT", holding 0xF00 bytes from
    // kFixedParameters.
    const auto file = ReadBytes(folder / "SOURCE-PAR.DAT");
    EXPECT_EQ(file, Bytes(rig.images.flash.begin() + kFixedParameters,
                          rig.images.flash.begin() + kFixedParameters + 0xF00));
}

TEST(BurnRun, ProgUncheckedWritesNoTargetFiles) {
    TempFolder folder;
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.steps.prog = 0;
    rig.options.steps.verify = 0;
    // Every target is asked for, yet with PROG off the folder stays empty.
    rig.options.targets = {.saveAll = true,
                           .saveParameters = true,
                           .saveSensor = true,
                           .targetPath = (folder / "SOURCE").string()};
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The target path's folder is made when it is missing; one that cannot be made (a file stands in
// its way) ends the run before anything is erased, with the file named.
TEST(BurnRun, TheTargetFolderIsMadeBeforeTheEraseOrTheRunEndsThere) {
    const struct {
        const char* folder;
        bool passes;
    } cases[] = {{"target/line", true}, {"blocker/target", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TempFolder folder;
        // The one-byte file named blocker is what stands in the way in the second case.
        WriteBytes(folder / "blocker", {1});
        RunRig rig(kFixed694);
        rig.fillFixed694();
        rig.options.targets.saveAll = true;
        const auto target = folder / c.folder / "SOURCE";
        rig.options.targets.targetPath = target.string();
        EXPECT_EQ(rig.run(), c.passes) << testing::PrintToString(rig.observer.events);
        const auto calls = rig.callNames();
        // EraseSF appears only when the folder could be made, so a failure ends the run before any
        // erase.
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "EraseSF") != calls.end(), c.passes);
        if (c.passes) {
            // The all-in-one copy is the whole 64 KiB storage.
            EXPECT_EQ(ReadBytes(target.string() + "-AIO.SRC").size(), 0x10000u);
            continue;
        }
        // The only message is the one naming the -AIO.SRC file that could not be opened.
        ASSERT_EQ(rig.observer.messages.size(), 1u);
        EXPECT_EQ(rig.observer.messages[0].text,
                  MessageOf(FileMessage::CantOpenPath, {target.string() + "-AIO.SRC"}).text);
    }
}

TEST(BurnRun, Fixed2048GetsNoCrc16Table) {
    RunRig rig(kFixed2048);
    rig.images.flash = Pattern(0x10000);
    ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);
    for (const auto& call : rig.camera->calls()) {
        // Argument 2 is the length: no flash write of 24 bytes may be sent.
        if (call.function == "ReqToDriver" && call.arguments.at(0) == request::WriteSerialFlash) {
            EXPECT_NE(call.arguments.at(2), 24) << call;
        }
    }
    // The image's CRC16 section keeps its first 24 bytes erased.
    EXPECT_TRUE(rig.state.image->section(SectionId::Crc16Table).startsErased(24));
}

TEST(BurnRun, CompactAeOnFlashBurns18Crc16BytesAt0x5000) {
    RunRig rig(kCompactAe);
    FillCompact(false, rig.images.flash);
    ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);
    // 18 bytes are written at 0x5000; the first two hold the CRC of the 0x2000 bytes from 0x6000,
    // high byte first.
    EXPECT_TRUE(rig.wrote(0x5000, 18));
    const auto flash = rig.camera->flash();
    const std::uint16_t rom = Crc16(flash.subspan(0x6000, 0x9000), 0, 0x2000);
    EXPECT_EQ(flash[0x5000], rom >> 8);
    EXPECT_EQ(flash[0x5001], rom & 0xFF);
    // The rest of the area from 0x5012 up to 0x50FF stays erased (0xFF).
    EXPECT_TRUE(std::all_of(flash.begin() + 0x5012, flash.begin() + 0x5100,
                            [](std::uint8_t b) { return b == 0xFF; }));
}

// Until its first write a pass reads the storage once, whole, and asks the device for no byte of
// it again: the backup takes its areas from what was read.
TEST(BurnRun, APassReadsEveryStoredByteOnceBeforeItWrites) {
    const struct {
        const char* name;
        RomVersionBytes version;
        MemoryKind memory;
        std::size_t whole;
    } cases[] = {
        {"Fixed694", kFixed694, MemoryKind::SerialFlash, 0x10000},
        {"Fixed2048", kFixed2048, MemoryKind::SerialFlash, 0x10000},
        {"CompactAe flash", kCompactAe, MemoryKind::SerialFlash, 0x10000},
        {"CompactAe EEPROM", kCompactAe, MemoryKind::Eeprom, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig rig(c.version, c.memory);
        // Ticks every box this test names, so a pass that read a kept area again would be counted.
        rig.options.boxes = {.defectPositions = true, .customSpace = true, .keepDescriptor = true};
        if (c.version == kFixed694) {
            rig.fillFixed694();
        } else if (c.memory == MemoryKind::Eeprom) {
            rig.profile.eepromSize = 512;
            rig.images.eeprom.assign(512, 0xFF);
            FillCompact(false, rig.images.eeprom);
        } else if (c.version == kCompactAe) {
            FillCompact(false, rig.images.flash);
        } else {
            rig.images.flash = Pattern(0x10000);
        }
        ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);

        const bool eeprom = c.memory == MemoryKind::Eeprom;
        const auto read = eeprom ? request::ReadEeprom : request::ReadSerialFlash;
        const auto write = eeprom ? request::WriteEeprom : request::WriteSerialFlash;
        // One counter per address over the whole 64 KiB; counting stops at the first erase or
        // write.
        std::vector<int> timesRead(0x10000, 0);
        for (const LibraryCall& call : rig.camera->calls()) {
            if (call.function == "EraseSF" || call.function == "SectorEraseSF")
                break;
            if (call.function != "ReqToDriver")
                continue;
            if (call.arguments.at(0) == write)
                break;
            if (call.arguments.at(0) != read)
                continue;
            const auto from = static_cast<std::size_t>(call.arguments.at(1));
            const auto length = static_cast<std::size_t>(call.arguments.at(2));
            // A read past 64 KiB fails here rather than overrun the counters.
            ASSERT_LE(from + length, timesRead.size()) << call;
            for (std::size_t at = from; at < from + length; ++at)
                ++timesRead[at];
        }
        // Each address below the case's whole size was read exactly once, and none above it was
        // read.
        EXPECT_TRUE(std::all_of(timesRead.begin(), timesRead.begin() + static_cast<long>(c.whole),
                                [](int times) { return times == 1; }));
        EXPECT_TRUE(std::all_of(timesRead.begin() + static_cast<long>(c.whole), timesRead.end(),
                                [](int times) { return times == 0; }));
    }
}

TEST(BurnRun, EepromEraseAndCheckShowTheirTimeAndEraseNothing) {
    RunRig rig(kCompactAe, MemoryKind::Eeprom);
    rig.profile.eepromSize = 512;
    rig.images.eeprom.assign(512, 0xFF);
    FillCompact(false, rig.images.eeprom);
    ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);
    const auto& events = rig.observer.events;
    // An EEPROM erase only shows its caption and time; the bar still moves to 18 and then 24.
    EXPECT_LT(IndexOf(events, "ERASE=ERASE\n0.00 s"), IndexOf(events, "pos 18"));
    EXPECT_LT(IndexOf(events, "CHECK=ERASE\n0.00 s"), IndexOf(events, "pos 24"));
    EXPECT_LT(IndexOf(events, "pos 24"), events.size());
    const auto names = rig.callNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "EraseSF"), names.end());
    // After the full run the EEPROM equals the prepared image, since nothing was erased.
    EXPECT_TRUE(std::equal(rig.camera->eeprom().begin(), rig.camera->eeprom().end(),
                           rig.images.eeprom.begin()));
}

// Every way out of a run also ends Loop Test's whole-EEPROM mode.
TEST(BurnRun, LateLoadFailures) {
    TempFolder folder;
    {
        SCOPED_TRACE("ROM code shorter than the bypass length: the restore without a pass");
        RunRig rig(kFixed694);
        // A 0x10-byte code file is shorter than the 0x100 bypass length.
        rig.profile.bypassLength = 0x100;
        rig.options.romCodeFile = folder.write("short.src", Bytes(0x10, 0x12));
        EXPECT_FALSE(rig.run());
        std::vector<std::string> expected{"GO=Default driver mode!",
                                          "message Incorrect Source File (Code)."};
        expected.insert(expected.end(), kRestore.begin(), kRestore.end());
        EXPECT_EQ(rig.observer.events, expected);
    }
    {
        SCOPED_TRACE("sensor table file gone: the source goes back to the device");
        RunRig rig(kFixed694);
        rig.options.sensorFromFile = true;
        rig.state.sensorFile = {folder / "gone.txt", "txt", "gone.txt"};
        // Set beforehand, so the check below shows that the failed run clears it.
        rig.state.image->WholeEepromImage = true;
        EXPECT_FALSE(rig.run());
        EXPECT_FALSE(rig.state.image->WholeEepromImage);
        const auto& events = rig.observer.events;
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back(), "sensor source reset");
        // The window was never turned off: the run failed while loading, before a pass.
        EXPECT_EQ(IndexOf(events, "window off"), events.size());
        EXPECT_FALSE(rig.camera->isOpen());
    }
    {
        SCOPED_TRACE("no camera");
        RunRig rig(kFixed694);
        // With no device only the message is recorded, and the whole-EEPROM mode is still cleared.
        rig.profile.openResult = open_result::NoDevice;
        rig.state.image->WholeEepromImage = true;
        EXPECT_FALSE(rig.run());
        EXPECT_FALSE(rig.state.image->WholeEepromImage);
        EXPECT_EQ(rig.observer.events, std::vector<std::string>{"message No Device!"});
    }
}

TEST(BurnRun, GoRefusesARunWithoutTaskOrTarget) {
    BurnOptions options;
    // Default options burn to the device, so nothing is refused.
    EXPECT_FALSE(RefuseBurn(options));
    options.burnToDevice = false;
    const auto noTask = RefuseBurn(options);
    ASSERT_TRUE(noTask);
    EXPECT_EQ(*noTask, (Message{"There is NO Task to Do", "No Task", Icon::Question}));
    // A task without a target path is refused as well; setting the path below lets the run go.
    options.targets.saveSensor = true;
    const auto noTarget = RefuseBurn(options);
    ASSERT_TRUE(noTarget);
    EXPECT_EQ(*noTarget, (Message{"Target File is NOT Assigned", "Error Occur", Icon::Error}));
    options.targets.targetPath = "x";
    EXPECT_FALSE(RefuseBurn(options));
}

TEST(BurnRun, StepTimesShowHundredthsOfASecond) {
    EXPECT_EQ(SecondsText(0ms), "0.00 s");
    EXPECT_EQ(SecondsText(1234ms), "1.23 s");
    // 61005 ms shows as 61.01 s: a half hundredth rounds up, and minutes are not split out.
    EXPECT_EQ(SecondsText(61005ms), "61.01 s");
}

// The first beat comes at once; stop() ends the wait of a long period at once.
TEST(Heartbeat, BeatsAtOnceAndStopsWithoutWaitingOutItsPeriod) {
    std::mutex mutex;
    std::condition_variable beaten;
    int beats = 0;
    // A period of an hour: a second beat cannot come during the test, so 1 beat shows the first
    // beat came at once.
    Heartbeat heartbeat(
        [&] {
            std::lock_guard lock(mutex);
            ++beats;
            beaten.notify_all();
        },
        std::chrono::hours(1));
    heartbeat.start();
    {
        std::unique_lock lock(mutex);
        beaten.wait(lock, [&] { return beats > 0; });
    }
    // stop() must return without waiting out the hour.
    heartbeat.stop();
    EXPECT_EQ(beats, 1);
}

} // namespace
} // namespace tindrel
