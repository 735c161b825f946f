// The close button asks "真的要退出吗？" in a message box owned by the window: No leaves
// everything as it was, Yes ends the program at once; the system's close command asks nothing.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>

using namespace std::chrono_literals;
using forms::ScreenRect;
using frame_testing::InputScript;
using frame_testing::Start;
using synthetic_input::Button;

namespace {

// Opens the exit question and feeds it real input from inside the same process. An InputScript
// pairs a condition to wait for with an action to take; it is started before the click on the
// close button, so it is already waiting when the message box is mapped. The tests that answer No
// run in this process and compare the window with its earlier state. The tests that should end the
// program run in a death-test child, where only exit status 0 passes.
Gtk::MessageDialog* shown_dialog()
{
    // A dialog that exists but is not mapped is skipped, so null means that no question is on
    // screen. The scripts poll this for the question to appear, and the tests poll it again for
    // the question to go.
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window); dialog && dialog->get_mapped())
            return dialog;
    return nullptr;
}

// Walks the widget tree depth first and stops at the first image whose own visible flag is set. A
// hidden image does not count.
bool shows_an_image(Gtk::Widget& widget)
{
    if (dynamic_cast<Gtk::Image*>(&widget) && widget.get_visible())
        return true;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            if (shows_an_image(*child))
                return true;
    return false;
}

void click_close_button(GameBox& box)
{
    frame_testing::forget_clicks();
    // The press lands wherever the pointer is, so the move has to come first; 10, 10 is a point
    // inside the button.
    synthetic_input::move_pointer(synthetic_input::screen_point(box.关闭按钮1.widget(), 10, 10));
    synthetic_input::press(Button::Left);
    synthetic_input::release(Button::Left);
}

// Ends the child of a death test that is still running when it should not be.
void end_after(std::chrono::milliseconds delay, int code)
{
    // Status 4 marks a child stopped by this timer, apart from the 3 it gives when its own wait
    // returns. _Exit runs no exit handlers or static destructors.
    gui_testing::post_after(delay, [code] { std::_Exit(code); });
}

}  // namespace

TEST(CloseButton, NoLeavesEverythingAsItWasAndNothingElseEndsTheQuestion)
{
    GameBox& box = frame_testing::shown_box(Start);
    box.UrlBox.Left(7);  // a layout would put it back
    Gtk::MessageDialog* dialog = nullptr;
    std::string caption, text, yes_label, no_label;
    // The flags start at the values that fail their checks, image at true and the others at false,
    // so a step that never ran cannot pass.
    bool owned = false, image = true, yes_focused = false;
    bool escape_came = false, close_came = false, shown_after_escape = false, shown_after_close = false;
    InputScript script(10s);
    // The condition also stores the dialog it found. Later steps compare shown_dialog() with that
    // pointer, so a second dialog put in place of the first would fail too.
    script
        .step([&] { return (dialog = shown_dialog()) != nullptr; },
              [&] {
                  caption = dialog->get_title();
                  text = dialog->property_text().get_value();
                  owned = dialog->get_transient_for() == &box.window();
                  image = shows_an_image(*dialog);
                  // A missing button gives null here, which leaves the label empty and fails the
                  // later comparison instead of crashing inside the script.
                  if (auto* yes = dynamic_cast<Gtk::Button*>(dialog->get_widget_for_response(Gtk::RESPONSE_YES))) {
                      yes_label = yes->get_label();
                      // Read before the script sets the focus itself, so this is the focus the
                      // question opened with.
                      yes_focused = dialog->get_focus() == yes;
                  }
                  if (auto* no = dynamic_cast<Gtk::Button*>(dialog->get_widget_for_response(Gtk::RESPONSE_NO)))
                      no_label = no->get_label();
                  // Connected ahead of the toolkit's default handler (the last argument is false)
                  // and returning false, so the key is only noted and goes on to its usual
                  // handling. Returning true would swallow Escape and prove nothing about the
                  // dialog.
                  dialog->signal_key_press_event().connect(
                      [&](GdkEventKey*) {
                          escape_came = true;
                          return false;
                      },
                      false);
                  // Notes the close request in the same way and lets it go on, so it is the dialog
                  // that has to withstand it.
                  dialog->signal_delete_event().connect(
                      [&](GdkEventAny*) {
                          close_came = true;
                          return false;
                      },
                      false);
                  synthetic_input::focus(*dialog);
                  synthetic_input::press_key(XK_Escape);
              })
        .step([&] { return escape_came; },
              [&] {
                  shown_after_escape = shown_dialog() == dialog;
                  frame_testing::send_close_command(*dialog);
              })
        .step([&] { return close_came; },
              [&] {
                  shown_after_close = shown_dialog() == dialog;
                  auto* no = dialog->get_widget_for_response(Gtk::RESPONSE_NO);
                  synthetic_input::move_pointer(synthetic_input::screen_point(*no, 5, 5));
                  synthetic_input::press(Button::Left);
                  synthetic_input::release(Button::Left);
              });
    script.start();
    click_close_button(box);
    // A finished script has only sent the click on No; the dialog goes when that click is handled,
    // so both are waited for.
    ASSERT_TRUE(gui_testing::run_until([&] { return script.finished() && !shown_dialog(); }, 15s));

    EXPECT_EQ(caption, "系统提示");
    EXPECT_EQ(text, "真的要退出吗？");
    // The label is the raw text, in which the underscore marks the mnemonic letter.
    EXPECT_EQ(yes_label, "是(_Y)");
    EXPECT_EQ(no_label, "否(_N)");
    EXPECT_TRUE(owned);
    EXPECT_FALSE(image);
    EXPECT_TRUE(yes_focused);
    EXPECT_TRUE(shown_after_escape);
    EXPECT_TRUE(shown_after_close);
    EXPECT_TRUE(box.Visible());
    EXPECT_EQ(box.screen_rect(), Start);
    EXPECT_EQ(box.WindowState(), forms::WindowStateValue::Normal);
    EXPECT_EQ(box.UrlBox.Left(), 7);
}

