// Starting and restarting: the state file, what a restart keeps, how the file is written and
// what happens when it cannot be, and the port.

#include "backend_fixture.h"

#include <algorithm>
#include <fstream>

#include "full_disk.h"

#include "backend/storage.h"

using nlohmann::json;

class PersistenceTest : public BackendTest {
protected:
    // The server is reset first, so the text is written while no server is running. Callers start
    // a server again afterwards. binary and trunc leave exactly these bytes in the file.
    void writeStateFile(const std::string& text)
    {
        server_.reset();
        std::ofstream(dataFile_, std::ios::binary | std::ios::trunc) << text;
    }

    // Names of the folder's direct entries, in directory_iterator order, which is unspecified.
    // Callers comparing more than one entry sort them first.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(PersistenceTest, ARestartOnTheSameFileKeepsEveryChangeAndTheSignIns)
{
    // A new room, a gang switched on, a deleted device and a new account must all survive the
    // restart.
    const auto token = ownerToken();
    const auto room = call("POST", "/api/rooms", token, json{{"name", "Study"}, {"type", "office"}});
    ASSERT_EQ(room.status, 201);
    ASSERT_EQ(
        call("POST", "/api/devices/dev-living-switch/gang/1/toggle", token, json{{"gang_index", 1}, {"state", "on"}})
            .status,
        200);
    ASSERT_EQ(call("DELETE", "/api/devices/dev-spare-outlet", token).status, 200);
    const auto newcomer = newOwner("kept@example.test");
    const auto devicesBefore = call("GET", "/api/devices", token).body;

    restart();
    // The same token still works after the restart, so sign-ins are kept with the rest of the
    // state.
    EXPECT_EQ(call("GET", "/api/devices", token).body, devicesBefore);
    EXPECT_EQ(call("GET", "/api/rooms", token).json["rooms"].back()["id"], room.json["room"]["id"]);
    EXPECT_EQ(call("GET", "/api/profile", newcomer).json["profile"]["email"], "kept@example.test");
    // A fresh sign-in with the new account's password gives a 64-character token.
    EXPECT_EQ(signIn("kept@example.test", "second-pass").size(), 64u);
}

TEST_F(PersistenceTest, AStartWithoutDemoKeepsTheSavedStateAndOneWithDemoDoesNotReseedIt)
{
    const auto token = ownerToken();
    ASSERT_EQ(call("DELETE", "/api/units/unit-rental", token).status, 200);
    // Deleting the rental leaves 1 of the 2 demo units. Neither a start without the demo nor one
    // with it brings the rental back.
    restart(false);
    EXPECT_EQ(call("GET", "/api/units", token).json["total"], 1);
    restart(true);
    EXPECT_EQ(call("GET", "/api/units", token).json["total"], 1);
}

TEST_F(PersistenceTest, AnEmptyFileIsSeededWithTheDemoAndAnAbsentOneStartsEmptyWithoutIt)
{
    // A file holding only a newline counts as empty and is seeded with the demo's 2 units.
    writeStateFile("\n");
    startServer(true);
    EXPECT_EQ(call("GET", "/api/units", ownerToken()).json["total"], 2);

    server_.reset();
    std::filesystem::remove(dataFile_);
    // With no file and no demo, the demo owner does not exist, so the login is 401. The file
    // appears only once the first change is saved.
    startServer(false);
    EXPECT_EQ(call("POST", "/api/login", {},
                   json{{"email", backend::demoOwner.email}, {"password", backend::demoOwner.password}})
                  .status,
              401);
    EXPECT_FALSE(std::filesystem::exists(dataFile_));
    newOwner("first@example.test");
    EXPECT_TRUE(std::filesystem::exists(dataFile_));
}

TEST_F(PersistenceTest, AnUnreadableFileStopsTheStartAndIsLeftAlone)
{
    // The cases are truncated JSON, an unknown format number, and a top-level array. Each must
    // stop the start with runtime_error and leave the file unchanged.
    for (const std::string& text :
         {std::string("{\"users\": ["), std::string("{\"format\": 99}"), std::string("[1, 2]")}) {
        writeStateFile(text);
        backend::Options options;
        options.dataFile = dataFile_;
        options.demo = true;
        // A local server is used, so the fixture's server_ takes no part in these failed starts.
        backend::Server server(options);
        EXPECT_THROW(server.start(), std::runtime_error) << text;
        EXPECT_EQ(stateFileText(), text);
    }
}

TEST_F(PersistenceTest, ARefusedRequestLeavesTheFileAsItWas)
{
    const auto token = ownerToken();
    const auto before = stateFileText();
    // An unknown room type is refused, and a plain read follows. Neither may rewrite the state
    // file.
    EXPECT_EQ(call("POST", "/api/rooms", token, json{{"name", "Den"}, {"type", "den"}}).status, 400);
    EXPECT_EQ(call("GET", "/api/devices", token).status, 200);
    EXPECT_EQ(stateFileText(), before);
}

TEST_F(PersistenceTest, WritesLeaveNoTemporaryFilesBehind)
{
    const auto token = ownerToken();
    for (const char* state : {"on", "off", "on"})
        call("POST", "/api/devices/dev-living-purifier/toggle", token, json{{"state", state}});
    // After three saved toggles only state.json is left in the folder, and it loads back through
    // fromStorage without throwing.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"state.json"});
    EXPECT_NO_THROW(backend::fromStorage(json::parse(stateFileText())));
}

TEST_F(PersistenceTest, AChangeThatCannotBeSavedIsRefusedAndNotApplied)
{
    const auto token = ownerToken();
    const auto before = call("GET", "/api/devices", token).body;
    // With the folder gone the save cannot happen, so the toggle must be refused with 500 and not
    // applied in memory either.
    std::filesystem::remove_all(folder_);
    const auto answer = call("POST", "/api/devices/dev-living-purifier/toggle", token, json{{"state", "off"}});
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.message(), "The change could not be saved");
    EXPECT_EQ(call("GET", "/api/devices", token).body, before);
    // The folder is recreated for whatever runs after this test.
    std::filesystem::create_directories(folder_);
}

