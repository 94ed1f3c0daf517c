// Memory and buffers, files and paths, texts, the scrambler and the prompt's unattended path.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "sdk/support/dialogs.h"
#include "sdk/support/error_log.h"
#include "sdk/support/files.h"
#include "sdk/support/memory.h"
#include "sdk/support/option_file.h"
#include "sdk/support/text.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using tess::test::readFile;
using tess::test::testDir;
using tess::test::writeFile;

namespace {
// The folder is handed over with its trailing backslash, and the options are stored first so that
// later lookups find them.
void useTestFolder(const std::string& options = "") {
  if (!options.empty()) writeFile(testDir() / "jxoptcfg.cfg", options);
  JXOptSetDir((testDir().string() + "\\").c_str());
}
}  // namespace

TEST(VarBuf, GrowsByStepsUpToItsMaximum) {
  JXVarBuf buffer{};
  // The arguments are the initial size, the step and the maximum. A maximum of 100 could not hold
  // even one step of 512, so it is refused.
  EXPECT_EQ(JXVarBufInit(&buffer, 0, 512, 100), kJxBufMaxBelowStep);
  ASSERT_EQ(JXVarBufInit(&buffer, 512, 512, 32001), kJxOk);
  EXPECT_EQ(buffer.size, 512);
  // 600 fits after one more step, giving 512 + 512 = 1024. The 5000 asked for next does not fit
  // into 1024 + 512, so the size becomes exactly 5000 and not a multiple of the step.
  EXPECT_EQ(JXVarBufGrow(&buffer, 600), kJxOk);
  EXPECT_EQ(buffer.size, 1024);
  EXPECT_EQ(JXVarBufGrow(&buffer, 5000), kJxOk);
  EXPECT_EQ(buffer.size, 5000);
  std::memset(buffer.data, 'x', 5000);
  // A request above the maximum fails, yet the buffer has still grown to that maximum. A caller
  // must go by size afterwards, not assume that nothing changed.
  EXPECT_EQ(JXVarBufGrow(&buffer, 40000), kJxBufOverMaximum);
  EXPECT_EQ(buffer.size, 32001);
  EXPECT_EQ(static_cast<char*>(buffer.data)[4999], 'x') << "growth keeps the contents";
  JXVarBufFree(&buffer);
  EXPECT_EQ(buffer.data, nullptr);

  JXVarBuf first{};
  // An initial size of 0 allocates nothing yet, so the growth that follows is the first allocation
  // and may reach 4000 despite the maximum of 1000.
  ASSERT_EQ(JXVarBufInit(&first, 0, 512, 1000), kJxOk);
  EXPECT_EQ(JXVarBufGrow(&first, 4000), kJxOk) << "the first allocation ignores the maximum";
  EXPECT_EQ(first.size, 4000);
  JXVarBufFree(&first);
}

TEST(Memory, HeapLoggingWritesALinePerOperation) {
  useTestFolder("[jxwin]\r\nHeapLogging=1\r\n");
  // Reads the HeapLogging option, so the option file has to be in place before this call.
  JXMemInitLogging();
  // Ten characters, of which the log shows nine: EXPORTER1.
  JXMemSetOwner("EXPORTER12");
  HGLOBAL memory = nullptr;
  EXPECT_EQ(JXMemAlloc(0, &memory), nullptr);
  void* p = JXMemAlloc(64, &memory);
  ASSERT_NE(p, nullptr);
  // The block may move, so both the pointer and the handle are replaced, and the free below must
  // use the new ones.
  p = JXMemReAlloc(128, &memory, p);
  ASSERT_NE(p, nullptr);
  JXMemFree(memory, p);
  const std::string log = readFile(testDir() / "OtTrace.log");
  EXPECT_NE(log.find("****** Logging memory for [EXPORTER1]"), std::string::npos) << log;
  EXPECT_NE(log.find("[EXPORTER1] Alloc  "), std::string::npos);
  EXPECT_NE(log.find("[EXPORTER1] ReAlloc"), std::string::npos);
  EXPECT_NE(log.find("[EXPORTER1] Free   "), std::string::npos);
}

