#pragma once

#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "params/CompactChain.h"
#include "params/TestData.h"
#include "support/HostMessages.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "ui/params/SetParamDialog.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tindrel::test {

// The parameter editor on a simulated camera, over a model whose parameter block the test fills.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() {
        model.edit()->image = BurnImage::Create(imageSink);
        model.edit()->parameters.ParameterFileFolder = folder.path();
    }

    // Opens the editor on a camera of that ROM version and storage kind, with the block's bytes
    // at the start of the parameter block (the rest 0xFF).
    SetParamDialog& open(const RomVersionBytes& rom, MemoryKind memory, const Bytes& bytes,
                         int source = parameter_source::Device) {
        CameraProfile profile;
        profile.romVersion = rom;
        profile.memory = memory;
        CameraImages images = BlankImages(profile);
        std::copy(romFamily.begin(), romFamily.end(), images.rom.begin() + kRomFamilyAt);
        camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
        const auto target = block();
        std::fill(target.begin(), target.end(), 0xFF);
        std::copy(bytes.begin(), bytes.end(), target.begin());
        ParameterState& parameters = model.edit()->parameters;
        parameters.ParameterSource = source;
        const RomVersion version{rom};
        if (IsCompactBackend(version)) {
            // A block whose chain leaves it keeps the length of the block before.
            ComputeParameterLength(target, LayoutOf(ClassifyBackend(version)), memory, parameters);
        }
        editor.reset();
        editor = std::make_unique<SetParamDialog>(host, model, *camera);
        host.createWindow(*editor);
        editor->show(true);
        return *editor;
    }

    std::span<std::uint8_t> block() {
        return model.edit()->image->section(SectionId::Parameters).bytes();
    }
    Bytes blockCopy() {
        const auto bytes = block();
        return Bytes(bytes.begin(), bytes.end());
    }
    Dialog& page(PageKind kind) { return editor->page(kind); }
    void save() { editor->userClick(kIdOk); }

    std::vector<RecordedMessage> messages() { return TakeMessages(host); }
    std::vector<std::string> messageTexts() { return TakeMessageTexts(host); }

    static constexpr std::size_t kRomFamilyAt = 0x9FF8;
    // What the chip's ROM says at 0x9FF8; "74" makes a blank block one of the "74" series.
    std::string romFamily = "583R";
    TempFolder folder;
    RecordingSink imageSink;
    ScriptedHost host;
    TindrelModel model;
    std::unique_ptr<SimulatedCamera> camera;
    std::unique_ptr<SetParamDialog> editor;
};

} // namespace tindrel::test
