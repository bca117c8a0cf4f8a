#include "ui/timing/XUDlg.h"

#include "SettingsWindows.h"
#include "dialog/DialogMessageSink.h"
#include "dialog/ScriptedHost.h"
#include "support/HostMessages.h"
#include "timing/ConsistencyChecks.h"
#include "timing/SampleDocument.h"
#include "ui/timing/GuidText.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/XuLayout.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace x = xu_id;
using test::TakeMessageTexts;

constexpr const char* kChipGuidText =
    "0x28f03370, 0x6311, 0x4a2e ,0xba ,0x2c ,0x68 ,0x90 ,0xeb ,0x33 ,0x40 ,0x16";

XuGuid Guid(std::uint32_t seed) {
    XuGuid guid{seed, static_cast<std::uint16_t>(seed >> 4), static_cast<std::uint16_t>(~seed), {}};
    for (std::size_t i = 0; i < guid.data4.size(); ++i)
        guid.data4[i] = static_cast<std::uint8_t>(seed * 7 + i * 31);
    return guid;
}

class XUDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.createWindow(dialog);
        dialog.showFromDocument();
    }

    // Checked and enabled states of a row's ten control boxes, as "c" (checked), "e" (enabled
    // and unchecked) and "-" (disabled and unchecked), or "C" (disabled and checked).
    std::string controls(std::size_t row) const {
        std::string states;
        for (std::size_t j = 0; j < x::kControls; ++j) {
            const bool checked = dialog.isChecked(x::Control(row, j));
            const bool enabled = dialog.isEnabled(x::Control(row, j));
            states += checked ? (enabled ? 'c' : 'C') : (enabled ? 'e' : '-');
        }
        return states;
    }

    void documentWithUnits(std::size_t count) {
        document.xu.count = static_cast<std::uint8_t>(count);
        for (std::size_t k = 0; k < count; ++k)
            document.xu.units[k] = {Guid(static_cast<std::uint32_t>(0x1000 * k + 0x2A)),
                                    static_cast<std::uint16_t>(k == 0 ? 0x1F : 0x07)};
        dialog.showFromDocument();
    }

    ScriptedHost host;
    TimingTableDocument document{TimingBackend::Fixed694};
    CXUDlg dialog{host, document};
};

// Without units the editor shows the chip's own unit in row 1: its GUID and controls 1 to 4 fixed,
// control 5 the first to choose; of row 2 only the enable box can be used. The first opening
// takes the place of rows 3 to 10 away; later openings keep the size.
TEST_F(XUDlgTest, AFreshDocumentShowsTheChipsOwnUnitInAShortWindow) {
    EXPECT_TRUE(dialog.isChecked(x::Enable(0)));
    EXPECT_FALSE(dialog.isEnabled(x::Enable(0)));
    EXPECT_EQ(dialog.text(x::Guid(0)), kChipGuidText);
    EXPECT_FALSE(dialog.isEnabled(x::Guid(0)));
    EXPECT_EQ(controls(0), "CCCCe-----");
    EXPECT_FALSE(dialog.isChecked(x::Enable(1)));
    EXPECT_TRUE(dialog.isEnabled(x::Enable(1)));
    EXPECT_FALSE(dialog.isEnabled(x::Guid(1)));
    EXPECT_EQ(controls(1), "----------");
    EXPECT_FALSE(dialog.isEnabled(x::Enable(2)));
    EXPECT_FALSE(dialog.isShown(x::Enable(2)));

    const Rect full = XuLayout().rect;
    Rect save{};
    for (const ControlTemplate& control : XuLayout().controls)
        if (control.id == x::Save)
            save = control.rect;
    for (int opening = 0; opening < 2; ++opening) {
        EXPECT_EQ(dialog.windowRect().height, full.height - kXuHiddenRowsHeight);
        EXPECT_EQ(dialog.place(x::Save).y, save.y - kXuHiddenRowsHeight);
        dialog.showFromDocument();
    }
    EXPECT_EQ(GuidText(FixedFirstExtensionUnit().guid), kChipGuidText);
}