TEST(Paths, MakeAndSplit) {
  char path[kJxMaxPath];
  // Missing separators are filled in: the colon after the drive, the backslash after the folder
  // and the dot before the extension. The second call shows that those already present are not
  // doubled. No backslash is put before the folder, so "C:data" stays relative to the drive's
  // current folder.
  JXMakePath(path, "C", "data", "x", "txt");
  EXPECT_STREQ(path, "C:data\\x.txt");
  JXMakePath(path, "D:", "dir\\", "name", ".ext");
  EXPECT_STREQ(path, "D:dir\\name.ext");
  JXMakePath(path, "", "", "plain", "");
  EXPECT_STREQ(path, "plain");
  const std::string longName(400, 'n');
  JXMakePath(path, "C", "d", longName.c_str(), "e");
  // A path that is too long is cut to 259 characters plus the terminating zero.
  EXPECT_EQ(std::strlen(path), 259u);

  // The drive buffer holds a letter, a colon and the zero.
  char drive[3], dir[256], name[256], extension[256];
  JXSplitPath("C:\\a\\b.c\\file.name.txt", drive, dir, name, extension);
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(dir, "\\a\\b.c\\");
  // The extension starts at the last dot of the file name. Dots before it stay in the name, and
  // the one in the folder b.c is not considered.
  EXPECT_STREQ(name, "file.name");
  EXPECT_STREQ(extension, ".txt");
  // A part the caller does not want may be passed as null.
  JXSplitPath("noext", nullptr, dir, name, extension);
  EXPECT_STREQ(dir, "");
  EXPECT_STREQ(name, "noext");
  EXPECT_STREQ(extension, "");
}

