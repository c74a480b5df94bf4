/*
 * Exercises the status and log window without a real display: a TLoggerWin runs on top of a fake
 * window that records what it is shown and feeds it queued or directly delivered events. Logged
 * text is checked in the window's own lines, in the fake's copy and, after a close or an exit, in
 * the log file in a temporary folder. Callbacks for restoring the display and ending the program
 * are replaced by recorders, so the order of a shutdown can be read back as a list. The stop
 * signal test is different: it lets a child process really die.
 */
#include "frame/Logger.h"

#include "platform/Files.h"
#include "platform/Signals.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::TFakeLogWindow;
using Event = TFakeLogWindow::TEvent;
using Kind = TFakeLogWindow::TEventKind;

namespace {

// A file that cannot be opened reads as an empty string, so comparing the result with expected
// text also fails when the file is missing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoggerWinTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and the string
        // holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "mirvolan_logger_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        auto view = std::make_unique<TFakeLogWindow>();
        // The raw pointer has to be taken before the move hands ownership to the logger; it is
        // valid only while win lives.
        fake = view.get();
        win = std::make_unique<TLoggerWin>(std::move(view));
        win->SetLogFolder(folder.string());
        // Records the code instead of ending the process, so the call returns and the test can
        // look at what happened.
        win->ExitProgram = [this](int32_t code) { events.push_back("exit " + std::to_string(code)); };
    }
    void TearDown() override {
        // The logger goes first because its callbacks reach into this fixture: events is declared
        // after win and would otherwise be destroyed before it.
        win.reset();
        fs::remove_all(folder);
    }
    struct Counts {
        int32_t Info, Warning, Fatal;
        bool operator==(const Counts&) const = default;
    };
    Counts CountsNow() const { return {win->InfoCount(), win->WarningCount(), win->FatalCount()}; }

    // Declared first, so it is destroyed last, after the logger and the other members are gone.
    testsupport::GlobalsGuard Globals; // puts back the log sink a test installs
    fs::path folder;
    TFakeLogWindow* fake = nullptr;
    std::unique_ptr<TLoggerWin> win;
    std::vector<std::string> events;
};

// The cases share one window, so After holds running totals and the returned index climbs by one
// per call. Levels 0 to 2 each have their own counter, and 1 and 2 also get a prefix; the levels
// above leave the text and the counts alone.
TEST_F(LoggerWinTest, LogPrefixesAndCountsByLevel) {
    struct Case {
        uint8_t Level;
        std::string Msg, Line;
        Counts After;
    };
    const Case cases[] = {
        {0, "Create Game Engine", "Create Game Engine", {1, 0, 0}},
        {0, "", "", {2, 0, 0}}, // an empty line is a line and counts
        {1, "Sound file missing", "WARNING: Sound file missing", {2, 1, 0}},
        {2, "Error loading Mesh", "FATAL: Error loading Mesh", {2, 1, 1}},
        {3, "level three", "level three", {2, 1, 1}},
        {255, "level 255", "level 255", {2, 1, 1}},
        {1,
         "Warnings detected.  Reinstallation may be required",
         "WARNING: Warnings detected.  Reinstallation may be required",
         {2, 2, 1}},
    };
    int32_t expectedIndex = 0;
    std::vector<std::string> expectedLines;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level) + " \"" + c.Msg + "\"");
        EXPECT_EQ(win->Log(c.Msg, c.Level), expectedIndex++);
        expectedLines.push_back(c.Line);
        EXPECT_EQ(win->Lines(), expectedLines);
        EXPECT_EQ(fake->Lines, expectedLines);
        EXPECT_EQ(CountsNow(), c.After);
    }
}

