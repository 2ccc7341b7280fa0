#include <gtest/gtest.h>

#include "core/shell/UrlCommand.h"

namespace quillbern {
namespace {

using Kind = UrlCommand::Kind;
using Focus = UrlCommand::FocusAction;
using Dock = UrlCommand::DockAction;

struct Parsed {
    const char* url;
    std::optional<UrlCommand> command;
};

void expectParses(std::initializer_list<Parsed> cases) {
    for (const Parsed& c : cases) {
        const std::optional<UrlCommand> parsed = UrlCommand::parse(c.url);
        EXPECT_EQ(parsed.has_value(), c.command.has_value()) << c.url;
        if (parsed && c.command) {
            EXPECT_EQ(*parsed, *c.command) << c.url << " gave " << parsed->url();
        }
    }
}

TEST(UrlGrammar, EachPaletteHostTakesTheSingleActionToggle) {
    expectParses({
        {"quillbern://overview/toggle", UrlCommand::palette(Kind::overview)},
        {"quillbern://shortcuts/toggle", UrlCommand::palette(Kind::shortcuts)},
        {"quillbern://search/toggle", UrlCommand::palette(Kind::search)},
        {"quillbern://files/toggle", UrlCommand::palette(Kind::files)},
        {"quillbern://overview", std::nullopt},
        {"quillbern://overview/", std::nullopt},
        {"quillbern://search/show", std::nullopt},
        {"quillbern://files/toggle/again", std::nullopt},
        {"quillbern://shortcuts/toggles", std::nullopt},
        {"quillbern://overview/ toggle", std::nullopt},
    });
}

TEST(UrlGrammar, FocusTakesExactlyOneOfOnOffAndToggle) {
    expectParses({
        {"quillbern://focus/on", UrlCommand::focus(Focus::on)},
        {"quillbern://focus/off", UrlCommand::focus(Focus::off)},
        {"quillbern://focus/toggle", UrlCommand::focus(Focus::toggle)},
        {"quillbern://focus", std::nullopt},
        {"quillbern://focus/on/off", std::nullopt},
        {"quillbern://focus/bogus", std::nullopt},
        {"quillbern://focus/o", std::nullopt},
        {"quillbern://focus/show", std::nullopt},
    });
}

TEST(UrlGrammar, ADockTakesItsArgumentAsTypedAndOneOfShowHideAndToggle) {
    expectParses({
        {"quillbern://profiles/Work/hide", UrlCommand::profile("Work", Dock::hide)},
        {"quillbern://profile/Work/hide", UrlCommand::profile("Work", Dock::hide)},
        {"quillbern://profiles/3/toggle", UrlCommand::profile("3", Dock::toggle)},
        {"quillbern://profiles/aaaaaaaa-0000-4000-8000-000000000001/show",
         UrlCommand::profile("aaaaaaaa-0000-4000-8000-000000000001", Dock::show)},
        // Not trimmed: whether a dock has that name is for the lookup to say.
        {"quillbern://profiles/%20Work/show", UrlCommand::profile(" Work", Dock::show)},
        {"quillbern://profiles/hide", std::nullopt},
        {"quillbern://profiles/Work", std::nullopt},
        {"quillbern://profiles/Work/hide/now", std::nullopt},
        {"quillbern://profiles/Work/close", std::nullopt},
        {"quillbern://profiles", std::nullopt},
        {"quillbern://docks/Work/hide", std::nullopt},
    });
}

TEST(UrlGrammar, SchemeHostAndActionsIgnoreLetterCaseAndTheDockKeepsIt) {
    expectParses({
        {"QUILLBERN://OVERVIEW/TOGGLE", UrlCommand::palette(Kind::overview)},
        {"Quillbern://Files/Toggle", UrlCommand::palette(Kind::files)},
        {"quillbern://FOCUS/ON", UrlCommand::focus(Focus::on)},
        {"quillbern://Profiles/wORK/Hide", UrlCommand::profile("wORK", Dock::hide)},
        {"quillbern://PROFILE/Work/SHOW", UrlCommand::profile("Work", Dock::show)},
    });
}

TEST(UrlGrammar, EmptyElementsNameNothingButATrailingSlashIsAllowed) {
    expectParses({
        {"quillbern://profiles//hide", std::nullopt},
        {"quillbern://profiles/%2F/hide", UrlCommand::profile("/", Dock::hide)},
        {"quillbern://profiles/Work//hide", std::nullopt},
        {"quillbern://overview//toggle", std::nullopt},
        {"quillbern://focus//", std::nullopt},
        {"quillbern://overview/toggle/", UrlCommand::palette(Kind::overview)},
        {"quillbern://profiles/Work/hide/", UrlCommand::profile("Work", Dock::hide)},
        {"quillbern://profiles/Work/hide//", std::nullopt},
    });
}

TEST(UrlGrammar, PercentEscapesAreDecodedAndBrokenOnesRefused) {
    expectParses({
        {"quillbern://profiles/Work%20Desk/Toggle", UrlCommand::profile("Work Desk", Dock::toggle)},
        {"quillbern://profiles/Work Desk/toggle", UrlCommand::profile("Work Desk", Dock::toggle)},
        {"quillbern://profiles/In%2fOut/show", UrlCommand::profile("In/Out", Dock::show)},
        {"quillbern://profiles/%C3%89t%C3%A9/show", UrlCommand::profile("Été", Dock::show)},
        {"quillbern://profiles/Été/show", UrlCommand::profile("Été", Dock::show)},
        {"quillbern://profiles/50%25/show", UrlCommand::profile("50%", Dock::show)},
        {"quillbern://over%76iew/t%6Fggle", UrlCommand::palette(Kind::overview)},
        {"quillbern://profiles/50%/show", std::nullopt},
        {"quillbern://profiles/Work%2/show", std::nullopt},
        {"quillbern://profiles/Work%zz/show", std::nullopt},
        {"quillbern://profiles/%FF/show", std::nullopt},  // not UTF-8
        {"quillbern://profiles/Work/hide%", std::nullopt},
    });
}

TEST(UrlGrammar, QueryFragmentPortAndUserTakeNoPart) {
    expectParses({
        {"quillbern://overview/toggle?x=1", UrlCommand::palette(Kind::overview)},
        {"quillbern://overview/toggle#top", UrlCommand::palette(Kind::overview)},
        {"quillbern://focus/on?next=/a/b#c?d", UrlCommand::focus(Focus::on)},
        {"quillbern://me:secret@profiles:8080/Work/hide?x#y", UrlCommand::profile("Work", Dock::hide)},
        {"quillbern://overview:/toggle", UrlCommand::palette(Kind::overview)},
        {"quillbern://overview:http/toggle", std::nullopt},
        {"quillbern://overview?/toggle", std::nullopt},
        {"quillbern://profiles/Work?/hide", std::nullopt},
    });
}

TEST(UrlGrammar, AnythingElseIsNotUnderstood) {
    expectParses({
        {"", std::nullopt},
        {"quillbern", std::nullopt},
        {"quillbern:", std::nullopt},
        {"quillbern://", std::nullopt},
        {"quillbern:overview/toggle", std::nullopt},
        {"quillbern:/overview/toggle", std::nullopt},
        {"quillbern:///overview/toggle", std::nullopt},
        {"quillbern://@/overview/toggle", std::nullopt},
        {"https://overview/toggle", std::nullopt},
        {"quillbernx://overview/toggle", std::nullopt},
        {" quillbern://overview/toggle", std::nullopt},
        {"//overview/toggle", std::nullopt},
        {"overview/toggle", std::nullopt},
        {"quillbern://workspace/toggle", std::nullopt},
        {"quillbern://overviews/toggle", std::nullopt},
        {"quillbern://%/toggle", std::nullopt},
    });
}

TEST(UrlGrammar, EveryCommandPrintsAsAUrlThatReadsBackAsIt) {
    EXPECT_EQ(UrlCommand::palette(Kind::overview).url(), "quillbern://overview/toggle");
    EXPECT_EQ(UrlCommand::palette(Kind::shortcuts).url(), "quillbern://shortcuts/toggle");
    EXPECT_EQ(UrlCommand::focus(Focus::off).url(), "quillbern://focus/off");
    EXPECT_EQ(UrlCommand::profile("Work Desk", Dock::hide).url(), "quillbern://profiles/Work%20Desk/hide");

    const UrlCommand commands[] = {UrlCommand::palette(Kind::search),
                                   UrlCommand::palette(Kind::files),
                                   UrlCommand::focus(Focus::on),
                                   UrlCommand::focus(Focus::toggle),
                                   UrlCommand::profile("3", Dock::show),
                                   UrlCommand::profile("AAAAAAAA-0000-4000-8000-000000000001", Dock::toggle),
                                   UrlCommand::profile("In/Out ?#%@:", Dock::hide),
                                   UrlCommand::profile("Été ✓", Dock::show),
                                   UrlCommand::profile("/", Dock::show),
                                   UrlCommand::profile("..", Dock::hide),
                                   UrlCommand::profile("line\nbreak", Dock::toggle)};
    for (const UrlCommand& command : commands) {
        EXPECT_EQ(UrlCommand::parse(command.url()), command) << command.url();
    }
}

}  // namespace
}  // namespace quillbern
