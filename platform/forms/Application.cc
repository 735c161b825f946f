#include "platform/forms/Application.h"

#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/main.h>
#include <gtkmm/stylecontext.h>

#include <memory>

extern "C" void varnok_register_resource(void);

namespace forms::Application {

namespace {

std::unique_ptr<Gtk::Main> g_main;
int g_exit_code = 0;

// Standard controls are laid out at the sizes of classic desktop controls (a button 20 pixels
// high), so the toolkit's roomy default padding is trimmed.
constexpr const char* compact_controls_css = R"(
button { padding: 0 4px; min-height: 0; min-width: 0; }
entry { padding: 0 4px; min-height: 0; }
combobox button, combobox box { padding-top: 0; padding-bottom: 0; min-height: 0; }
checkbutton { padding: 0; min-height: 0; }
)";

void install_compact_style()
{
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(compact_controls_css);
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

bool Initialize(int& argc, char**& argv)
{
    // Screen coordinates of the window and the pointer are needed, which X11 gives.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv))
        return false;
    g_main = std::make_unique<Gtk::Main>(argc, argv);
    varnok_register_resource();
    install_compact_style();
    return true;
}

int Run()
{
    Gtk::Main::run();
    return g_exit_code;
}

void Quit(int exit_code)
{
    g_exit_code = exit_code;
    Gtk::Main::quit();
}

}  // namespace forms::Application
