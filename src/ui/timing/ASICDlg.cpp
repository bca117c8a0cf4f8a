/*
 * Implements the ASIC settings editor. Named settings live as value bytes of the document's ASIC
 * start list, and four sequence tables live as text plus bytes. On initialise it asks the device
 * once for the timing backend, fills and shows only that backend's list boxes, clears a foreign
 * file's ASIC data if the document asks for it, and then loads the document into the controls.
 * save validates the four texts into their tables, writes the named settings back, and stores the
 * texts. ownCheck revalidates the stored texts without touching the document's bytes.
 */
#include "ui/timing/ASICDlg.h"

#include "common/TextNumber.h"
#include "device/DeviceConnection.h"
#include "timing/SubEditors.h"
#include "timing/TableValidation.h"
#include "ui/timing/AsicNamedSettings.h"
#include "ui/timing/AsicSettingsLayout.h"
#include "ui/timing/SettingsEditorIds.h"
#include "ui/timing/SettingsEditorMessages.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tindrel {
namespace {

namespace a = asic_id;

// Ties one multiline edit box to the sequence table whose text it edits.
struct SequenceText {
    ControlId edit;
    TableKind kind;
};
// save relies on this order: its texts array is indexed in step with this array.
constexpr std::array<SequenceText, 4> kSequences{{
    {a::SensorPowerControl, TableKind::SensorPowerControl},
    {a::PowerDownSequence, TableKind::PowerDownSequence},
    {a::CommonHead, TableKind::CommonHead},
    {a::CommonTail, TableKind::CommonTail},
}};

// The two settings typed as hexadecimal numbers instead of picked from a list.
constexpr std::array<ControlId, 2> kNumberEdits{a::SlaveId, a::SenRate};
// The list boxes of the named settings, 1806 to 1818.
constexpr ControlId kFirstList = a::YuyvFormat;
// The loops step through every id from kFirstList to kLastList, so those list box ids must stay
// contiguous.
constexpr ControlId kLastList = a::IspHStartOffset;

// The labels the backend renames: the fourth list and the twelfth.
constexpr std::array<ControlId, 2> kRenamedLabels{a::YuyvFormatLabel, a::HoriModeLabel};

// storeSettings warns about these SEN_RATE values but still writes them.
bool forbiddenRate(std::uint32_t rate) {
    return rate == 3 || rate == 5 || rate == 7;
}

} // namespace

CASICDlg::CASICDlg(DialogHost& host, TimingTableDocument& document, TindrelLib& lib)
    : SettingsEditorDialog(host, AsicSettingsLayout(), TimingMessage::SaveAsic),
      document_(document), lib_(lib) {
    // Enter does not close the window: the texts take line breaks.
    onCommand(kIdOk, [] {});
    onCommand(a::Save, [this] { save(); });
    // Typing in a number or sequence box, or changing a list selection, marks the window as
    // modified.
    for (ControlId edit : kNumberEdits)
        onEvent(EventKind::TextChanged, edit, [this](const Event&) { markModified(); });
    for (const SequenceText& sequence : kSequences)
        onEvent(EventKind::TextChanged, sequence.edit, [this](const Event&) { markModified(); });
    for (ControlId list = kFirstList; list <= kLastList; ++list)
        onEvent(EventKind::SelectionChanged, list, [this](const Event&) { markModified(); });
}

