// make_share_link SCRIPT: prints the fragment (#replay=...) of a shared link
// holding the script, as the page makes it. Exit 2 for a script that cannot
// be read or shared.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "demo/share_link.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_share_link SCRIPT\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string script{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.good() && !file.eof()) {
    std::fprintf(stderr, "make_share_link: cannot read '%s'\n", argv[1]);
    return 2;
  }
  std::string fragment;
  std::string problem;
  if (!grindo::EncodeShareFragment(script, fragment, problem)) {
    std::fprintf(stderr, "make_share_link: %s\n", problem.c_str());
    return 2;
  }
  std::printf("#%s\n", fragment.c_str());
  return 0;
}
