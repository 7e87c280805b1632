/*
 * Exercises file lookup, reading and writing on real files in scratch folders. The search tests
 * configure the fixture's `files` object with an asset root and search paths, put files on disk
 * behind its back, and check which path or content comes back. The writable-directory tests go the
 * other way: they write or remove through `files` and then look at the disk. Found paths are
 * cached inside `files`, so the order of putting a file, looking it up and changing the search
 * matters. Several tests also count log lines, since a refused or failed operation is expected to
 * report itself.
 */
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/resources/TestSupport.h"

namespace whisk::testing {
namespace {

using FileSearchTest = FileUtilsTest;

TEST_F(FileSearchTest, FirstSearchPathHoldingTheFileWinsThenTheRoot) {
  struct Case {
    std::vector<std::string> holders;  // folders under the asset root that hold "pic.png" ("" = the root)
    std::string expectedFolder;        // "-" = not found
  };
  const Case cases[] = {
      {{""}, ""},
      {{"scenefiles/", ""}, "scenefiles/"},
      {{"csv_google/", ""}, "csv_google/"},
      {{"scenefiles/", "csv_google/", ""}, "scenefiles/"},
      {{"other/"}, "-"},
      {{}, "-"},
  };
  for (const Case& c : cases) {
    ScratchDirectory root;
    // The folder's own name serves as the content, so each holder gets a different file under the
    // same name.
    for (const std::string& folder : c.holders) putFile(root.path() + folder + "pic.png", folder);
    files.setAssetRoot(root.path());
    // One path ends in a slash and the other does not. Both must work, as the expected folder
    // "csv_google/" shows. The root is not listed, yet it is still searched last.
    files.setSearchPaths({"scenefiles/", "csv_google"});
    // A miss is reported as an empty string, so "-" turns into "". An expected folder of "" still
    // gives root + "pic.png", which is why the two need different markers.
    std::string expected = c.expectedFolder == "-" ? "" : root.path() + c.expectedFolder + "pic.png";
    EXPECT_EQ(files.fullPathForFilename("pic.png"), expected) << "first holder: " << (c.holders.empty() ? "none" : c.holders[0]);
    EXPECT_EQ(files.isFileExist("pic.png"), c.expectedFolder != "-");
  }
}

TEST_F(FileSearchTest, AbsoluteNamesAndAbsoluteSearchPathsAreUsedAsGiven) {
  ScratchDirectory elsewhere;
  putFile(elsewhere / "sheet.plist", "x");
  EXPECT_EQ(files.fullPathForFilename(elsewhere / "sheet.plist"), elsewhere / "sheet.plist");
  EXPECT_EQ(files.fullPathForFilename(elsewhere / "missing.plist"), "");

  // An absolute search path must not be joined to the asset root, or the sheet lying outside that
  // root would not be found.
  files.setSearchPaths({elsewhere.path()});
  EXPECT_EQ(files.fullPathForFilename("sheet.plist"), elsewhere / "sheet.plist");
  // The search path itself exists as a folder, so an empty name has to be turned down before it is
  // joined to a path, or it could come back as that folder.
  EXPECT_EQ(files.fullPathForFilename(""), "");
}

TEST_F(FileSearchTest, CachedAnswerStandsUntilTheSearchChanges) {
  // Files are put directly so only the listed operation can clear the cache.
  const std::pair<const char*, std::function<void(FileUtils&, const std::string&)>> invalidations[] = {
      {"purgeCachedEntries", [](FileUtils& f, const std::string&) { f.purgeCachedEntries(); }},
      {"setSearchPaths", [](FileUtils& f, const std::string&) { f.setSearchPaths({"first/", "second/"}); }},
      {"addSearchPath", [](FileUtils& f, const std::string&) { f.addSearchPath("third/"); }},
      {"setAssetRoot", [](FileUtils& f, const std::string& root) { f.setAssetRoot(root); }},
  };
  for (const auto& [name, invalidate] : invalidations) {
    ScratchDirectory root;
    files.setAssetRoot(root.path());
    // Resets the list on each round, because the "addSearchPath" case leaves "third/" behind in
    // the shared `files`.
    files.setSearchPaths({"first/", "second/"});
    putFile(root / "second/face.png", "b");
    // This lookup fills the cache. It has to happen before first/face.png exists, otherwise there
    // would be no stale answer to test.
    ASSERT_EQ(files.fullPathForFilename("face.png"), root / "second/face.png");
    putFile(root / "first/face.png", "a");
    EXPECT_EQ(files.fullPathForFilename("face.png"), root / "second/face.png") << "served from the cache";
    // The "setSearchPaths" and "setAssetRoot" cases pass the values already in force, so even a
    // call that changes nothing must drop the cached paths.
    invalidate(files, root.path());
    EXPECT_EQ(files.fullPathForFilename("face.png"), root / "first/face.png") << name;
  }
}

TEST_F(FileSearchTest, AddSearchPathPutsAtEitherEndOnce) {
  files.setSearchPaths({"b"});
  files.addSearchPath("a", true);
  files.addSearchPath("c/");
  // "b" was stored as "b/", so this is a duplicate and keeps its place. Duplicates are found after
  // the slash is added, and the list goes b/, then a/ b/, then a/ b/ c/.
  files.addSearchPath("b/");
  EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"a/", "b/", "c/"}));
}

