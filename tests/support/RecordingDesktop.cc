/*
 * Sets up a throwaway XDG desktop whose handler for web links and a few other types is a shell
 * script, so a launch becomes a line in a text file. make_desktop_home has to come first, as it
 * fills the static paths that the other functions use. The lines can then be read back or dropped,
 * until remove_desktop_home deletes the whole folder.
 */
#include "tests/support/RecordingDesktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test_support {

namespace {

struct DesktopHome {
    std::filesystem::path root;
    std::filesystem::path launched_file;
};

DesktopHome& desktop_home()
{
    static DesktopHome home;
    return home;
}

void write_file(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

void make_desktop_home()
{
    DesktopHome& home = desktop_home();
    // mkdtemp replaces the X's in place, so it needs a writable string and not the path itself.
    std::string root_template = (std::filesystem::temp_directory_path() / "varnok-desktop-XXXXXX").string();
    home.root = mkdtemp(root_template.data());
    home.launched_file = home.root / "launched.txt";
    std::filesystem::create_directories(home.root / "data" / "applications");
    std::filesystem::create_directories(home.root / "config");

    const auto recorder = home.root / "record-launch.sh";
    // Appending keeps earlier launches in their order, and the newline after each address is what
    // launched_addresses splits on.
    write_file(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + home.launched_file.string() + "'\n");
    std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    const char* types[] = {"x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/file",
                           "x-scheme-handler/varnok-test", "text/plain", "text/html"};
    std::string mime_types, defaults = "[Default Applications]\n";
    // Each type goes into both files: MimeType says the recorder can open it, mimeapps.list makes
    // it the default.
    for (const std::string type : types) {
        mime_types += type + ";";
        defaults += type + "=varnok-recorder.desktop\n";
    }
    write_file(home.root / "data" / "applications" / "varnok-recorder.desktop",
               "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.string() +
                   " %u\nMimeType=" + mime_types + "\n");
    write_file(home.root / "config" / "mimeapps.list", defaults);

    setenv("XDG_DATA_HOME", (home.root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.root / "cache").c_str(), 1);
}

void remove_desktop_home() { std::filesystem::remove_all(desktop_home().root); }

std::vector<std::string> launched_addresses()
{
    // Before the first launch there is no file: the stream fails to open and the result is empty.
    std::ifstream file(desktop_home().launched_file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

void forget_launched_addresses() { std::filesystem::remove(desktop_home().launched_file); }

}  // namespace test_support