// Levels 0 to 2 put two spaces before the added text and raise their counter; other levels join it
// directly and count nothing. The level adds no prefix here: "step" plus "[DONE]" at level 1 is
// "step  [DONE]", with one more warning.
TEST_F(LoggerWinTest, AppendToLineJoinsByLevelAndCountsOnlyTheThreeLevels) {
    struct Case {
        uint8_t Level;
        std::string Line;
        Counts Added;
    };
    const Case cases[] = {
        {0, "step  [DONE]", {1, 0, 0}}, {1, "step  [DONE]", {0, 1, 0}}, {2, "step  [DONE]", {0, 0, 1}},
        {3, "step[DONE]", {0, 0, 0}},   {200, "step[DONE]", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.Level));
        int32_t index = win->Log("step", 3); // level 3 so the line itself counts nothing
        // Counts pile up over the cases, so each one is judged by the difference before and after
        // its own append.
        Counts before = CountsNow();
        win->AppendToLine(index, "[DONE]", c.Level);
        EXPECT_EQ(win->Lines().back(), c.Line);
        EXPECT_EQ(fake->Lines.back(), c.Line);
        Counts after = CountsNow();
        EXPECT_EQ(
            (Counts{after.Info - before.Info, after.Warning - before.Warning, after.Fatal - before.Fatal}),
            c.Added);
    }
}

TEST_F(LoggerWinTest, AppendToAnEarlierLineChangesThatLineOnly) {
    int32_t step = win->Log("Preloading All Models", 0);
    win->Log("Cannot find texture", 1);
    win->Log("Loading mesh", 0);
    win->AppendToLine(step, "[DONE]", 0);
    const std::vector<std::string> expected = {"Preloading All Models  [DONE]",
                                               "WARNING: Cannot find texture", "Loading mesh"};
    EXPECT_EQ(win->Lines(), expected);
    EXPECT_EQ(fake->Lines, expected);
    // Two level 0 messages and the level 0 append make three; an append counts like a message of
    // its own.
    EXPECT_EQ(CountsNow(), (Counts{3, 1, 0}));
}

TEST_F(LoggerWinTest, LineBreaksInAMessageStartNewLines) {
    EXPECT_EQ(win->Log("Could not set the requested pixel format.\r\nPlease try again.", 2), 1);
    EXPECT_EQ(win->Log("after", 0), 2);
    win->AppendToLine(0, "x\ny", 0); // the break goes in after the existing line's text
    const std::vector<std::string> expected = {"FATAL: Could not set the requested pixel format.  x", "y",
                                               "Please try again.", "after"};
    EXPECT_EQ(win->Lines(), expected);
    EXPECT_EQ(fake->Lines, expected);
    EXPECT_EQ(CountsNow(), (Counts{2, 0, 1})); // one call, one count, however many lines
}

TEST_F(LoggerWinTest, AppendToAMissingLineChangesNothingButStillCounts) {
    win->Log("only line", 0);
    // With one line present, 1 is just past the end and -1 is before the start. Both calls leave
    // the text alone, yet the first adds a warning and the second an info, giving {2, 1, 0}.
    win->AppendToLine(1, "[DONE]", 1);
    win->AppendToLine(-1, "[DONE]", 0);
    EXPECT_EQ(win->Lines(), std::vector<std::string>{"only line"});
    EXPECT_EQ(fake->Lines, std::vector<std::string>{"only line"});
    EXPECT_EQ(CountsNow(), (Counts{2, 1, 0}));
}

TEST_F(LoggerWinTest, WaitForKeyEndsOnACharacterKey) {
    win->Show();
    fake->Deliver({Kind::KeyPress, 'a'}); // a key before the wait does not count for it
    fake->Queue({Kind::SaveLog});         // other events go on being handled meanwhile
    fake->Queue({Kind::KeyPress, '\r'});
    win->WaitForKey();
    // Each pump takes one queued event: the first handles the save request, the second brings the
    // key that ends the wait.
    EXPECT_EQ(fake->Pumps, 2);
    EXPECT_EQ(fake->SaveQuestions.size(), 1u);
    EXPECT_EQ(win->WaitingForKey(), 0);
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(fake->Calls.back(), "BringToFront") << "the window asking for the key comes to the front";
}

TEST_F(LoggerWinTest, WaitForKeyEndsWhenTheWindowIsClosedOrWasNeverShown) {
    win->Log("Fatal Errors Detected - Mirvolan cannot continue", 0);
    win->WaitForKey(); // hidden: no key can arrive, so there is nothing to wait for
    EXPECT_EQ(fake->Pumps, 0);

    win->Show();
    // Closing ends the wait without a key, and it writes the log file just as a close at any other
    // time does.
    fake->Queue({Kind::Close});
    win->WaitForKey();
    EXPECT_EQ(fake->Pumps, 1);
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(win->WaitingForKey(), 0);
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "Fatal Errors Detected - Mirvolan cannot continue\n");
}

