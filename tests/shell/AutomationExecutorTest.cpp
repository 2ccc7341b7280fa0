#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/ShellWorld.h"

namespace quillbern {
namespace {

using testing::ShellWorld;

std::string noSuchDock(const std::string& argument) {
    return "An automation asked for the dock “" + argument +
           "”, which no longer exists. If you renamed it, update the automation — or use the dock's permanent "
           "address, copied from the Docks tab.";
}

std::string switchedOff(const std::string& name) {
    return "An automation asked to show the dock “" + name +
           "”, but it is disabled in Settings → Docks. Enable it there first — a shortcut can't overrule that switch.";
}

class AutomationUrls : public ::testing::Test {
protected:
    ShellWorld w;

    // Docks "Main" (bottom), "Work" (top) and "Desk" (left), all shown.
    AppShell& launchWithThreeDocks(ShellParts parts) {
        AppShell& shell = w.launch(std::move(parts));
        shell.pinned().addProfile("Work");
        shell.pinned().addProfile("Desk");
        settle();
        return shell;
    }
    AppShell& launchWithThreeDocks() { return launchWithThreeDocks(w.allParts()); }
    void open(const std::vector<std::string>& urls) {
        w.urls.deliver(urls);
        settle();
    }
    void settle() { w.advance(DockController::kFrameChange.duration); }
    std::vector<bool> visible() const {
        std::vector<bool> flags;
        for (const Profile& dock : w.shell->pinned().profiles())
            flags.push_back(dock.isVisible);
        return flags;
    }
    std::optional<std::string> failure() const { return w.shell->dockPreferences().lastAutomationFailure(); }
    // The log lines that mention automation.
    std::vector<std::string> automationLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : w.world.log.lines())
            if (line.find("automation") != std::string::npos) lines.push_back(line);
        return lines;
    }
    // What the palettes were asked, in order.
    std::vector<std::string> paletteCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : w.log.calls())
            if (call.ends_with(".show") || call.ends_with(".dismiss")) calls.push_back(call);
        return calls;
    }
};

TEST_F(AutomationUrls, ADockIsFoundByPositionNameOrIdentifierAndShownHiddenOrToggled) {
    AppShell& shell = launchWithThreeDocks();
    const std::string deskId = shell.pinned().profiles()[2].id.text();
    ASSERT_EQ(w.world.panels.openCount(), 3u);

    open({"quillbern://profiles/2/hide"});
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(w.world.panels.openCount(), 2u) << "its panel went";
    open({"quillbern://profile/wORK/show", "quillbern://profiles/" + deskId + "/toggle"});
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, false}));
    open({"quillbern://profiles/+1/toggle", "quillbern://profiles/main/hide", "quillbern://profiles/Desk/show"});
    EXPECT_EQ(visible(), (std::vector<bool>{false, true, true}));
    open({"quillbern://profiles/1/toggle"});
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(w.world.panels.openCount(), 3u);
    EXPECT_FALSE(failure());
    EXPECT_TRUE(automationLines().empty());
}

