// The game as a player gets it: installed from this build tree into a prefix that is then
// moved, run from another folder; its desktop entry, metadata, icons and man pages; and the
// Debian package made of the same install.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "support/GameProcess.h"

namespace mk::test {
namespace {

const std::string kVersion = MANEKEN_VERSION;
const std::string kAppId = MANEKEN_APP_IDENTIFIER;

// Runs one program through RunProcess. The same five-minute limit applies to cmake, cpack, the
// validators and the game itself.
RunResult RunTool(const std::vector<std::string>& argv, const std::string& workingDir = "") {
    RunOptions options;
    options.timeout = std::chrono::minutes(5);
    options.workingDir = workingDir;
    return RunProcess(argv, options);
}

// The build tree installed into `dir`/first, then moved to `dir`/moved/prefix.
std::string InstallAndMove(const TempDir& dir) {
    const RunResult install =
        RunTool({MANEKEN_CMAKE_COMMAND, "--install", MANEKEN_BINARY_DIR, "--prefix", dir / "first"});
    // ASSERT_EQ returns without a value, so it cannot stand in a function that returns a string.
    // After a failed install the code goes on, and the rename below throws if `first` was never
    // made.
    EXPECT_EQ(install.status, 0) << Describe(install) << install.out;
    // rename does not create the parent of its target, so `moved` has to exist first. Afterwards
    // `first` is gone, and a path fixed at install time leads nowhere.
    fs::create_directories(dir / "moved");
    fs::rename(dir / "first", dir / "moved/prefix");
    return dir / "moved/prefix";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Width and height from a PNG's header; zero when the file is no PNG.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = ReadText(path);
    // The size is tested first: compare throws when its start lies past the end, and the reads
    // below reach byte 23. The signature's first byte is no letter, hence the compare from byte 1.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        int v = 0;
        // Big-endian, highest byte first: 00 00 02 D0 gives 2 * 256 + 208 = 720. Without the cast
        // a byte such as D0 could be a negative char, and its sign bits would overwrite the bytes
        // already gathered.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // A PNG's first chunk is IHDR, which puts the width at byte 16 and the height at byte 20.
    return {be32(16), be32(20)};
}

TEST(Install, AMovedInstallPlaysALevelAndRacesFromAnotherFolder) {
    TempDir dir;
    const std::string prefix = InstallAndMove(dir);
    fs::create_directories(dir / "elsewhere");
    const std::string elsewhere = dir / "elsewhere";

    // In German, so that the installed catalogs (the game's and the levels') are read too.
    fs::create_directories(dir / "player");
    WriteText(dir / "player/settings.json", R"({"language": "de"})");
    // Each kind of dump is asked for once, so each list below must have one entry. The ui dump
    // comes before btnStartGame is clicked, the scene and runners dumps after it and a further
    // wait.
    WriteText(dir / "level.txt", "wait 0.5\nclick btnStartLevel\nwait 3\ndump ui\nclick btnStartGame\nwait 4\ndump scene\n"
                                 "dump runners\nquit\n");
    const RunResult game = RunTool({prefix + "/bin/maneken", "--headless", "--seed", "4", "--script", dir / "level.txt",
                                "--trace", dir / "trace.jsonl", "--data-dir", dir / "player"},
                               elsewhere);
    ASSERT_EQ(game.status, 0) << Describe(game);
    const auto trace = TraceLines(ReadText(dir / "trace.jsonl"));
    const auto scenes = Dumps(trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["index"], 1);
    // The menu and every installed level.
    const auto levels = std::distance(fs::directory_iterator(prefix + "/share/maneken/levels"), fs::directory_iterator());
    // `levels` counts every entry of the folder, whatever its name, so a stray file installed
    // there breaks this equality.
    EXPECT_EQ(scenes[0]["count"], levels + 1);
    const auto ui = Dumps(trace, "ui");
    ASSERT_EQ(ui.size(), 1u);
    std::string title;
    // value() returns the fallback for a missing key, so widgets without a name are passed over
    // quietly. If no widget matches, title stays empty and the comparison fails.
    for (const auto& widget : ui[0])
        if (widget.value("name", "") == "levelTitle") title = widget.value("text", "");
    EXPECT_EQ(title, "Erste Schritte");
    const auto runners = Dumps(trace, "runners");
    ASSERT_EQ(runners.size(), 1u);
    ASSERT_EQ(runners[0].size(), 3u);
    for (const auto& runner : runners[0]) EXPECT_GT(runner["x"].get<double>(), 1.0) << runner.dump();

    const RunResult sim = RunTool({prefix + "/bin/maneken-sim", "--level", "1", "--races", "1", "--json"}, elsewhere);
    ASSERT_EQ(sim.status, 0) << Describe(sim);
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw, so the
    // failure can print what the program wrote.
    const auto report = nlohmann::json::parse(sim.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << sim.out;
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["levels"][0]["file"], "01-first-steps.tmj");

    for (const std::string program : {"maneken", "maneken-sim"}) {
        const RunResult version = RunTool({prefix + "/bin/" + program, "--version"}, elsewhere);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, program + " " + kVersion + "\n");
        // Nothing installed may lead back to where it was built (a sanitizer build, which is
        // never shipped, names its sources in its reports).
        if (MANEKEN_KEEPS_SOURCE_PATHS) continue;
        // A std::string search runs on past NUL bytes, so the binary is searched beyond its first
        // zero byte.
        const std::string binary = ReadText(prefix + "/bin/" + program);
        EXPECT_EQ(binary.find(MANEKEN_SOURCE_DIR), std::string::npos) << program << " names the source tree";
        EXPECT_EQ(binary.find(MANEKEN_BINARY_DIR), std::string::npos) << program << " names the build tree";
    }
}

// The steps depend on their order: the copied level is taken from the installed share folder,
// which the last part deletes.
TEST(Install, TheGameFilesCanBeNamedAndTheirLossIsReported) {
    TempDir dir;
    const std::string prefix = InstallAndMove(dir);
    const std::string sim = prefix + "/bin/maneken-sim";

    // MANEKEN_SHARE_DIR names another set of the game's files.
    fs::create_directories(dir / "own/levels");
    // One level in the report, under this new name, shows that the named folder replaces the
    // installed one and is not added to it.
    fs::copy_file(prefix + "/share/maneken/levels/03-wall-jump.tmj", dir / "own/levels/01-mine.tmj");
    // env sets the variable for this one child; the test process and the later runs keep their own
    // environment.
    const RunResult own = RunTool({"/usr/bin/env", "MANEKEN_SHARE_DIR=" + (dir / "own"), sim, "--json"});
    ASSERT_EQ(own.status, 0) << Describe(own);
    const auto report = nlohmann::json::parse(own.out, nullptr, false);
    ASSERT_EQ(report["levels"].size(), 1u) << own.out;
    EXPECT_EQ(report["levels"][0]["file"], "01-mine.tmj");

    const RunResult wrong = RunTool({"/usr/bin/env", "MANEKEN_SHARE_DIR=" + (dir / "nowhere"), sim});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("MANEKEN_SHARE_DIR names " + (dir / "nowhere") + ", which is no folder"), std::string::npos)
        << wrong.err;