TEST_F(PersistenceTest, TemporaryFilesLeftByACutShortSaveAreRemovedAtStart)
{
    server_.reset();
    // Both names have the form .state.json.tmp- followed by six characters. The test expects such
    // files to be removed at start.
    for (const char* name : {".state.json.tmp-a1B2c3", ".state.json.tmp-zzzzzz"})
        std::ofstream(folder_ / name) << "{\"users\": [";
    // Not the server's: other names, and a folder that only looks like one of its files.
    std::ofstream(folder_ / "notes.txt") << "mine";
    std::ofstream(folder_ / ".state.json.tmp-longer-name") << "mine";
    std::filesystem::create_directory(folder_ / ".state.json.tmp-folder");
    startServer(true);

    // Only the two six-character temporary files are gone. A longer suffix, a directory of that
    // form and unrelated files all stay.
    auto entries = folderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".state.json.tmp-folder", ".state.json.tmp-longer-name", "notes.txt",
                                                 "state.json"}));
}

// A real full disk: a tmpfs of the test's own under the state file's folder.
TEST_F(PersistenceTest, AChangeOnAFullDiskIsRefusedAndTheFileKeptToTheByte)
{
    // The token is taken and the file saved before the small filesystem is mounted over the
    // folder, since the mount hides what was there. The size is 1 << 20, that is 1 MiB.
    const auto token = ownerToken();
    server_.reset();
    const auto saved = stateFileText();
    const testsupport::SmallFilesystem disk(folder_.string(), 1 << 20);
    if (!disk.unavailable().empty())
        GTEST_SKIP() << disk.unavailable();
    // The saved text is written into the new mount so the server starts from the same state.
    writeStateFile(saved);
    // The server's threads start after the mount, in its namespace.
    startServer(false);
    // This first change succeeds, which shows saves work on the mount before it is filled.
    EXPECT_EQ(call("POST", "/api/devices/dev-living-purifier/toggle", token, json{{"state", "off"}}).status, 200);
    const auto before = stateFileText();
    const auto devices = call("GET", "/api/devices", token).body;
    disk.fill(0);

    const auto answer = call("POST", "/api/devices/dev-living-purifier/toggle", token, json{{"state", "on"}});
    EXPECT_EQ(answer.status, 500);
    EXPECT_EQ(answer.message(), "The change could not be saved");
    EXPECT_EQ(call("GET", "/api/devices", token).body, devices);
    EXPECT_EQ(stateFileText(), before);
    // The server stops while the mount still exists; disk is unmounted only when it goes out of
    // scope at the end.
    server_.reset();
}

TEST_F(PersistenceTest, ASecondServerCannotTakeAPortInUse)
{
    // A second server on the port already in use must fail to start. The first one must keep
    // answering.
    backend::Options options;
    options.port = port_;
    backend::Server second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_EQ(call("GET", "/api/legal/terms").status, 200);
}
