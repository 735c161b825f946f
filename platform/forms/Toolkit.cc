#include "platform/forms/Toolkit.h"

#include <fontconfig/fontconfig.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/application.h>
#include <gtkmm/stylecontext.h>

extern "C" void varnok_register_resource(void);

namespace forms::Toolkit {

namespace {

Glib::RefPtr<Gtk::Application> g_application;

// Standard controls are laid out at the sizes of classic desktop controls (a button 20 pixels
// high), so the toolkit's roomy default padding is trimmed.
constexpr const char* compact_controls_css = R"(
button { padding: 0 4px; min-height: 0; min-width: 0; }
entry { padding: 0 4px; min-height: 0; }
combobox button, combobox box { padding-top: 0; padding-bottom: 0; min-height: 0; }
checkbutton { padding: 0; min-height: 0; }
)";

// The window asks for 宋体 by name, a face Linux desktops rarely have under that name. It is
// taken as a Song (Ming) face when one is installed, else as any face that covers Chinese, so
// the texts never fall to a Latin face with boxes for the characters.
constexpr const char* song_face_aliases = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" compare="eq"><string>宋体</string></test>
    <edit name="family" mode="append" binding="strong">
      <string>AR PL UMing CN</string>
      <string>AR PL SungtiL GB</string>
      <string>Noto Serif CJK SC</string>
      <string>Source Han Serif SC</string>
    </edit>
    <edit name="lang" mode="assign" binding="strong"><string>zh-cn</string></edit>
  </match>
</fontconfig>
)";

// Before the toolkit makes its font map, which reads the configuration once.
void install_song_face_aliases()
{
    FcConfig* config = FcConfigGetCurrent();
    if (config)
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(song_face_aliases), FcTrue);
}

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
    install_song_face_aliases();
    if (!gtk_init_check(&argc, &argv))
        return false;
    // Several copies of the program may run at once, each with its own window.
    g_application = Gtk::Application::create(argc, argv, VARNOK_APP_ID, Gio::APPLICATION_NON_UNIQUE);
    // Registering waits for the session bus, which takes long where none runs yet and one is
    // started for the program. It is done when the toolkit is first idle, while the form waits
    // before it shows.
    Glib::signal_idle().connect_once([] { g_application->register_application(); });
    varnok_register_resource();
    install_compact_style();
    return true;
}

int Run()
{
    // The program ends when its form unloads, not when the toolkit counts no window of the
    // application, so the application holds itself for the whole run. The command line was
    // read by the toolkit already.
    g_application->signal_activate().connect([] { g_application->hold(); });
    return g_application->run(0, nullptr);
}

}  // namespace forms::Toolkit
