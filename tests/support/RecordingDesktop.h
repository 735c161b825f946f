#pragma once
#include <string>
#include <vector>

namespace test_support {

// The desktop of the test process, in a temporary folder: its default web browser, and its
// handler of the other schemes the tests use, is a script that writes each address it is given
// into a file. Its data and cache homes are its own too, so what the pages store stays there.
// Make it before the toolkit starts, which reads the desktop's settings once.
void make_desktop_home();
void remove_desktop_home();
// The addresses the desktop's browser was given so far, in the order they came.
std::vector<std::string> launched_addresses();
void forget_launched_addresses();

}  // namespace test_support