// Opens the device only long enough to read its ROM version and map it to a backend. On failure
// backend_ keeps its old value and backendQuery_ stays true, so the next opening tries again.
bool CASICDlg::queryBackend() {
    DeviceConnection connection(lib_, sink(), InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return false;
    backend_ = TimingBackendFromRom(connection.romVersion());
    connection.close();
    return true;
}

// Every list id in the range is filled, even those the backend does not show; for backends without
// named settings, AsicSettingChoices still returns entries for most ids.
void CASICDlg::fillLists() {
    for (ControlId list = kFirstList; list <= kLastList; ++list) {
        const auto choices = AsicSettingChoices(backend_, list);
        setItems(list, std::vector<std::string>(choices.begin(), choices.end()));
    }
}

// Only the backend's named settings are shown; their labels take the backend's names.
void CASICDlg::showSettings() {
    const auto settings = AsicNamedSettings(backend_);
    for (const LabelledBox& box : AsicSettingBoxes()) {
        // Finds the backend's setting by control id; a box with no setting in this backend is
        // hidden along with its label.
        const auto setting = std::ranges::find(settings, box.box, &AsicNamedSetting::control);
        const bool shown = setting != settings.end();
        showControl(box.box, shown);
        showControl(box.label, shown);
        // Only two labels are renamed. On Fixed583, for example, the YUYV_FMT box is labelled
        // "ISP_MODE" and the HORI_MODE box "ISP_LH_SEL".
        if (shown && std::ranges::find(kRenamedLabels, box.label) != kRenamedLabels.end())
            setText(box.label, std::string(setting->name));
    }
}

// The file reader found the timing table written for another backend: its ASIC values and
// sequences mean nothing here. All four sequence tables go, bytes and texts together.
void CASICDlg::clearForForeignFile() {
    // Zeroes the start list bytes that the current backend's named settings occupy, including the
    // second byte of two-entry settings.
    ClearAsicNamedSettings(backend_, document_.asicStart);
    for (const SequenceText& sequence : kSequences) {
        CommandTableRef table = document_.table(sequence.kind);
        std::ranges::fill(table.bytes, std::uint8_t{0});
        table.text.clear();
    }
    // Cleared here so that a later opening of the same document does not wipe it again.
    document_.asicResetRequested = false;
}

// Hexadecimal settings go in as two-digit text; list settings select the index decoded from their
// bytes.
void CASICDlg::showDocument() {
    for (const AsicNamedSetting& setting : AsicNamedSettings(backend_)) {
        if (setting.encoding == AsicEncoding::HexNumber)
            setText(setting.control, ReadAsicNumber(setting, document_.asicStart));
        else
            select(setting.control, ReadAsicChoice(backend_, setting, document_.asicStart));
    }
    for (const SequenceText& sequence : kSequences)
        setText(sequence.edit, document_.table(sequence.kind).text);
}

// The order matters. The lists must hold their entries before showDocument selects them, and the
// foreign-file clearing must come before showDocument so the zeroed values are what appears. The
// backend is queried only until a query succeeds.
void CASICDlg::initialise() {
    if (backendQuery_ && !queryBackend())
        return;
    fillLists();
    showSettings();
    if (document_.asicResetRequested)
        clearForForeignFile();
    showDocument();
    backendQuery_ = false;
}

void CASICDlg::storeSettings() {
    for (const AsicNamedSetting& setting : AsicNamedSettings(backend_)) {
        if (setting.encoding != AsicEncoding::HexNumber) {
            WriteAsicChoice(backend_, setting, selection(setting.control), document_.asicStart);
            continue;
        }
        // The edit box holds at most two digits; the cast keeps only the low byte in any case
        // (0x1FF would store 0xFF).
        const std::uint32_t value = HexCStringToDec(text(setting.control)).value;
        if (setting.control == a::SenRate && forbiddenRate(value))
            sink().message(MessageOf(SettingsEditorMessage::SenRateForbidden));
        WriteAsicNumber(setting, static_cast<std::uint8_t>(value), document_.asicStart);
    }
}

// All four texts are read before anything is written. Validation writes each table's bytes
// directly, and an empty text clears the whole table. The texts are stored only after the named
// settings, and the result is true even when validation refuses a text.
bool CASICDlg::save() {
    std::array<std::string, kSequences.size()> texts;
    for (std::size_t i = 0; i < kSequences.size(); ++i) {
        texts[i] = text(kSequences[i].edit);
        // An empty table (a new document has four) keeps none of the former table's bytes.
        const CommandTableRef table = document_.table(kSequences[i].kind);
        if (ValidateSequenceTable(texts[i], kSequences[i].kind, table.bytes, sink()) ==
            SequenceTableText::Empty)
            ClearCommandTable(table);
    }
    storeSettings();
    for (std::size_t i = 0; i < kSequences.size(); ++i)
        document_.table(kSequences[i].kind).text = std::move(texts[i]);
    clearUnsavedChanges();
    hide();
    return true;
}

// Validates into a scratch buffer sized to the table's capacity, so the document's bytes stay
// unchanged. Returns false at the first refused text.
bool CASICDlg::ownCheck() {
    for (const SequenceText& sequence : kSequences) {
        const ConstCommandTableRef table = std::as_const(document_).table(sequence.kind);
        std::vector<std::uint8_t> scratch(TableCapacity(sequence.kind));
        if (ValidateSequenceTable(table.text, sequence.kind, scratch, sink()) ==
            SequenceTableText::Refused)
            return false;
    }
    return true;
}

} // namespace tindrel