    // Without its share folder the install says where it looked, in both programs.
    fs::remove_all(prefix + "/share/maneken");
    WriteText(dir / "quit.txt", "quit\n");
    const RunResult lostSim = RunTool({sim});
    const RunResult lostGame = RunTool({prefix + "/bin/maneken", "--headless", "--script", dir / "quit.txt", "--trace",
                                    dir / "trace.jsonl", "--data-dir", dir / "player"});
    // The two programs report the same loss with different exit codes: 2 from maneken-sim, 1 from
    // the game.
    EXPECT_EQ(lostSim.status, 2);
    EXPECT_EQ(lostGame.status, 1);
    // The expected path lies in the moved prefix, so a program that remembered the folder it was
    // first installed into would fail here.
    for (const RunResult* lost : {&lostSim, &lostGame})
        EXPECT_NE(lost->err.find("cannot find the game's files: no folder " + prefix + "/share/maneken"),
                  std::string::npos)
            << lost->err;
}

TEST(Install, TheDesktopEntryMetadataIconsAndManPagesAreThere) {
    TempDir dir;
    const std::string prefix = InstallAndMove(dir);
    const std::string desktop = prefix + "/share/applications/" + kAppId + ".desktop";
    const std::string metainfo = prefix + "/share/metainfo/" + kAppId + ".metainfo.xml";

    const RunResult entry = RunTool({"/usr/bin/desktop-file-validate", desktop});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");  // not even a hint
    // --no-net keeps the validator from fetching the addresses in the metadata, so the result does
    // not depend on a network.
    const RunResult meta = RunTool({"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic", metainfo});
    EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
    const std::string metaText = ReadText(metainfo);
    // The closing quote is part of the pattern: a search for version="1.2" does not match
    // version="1.2.1".
    EXPECT_NE(metaText.find("<release version=\"" + kVersion + "\""), std::string::npos);

    // The metadata's screenshots are the ones the build took, and installed beside the levels.
    for (const std::string shot : {"menu", "shop", "race"}) {
        EXPECT_NE(metaText.find("/screenshots/" + shot + ".png</image>"), std::string::npos) << shot;
        EXPECT_EQ(PngSize(prefix + "/share/maneken/screenshots/" + shot + ".png"), std::make_pair(1280, 720)) << shot;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        // The folder name and the pixel size come from the same number: 48x48/apps must hold an
        // image of exactly 48 by 48.
        EXPECT_EQ(PngSize(prefix + "/share/icons/hicolor/" + name + "/apps/" + kAppId + ".png"),
                  std::make_pair(size, size))
            << name;
    }
    const std::string svg = ReadText(prefix + "/share/icons/hicolor/scalable/apps/" + kAppId + ".svg");
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    for (const std::string page : {"maneken", "maneken-sim"}) {
        // sh puts the first argument after the command text into $0, so the path reaches zcat
        // without being pasted into shell code. groff's -z drops the formatted page and 2>&1 sends
        // its warnings to stdout, which must then be empty.
        const RunResult text = RunTool({"/bin/sh", "-c", "zcat \"$0\" | groff -man -ww -z 2>&1",
                                    prefix + "/share/man/man6/" + page + ".6.gz"});
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.out, "") << page << ": groff warns";
    }
}