// N answers No as the No button does, and the message box offers no size of its own to change.
TEST(CloseButton, NAnswersNo)
{
    GameBox& box = frame_testing::shown_box(Start);
    bool resizable = true;
    InputScript script(10s);
    script.step([] { return shown_dialog() != nullptr; },
                [&] {
                    // Read before the key is sent, because the answer takes the dialog away.
                    resizable = shown_dialog()->get_resizable();
                    synthetic_input::focus(*shown_dialog());
                    synthetic_input::press_key(XK_n);
                });
    script.start();
    click_close_button(box);
    ASSERT_TRUE(gui_testing::run_until([&] { return script.finished() && !shown_dialog(); }, 15s));
    EXPECT_FALSE(resizable);
    EXPECT_TRUE(box.Visible());
}

// The key pressed on the exit question ends the program with status 0, running nothing more.
static void expect_key_to_end_the_program(unsigned long key)
{
    // The statement runs in a child process, so ending the program leaves the test run alive. A
    // question that ignores the key ends the child with 3 or 4 instead of 0.
    EXPECT_EXIT(
        {
            GameBox& box = frame_testing::shown_box(Start);
            end_after(20s, 4);
            InputScript script(15s);
            script.step([] { return shown_dialog() != nullptr; },
                        [key] {
                            // Keys go to the window that has the focus, so the dialog takes it
                            // before the key is pressed.
                            synthetic_input::focus(*shown_dialog());
                            synthetic_input::press_key(key);
                        });
            script.start();
            click_close_button(box);
            gui_testing::run_until([] { return false; }, 20s);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

// Y answers Yes: the program ends with status 0.
TEST(CloseButtonDeathTest, YAnswersYes)
{
    expect_key_to_end_the_program(XK_y);
}

// Return takes the default answer, Yes: the program ends with status 0 and runs nothing more.
TEST(CloseButtonDeathTest, YesEndsTheProgramAtOnce)
{
    expect_key_to_end_the_program(XK_Return);
}

// No script is started, because no question is expected. If one did appear, nothing would answer
// it, and the child would end with 3 or 4 instead of 0.
TEST(CloseButtonDeathTest, SystemCloseCommandEndsTheProgramWithoutAsking)
{
    EXPECT_EXIT(
        {
            GameBox& box = frame_testing::shown_box(Start);
            end_after(20s, 4);
            frame_testing::send_close_command(box.window());
            gui_testing::run_until([] { return false; }, 20s);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}
