// A folder of the test's own, removed when the test leaves it. Every test that writes a file writes it
// here: two suites running at once on one machine never share a name. The folder sits in TMPDIR (or
// /tmp) and carries the running test's name, so one left behind by a crash says where it came from.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ScratchDir {
 public:
  ScratchDir() {
    std::string name = "douse";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + test->test_suite_name() + "." + test->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    if (name.size() > 120) name.resize(120);  // well inside a file name's 255 bytes
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (name + "-XXXXXX")).string();
    if (ec) pattern = "/tmp/" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) m_dir = buffer.data();
    else ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Dir() const { return m_dir; }
  // The path of `name` (which may hold sub-folders) inside the folder.
  std::string File(const std::string& name) const { return m_dir + "/" + name; }
  // Writes `text` to `name`, making the sub-folders it needs; returns the path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::filesystem::path file(File(name));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::vector<std::string> Lines(const std::string& name) const {
    std::ifstream in(File(name));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

 private:
  std::string m_dir;
};
