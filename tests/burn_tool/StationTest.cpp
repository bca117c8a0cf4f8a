#include "Station.h"

#include "BurnExit.h"
#include "BurnToolFixture.h"

#include <map>

namespace tindrel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PortList, TakesNumbersAndRangesOfTheBusPorts) {
    EXPECT_EQ(ParsePortList("1-8"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ParsePortList("5,1,3-4,3"), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(ParsePortList("64"), (std::vector<int>{64}));
    for (const char* bad : {"", "0", "65", "1-65", "4-2", "1,,2", "a", "1-", "-3", "1 2"})
        EXPECT_FALSE(ParsePortList(bad).has_value()) << bad;
}

// The words of each line of text.
std::vector<std::vector<std::string>> words(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        lines.emplace_back();
        for (std::string word; fields >> word;)
            lines.back().push_back(word);
    }
    return lines;
}

class StationTest : public BurnToolTest {
protected:
    // Four cameras of three families, each holding data of its own; port 3's cannot be erased.
    struct PortCamera {
        int port;
        Args create;
        std::string rom;
    };
    const std::vector<PortCamera> cameras{
        {1, {"--rom", "232R0,01,00,00"}, "232R0,01,00,00"},
        {2, {"--rom", "694R0,01,20,05"}, "694R0,01,20,05"},
        {3, {"--rom", "471R0,01,00,00", "--fail", "erase"}, "471R0,01,00,00"},
        {4, {"--rom", "583R0,01,30,05"}, "583R0,01,30,05"},
    };

    void makeCamera(const std::string& name, const PortCamera& camera) {
        Args create{"create", name};
        create.insert(create.end(), camera.create.begin(), camera.create.end());
        sim(create);
        // A whole ROM code, each camera's own.
        sim({"write", name, "flash", "0", "12", "34", "56", "78"});
        sim({"write", name, "flash", "100", std::to_string(10 + camera.port), "5a"});
        sim({"write", name, "flash", "c040", "0a", "03"});
    }
};

// Four cameras burned at once, one process each: three SUCCESS rows and port 3's ERASE failure;
// each storage as a burn of that camera alone leaves it; one run log line per camera with its own
// result, and only the failed camera's recovery copy, named by its port and holding that camera's
// data.
TEST_F(StationTest, BurnsFourCamerasAtOnceAndKeepsEachCamerasRecords) {
    for (const auto& camera : cameras) {
        makeCamera("port" + std::to_string(camera.port), camera);
        sim({"plug", "port" + std::to_string(camera.port), "--port", std::to_string(camera.port)});
    }
    const Bytes failedBefore = images("port3").flash;

    EXPECT_EQ(burn({"--ports", "1-4"}), burn_exit::Failed) << out.str() << err.str();
    const auto lines = words(out.str());
    std::map<int, std::vector<std::string>> rows;
    const auto header =
        std::find(lines.begin(), lines.end(),
                  std::vector<std::string>{"PORT", "RESULT", "STEP", "EXIT", "SECONDS"});
    ASSERT_NE(header, lines.end()) << out.str();
    for (auto row = header + 1; row != lines.end(); ++row)
        rows[std::stoi(row->front())] = *row;
    ASSERT_EQ(rows.size(), 4u) << out.str();
    for (int port : {1, 2, 4}) {
        ASSERT_EQ(rows[port].size(), 4u) << out.str();
        EXPECT_EQ(rows[port][1], "SUCCESS");
        EXPECT_EQ(rows[port][2], "0");
    }
    EXPECT_EQ(rows[3], (std::vector<std::string>{"3", "FAILED", "ERASE", "10"}));

    // The same cameras burned one at a time end the same.
    for (const auto& camera : cameras) {
        if (camera.port == 3)
            continue;
        const std::string twin = "twin" + std::to_string(camera.port);
        makeCamera(twin, camera);
        sim({"plug", twin});
        ASSERT_EQ(RunBurnTool({"--work-dir", (temp.path() / "alone").string()},
                              {TINDREL_BURN_PROGRAM, false}, out, err),
                  burn_exit::Success)
            << err.str();
        EXPECT_EQ(images("port" + std::to_string(camera.port)).flash, images(twin).flash)
            << camera.rom;
    }
    EXPECT_EQ(images("port3").flash, failedBefore);

    const auto log = ReadBytes(work() / "log" / "runs.csv");
    std::map<std::string, std::string> resultOf;
    std::istringstream csv(std::string(log.begin(), log.end()));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line.rfind("\"start\",", 0), 0u) << line;
    while (std::getline(csv, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        ASSERT_GE(fields.size(), 9u) << line;
        // The ROM version's field holds commas of its own: tag, then three bytes.
        const std::string rom = fields[2] + "," + fields[3] + "," + fields[4] + "," + fields[5];
        EXPECT_EQ(resultOf.count(rom), 0u) << "a second line for " << rom;
        resultOf[rom] = fields[9];
    }
    ASSERT_EQ(resultOf.size(), 4u) << std::string(log.begin(), log.end());
    for (const auto& camera : cameras) {
        const std::string rom = "\"" + camera.rom.substr(0, 5);
        const auto found = std::find_if(resultOf.begin(), resultOf.end(), [&](const auto& entry) {
            return entry.first.starts_with(rom);
        });
        ASSERT_NE(found, resultOf.end()) << camera.rom;
        EXPECT_EQ(found->second == "\"SUCCESS\"", camera.port != 3) << camera.rom << found->second;
    }

    // The copy's bytes; beside them only its record.
    std::vector<std::filesystem::path> copies;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(work() / "recovery")) {
        ++files;
        if (entry.path().extension() == ".bin")
            copies.push_back(entry.path());
    }
    EXPECT_EQ(files, 2u);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies.front().filename().string().starts_with("471R-port3-"));
    EXPECT_EQ(ReadBytes(copies.front()), failedBefore);
}

} // namespace
} // namespace tindrel::test
