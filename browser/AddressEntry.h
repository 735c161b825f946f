#pragma once
#include <string>
#include <string_view>

// What the address strip makes of the text the player typed: a message for the player, or the
// address to load.
struct AddressEntry {
    std::string message;  // empty when the address is to be loaded
    std::string address;
};

// Trims the spaces around the text, lower-cases it whole, refuses it when empty or when it holds
// "*" or ",", and puts "http://" in front unless it holds that anywhere or starts with "https://".
AddressEntry check_typed_address(std::string_view typed);
