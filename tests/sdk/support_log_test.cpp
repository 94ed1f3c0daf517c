// The error log, its rotation, the option file and the interface-error translation.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "sdk/support/error_log.h"
#include "sdk/support/option_file.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {

std::string folder() { return testDir().string() + "\\"; }
fs::path logFile() { return testDir() / "OtTrace.log"; }

// The options are written before the folder is set, so they are in place for the first lookup
// there. Without options no file is created, and the tests can then see what the code itself
// writes to it.
void useTestFolder(const std::string& options = "") {
  if (!options.empty()) writeFile(testDir() / "jxoptcfg.cfg", options);
  JXOptSetDir(folder().c_str());
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace

// Each error entry returns its last argument unchanged, which lets a caller log and return in one
// statement.
TEST(ErrorLog, WritesOneLinePerReportAndReturnsTheResult) {
  useTestFolder();
  EXPECT_EQ(JXUTErr("EXPORT", 42, 4031, 4031), 4031);
  EXPECT_EQ(JXUTErrS("jxdf", 7, "cannot open C:\\x.dat", 9), 9);
  EXPECT_EQ(JXUTErrL("IMPORT", 3, 255, 16), 16);
  EXPECT_EQ(JXUTErrSL("IMPORT", 4, "count", -2, 6), 6);
  EXPECT_EQ(JXUTTrace1("SRC", 9, "hello"), kJxOk);
  EXPECT_EQ(JXUTTrace00("plain"), kJxOk);

  const std::string log = readFile(logFile());
  // The heading text starts at offset 24, so exactly 24 characters stand in front of it on the
  // first line.
  EXPECT_EQ(log.find(" -- Orrintech Tessaline Log File --\r\n\r\n"), 24u) << log;
  EXPECT_NE(log.find(": Error 4031.4031 at EXPORT line 42\r\n"), std::string::npos);
  EXPECT_NE(log.find(": Error cannot open C:\\x.dat.9 at jxdf line 7\r\n"), std::string::npos);
  // The L variant prints both numbers in hexadecimal and in decimal: 255 as 0xff.255 and 16 as
  // 0x10.16.
  EXPECT_NE(log.find(": Error 0xff.255.0x10.16 at IMPORT line 3\r\n"), std::string::npos);
  EXPECT_NE(log.find(": Error count.-2.6 at IMPORT line 4\r\n"), std::string::npos);
  EXPECT_NE(log.find(": hello at SRC line 9\r\n"), std::string::npos);
  // JXUTTrace00 adds nothing: its text follows directly on the line break before it, without the
  // ": " that the other entries put in front.
  EXPECT_NE(log.find("\r\nplain\r\n"), std::string::npos);
  // Six entries were written, but the heading belongs to the creation of the file and appears
  // once.
  EXPECT_EQ(count(log, "Log File"), 1);
}

TEST(ErrorLog, LongTextsAreCutToTheirWidths) {
  useTestFolder();
  const std::string source(300, 's');
  const std::string text(200, 't');
  JXUTErrS(source.c_str(), 1, text.c_str(), 5);
  const std::string log = readFile(logFile());
  // The text is cut to 150 characters and the source to 256. The pieces around them are part of
  // the search, so a text that is longer or shorter by one would not match.
  EXPECT_NE(log.find(": Error " + std::string(150, 't') + ".5 at " + std::string(256, 's') + " line 1\r\n"),
            std::string::npos);
}

TEST(ErrorLog, TracePrintfHonoursTheVerbosityAndWritesItsDefault) {
  useTestFolder();
  // With no option file the verbosity is 0. Level 1 lies above it, so nothing is written and 0 is
  // returned; level 0 passes.
  EXPECT_EQ(JXTracePrintf(1, "never %d", 1), 0);
  EXPECT_EQ(JXTracePrintf(0, "shown %s", "here"), kJxOk);
  const std::string log = readFile(logFile());
  EXPECT_EQ(log.find("never"), std::string::npos);
  EXPECT_NE(log.find(": shown here\r\n"), std::string::npos);
  char value[16] = {};
  const std::string options = (testDir() / "jxoptcfg.cfg").string();
  // Reads the setting back through the Windows profile functions. The fallback "missing" would
  // show up if the trace call had not stored its default in the file.
  GetPrivateProfileStringA("jxwin", "TranslatorLogVerbosity", "missing", value, sizeof value,
                           options.c_str());
  EXPECT_STREQ(value, "0");
  EXPECT_NE(readFile(testDir() / "jxoptcfg.cfg").find("[jxwin]"), std::string::npos);
}

TEST(OptionFile, ReadsAValueAndWritesBackAMissingOne) {
  useTestFolder("[General]\r\nErrLogMaxSize=1234\r\nEmpty=\r\n");
  // The section is found although its case differs from the [General] in the file.
  EXPECT_EQ(JXOptReadInt("general", "ErrLogMaxSize", 7), 1234);
  // A key without a value is treated like an absent one: the default is returned and also written
  // into the file.
  EXPECT_EQ(JXOptReadInt("General", "Empty", 9), 9);
  EXPECT_EQ(JXOptReadInt("General", "Absent", 11), 11);
  const std::string file = readFile(testDir() / "jxoptcfg.cfg");
  EXPECT_NE(file.find("Empty=9"), std::string::npos) << file;
  EXPECT_NE(file.find("Absent=11"), std::string::npos) << file;
}

TEST(ErrorLog, RotatesAFullLogIntoTheConfiguredBackups) {
  const struct {
    // Number of backups asked for, and how many are expected to remain. The suffix is a single
    // hexadecimal digit, bk0 to bkf, so 20 comes down to 16.
    int configured;
    int kept;
  } cases[] = {{0, 1}, {3, 3}, {20, 16}};
  for (const auto& [configured, kept] : cases) {
    const std::string log = (testDir() / "r.log").string();
    for (int i = 0; i < 20; ++i) {
      writeFile(log, "generation " + std::to_string(i));
      // The lower bound of 1 is applied here by the test, while the upper bound of 16 comes from
      // the function.
      ASSERT_EQ(JXUTMusicalBackups(log.c_str(), configured < 1 ? 1 : configured), 0);
    }
    EXPECT_FALSE(fs::exists(log));
    for (int k = 0; k < 16; ++k) {
      char extension[8];
      snprintf(extension, sizeof extension, "bk%x", k);
      const fs::path backup = testDir() / (std::string("r.") + extension);
      EXPECT_EQ(fs::exists(backup), k < kept) << configured << " " << extension;
      if (k < kept) {
        // bk0 is the newest. After rounds 0 to 19 it holds generation 19, bk1 holds 18, and so on
        // down.
        EXPECT_EQ(readFile(backup), "generation " + std::to_string(19 - k));
      }
      // Each case has to start without backups, or leftovers of a larger case would count as kept.
      fs::remove(backup);
    }
  }
}

TEST(ErrorLog, AFullLogIsRotatedBeforeTheNextLine) {
  useTestFolder("[General]\r\nErrLogMaxSize=100\r\nErrLogBackups=2\r\n");
  writeFile(testDir() / "OtTrace.bk0", "older");
  // Exactly as long as ErrLogMaxSize: reaching the limit is already enough to rotate. The old bk0
  // moves to bk1 before the log takes its place, and the new line goes into a fresh log with its
  // own heading.
  writeFile(logFile(), std::string(100, 'x'));
  JXUTErr("EXPORT", 1, 4003, 4003);
  EXPECT_EQ(readFile(testDir() / "OtTrace.bk0"), std::string(100, 'x'));
  EXPECT_EQ(readFile(testDir() / "OtTrace.bk1"), "older");
  const std::string log = readFile(logFile());
  EXPECT_NE(log.find("Log File --"), std::string::npos);
  EXPECT_NE(log.find("Error 4003.4003"), std::string::npos);
}

TEST(ErrorLog, AnUnopenableLogLosesTheLineAndSaysSoLater) {
  useTestFolder();
  // Without the delay the failing call below does not wait between its attempts to open the log.
  tess::sdk::setLogOpenRetryDelay(0);
  JXUTErr("A", 1, 1, 1);  // the log exists
  {
    // A share mode of 0 keeps every other open out until the handle is closed. OPEN_EXISTING is
    // why a first entry had to create the log.
    HANDLE held =
        CreateFileA(logFile().string().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The line is lost, but the result still goes back to the caller. The loss is counted and
    // announced with the next entry that gets through.
    EXPECT_EQ(JXUTErr("LOST", 2, 4013, 77), 77);
    CloseHandle(held);
  }
  JXUTErr("B", 3, 3, 3);
  const std::string log = readFile(logFile());
  EXPECT_EQ(log.find("LOST"), std::string::npos);
  EXPECT_NE(log.find("** The previous 1 logging attempts were thwarted by 'OpenErrorLog' failures **"),
            std::string::npos);
  EXPECT_NE(log.find("Error 3.3 at B line 3"), std::string::npos);
}

// A code without a translation becomes 4097 and is logged, whereas translated codes leave no line.
TEST(InterfaceErrors, TranslateByTheTableAndReportWhatHasNoTranslation) {
  useTestFolder();
  const struct {
    JXStatus code;
    JXStatus translated;
    bool reported;
  } cases[] = {{0, 0, false},       {3106, 4010, false}, {3107, 4006, false}, {3109, 4007, false},
               {3110, 4007, false}, {3118, 4003, false}, {3100, 4097, true},  {3108, 4097, true},
               {3127, 4097, true},  {42, 4097, true}};
  for (const auto& [code, translated, reported] : cases) {
    const std::string line = "Error " + std::to_string(code) + ".4097 at MAPIFERR";
    EXPECT_EQ(JXMapInterfaceError(code), translated) << code;
    // The first codes log nothing, so the file may not exist yet. The log grows over the loop, but
    // each line looked for names its own code, so earlier entries do not disturb later checks.
    const std::string log = fs::exists(logFile()) ? readFile(logFile()) : "";
    EXPECT_EQ(log.find(line) != std::string::npos, reported) << code;
  }
}

TEST(ErrorLog, TheLoggingLibraryTakesOverTheEntriesItExports) {
  useTestFolder();
  // The module handle is not passed on to the log functions: that the library is loaded in the
  // process is enough for them to use it.
  HMODULE library = LoadLibraryA((tess::test::binDir() / "otsslog" / "OtSSLog.dll").string().c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(JXUTErr("EXPORT", 12, 4031, 4031), 4031);
  EXPECT_EQ(JXUTErrS("EXPORT", 13, "kept", 5), 5);
  // JXUTErr went to the library and JXUTErrS did not, so the takeover is decided separately for
  // each entry.
  EXPECT_EQ(readFile(testDir() / "otsslog.txt"), "EXPORT 12 4031 4031\n");
  const std::string log = readFile(logFile());
  EXPECT_EQ(log.find("4031"), std::string::npos);
  EXPECT_NE(log.find("Error kept.5 at EXPORT line 13"), std::string::npos)
      << "the other entries stay built in";
  // Reading an absent setting would have written its default and so created the file; that it does
  // not exist shows there was no read.
  EXPECT_FALSE(fs::exists(testDir() / "jxoptcfg.cfg")) << "the option file is not read for the log settings";
}