// Only levels 1 and 2 are copied to standard error. An append at those levels copies the whole
// joined line, so the reader sees which step failed, while the later level 0 append prints
// nothing. The queued key is left unread because a headless wait returns at once.
TEST_F(LoggerWinTest, HeadlessWarningsAndFatalLinesAlsoGoToStandardErrorAndNothingWaitsForAKey) {
    win->Headless = true;
    win->Show();
    fake->Queue({Kind::KeyPress, 'x'});
    testing::internal::CaptureStderr();
    win->Log("Create Game Engine", 0);
    int32_t step = win->Log("Preloading All Textures", 0);
    win->Log("Sound \"POP\" cannot be found in sound cache", 1);
    win->Log("Font file \"/game/Textures/Fonts/Font.bmp\" cannot be found", 2);
    win->AppendToLine(step, "[FAILED]", 2);
    win->AppendToLine(step, "[DONE]", 0);
    win->WaitForKey();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Sound \"POP\" cannot be found in sound cache\n"
              "FATAL: Font file \"/game/Textures/Fonts/Font.bmp\" cannot be found\n"
              "Preloading All Textures  [FAILED]\n");
    EXPECT_EQ(fake->Pumps, 0) << "no one is there to press the key";
}

TEST_F(LoggerWinTest, HeadlessTheStandardErrorCopyOfALineNamesTheFileInScopeAndTheLogKeepsTheLine) {
    win->Headless = true;
    testing::internal::CaptureStderr();
    {
        // The file name is attached only while this scope object lives, so the inner braces
        // matter: the fatal message after them carries no file. The name goes to the standard
        // error copy alone, and the saved log keeps the plain text.
        platform::TLogFileScope sound("/game/sounds/POP.wav");
        win->Log("Sound \"POP\" cannot be found in sound cache", 1);
        win->Log("Checked the sounds folder", 0);
    }
    win->Log("There have been errors loading the sound effects.", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Sound \"POP\" cannot be found in sound cache (file: /game/sounds/POP.wav)\n"
              "FATAL: There have been errors loading the sound effects.\n");
    win->Close();
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"),
              "WARNING: Sound \"POP\" cannot be found in sound cache\n"
              "Checked the sounds folder\n"
              "FATAL: There have been errors loading the sound effects.\n");
}

TEST_F(LoggerWinTest, EndProgramRestoresTheDisplayWritesTheLogAndEndsWithTheCode) {
    win->Log("FATAL: no font", 0);
    // Calling EndProgram from inside the restore step checks that a nested exit does not restore
    // again, which would recurse without end. The nested call goes straight to ExitProgram.
    win->RestoreDisplay = [this] {
        events.push_back("restore");
        win->EndProgram(7); // a way out taken while leaving only ends the process
    };
    win->ExitProgram = [this](int32_t code) {
        events.push_back("exit " + std::to_string(code) +
                         (fs::exists(folder / "MIRVOLAN.LOG") ? " logged" : ""));
    };
    win->EndProgram(1);
    // "exit 7" lacks "logged" because the nested call runs before the outer one has written the
    // file. The recorder returns instead of ending the process, so the outer call then carries on,
    // writes the log and exits with 1.
    EXPECT_EQ(events, (std::vector<std::string>{"restore", "exit 7", "exit 1 logged"}));
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "FATAL: no font\n");
}

TEST_F(LoggerWinTest, EndProgramKeepingLogRestoresTheDisplayAndLeavesTheLogFileAsItWas) {
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the logger runs.
    std::ofstream(folder / "MIRVOLAN.LOG") << "the last attempt's log\n";
    win->Show();
    win->Log("Boot Sequence:", 0);
    win->RestoreDisplay = [this] { events.push_back("restore"); };
    win->EndProgramKeepingLog(0);
    EXPECT_EQ(events, (std::vector<std::string>{"restore", "exit 0"}));
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "the last attempt's log\n");

    // With the old file removed, a second call shows that this way out does not create one either.
    fs::remove(folder / "MIRVOLAN.LOG");
    win->EndProgramKeepingLog(0);
    EXPECT_FALSE(fs::exists(folder / "MIRVOLAN.LOG")) << "no attempt, no log file";
}