TEST_F(FileSearchTest, FolderListingFollowsTheSearchAndSkipsHiddenFiles) {
  files.setSearchPaths({"csv_google/", "scenefiles/"});
  // Three plain files, one hidden file and one subfolder. The listing must hold the three files
  // and "sub/" with its slash, but neither .DS_Store nor inner.png, as it does not descend.
  for (const char* name : {"cup0.png", "cup1.png", "cup2.png", ".DS_Store", "sub/inner.png"}) {
    putFile(assets() + "scenefiles/PNG/4/nomalCup/" + name, "x");
  }
  // A listing comes from the first folder that matches and is not merged over all places, so
  // cup9.png must not show up.
  putFile(assets() + "PNG/4/nomalCup/cup9.png", "x");  // the root comes after the search paths

  std::string folder = assets() + "scenefiles/PNG/4/nomalCup/";
  EXPECT_EQ(files.listFiles("PNG/4/nomalCup"),
            (std::vector<std::string>{folder + "cup0.png", folder + "cup1.png", folder + "cup2.png", folder + "sub/"}));
  // Only plain files count: "sub/" is in the listing but not in this number.
  EXPECT_EQ(files.getFileCountInFolder("PNG/4/nomalCup"), 3);
  EXPECT_TRUE(files.isDirectoryExist("PNG/4/nomalCup"));

  LogRecorder log;
  EXPECT_EQ(files.getFileCountInFolder("PNG/decoration/icon/none"), 0);
  // Checked before the isDirectoryExist call below, so the single line belongs to the count alone.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(files.isDirectoryExist("PNG/decoration/icon/none"));
}

TEST_F(FileSearchTest, ReadingAMissingFileGivesNothingAndOneLogLineInTheRun) {
  // The length is given because the content starts with a zero byte; built from the literal alone,
  // the string would be empty.
  putFile(assets() + "sound/click.mp3", std::string("\0\1\2", 3));
  EXPECT_EQ(files.getDataFromFile("sound/click.mp3"), (std::vector<uint8_t>{0, 1, 2}));

  LogRecorder log;
  // Both readers share one record of names already reported, so the second call on the same name
  // stays silent while a different name gets a line of its own.
  EXPECT_TRUE(files.getDataFromFile("sound/none.mp3").empty());
  EXPECT_EQ(files.getStringFromFile("sound/none.mp3"), "");
  ASSERT_EQ(log.lines().size(), 1u);  // asked twice, said once
  EXPECT_NE(log.lines()[0].find("sound/none.mp3"), std::string::npos);

  EXPECT_TRUE(files.getDataFromFile("sound/other.mp3").empty());
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[1].find("sound/other.mp3"), std::string::npos);

  putFile(assets() + "sound/none.mp3", "ok");  // a file that turns up is read as ever
  EXPECT_EQ(files.getStringFromFile("sound/none.mp3"), "ok");
}

using WritableDirectoryTest = FileUtilsTest;

TEST_F(WritableDirectoryTest, SettingItCreatesTheFolderAndEndsInASlash) {
  // Neither "data" nor "deeper" is made here first, so the whole chain of folders has to be
  // created.
  std::string nested = scratch.path() + "data/deeper/saves";
  ASSERT_TRUE(files.setWritablePath(nested));
  EXPECT_EQ(files.getWritablePath(), nested + "/");
  EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST_F(WritableDirectoryTest, WritesReplaceTheFileAndLeaveNoTemporaryBehind) {
  ASSERT_TRUE(files.writeStringToFile("first", "fileImage.png"));
  // The first write used a relative name and this one a full path. Both must reach the same file
  // for the replacement to show.
  ASSERT_TRUE(files.writeDataToFile({'s', 'e', 'c', 'o', 'n', 'd'}, writable() + "fileImage.png"));
  EXPECT_EQ(fileContent(writable() + "fileImage.png"), "second");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(writable())) names.push_back(entry.path().filename());
  // Compares the complete folder content, so a leftover temporary file under whatever name would
  // fail here.
  EXPECT_EQ(names, std::vector<std::string>{"fileImage.png"});
}