TEST_F(AutomationUrls, ADockThatMatchesNothingIsLoggedAndKeptForSettings) {
    launchWithThreeDocks();
    // The log shows a plain name only.
    const struct {
        std::string url;
        std::string argument;
        std::string logged;
    } cases[] = {
        {"quillbern://profiles/4/hide", "4", "4"},
        {"quillbern://profiles/0/show", "0", "0"},
        {"quillbern://profiles/Nowhere/toggle", "Nowhere", "Nowhere"},
        {"quillbern://profiles/Work%20Desk/show", "Work Desk", "…"},
        {"quillbern://profiles/AAAAAAAA-0000-4000-8000-000000000009/hide", "AAAAAAAA-0000-4000-8000-000000000009",
         "AAAAAAAA-0000-4000-8000-000000000009"},
        {"quillbern://profiles/Two%0Alines/hide", "Two\nlines", "…"},
    };
    for (const auto& c : cases) {
        w.world.log.clear();
        open({c.url});
        EXPECT_EQ(failure(), noSuchDock(c.argument)) << c.url;
        EXPECT_EQ(automationLines(),
                  std::vector<std::string>{"Quillbern: an automation URL named no dock: " + c.logged +
                                           "; name a dock by its identifier, its position in the list from 1, or its "
                                           "name"})
            << c.url;
    }
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(AutomationUrls, ASwitchedOffDockIsKeptForSettingsWithoutALogLineWhateverTheAction) {
    AppShell& shell = launchWithThreeDocks();
    const Uuid work = shell.pinned().profiles()[1].id;
    shell.pinned().setEnabled(work, false);
    settle();
    for (const char* action : {"show", "hide", "toggle"}) {
        shell.dockPreferences().setLastAutomationFailure(std::nullopt);
        open({std::string("quillbern://profiles/Work/") + action});
        EXPECT_EQ(failure(), switchedOff("Work")) << action;
        EXPECT_TRUE(shell.pinned().profiles()[1].isVisible) << action << " changed nothing";
        EXPECT_FALSE(shell.pinned().profiles()[1].isEnabled) << action;
    }
    EXPECT_TRUE(automationLines().empty());
}

TEST_F(AutomationUrls, AnUnrecognisedUrlIsReportedWithItsQueryCutAndTheOthersStillRun) {
    launchWithThreeDocks();
    open(
        {"quillbern://focus/on", "quillbern://me:secret@focus/bogus?token=secret#part", "quillbern://profiles/2/hide"});
    EXPECT_TRUE(w.shell->focusMode()->isActive());
    EXPECT_EQ(visible(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(failure(), "Quillbern did not recognise this automation URL: quillbern://focus/bogus?…");
    EXPECT_EQ(automationLines(), std::vector<std::string>{"Quillbern: unrecognised automation URL "
                                                          "quillbern://focus/bogus?…; the README lists the URLs "
                                                          "Quillbern understands"});
    EXPECT_FALSE(w.world.log.contains("secret"));
    // However the user information is misspelt, only what was read of the URL is shown.
    for (const char* url :
         {"quillbern://me:sec/ret@focus/on", "quillbern://me:sec?ret@focus/on", "quillbern://me:sec#ret@focus/on",
          "quillbern:me:secret@focus/on", "quillbern:///me:secret@focus/on", "quillbern://me:sec%zzret@focus/on"}) {
        w.world.log.clear();
        open({url});
        EXPECT_EQ(failure(), "Quillbern did not recognise this automation URL: quillbern:…") << url;
        EXPECT_FALSE(w.world.log.contains("sec")) << url;
    }
    // Nor does user information show where the host or a path element holds it, however it is
    // escaped: a piece of a URL that is not plain shows as "…".
    for (const char* url :
         {"quillbern://me%3AHunter2%40bogus/x", "quillbern://ME%3ahUnTeR2%40bogus/x",
          "quillbern://me%253Ahunter2%2540bogus/x", "quillbern://me%EF%BC%9Ahunter2%EF%BC%A0bogus/x"}) {
        w.world.log.clear();
        open({url});
        EXPECT_EQ(failure(), "Quillbern did not recognise this automation URL: quillbern://…/x") << url;
        EXPECT_EQ(automationLines().size(), 1u) << url;
        EXPECT_FALSE(w.world.log.contains("nTeR2") || w.world.log.contains("unter2")) << url;
    }
    w.world.log.clear();
    open({"quillbern://profiles/me:hunter2@work/bogus", "quillbern://focus/me%3Ahunter2%40x",
          "quillbern://profiles/me%3Ahunter2%40work/show"});
    EXPECT_EQ(automationLines(),
              (std::vector<std::string>{
                  "Quillbern: unrecognised automation URL quillbern://profiles/…/bogus; the README lists the URLs "
                  "Quillbern understands",
                  "Quillbern: unrecognised automation URL quillbern://focus/…; the README lists the URLs Quillbern "
                  "understands",
                  "Quillbern: an automation URL named no dock: …; name a dock by its identifier, its position in the "
                  "list from 1, or its name"}));

    // A URL of any length is logged shortened, and a dock's name that turns the line's
    // direction not at all.
    w.world.log.clear();
    const std::string longUrl = "quillbern://" + std::string(120 << 10, 'x');
    open({longUrl, "quillbern://profiles/gpj.%E2%80%AEexe/show"});
    ASSERT_EQ(automationLines().size(), 2u);
    EXPECT_EQ(automationLines()[0], "Quillbern: unrecognised automation URL " + longUrl.substr(0, kLoggedTextLength) +
                                        "…; the README lists the URLs Quillbern understands");
    EXPECT_NE(automationLines()[1].find("named no dock: …;"), std::string::npos);

    // Control characters never reach the log or Settings.
    w.world.log.clear();
    open({"quillbern://bo\ngus/\x1b[2Jtoggle#x\ny"});
    EXPECT_EQ(failure(), "Quillbern did not recognise this automation URL: quillbern://…/…");
    ASSERT_EQ(automationLines().size(), 1u);
    EXPECT_NE(automationLines()[0].find("quillbern://…/…;"), std::string::npos);
}

TEST_F(AutomationUrls, TheLastFailureStaysUntilTheNextOneWhateverSucceedsInBetween) {
    launchWithThreeDocks();
    open({"quillbern://nothing/here"});
    const std::optional<std::string> first = failure();
    ASSERT_TRUE(first);
    open({"quillbern://profiles/2/hide", "quillbern://overview/toggle"});
    EXPECT_EQ(failure(), first);
    open({"quillbern://profiles/9/show"});
    EXPECT_EQ(failure(), noSuchDock("9"));
    // Kept for this run only.
    EXPECT_FALSE(w.world.defaults.contains("lastAutomationFailure"));
}

TEST_F(AutomationUrls, FocusModeTurnsOnOffAndOver) {
    // Each turn-on veils the one screen around the focused window.
    RunningApp editor;
    editor.pid = 50;
    editor.appId = "org.example.Editor";
    w.world.apps.launch(editor);
    w.addFocusedWindow(50, 8, {40, 30, 500, 400});
    launchWithThreeDocks();
    w.advance(AXWorker::kDebounce);
    const FocusModeController& focus = *w.shell->focusMode();
    open({"quillbern://focus/toggle", "quillbern://focus/toggle"});
    EXPECT_FALSE(focus.isActive());
    EXPECT_EQ(w.veilPanels().size(), 1u) << "it was on in between";
    open({"quillbern://focus/on", "quillbern://focus/on"});
    EXPECT_TRUE(focus.isActive());
    EXPECT_EQ(w.veilPanels().size(), 2u) << "turned on once";
    EXPECT_EQ(focus.currentHoleCG(), (RectTL{40, 30, 500, 400}));
    open({"quillbern://focus/toggle"});
    EXPECT_FALSE(focus.isActive());
    open({"quillbern://focus/off"});
    EXPECT_FALSE(focus.isActive());
    EXPECT_TRUE(focus.panels().empty());
    EXPECT_FALSE(failure());
}

TEST_F(AutomationUrls, APaletteUrlDismissesSomeOthersThenTogglesItsOwn) {
    // The overview, the application search and the shortcut sheet are the shell's own: what
    // happens to them shows on them, not in the log.
    enum class Own { overview, search, none };
    const struct {
        const char* url;
        std::vector<std::string> calls;
        Own shown;
        bool sheetStaysOpen;
    } cases[] = {
        {"quillbern://overview/toggle", {"fileSearch.dismiss"}, Own::overview, false},
        // These two leave the shortcut sheet open and close the overview.
        {"quillbern://search/toggle", {"fileSearch.dismiss"}, Own::search, true},
        {"quillbern://files/toggle", {"fileSearch.show"}, Own::none, true},
    };
    AppShell& shell = launchWithThreeDocks();
    AppSearchController& search = *shell.appSearch();
    for (const auto& c : cases) {
        shell.shortcutSheet()->show();
        if (c.shown != Own::search) search.show();
        w.log.clear();
        open({c.url});
        EXPECT_EQ(paletteCalls(), c.calls) << c.url;
        EXPECT_EQ(shell.overview()->isShown(), c.shown == Own::overview) << c.url;
        EXPECT_EQ(search.isShown(), c.shown == Own::search) << c.url;
        EXPECT_EQ(shell.shortcutSheet()->isShown(), c.sheetStaysOpen) << c.url;
        // Shown now, so the same URL dismisses it.
        w.log.clear();
        open({c.url});
        EXPECT_FALSE(shell.overview()->isShown()) << c.url;
        EXPECT_FALSE(search.isShown()) << c.url;
        if (c.shown == Own::none) {
            ASSERT_FALSE(paletteCalls().empty());
            EXPECT_EQ(paletteCalls().back(), "fileSearch.dismiss") << c.url;
        }
    }

    shell.shortcutSheet()->dismiss();
    open({"quillbern://overview/toggle"});
    EXPECT_TRUE(shell.overview()->isShown());
    search.show();
    w.log.clear();
    open({"quillbern://shortcuts/toggle"});
    EXPECT_EQ(paletteCalls(), (std::vector<std::string>{"fileSearch.dismiss"}));
    EXPECT_FALSE(shell.overview()->isShown());
    EXPECT_FALSE(search.isShown());
    EXPECT_TRUE(shell.shortcutSheet()->isShown());
    open({"quillbern://shortcuts/toggle"});
    EXPECT_FALSE(shell.shortcutSheet()->isShown());
    EXPECT_FALSE(failure());
}

TEST_F(AutomationUrls, WithoutPalettesOrFocusModeTheirUrlsDoNothingAndTellNothing) {
    launchWithThreeDocks(w.programParts());
    open({"quillbern://search/toggle", "quillbern://files/toggle", "quillbern://focus/on", "quillbern://focus/toggle"});
    EXPECT_FALSE(failure());
    EXPECT_TRUE(automationLines().empty());
    // Docks need no later part.
    open({"quillbern://profiles/3/hide"});
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace quillbern
