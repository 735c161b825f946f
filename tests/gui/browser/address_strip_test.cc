// The address strip: "进入平台" checks and normalises the typed address and loads it in the game
// browser, with its three messages; "刷新游戏" reloads whatever page the game browser shows. The
// buttons are pressed with the real pointer.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"
#include "tests/support/SyntheticInput.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using browser_testing::content_host;
using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using browser_testing::requests_for;

// Every "{host}" of the text replaced.
std::string with_host(std::string text)
{
    for (std::size_t at = text.find("{host}"); at != std::string::npos; at = text.find("{host}"))
        text.replace(at, std::string("{host}").size(), content_host());
    return text;
}

std::string ascii_lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char character) { return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character; });
    return text;
}

struct Entered {
    const char* name;
    const char* typed;
    const char* message;   // the message shown, or empty
    const char* address;   // the text the strip then holds and the browser is sent to
    const char* location;  // the address the browser then shows, as the engine writes it
    const char* request;   // what the content server is asked for, or empty
};

void PrintTo(const Entered& entered, std::ostream* out) { *out << entered.name; }

class AddressStrip : public GameBoxTest {
protected:
    // The player has the text in the strip and presses "进入平台".
    static void enter(const std::string& typed)
    {
        box().U_TxTURL.Text(typed);
        ASSERT_EQ(box().U_TxTURL.Text(), typed);
        click(box().进入平台);
    }
};

class TypedAddress : public AddressStrip, public ::testing::WithParamInterface<Entered> {};

TEST_P(TypedAddress, GivesItsMessageOrLoadsTheNormalisedAddress)
{
    const Entered& entered = GetParam();
    content_server().serve("/strip/start.html", 200, "text/html", "<p>start</p>");
    load(page_url("/strip/start.html"));
    const std::string typed = with_host(entered.typed);
    const std::size_t downloads = game_log().download_begins;
    const std::size_t quieted = game_log().quieted.size();
    gui_testing::DialogWatcher message_boxes;

    enter(typed);

    if (*entered.message) {
        ASSERT_TRUE(gui_testing::run_until([&] { return message_boxes.dialogs().size() == 1; }));
        const gui_testing::ShownDialog& shown = message_boxes.dialogs().front();
        EXPECT_EQ(shown.text, entered.message);
        EXPECT_EQ(shown.caption, "Varnok Test");
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"确定"});
        EXPECT_EQ(box().U_TxTURL.Text(), typed);
        EXPECT_EQ(box().WebBrowser1.LocationURL(), page_url("/strip/start.html"));
        EXPECT_EQ(game_log().download_begins, downloads);
        return;
    }
    // The page, or the engine's error page for an address it cannot load, completes.
    const std::string location = with_host(entered.location);
    EXPECT_TRUE(gui_testing::run_until([&] { return game_log().quieted.size() > quieted; }));
    EXPECT_EQ(box().WebBrowser1.LocationURL(), location);
    EXPECT_EQ(box().U_TxTURL.Text(), with_host(entered.address));
    if (*entered.request) {
        EXPECT_EQ(game_log().quieted.back(), location);
        EXPECT_EQ(requests_for(entered.request), 1u);
    }
    EXPECT_TRUE(message_boxes.dialogs().empty());
}