TEST_F(WritableDirectoryTest, TheRenameHappensOnlyAfterTheTemporaryFileIsComplete) {
  ASSERT_TRUE(files.writeStringToFile("old", "myHead4.png"));
  std::string seenTemporary, targetAtHook;
  // The hook runs between writing the temporary file and renaming it, the one moment when both
  // contents can be seen. Reading the target here shows that the old file stays whole until the
  // rename.
  files.setBeforeRenameHookForTesting([&](const std::string& temporary) {
    seenTemporary = fileContent(temporary);
    targetAtHook = fileContent(writable() + "myHead4.png");
  });
  ASSERT_TRUE(files.writeStringToFile("new", "myHead4.png"));
  EXPECT_EQ(seenTemporary, "new");
  EXPECT_EQ(targetAtHook, "old");
  EXPECT_EQ(fileContent(writable() + "myHead4.png"), "new");
}

TEST_F(WritableDirectoryTest, ObserverHearsOfWritesInsideTheWritableDirectoryOnly) {
  std::vector<std::string> written;
  files.setWriteObserver([&](const std::string& path) { written.push_back(path); });
  ScratchDirectory outside;
  ASSERT_TRUE(files.createDirectory("shareCache"));
  ASSERT_TRUE(files.writeStringToFile("a", "shareCache/cake.png"));
  ASSERT_TRUE(files.writeStringToFile("b", writable() + "rainbow_cupcake.png"));
  ASSERT_TRUE(files.writeStringToFile("c", outside / "album.png"));
  // Relative names are reported as full paths. Creating the folder is not reported, and neither is
  // the write to `outside`.
  EXPECT_EQ(written, (std::vector<std::string>{writable() + "shareCache/cake.png", writable() + "rainbow_cupcake.png"}));
}

TEST_F(WritableDirectoryTest, RelativePathsThatClimbOutAreRefused) {
  // Each path climbs one level more than it descends: the last goes down two and up three. All of
  // them end at escaped.png just above the writable directory.
  const char* escapes[] = {"../escaped.png", "shareCache/../../escaped.png", "a/b/../../../escaped.png"};
  for (const char* path : escapes) {
    LogRecorder log;
    EXPECT_FALSE(files.writeStringToFile("x", path)) << path;
    EXPECT_FALSE(files.createDirectory(path)) << path;
    EXPECT_FALSE(files.removeFile(path)) << path;
    EXPECT_FALSE(files.removeDirectory(path)) << path;
    // Four refused operations give four lines, so each of them reports the path for itself.
    EXPECT_EQ(log.lines().size(), 4u) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "escaped.png"));
  // Climbing down and back up again stays inside and is fine.
  EXPECT_TRUE(files.writeStringToFile("x", "shareCache/../inside.png"));
  EXPECT_TRUE(std::filesystem::exists(writable() + "inside.png"));
}

TEST_F(WritableDirectoryTest, FailedWritesSayWhyAndLeaveNothing) {
  LogRecorder log;
  // A write does not create missing parent folders; createDirectory has to come first.
  EXPECT_FALSE(files.writeStringToFile("x", "noSuchFolder/face.png"));
  EXPECT_FALSE(files.removeFile("never-written.png"));
  // "." is the writable directory itself. Removing it would take away the place all later writes
  // go to, so it is refused.
  EXPECT_FALSE(files.removeDirectory("."));
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(std::filesystem::is_directory(writable()));
}

TEST_F(WritableDirectoryTest, CreateAndRemoveFoldersAndFiles) {
  ASSERT_TRUE(files.createDirectory("shareCache/2024/june"));
  EXPECT_TRUE(files.createDirectory("shareCache/2024/june"));  // already there is fine
  ASSERT_TRUE(files.writeStringToFile("x", "shareCache/2024/june/cake.png"));
  EXPECT_TRUE(files.isDirectoryExist(writable() + "shareCache/2024"));
  // The folder still holds nested folders and a file, so removal has to be recursive.
  ASSERT_TRUE(files.removeDirectory("shareCache"));
  EXPECT_FALSE(std::filesystem::exists(writable() + "shareCache"));
}

TEST_F(WritableDirectoryTest, RemovingAFileForgetsItsCachedPath) {
  // The writable directory comes first, so a saved file hides the asset of the same name.
  files.setSearchPaths({writable(), assets()});
  putFile(assets() + "fileImage.png", "asset");
  ASSERT_TRUE(files.writeStringToFile("saved", "fileImage.png"));
  ASSERT_EQ(files.fullPathForFilename("fileImage.png"), writable() + "fileImage.png");
  // The lookup above cached the writable path. If removal left that entry in place, the next read
  // would go to a deleted file instead of falling through to the asset.
  ASSERT_TRUE(files.removeFile("fileImage.png"));
  EXPECT_EQ(files.getStringFromFile("fileImage.png"), "asset");
}

}  // namespace
}  // namespace whisk::testing