TEST(Install, TheDebianPackageCarriesTheGameAndItsDependencies) {
    TempDir dir;
    const RunResult pack =
        RunTool({MANEKEN_CPACK_COMMAND, "-G", "DEB", "--config", MANEKEN_BINARY_DIR "/CPackConfig.cmake", "-B", dir.Path()});
    ASSERT_EQ(pack.status, 0) << Describe(pack) << pack.out;
    std::string deb;
    // cpack also leaves its working folder here, so the package is picked by its extension.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << pack.out;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The
    // architecture that follows the version in a Debian file name is left open.
    EXPECT_EQ(fs::path(deb).filename().string().rfind("maneken_" + kVersion + "_", 0), 0u) << deb;

    const RunResult list = RunTool({"/usr/bin/dpkg-deb", "--fsys-tarfile", deb});
    ASSERT_EQ(list.status, 0);
    WriteText(dir / "files.tar", list.out);
    const RunResult names = RunTool({"/bin/tar", "-tf", dir / "files.tar"});
    ASSERT_EQ(names.status, 0);
    std::set<std::string> files;
    for (std::string line : Lines(names.out)) {
        // "./usr/bin/maneken" becomes "/usr/bin/maneken". Folders end in a slash and are left out;
        // the root entry "./" becomes "/" and goes the same way.
        if (line.rfind("./", 0) == 0) line.erase(0, 1);
        if (!line.empty() && line.back() != '/') files.insert(line);
    }
    // A sample, not the full contents: files that are not listed here are still held to the rules
    // of the second loop below.
    const std::vector<std::string> expected = {
        "/usr/bin/maneken",
        "/usr/bin/maneken-sim",
        "/usr/share/maneken/levels/01-first-steps.tmj",
        "/usr/share/maneken/levels/12-grand-tour.tmj",
        "/usr/share/maneken/screenshots/race.png",
        "/usr/share/maneken/locale/de.po",
        "/usr/share/maneken/locale/levels/de.po",
        "/usr/share/applications/" + kAppId + ".desktop",
        "/usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "/usr/share/icons/hicolor/16x16/apps/" + kAppId + ".png",
        "/usr/share/icons/hicolor/512x512/apps/" + kAppId + ".png",
        "/usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "/usr/share/man/man6/maneken.6.gz",
        "/usr/share/man/man6/maneken-sim.6.gz",
        "/usr/share/doc/maneken/README.md",
    };
    for (const std::string& file : expected) EXPECT_EQ(files.count(file), 1u) << file << " is not in the package";
    for (const std::string& file : files) {
        EXPECT_TRUE(file.rfind("/usr/bin/", 0) == 0 || file.rfind("/usr/share/", 0) == 0) << file;
        // The search covers the full path, so even a file with "latest" in its name fails, as that
        // contains "test".
        EXPECT_EQ(file.find("test"), std::string::npos) << file;
        EXPECT_EQ(file.find("bench"), std::string::npos) << file;
    }
    EXPECT_EQ(files.count("/usr/bin/maneken-icons"), 0u);  // a build tool only

    const RunResult fields = RunTool({"/usr/bin/dpkg-deb", "--field", deb, "Package", "Version", "Section", "Depends"});
    ASSERT_EQ(fields.status, 0);
    EXPECT_NE(fields.out.find("Package: maneken\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Version: " + kVersion + "\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Section: games\n"), std::string::npos) << fields.out;
    // Only the bare names are searched for, so the version bounds that Depends may carry do not
    // matter.
    for (const std::string dependency :
         {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libbox2d2", "libstdc++6", "libc6", "fonts-dejavu-core"})
        EXPECT_NE(fields.out.find(dependency), std::string::npos) << dependency << " missing from\n" << fields.out;
}

} // namespace
} // namespace mk::test
