// SPDX-FileCopyrightText: 2026 The PocketOxtavel developers
// SPDX-License-Identifier: MIT
// The shape of src read from its #include lines: no circle between folders, and SDL and
// emscripten headers only in the back ends. Folders come from the paths alone (a nested folder is
// a folder of its own), so the rules hold whatever folders the tree grows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One #include line of a file of src.
struct Include {
  std::string file;    // the including file, relative to src
  std::string target;  // what it names: a path relative to src for a file of src, else the name
  bool quoted;         // "..." rather than <...>
  bool inTree;         // target is a file of src
};

// The folder of a path relative to src ("" for src itself), with '/' between the parts.
std::string FolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().generic_string();
  return folder;
}

std::string Shown(const std::string& folder) { return folder.empty() ? "src" : "src/" + folder; }

// A file is a back end's when a folder on its path is named like one.
bool InBackEndFolder(const std::string& path) {
  for (const fs::path& part : fs::path(path).parent_path())
    if (part == "sdl" || part == "web" || part == "headless" || part == "backends") return true;
  return false;
}

bool IsSourceFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc" || ext == ".c" || ext == ".inc";
}

// Every #include of every file under root. A quoted name is looked for beside the file, then
// under root (the include folder the build gives).
std::vector<Include> ReadIncludes(const fs::path& root) {
  static const std::regex kLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || !IsSourceFile(e.path())) continue;
    const std::string file = fs::relative(e.path(), root).generic_string();
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, kLine)) continue;
      Include inc{file, m[2].str(), m[1].str() == "\"", false};
      if (inc.quoted) {
        for (const fs::path& candidate : {e.path().parent_path() / inc.target, root / inc.target}) {
          if (fs::is_regular_file(candidate)) {
            inc.target = fs::relative(fs::weakly_canonical(candidate), fs::weakly_canonical(root)).generic_string();
            inc.inTree = true;
            break;
          }
        }
      }
      out.push_back(inc);
    }
  }
  return out;
}

using Graph = std::map<std::string, std::set<std::string>>;

// The folders that reach each other, each group of two or more once (strongly connected
// components, Tarjan's way).
std::vector<std::vector<std::string>> Circles(const Graph& graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    const auto it = graph.find(v);
    if (it != graph.end()) {
      for (const std::string& w : it->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    if (low[v] != index[v]) return;
    std::vector<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      group.push_back(w);
    } while (w != v);
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      circles.push_back(group);
    }
  };
  for (const auto& [v, targets] : graph)
    if (!index.count(v)) visit(v);
  return circles;
}

Graph FolderGraph(const std::vector<Include>& includes) {
  Graph graph;
  for (const Include& inc : includes) {
    if (!inc.inTree) continue;
    const std::string from = FolderOf(inc.file);
    const std::string to = FolderOf(inc.target);
    graph[from];
    graph[to];
    if (from != to) graph[from].insert(to);
  }
  return graph;
}

// Every include that makes one edge of the circle, file by file, for the failure message.
std::string Explain(const std::vector<std::string>& circle, const std::vector<Include>& includes) {
  const std::set<std::string> members(circle.begin(), circle.end());
  std::ostringstream out;
  for (const Include& inc : includes) {
    if (!inc.inTree) continue;
    const std::string from = FolderOf(inc.file);
    const std::string to = FolderOf(inc.target);
    if (from != to && members.count(from) && members.count(to))
      out << "    src/" << inc.file << " -> src/" << inc.target << "\n";
  }
  return out.str();
}

std::string Joined(const std::vector<std::string>& folders) {
  std::string s;
  for (const std::string& f : folders) s += (s.empty() ? "" : " ") + Shown(f);
  return s;
}

bool IsBackEndHeader(const Include& inc) {
  return inc.target.rfind("SDL", 0) == 0 || inc.target.rfind("emscripten", 0) == 0;
}

// What the tree is allowed to break until its platform folder is split by job: one rule a line,
// "circle FOLDER..." (a circle of exactly these folders) or "backend-headers FOLDER" (SDL or
// emscripten headers in files directly in that folder). Each line must still be needed.
struct Pending {
  std::set<std::string> circles;
  std::set<std::string> headerFolders;
};

