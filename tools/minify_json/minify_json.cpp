// Rewrites every .json file under a folder without comments, indentation or line breaks.
//   minify_json DIR
// `cmake --install` runs it on the installed assets: the checked-in files stay readable
// (and diff well), the installed ones are about half the size. It parses with the same
// library and options as the game (nlohmann, comments allowed) and keeps the order of
// keys, so the game reads back exactly what it read from the source file. A file that
// does not parse is left as it is and named, and the exit code is 1, so a broken asset
// fails the install instead of being shipped.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

bool Minify(const fs::path& file) {
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "minify_json: %s: cannot be read\n", file.c_str());
      return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string compact;
  try {
    compact = nlohmann::ordered_json::parse(text, nullptr, true, /*ignore_comments=*/true).dump();
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "minify_json: %s: %s\n", file.c_str(), e.what());
    return false;
  }
  if (compact.size() >= text.size()) return true;
  // Written beside it and renamed over it, so an interrupted install never leaves half a file.
  const fs::path temp = file.string() + ".minify";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << compact;
    if (!out.flush()) {
      std::fprintf(stderr, "minify_json: %s: cannot be written\n", temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    std::fprintf(stderr, "minify_json: %s: %s\n", file.c_str(), ec.message().c_str());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: minify_json DIR\n");
    return 2;
  }
  std::error_code ec;
  fs::recursive_directory_iterator it(argv[1], ec), end;
  if (ec) {
    std::fprintf(stderr, "minify_json: %s: %s\n", argv[1], ec.message().c_str());
    return 2;
  }
  // Listed first: the folder is not rewritten while it is being walked.
  std::vector<fs::path> files;
  for (; it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) {
    std::fprintf(stderr, "minify_json: %s: %s\n", argv[1], ec.message().c_str());
    return 2;
  }
  bool ok = true;
  for (const fs::path& file : files) ok = Minify(file) && ok;
  std::printf("minify_json: %zu file(s) in %s\n", files.size(), argv[1]);
  return ok ? 0 : 1;
}