TEST(Files, RemoveDirGoesOnPastAFileItCannotDelete) {
  useTestFolder();
  const fs::path folder = testDir() / "work";
  for (const char* f : {"a.tmp", "b.tmp", "c.tmp", "keep.dat"}) writeFile(folder / f, "x");
  // Opened without sharing, so b.tmp cannot be deleted while the handle is open.
  HANDLE held =
      CreateFileA((folder / "b.tmp").string().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The failure is remembered and returned at the end, after the remaining matches were deleted:
  // c.tmp is gone although b.tmp stayed.
  EXPECT_EQ(JXRemoveDir(folder.string().c_str(), "*.tmp", true), kJxDeleteFailed);
  CloseHandle(held);
  EXPECT_FALSE(fs::exists(folder / "a.tmp"));
  EXPECT_FALSE(fs::exists(folder / "c.tmp"));
  EXPECT_TRUE(fs::exists(folder / "keep.dat"));
  // With the handle closed, "*" also takes b.tmp and keep.dat, and the emptied folder goes with
  // them.
  EXPECT_EQ(JXRemoveDir(folder.string().c_str(), "*", true), kJxOk);
  EXPECT_FALSE(fs::exists(folder));
}

TEST(Files, OpenModesAndWrites) {
  useTestFolder();
  const std::string path = (testDir() / "f.txt").string();
  JXFileStatus status{};
  HANDLE file = INVALID_HANDLE_VALUE;
  // Reading does not create a file. The call returns -1 and the cause is left in the status
  // structure.
  EXPECT_EQ(JXFileOpen(path.c_str(), kJxFileRead, &status, &file, "TEST", 1), -1);
  EXPECT_EQ(status.systemError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(JXFileOpen(path.c_str(), kJxFileCreate, &status, &file, "TEST", 2), 0);
  EXPECT_EQ(JXFileWriteText("one ", &file), 0);
  JXFileClose(&file, "TEST", 3);
  ASSERT_EQ(JXFileOpen(path.c_str(), kJxFileAppend, &status, &file, "TEST", 4), 0);
  EXPECT_EQ(JXFileWriteText("two", &file), 0);
  JXFileClose(&file, "TEST", 5);
  EXPECT_EQ(readFile(path), "one two");
  EXPECT_EQ(JXFileExists(path.c_str()), 1);
  // A name of 300 characters is answered with "not there" rather than an error.
  EXPECT_EQ(JXFileExists(std::string(300, 'x').c_str()), 0);
  EXPECT_EQ(JXUT_CopyFile(path.c_str(), (testDir() / "g.txt").string().c_str()), kJxOk);
  EXPECT_EQ(JXUT_CopyFile((testDir() / "none").string().c_str(), path.c_str()), kJxCopyFailed);
}

TEST(Texts, NumbersAndHexadecimal) {
  // Room for the longest 32-bit decimal: a sign, ten digits and the zero.
  char text[12];
  EXPECT_STREQ(JXIntToText(-42, text, 10), "-42");
  EXPECT_STREQ(JXLongToText(255, text, 16), "ff");
  // Bases 10 and 16 give digits, while base 8 yields an empty text.
  EXPECT_STREQ(JXIntToText(5, text, 8), "");
  // Leading blanks and tabs, a sign and a 0x prefix are accepted, and digits in either case.
  EXPECT_EQ(JXHexToInt(" 0x1F"), 31);
  EXPECT_EQ(JXHexToInt("-ff"), -255);
  EXPECT_EQ(JXHexToInt("\tAb"), 171);
}

TEST(Texts, StringHoldersAndVectors) {
  JXStr a{0, nullptr}, b{0, nullptr}, c{0, nullptr};
  a.Assign("left ");
  b.Assign("right");
  c.Concat(a, b);
  EXPECT_STREQ(c.c_str(), "left right");
  EXPECT_EQ(c.length, 10);
  // Moving hands the buffer over and leaves the source empty, so the text has one owner and is
  // freed once, through moved.
  JXStr moved = JXStr::Move(c);
  EXPECT_EQ(c.text, nullptr);
  EXPECT_EQ(moved.length, 10);
  JXStr empty{0, nullptr};
  c.Concat(empty, empty);
  // Joining two empty holders allocates nothing: text stays null.
  EXPECT_EQ(c.text, nullptr);
  JXStrPrintf(&c, "%d-%s", 7, "x");
  EXPECT_STREQ(c.c_str(), "7-x");
  for (JXStr* s : {&a, &b, &c, &moved}) s->Free();

  JXStrVector v{};
  ASSERT_EQ(JXStrVectorAlloc(&v, 3), kJxOk);
  v.items[0].Assign("zero");
  v.items[2].Assign("two");
  // Shrinking from 3 to 2 drops "two" and keeps the items in front. Resizing to 0 then gives up
  // the array itself, so no separate free follows.
  ASSERT_EQ(JXStrVectorResize(&v, 2), kJxOk);
  EXPECT_STREQ(v.items[0].c_str(), "zero");
  EXPECT_EQ(v.items[1].text, nullptr);
  ASSERT_EQ(JXStrVectorResize(&v, 0), kJxOk);
  EXPECT_EQ(v.items, nullptr);
}

TEST(Scrambler, OutputSizesAndTheKeySetting) {
  useTestFolder();
  char out[64];
  // Eight characters become 16 hexadecimal digits, and the terminating zero makes 17 the smallest
  // buffer that will do. Nine characters already give 32 digits, since the input is filled up to
  // blocks of eight.
  EXPECT_EQ(JXScrambleToHex("12345678", out, 16), kJxOutputTooSmall);
  ASSERT_EQ(JXScrambleToHex("12345678", out, 17), kJxOk);
  EXPECT_EQ(std::strlen(out), 16u);
  ASSERT_EQ(JXScrambleToHex("123456789", out, sizeof out), kJxOk);
  EXPECT_EQ(std::strlen(out), 32u);
  // Kept as a copy because out is overwritten by the calls below.
  const std::string first = out;
  char back[32];
  ASSERT_TRUE(JXUnscrambleFromHex(out, back, sizeof back));
  EXPECT_STREQ(back, "123456789");
  // The test stored no key, so the first use of the scrambler put the setting into the option
  // file.
  EXPECT_NE(readFile(testDir() / "jxoptcfg.cfg").find("ScrambleKey="), std::string::npos);

  // The setting changes between two calls in the same process, and the later output already
  // follows it.
  WritePrivateProfileStringA("jxwin", "ScrambleKey", "00000000000000000000000000000000",
                             (testDir() / "jxoptcfg.cfg").string().c_str());
  ASSERT_EQ(JXScrambleToHex("", out, sizeof out), kJxOk);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(JXScrambleToHex("123456789", out, sizeof out), kJxOk);
  EXPECT_NE(first, out) << "the key comes from the option file";
}

TEST(PasswordPrompt, AnUnattendedRunIsCancelledAtOnce) {
  auto context = std::make_unique<JXEnvContext>();
  std::memset(context.get(), 0, sizeof *context);
  // With this flag the prompt returns as cancelled instead of waiting for an answer, which would
  // hold up a run without a user.
  context->optionFlags = kJxOptionUnattended;
  JXPasswordPrompt prompt{};
  EXPECT_EQ(JXPromptPassword(context.get(), &prompt), kJxCancelled);
}