Pending ReadPending(const fs::path& file) {
  Pending pending;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    std::vector<std::string> folders;
    for (std::string f; words >> f;) folders.push_back(f);
    std::sort(folders.begin(), folders.end());
    std::string joined;
    for (const std::string& f : folders) joined += (joined.empty() ? "" : " ") + f;
    if (kind == "circle")
      pending.circles.insert(joined);
    else if (kind == "backend-headers")
      pending.headerFolders.insert(joined);
    else
      ADD_FAILURE() << file << ": unknown rule \"" << kind << "\"";
  }
  return pending;
}

// Where each back end keeps to its own device: the window's back end (any folder named sdl) names
// neither emscripten nor the page's build, and the page's (any folder named web) includes no SDL
// header. One line for each break: the file and what it holds.
std::vector<std::string> BackEndLeaks(const fs::path& root) {
  std::vector<std::string> leaks;
  auto under = [](const std::string& file, const char* name) {
    for (const fs::path& part : fs::path(file).parent_path())
      if (part == name) return true;
    return false;
  };
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || !IsSourceFile(e.path())) continue;
    const std::string file = fs::relative(e.path(), root).generic_string();
    if (!under(file, "sdl")) continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* word : {"__EMSCRIPTEN__", "page_"})
      if (text.find(word) != std::string::npos) leaks.push_back(file + ": " + word);
  }
  for (const Include& inc : ReadIncludes(root))
    if (under(inc.file, "web") && !inc.inTree && inc.target.rfind("SDL", 0) == 0)
      leaks.push_back(inc.file + ": " + inc.target);
  std::sort(leaks.begin(), leaks.end());
  return leaks;
}

// The lines of each top folder of root (its subfolders included), and of root in all.
std::map<std::string, size_t> LinesByFolder(const fs::path& root, size_t* total) {
  std::map<std::string, size_t> lines;
  *total = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path());
    const size_t n = static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    const fs::path relative = fs::relative(e.path(), root);
    if (std::distance(relative.begin(), relative.end()) > 1) lines[relative.begin()->string()] += n;
    *total += n;
  }
  return lines;
}

const fs::path kSource = fs::path(OXTAVEL_SOURCE_DIR) / "src";
const fs::path kPendingFile = fs::path(OXTAVEL_SOURCE_DIR) / "tests/unit/include_rules_pending.txt";

}  // namespace