// Row 2 taken into use with a braced GUID and two controls; row 1 gains control 5.
TEST_F(XUDlgTest, ARowWithAGuidAndTwoControlsIsStored) {
    dialog.userClick(x::Enable(1));
    EXPECT_TRUE(dialog.isEnabled(x::Guid(1)));
    EXPECT_TRUE(dialog.isEnabled(x::Enable(2)));
    EXPECT_EQ(controls(1), "e---------");
    dialog.userType(x::Guid(1), "{A1B2C3D4-E5F6-0718-293A-4B5C6D7E8F90}");
    dialog.userClick(x::Control(1, 0));
    dialog.userClick(x::Control(1, 1));
    dialog.userClick(x::Control(0, 4));
    EXPECT_EQ(controls(1), "cce-------");
    EXPECT_EQ(controls(0), "CCCCce----");
    EXPECT_TRUE(dialog.hasUnsavedChanges());
    dialog.userClick(x::Save);
    EXPECT_TRUE(TakeMessageTexts(host).empty());
    EXPECT_FALSE(dialog.visible());
    EXPECT_FALSE(dialog.hasUnsavedChanges());

    ASSERT_EQ(document.xu.count, 2);
    EXPECT_EQ(document.xu.units[0].guid, FixedFirstExtensionUnit().guid);
    EXPECT_EQ(document.xu.units[0].controls, 0x1F);
    const XuGuid expected{
        0xA1B2C3D4, 0xE5F6, 0x0718, {0x29, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x90}};
    EXPECT_EQ(document.xu.units[1].guid, expected);
    EXPECT_EQ(document.xu.units[1].controls, 0x03);

    dialog.showFromDocument();
    EXPECT_EQ(dialog.text(x::Guid(1)),
              "0xa1b2c3d4, 0xe5f6, 0x0718 ,0x29 ,0x3a ,0x4b ,0x5c ,0x6d ,0x7e ,0x8f ,0x90");
    EXPECT_EQ(controls(1), "cce-------");
    EXPECT_TRUE(dialog.isEnabled(x::Enable(2)));
    EXPECT_FALSE(dialog.isEnabled(x::Enable(3)));
}

// Controls are chosen as a run from the first: a control opens only after the one before it is
// checked, and unchecking one clears and closes everything after it.
TEST_F(XUDlgTest, ControlsAreChosenOnlyAsARunFromTheFirst) {
    dialog.userClick(x::Enable(1));
    EXPECT_FALSE(dialog.isEnabled(x::Control(1, 2)));
    dialog.userClick(x::Control(1, 0));
    EXPECT_FALSE(dialog.isEnabled(x::Control(1, 2)));
    for (std::size_t j = 1; j < 6; ++j)
        dialog.userClick(x::Control(1, j));
    EXPECT_EQ(controls(1), "cccccce---");
    dialog.userClick(x::Control(1, 1));
    EXPECT_EQ(controls(1), "ce--------");
    // Row 1's run starts at control 5; controls 1 to 4 never move.
    dialog.userClick(x::Control(0, 4));
    dialog.userClick(x::Control(0, 5));
    dialog.userClick(x::Control(0, 4));
    EXPECT_EQ(controls(0), "CCCCe-----");
}

// Unchecking row 3 empties and closes rows 3 to 10; rows 1 and 2 stay, and row 3 can be taken
// into use again.
TEST_F(XUDlgTest, UncheckingRowThreeClearsRowsThreeToTen) {
    documentWithUnits(10);
    for (std::size_t row = 0; row < x::kRows; ++row)
        EXPECT_TRUE(dialog.isChecked(x::Enable(row))) << row;
    EXPECT_EQ(controls(0), "CCCCce----");
    EXPECT_EQ(controls(9), "ccce------");

    dialog.userClick(x::Enable(2));
    EXPECT_TRUE(dialog.isEnabled(x::Enable(2)));
    EXPECT_FALSE(dialog.isChecked(x::Enable(2)));
    for (std::size_t row = 2; row < x::kRows; ++row) {
        EXPECT_EQ(dialog.text(x::Guid(row)), "") << row;
        EXPECT_FALSE(dialog.isEnabled(x::Guid(row))) << row;
        EXPECT_EQ(controls(row), "----------") << row;
        if (row > 2) {
            EXPECT_FALSE(dialog.isChecked(x::Enable(row))) << row;
            EXPECT_FALSE(dialog.isEnabled(x::Enable(row))) << row;
        }
    }
    EXPECT_EQ(dialog.text(x::Guid(1)), GuidText(document.xu.units[1].guid));
    EXPECT_EQ(controls(1), "ccce------");

    dialog.userClick(x::Save);
    EXPECT_EQ(document.xu.count, 2);
    EXPECT_EQ(document.xu.units[2], XuUnit{});
}

// Every unit's text as the editor writes it parses back to the same fields: a save after an
// opening changes nothing.
TEST_F(XUDlgTest, TheWrittenGuidTextsParseBackToTheSameFields) {
    for (const XuGuid& guid : {Guid(0), Guid(0xFFFFFFFF), Guid(0x80000001), Guid(0x0123ABCD)}) {
        const auto bytes = ParseGuidText(GuidText(guid));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(GuidFromBytes(*bytes), guid);
    }
    documentWithUnits(4);
    const XuInfo before = document.xu;
    dialog.userClick(x::Save);
    EXPECT_TRUE(TakeMessageTexts(host).empty());
    EXPECT_EQ(document.xu, before);
}

struct GuidCase {
    const char* text;
    bool parses;
};

