/*
 * Checks resource lookup, JSON error reporting and the choice of a default root against real files
 * in a scratch folder. Each test first builds a TempRoot, which redirects the process-wide
 * Resources root, then writes its files and queries them by paths relative to that root. Failed
 * loads pass through LoadError, which turns the exception into text that can be compared for file,
 * line and column.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A scratch Resources folder, made the root for the test's lifetime.
class TempRoot {
 public:
  // The old root is saved before the body replaces it, so the destructor can put it back. That
  // restore runs before m_dir is destroyed, since members go after the destructor body.
  TempRoot() : m_oldRoot(Resources::Root()) { Resources::SetRoot(m_dir.Dir()); }
  ~TempRoot() { Resources::SetRoot(m_oldRoot); }
  const std::string& Dir() const { return m_dir.Dir(); }
  void Write(const std::string& relative, const std::string& text) const { m_dir.Write(relative, text); }

 private:
  std::string m_oldRoot;
  ScratchDir m_dir;
};

// Only ResourceLoadError is caught, so an exception of another type escapes and fails the calling
// test. A successful load gives "(loaded)", which matches none of the expected messages.
std::string LoadError(const std::string& path) {
  try {
    Resources::LoadJson(path);
  } catch (const ResourceLoadError& e) {
    return e.what();
  }
  return "(loaded)";
}

}  // namespace


TEST(Resources, FindTriesExtensionsInOrder) {
  TempRoot root;
  root.Write("Table/Levels.json", "{}");
  root.Write("Table/Both.txt", "text");
  root.Write("Table/Both.json", "{}");
  root.Write("Level/a_LevelRef_1.tmj", "{}");
  root.Write("Sound/pop.wav", "RIFF");
  fs::create_directories(fs::path(root.Dir()) / "Table/Folder");

  EXPECT_EQ(Resources::Find("Table/Levels"), root.Dir() + "/Table/Levels.json");
  EXPECT_EQ(Resources::Find("Table/Levels.json"), root.Dir() + "/Table/Levels.json");
  // With both files present and no extension given, .json wins over .txt although the .txt was
  // written first.
  EXPECT_EQ(Resources::Find("Table/Both"), root.Dir() + "/Table/Both.json");
  EXPECT_EQ(Resources::Find("Table/Both.txt"), root.Dir() + "/Table/Both.txt");
  EXPECT_EQ(Resources::Find("Level/a_LevelRef_1"), root.Dir() + "/Level/a_LevelRef_1.tmj");
  EXPECT_TRUE(Resources::Exists("Sound/pop"));
  EXPECT_FALSE(Resources::Find("Table/Missing").has_value());
  EXPECT_FALSE(Resources::Exists("Table/Folder"));  // a folder is not a resource
  EXPECT_EQ(Resources::ReadText("Table/Both.txt"), "text");
  EXPECT_EQ(Resources::LoadJson("Table/Levels"), nlohmann::json::object());
}

TEST(Resources, ErrorsNameFileLineAndColumn) {
  TempRoot root;
  root.Write("Table/Bad.json", "{\n  \"a\": 1,\n  \"b\": @\n}");
  root.Write("Table/Chinese.json", "{\"名字\": \"森林\",\n \"关卡\": [1, 2,, 3]}");
  root.Write("Table/Cut.json", "{\"a\": [1,");

  EXPECT_TRUE(LoadError("Table/Bad").starts_with("Resources/Table/Bad.json:3:8: ")) << LoadError("Table/Bad");
  // Columns count characters, not bytes.
  EXPECT_TRUE(LoadError("Table/Chinese").starts_with("Resources/Table/Chinese.json:2:14: "))
      << LoadError("Table/Chinese");
  // The text is 9 characters long, so input that ends too early is reported one past its end, at
  // column 10.
  EXPECT_TRUE(LoadError("Table/Cut").starts_with("Resources/Table/Cut.json:1:10: ")) << LoadError("Table/Cut");
  EXPECT_EQ(LoadError("Table/Nope"), "Resources/Table/Nope: not found");
  EXPECT_THROW(Resources::ReadText("Table/Nope"), ResourceLoadError);

  ResourceError error;
  nlohmann::json out;
  EXPECT_FALSE(Resources::TryLoadJson("Table/Bad", out, error));
  // The non-throwing call must report the same message as the throwing one.
  EXPECT_EQ(error.message, LoadError("Table/Bad"));

  try {
    Resources::ParseJson("[1, 2", "services.json");
    ADD_FAILURE() << "parsed";
  } catch (const ResourceLoadError& e) {
    // Text parsed from memory carries the given name as is, without the "Resources/" prefix.
    EXPECT_TRUE(std::string(e.what()).starts_with("services.json:1:6: ")) << e.what();
  }
}

TEST(Resources, DefaultRootNextToBinaryThenParent) {
  TempRoot root;
  fs::create_directories(fs::path(root.Dir()) / "game/bin");
  fs::create_directories(fs::path(root.Dir()) / "game/Resources");
  EXPECT_EQ(Resources::FindDefaultRoot(root.Dir() + "/game/bin"), root.Dir() + "/game/Resources");
  // The parent's folder still exists here, so this shows that the one beside the binary takes
  // precedence.
  fs::create_directories(fs::path(root.Dir()) / "game/bin/Resources");
  EXPECT_EQ(Resources::FindDefaultRoot(root.Dir() + "/game/bin"), root.Dir() + "/game/bin/Resources");
}

TEST(Resources, EveryJsonFailureNamesTheFileAndThePlace) {
  TempRoot root;
  // A number beyond the range of a double was nlohmann's out_of_range, which went through uncaught.
  root.Write("Table/Huge.json", "{\n  \"a\": [1, -1e400]\n}");
  // Column 12 is the minus sign, where the number starts, not where it ends.
  EXPECT_EQ(LoadError("Table/Huge"), "Resources/Table/Huge.json:2:12: number overflow parsing '-1e400'");
  EXPECT_EQ(Resources::NameOf("Table/Huge"), "Resources/Table/Huge.json");
  // A value of the wrong type read from the document names the file too.
  root.Write("Table/List.json", "{\"a\": [1]}");
  nlohmann::json doc = Resources::LoadJson("Table/List");
  try {
    // The conversion has to happen inside the lambda for its type error to come out as a
    // ResourceLoadError with the file name.
    Resources::Reading(Resources::NameOf("Table/List"), [&] { return doc["a"].get<std::string>(); });
    ADD_FAILURE() << "read a list as a text";
  } catch (const ResourceLoadError& e) {
    EXPECT_STREQ(e.what(), "Resources/Table/List.json: type must be string, but is array");
  }
}