INSTANTIATE_TEST_SUITE_P(Browser, TypedAddress,
    ::testing::Values(
        Entered{"spaces_only", "     ", "网址不能为空!", "", "", ""},
        Entered{"nothing", "", "网址不能为空!", "", "", ""},
        Entered{"capitals_and_spaces_without_scheme", "  {host}/Strip/Game.HTML?Server=Two  ", "",
                "http://{host}/strip/game.html?server=two", "http://{host}/strip/game.html?server=two",
                "/strip/game.html"},
        Entered{"scheme_in_capitals", "HTTP://{host}/Strip/Upper.html", "", "http://{host}/strip/upper.html",
                "http://{host}/strip/upper.html", "/strip/upper.html"},
        Entered{"scheme_only_inside_the_query", "{host}/Strip/Jump.html?To=HTTP://{host}/", "",
                "{host}/strip/jump.html?to=http://{host}/", "{host}/strip/jump.html?to=http://{host}/", ""},
        Entered{"star_before_comma", "{host}/strip/a,b*c", "网址不能有*号!", "", "", ""},
        Entered{"comma", "{host}/strip/a,b", "网址不能有,号!", "", "", ""},
        Entered{"tabs_kept", "\t{host}/Strip/Tab.html\t", "", "http://\t{host}/strip/tab.html\t",
                "http://{host}/strip/tab.html", "/strip/tab.html"},
        Entered{"line_break_and_control_characters", "{host}/Strip/Line\n.html\x01\x7f", "",
                "http://{host}/strip/line\n.html\x01\x7f", "http://{host}/strip/line.html%01%7F", ""},
        Entered{"control_characters_in_the_host", "\x01{host}/Strip/Ctl.html", "",
                "http://\x01{host}/strip/ctl.html", "http://\x01{host}/strip/ctl.html", ""},
        Entered{"letters_beyond_ascii_kept", "{host}/Strip/\xef\xbc\xa1\xc3\x84.html", "",
                "http://{host}/strip/\xef\xbc\xa1\xc3\x84.html",
                "http://{host}/strip/%EF%BC%A1%C3%84.html", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddressStrip, RefreshReloadsTheEnteredAddressNotTheGamePageAndReadsNoStrip)
{
    content_server().serve("/strip/entered.html", 200, "text/html", "<p>entered</p>");
    const std::string entered = page_url("/strip/entered.html");
    const std::size_t game_requests = requests_for("/softmain/wd/qlbzmain.asp");
    enter(content_host() + "/strip/entered.html");
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(entered) == 1; }));
    box().U_TxTURL.Text(content_host() + "/strip/elsewhere.html");

    click(box().Command4);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(entered) == 2; }));
    EXPECT_EQ(requests_for("/strip/entered.html"), 2u);
    EXPECT_EQ(requests_for("/strip/elsewhere.html"), 0u);
    EXPECT_EQ(requests_for("/softmain/wd/qlbzmain.asp"), game_requests);
    EXPECT_EQ(box().WebBrowser1.LocationURL(), entered);
}

// Four megabytes pasted from the clipboard with the keyboard. The text box keeps what it can
// hold of them; that is normalised like any address and handed to the browser, and the window
// goes on working.
TEST_F(AddressStrip, MegabytesPastedIntoTheStripAreHandedOnAndTheWindowGoesOn)
{
    const std::string pasted = "  " + content_host() + "/Strip/Big.html?Q=" + std::string(4 << 20, 'Q') + "  ";
    box().U_TxTURL.Text("");
    Gtk::Clipboard::get()->set_text(pasted);
    ASSERT_TRUE(focus_address_strip());
    synthetic_input::press_keys({XK_Control_L, XK_v});
    ASSERT_TRUE(gui_testing::run_until([&] { return !box().U_TxTURL.Text().empty(); }));
    const std::string kept = box().U_TxTURL.Text();
    ASSERT_TRUE(pasted.starts_with(kept));
    ASSERT_GT(kept.size(), 1000u);
    const std::size_t quieted = game_log().quieted.size();
    gui_testing::DialogWatcher message_boxes;

    click(box().进入平台);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().quieted.size() > quieted; }));
    const std::string address = "http://" + ascii_lower(kept.substr(2));
    EXPECT_TRUE(address.starts_with(box().U_TxTURL.Text()));
    EXPECT_EQ(box().WebBrowser1.LocationURL(), address);
    EXPECT_TRUE(message_boxes.dialogs().empty());

    content_server().serve("/strip/after.html", 200, "text/html", "<p>after</p>");
    load(page_url("/strip/after.html"));
}

}  // namespace