TEST_F(LoggerWinTest, BetweenFramesTheWindowsEventsAreHandledWithoutWaiting) {
    win->ProcessEvents(); // hidden: nothing to look at
    EXPECT_EQ(fake->Polls, 0);
    win->Show();
    win->Log("Boot Sequence:", 0);
    fake->Queue({Kind::SaveLog});
    fake->Queue({Kind::Close});
    // The two calls use two polls to handle both events, the save request and then the close.
    // Polls count looks that do not block, while Pumps count those made by the key wait.
    win->ProcessEvents();
    win->ProcessEvents();
    EXPECT_EQ(fake->Polls, 2);
    EXPECT_EQ(fake->Pumps, 0) << "a frame never waits for the status window";
    EXPECT_EQ(fake->SaveQuestions.size(), 1u);
    EXPECT_FALSE(win->IsShown()) << "its close button works while the game runs";
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "Boot Sequence:\n");
}

using LoggerWinDeathTest = LoggerWinTest;

// The real way out, in a child process: a stop signal while the key wait or
// a frame runs ends the process by that signal, the display restored and the
// log written first.
TEST_F(LoggerWinDeathTest, AStopSignalDuringTheKeyWaitOrBetweenFramesEndsTheProgramWithTheLogWritten) {
    for (bool inKeyWait : {true, false}) {
        SCOPED_TRACE(inKeyWait ? "key wait" : "frames");
        // Both files are removed before each round, so finding them afterwards proves that this
        // round's child wrote them.
        fs::remove(folder / "MIRVOLAN.LOG");
        fs::remove(folder / "restored");
        // The statement runs in a child process, so its changes to win and events never reach the
        // parent; that is why the restore step leaves a file behind instead of recording an event.
        // The final _exit(0) is reached only if the signal failed to end the process, and then the
        // KilledBySignal check fails.
        EXPECT_EXIT(
            {
                platform::InstallStopSignals();
                win->ExitProgram = nullptr; // the process's own end
                win->RestoreDisplay = [this] { std::ofstream(folder / "restored") << "yes"; };
                win->Show();
                win->Log("Fatal Errors Detected - Mirvolan cannot continue", 0);
                fake->OnPump = [this] {
                    // The hook serves both rounds, so it adds the two counters: one stays at zero
                    // in the key wait, the other in the frame loop. Waiting for the third look
                    // raises the signal in the middle of the loop rather than before it.
                    if (fake->Pumps + fake->Polls == 3) std::raise(SIGTERM);
                };
                if (inKeyWait)
                    win->WaitForKey();
                else
                    for (int frame = 0; frame < 10; ++frame) win->ProcessEvents();
                _exit(0);
            },
            testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "Fatal Errors Detected - Mirvolan cannot continue\n");
        EXPECT_TRUE(fs::exists(folder / "restored"));
    }
}

TEST_F(LoggerWinTest, EveryCloseWritesTheLogFileAndReplacesTheLastOne) {
    win->Show();
    win->Log("Boot Sequence:", 0);
    win->Log("missing sound", 1);
    win->Close();
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "Boot Sequence:\nWARNING: missing sound\n");

    // Lines and counts survive a close. The second file thus holds all three lines, not just the
    // new one, and replaces the first instead of being appended to it.
    win->Show();
    win->Log("Shutdown Date/Time: ", 0);
    fake->Deliver({Kind::Close}); // the close button closes the same way
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"),
              "Boot Sequence:\nWARNING: missing sound\nShutdown Date/Time: \n");
    EXPECT_EQ(CountsNow(), (Counts{2, 1, 0}));
    EXPECT_EQ(win->LogFilePath(), (folder / "MIRVOLAN.LOG").string());
}