TEST(GuidTextTest, BothFormsAndTheirRefusals) {
    const std::vector<GuidCase> cases{
        {"0x28f03370, 0x6311, 0x4a2e ,0xba ,0x2c ,0x68 ,0x90 ,0xeb ,0x33 ,0x40 ,0x16", true},
        {"{28F03370-6311-4A2E-BA2C-6890EB334016}", true},
        {"28F033706311-4A2EBA2C6890EB334016", true},
        {"{0x28f03370,0x6311,0x4a2e,{0xba,0x2c,0x68,0x90,0xeb,0x33,0x40,0x16}}", true},
        // 15 bytes in either form.
        {"0x28f03370, 0x6311, 0x4a2e ,0xba ,0x2c ,0x68 ,0x90 ,0xeb ,0x33 ,0x40", false},
        {"{28F03370-6311-4A2E-BA2C-6890EB3340}", false},
        // 17 bytes.
        {"0x28f03370, 0x6311, 0x4a2e ,0xba ,0x2c ,0x68 ,0x90 ,0xeb ,0x33 ,0x40 ,0x16 ,0x01", false},
        // An odd digit, a letter that is no digit, nothing.
        {"{28F03370-6311-4A2E-BA2C-6890EB33401}", false},
        {"{28F03370-6311-4A2E-BA2C-6890EB3340G6}", false},
        {"", false},
    };
    const GuidBytes chip{0x28, 0xF0, 0x33, 0x70, 0x63, 0x11, 0x4A, 0x2E,
                         0xBA, 0x2C, 0x68, 0x90, 0xEB, 0x33, 0x40, 0x16};
    for (const GuidCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = ParseGuidText(c.text);
        EXPECT_EQ(bytes.has_value(), c.parses);
        if (bytes) {
            EXPECT_EQ(*bytes, chip);
        }
    }
}

// A text of 15 bytes is refused with its message; the other rows are stored, the unit keeps the
// GUID it had, and the compile's own check refuses until a good GUID is saved.
TEST_F(XUDlgTest, FifteenBytesAreRefused) {
    documentWithUnits(2);
    const XuGuid kept = document.xu.units[1].guid;
    dialog.userClick(x::Enable(2));
    dialog.userType(x::Guid(2), "{28F03370-6311-4A2E-BA2C-6890EB3340}");
    dialog.userType(x::Guid(1), "0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, "
                                "0x0c, 0x0d, 0x0e, 0x0f");
    dialog.userClick(x::Save);
    EXPECT_EQ(TakeMessageTexts(host),
              (std::vector<std::string>{"GUID Format Error !!", "GUID Format Error !!"}));
    ASSERT_EQ(document.xu.count, 3);
    EXPECT_EQ(document.xu.units[1].guid, kept);
    EXPECT_EQ(document.xu.units[2].guid, XuGuid{});
    EXPECT_FALSE(dialog.ownCheck());
    EXPECT_EQ(TakeMessageTexts(host), std::vector<std::string>{"GUID Format Error !!"});

    dialog.showFromDocument();
    dialog.userType(x::Guid(2), "{28F03370-6311-4A2E-BA2C-6890EB334016}");
    dialog.userClick(x::Save);
    EXPECT_TRUE(TakeMessageTexts(host).empty());
    EXPECT_TRUE(dialog.ownCheck());
}

// Enable boxes reopen from the document: a row taken into use and dropped with "No" leaves no
// open enable box behind it.
TEST_F(XUDlgTest, AnOpeningResetsTheEnableChain) {
    dialog.userClick(x::Enable(1));
    EXPECT_TRUE(dialog.isEnabled(x::Enable(2)));
    host.queueAnswer({AnswerKind::No});
    dialog.userClose();
    EXPECT_EQ(TakeMessageTexts(host), std::vector<std::string>{"Save Changes to XU Edit ?"});
    EXPECT_FALSE(dialog.visible());
    EXPECT_EQ(document.xu.count, 0);
    dialog.showFromDocument();
    EXPECT_FALSE(dialog.isChecked(x::Enable(1)));
    EXPECT_FALSE(dialog.isEnabled(x::Enable(2)));
    EXPECT_EQ(controls(1), "----------");
}

// The compile's save question saves the editor through Yes; its own check then refuses a unit
// whose GUID did not parse.
TEST_F(XUDlgTest, TheCompileChecksAskAndRefuseABadGuid) {
    TimingTableDocument sample = test::BuildSampleDocument(TimingBackend::Fixed694);
    CXUDlg xu(host, sample);
    host.createWindow(xu);
    xu.showFromDocument();
    test::SettingsWindows windows(sample, dialog, xu);
    DialogMessageSink sink(host, nullptr);
    xu.userClick(x::Enable(1));
    xu.userType(x::Guid(1), "not a guid");
    host.queueAnswer({AnswerKind::Yes});
    EXPECT_FALSE(CheckBeforeCompile(sample, windows, sink));
    EXPECT_EQ(TakeMessageTexts(host),
              (std::vector<std::string>{"Save Changes to XU Edit ?", "GUID Format Error !!",
                                        "GUID Format Error !!"}));
    EXPECT_EQ(sample.xu.count, 2);
}

} // namespace
} // namespace tindrel