// The rules themselves, on small trees made for the purpose.
TEST(IncludeRules, FindCirclesAndBackEndHeadersInATree) {
  const fs::path root = fs::temp_directory_path() / ("include_rules_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("a/x.cpp", "#include \"b/y.h\"\n#include <SDL.h>\n");
  write("b/y.h", "#pragma once\n");
  write("b/y.cpp", "#include \"b/y.h\"\n#include \"c/z.h\"\n");
  write("c/z.h", "#pragma once\n");
  write("c/z.cpp", "  #  include \"a/x.h\"\n");
  write("a/x.h", "#pragma once\n");
  write("f/inner/w.cpp", "#include \"f/x.h\"\n#include <emscripten.h>\n");
  write("f/x.cpp", "#include \"f/inner/w.h\"\n");
  write("f/x.h", "#pragma once\n");
  write("f/inner/w.h", "#pragma once\n");
  write("d/backends/sdl_thing.cpp", "#include <SDL.h>\n#include \"b/y.h\"\n");
  write("e/web/page.cpp", "#include <emscripten.h>\n#include \"near.h\"\n");
  write("e/web/near.h", "#pragma once\n");
  const std::vector<Include> includes = ReadIncludes(root);
  const auto circles = Circles(FolderGraph(includes));
  ASSERT_EQ(circles.size(), 2u);
  std::set<std::vector<std::string>> found(circles.begin(), circles.end());
  EXPECT_TRUE(found.count({"a", "b", "c"}));      // a -> b -> c -> a
  EXPECT_TRUE(found.count({"f", "f/inner"}));     // a nested folder is a folder of its own
  std::set<std::string> outside;
  for (const Include& inc : includes)
    if (!inc.quoted && IsBackEndHeader(inc) && !InBackEndFolder(inc.file)) outside.insert(inc.file);
  EXPECT_EQ(outside, (std::set<std::string>{"a/x.cpp", "f/inner/w.cpp"}));
  // A quoted name beside the file is found there.
  bool near = false;
  for (const Include& inc : includes) near |= inc.file == "e/web/page.cpp" && inc.target == "e/web/near.h" && inc.inTree;
  EXPECT_TRUE(near);
  fs::remove_all(root);
}

TEST(IncludeRules, NoCircleBetweenTheFoldersOfSrc) {
  const std::vector<Include> includes = ReadIncludes(kSource);
  ASSERT_GT(includes.size(), 100u) << "the includes of " << kSource << " were not read";
  Pending pending = ReadPending(kPendingFile);
  for (const std::vector<std::string>& circle : Circles(FolderGraph(includes))) {
    std::string key;
    for (const std::string& f : circle) key += (key.empty() ? "" : " ") + f;
    if (pending.circles.erase(key)) continue;
    ADD_FAILURE() << "these folders include each other: " << Joined(circle) << "\n" << Explain(circle, includes);
  }
  for (const std::string& gone : pending.circles)
    ADD_FAILURE() << kPendingFile << ": the circle \"" << gone << "\" is gone: remove its line";
}

TEST(IncludeRules, SdlAndEmscriptenHeadersOnlyInTheBackEnds) {
  Pending pending = ReadPending(kPendingFile);
  std::set<std::string> used;
  for (const Include& inc : ReadIncludes(kSource)) {
    if (inc.inTree || !IsBackEndHeader(inc) || InBackEndFolder(inc.file)) continue;
    const std::string folder = FolderOf(inc.file);
    if (pending.headerFolders.count(folder)) {
      used.insert(folder);
      continue;
    }
    ADD_FAILURE() << "src/" << inc.file << " includes " << inc.target
                  << " outside a back end (a folder named sdl, web, headless or backends)";
  }
  for (const std::string& folder : pending.headerFolders)
    if (!used.count(folder))
      ADD_FAILURE() << kPendingFile << ": " << Shown(folder) << " no longer includes back-end headers: remove its line";
}

// The back ends' own rules, on a small tree made for the purpose, then on src.
TEST(IncludeRules, EachBackEndKeepsToItsOwnDevice) {
  const fs::path root = fs::temp_directory_path() / ("backend_rules_" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("backends/sdl/window.cpp", "#include <SDL.h>\n#ifdef __EMSCRIPTEN__\n#endif\n");
  write("backends/sdl/window.h", "struct W { const void* page_; };\n");
  write("backends/sdl/fine.cpp", "// the page's keys are shared\n#include <SDL.h>\n");
  write("backends/web/page.cpp", "#include <emscripten.h>\n#include <SDL_mixer.h>\n#ifdef __EMSCRIPTEN__\n#endif\n");
  write("backends/keys.cpp", "#include <SDL.h>\n");
  EXPECT_EQ(BackEndLeaks(root), (std::vector<std::string>{"backends/sdl/window.cpp: __EMSCRIPTEN__",
                                                          "backends/sdl/window.h: page_",
                                                          "backends/web/page.cpp: SDL_mixer.h"}));
  fs::remove_all(root);
  for (const std::string& leak : BackEndLeaks(kSource)) ADD_FAILURE() << "src/" << leak;
}

// No folder of src grows to hold a third of its lines: the game stays the larger part.
TEST(IncludeRules, NoFolderHoldsAThirdOfTheSource) {
  size_t total = 0;
  const std::map<std::string, size_t> lines = LinesByFolder(kSource, &total);
  ASSERT_GT(total, 1000u) << "the files of " << kSource << " were not read";
  ASSERT_GT(lines.size(), 5u);
  for (const auto& [folder, n] : lines)
    EXPECT_LE(3 * n, total) << "src/" << folder << " holds " << n << " of the " << total << " lines of src";
}
