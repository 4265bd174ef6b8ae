#pragma once

#include <string>
#include <vector>

#include "app/options/options.h"

namespace grindo {

// The page's program reads its address: each query parameter as the
// address wrote it, with a '?' before it ("?music-volume=50", "?mute",
// "?utm_source=newsletter"); any other argument is the page's own, in the
// command line's form ("--record=/session.script"), and passes as it is.
struct PageCommandLine {
  // For the option table's parser: the page's own arguments, then the page
  // options of the address as "--name" or "--name=value", in their order.
  std::vector<std::string> arguments;
  // The parameters the page does not take, each named once, one line each
  // for the browser's console: tracking parameters and the like, and the
  // desktop's options. Both texts are printable (control characters as \xNN).
  std::vector<std::string> ignored;
  // A page option the address gives wrongly, in the address's own words
  // ("?music-volume=500: '500' is not a whole number from 0 to 100"); empty
  // when every page option is right. The arguments are then not to be run.
  std::string error;
};

PageCommandLine ReadPageAddress(const std::vector<std::string>& arguments);

// What the page starts with before its address: the game of the desktop,
// but the best score kept in the browser unless ?no-keep-record.
Options PageDefaults();

}  // namespace grindo