TEST_F(LoggerWinTest, AFailedLogFileIsReportedOnStandardErrorAndAFailedSaveLogInAMessageBox) {
    win->Log("line", 0);
    // These folders do not exist and closing does not create them, so writing the log must fail.
    // The failure may not throw, since closing is also part of ending the program.
    win->SetLogFolder((folder / "no" / "such" / "folder").string());
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(win->Close());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no/such/folder/MIRVOLAN.LOG"), std::string::npos) << err;
    EXPECT_TRUE(Globals.Notices.Notices.empty()) << "closing asks no one to press OK";

    // A directory with the chosen name makes the save fail. Its name already has an extension, so
    // none is added and the path in the message is exactly the chosen one.
    fs::create_directory(folder / "taken.txt");
    const std::string taken = (folder / "taken.txt").string();
    fake->ChosenFileName = taken; // a folder is no file to write
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(fake->Deliver({Kind::SaveLog}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(Globals.Notices.Notices.size(), 1u);
    EXPECT_EQ(Globals.Notices.Notices[0].Caption, "Mirvolan");
    EXPECT_EQ(Globals.Notices.Notices[0].Text, "Cannot create file \"" + taken + "\". Is a directory");
    EXPECT_TRUE(fs::is_directory(folder / "taken.txt"));

    fake->ChosenFileName = (folder / "saved.txt").string(); // a good name: no message
    win->SaveLog1Click();
    // Still the one notice from the failed save; a save that works adds none.
    EXPECT_EQ(Globals.Notices.Notices.size(), 1u);
}

TEST_F(LoggerWinTest, SaveLogWritesTheLinesToTheChosenFile) {
    win->Log("first", 0);
    win->Log("second", 2);
    fake->ChosenFileName = (folder / "saved.txt").string();
    fake->Deliver({Kind::SaveLog});
    ASSERT_EQ(fake->SaveQuestions.size(), 1u);
    EXPECT_EQ(fake->SaveQuestions[0].Title, "Save Log");
    EXPECT_EQ(fake->SaveQuestions[0].Filter, "Text Files|*.txt");
    EXPECT_EQ(ReadFile(folder / "saved.txt"), "first\nFATAL: second\n");

    fake->ChosenFileName = (folder / "noext").string(); // the default extension is added
    win->SaveLog1Click();
    EXPECT_EQ(ReadFile(folder / "noext.TXT"), "first\nFATAL: second\n");

    fake->ChosenFileName.reset(); // cancelled: nothing is written
    win->SaveLog1Click();
    // The two entries are saved.txt and noext.TXT. The cancelled save added nothing, and there is
    // no log file because the window was never closed here.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(LoggerWinTest, ExitRestoresTheDisplayAndWritesTheLogBeforeEnding) {
    win->Log("line", 0);
    win->RestoreDisplay = [this] { events.push_back("restore"); };
    win->ExitProgram = [this](int32_t code) {
        events.push_back("exit " + std::to_string(code) +
                         (fs::exists(folder / "MIRVOLAN.LOG") ? " logged" : ""));
    };
    // The window's Exit event takes the same path as EndProgram with code 0: restore the display,
    // write the log, then end.
    fake->Deliver({Kind::Exit});
    EXPECT_EQ(events, (std::vector<std::string>{"restore", "exit 0 logged"}));
    EXPECT_EQ(ReadFile(folder / "MIRVOLAN.LOG"), "line\n");
}

TEST_F(LoggerWinTest, UninstallsItselfAsTheLogWhenDestroyed) {
    platform::SetLogSink(win.get());
    EXPECT_EQ(&LoggerWin(), win.get());
    // The address is kept for comparison only, because the reset on the next line frees the object
    // it points to.
    const platform::ILogSink* gone = win.get();
    win.reset();
    EXPECT_NE(&LoggerWin(), gone); // the memory sink again, never a freed window
}

// Built without the fixture so that no SetLogFolder call hides the default folder. The expected
// path follows the same choice, the program folder if it can be written and the state folder
// otherwise; both strings must end in a separator, as the file name is appended directly.
TEST(LoggerWinFolder, LogGoesBesideTheSettingsFileWhenWritable) {
    TLoggerWin win(std::make_unique<TFakeLogWindow>());
    std::string expected = platform::FolderWritable(platform::ProgramFolder()) ? platform::ProgramFolder()
                                                                               : platform::StateFolder();
    EXPECT_EQ(win.LogFilePath(), expected + "MIRVOLAN.LOG");
}

} // namespace
