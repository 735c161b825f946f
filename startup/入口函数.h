#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The base URL of the content server chosen at start, ending in "/", or empty when neither
// server answered. Written once by SelectServer before the main window loads.
extern std::string ServerUrl;

// The program's entry: chooses the content server, then shows the main window.
void Main();

// Probes a content server: returns base_url when the server's probe page answers with a body
// containing expected_answer, else the empty string. Never throws, never shows anything.
std::string CheckNet(const std::string& base_url, const std::string& expected_answer);

// True when the probe page's body, read in the system's character set, holds expected_answer.
bool body_carries_answer(const std::vector<std::uint8_t>& body, const std::string& expected_answer);

// Sets ServerUrl from the primary, else the fallback content server of the build, and tells
// the user in a message box when neither answers.
void SelectServer();

// The same with the two base URLs given, so tests can point it at their own servers.
void SelectServer(const std::string& primary_url, const std::string& fallback_url);
