/*
 * Checks that KeyValueStore saves settings to a plist file at every change and survives a damaged
 * file or a killed process. Tests write through one store and read through a second one on the
 * same path, so that the answer comes from the disk and not from the first store's memory. Where
 * the file itself matters, they read it directly. The kill test forks a child that dies halfway
 * through a write, and the parent then inspects what is left.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/resources/Plist.h"
#include "tests/engine/resources/TestSupport.h"

namespace whisk::testing {
namespace {

class KeyValueStoreTest : public FileUtilsTest {
 protected:
  // Lies in the fixture's writable folder; the names of the .corrupt and temporary files checked
  // below derive from it.
  std::string storePath() const { return writable() + "settings.plist"; }
};

TEST_F(KeyValueStoreTest, AbsentKeysGiveTheDefaults) {
  KeyValueStore store(storePath());
  EXPECT_FLOAT_EQ(store.getFloatForKey("game_sound", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(store.getFloatForKey("game_music", 0.8f), 0.8f);
  EXPECT_TRUE(store.getBoolForKey("fingerPrompt", true));
  EXPECT_EQ(store.getIntegerForKey("launches", 7), 7);
  EXPECT_EQ(store.getStringForKey("name", "chef"), "chef");
  EXPECT_FALSE(std::filesystem::exists(storePath())) << "reading alone writes nothing";
}

TEST_F(KeyValueStoreTest, EverySetIsOnDiskAtOnceWithItsType) {
  {
    KeyValueStore store(storePath());
    ASSERT_TRUE(store.setFloatForKey("game_sound", 0.25f));
    ASSERT_TRUE(store.setFloatForKey("game_music", 0.5f));
    ASSERT_TRUE(store.setBoolForKey("fingerPrompt", false));
    ASSERT_TRUE(store.setIntegerForKey("launches", -3));
    // The ampersand is special in XML, so it has to be escaped when written and restored when
    // read.
    ASSERT_TRUE(store.setStringForKey("name", "Mia & Leo"));
    // No flush and no destructor yet: a second reader sees everything already.
    KeyValueStore reader(storePath());
    EXPECT_FLOAT_EQ(reader.getFloatForKey("game_sound", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(reader.getFloatForKey("game_music", 0.8f), 0.5f);
    EXPECT_FALSE(reader.getBoolForKey("fingerPrompt", true));
    EXPECT_EQ(reader.getIntegerForKey("launches"), -3);
    EXPECT_EQ(reader.getStringForKey("name"), "Mia & Leo");
  }
  // Reads the plist without the store, because the typed getters would not show which type was
  // saved.
  ValueMap onDisk = PlistReader::read(storePath()).asValueMap();
  EXPECT_EQ(onDisk.at("game_sound").getType(), Value::Type::real);
  EXPECT_EQ(onDisk.at("fingerPrompt").getType(), Value::Type::boolean);
  EXPECT_EQ(onDisk.at("launches").getType(), Value::Type::integer);
  EXPECT_EQ(onDisk.at("name").getType(), Value::Type::string);

  KeyValueStore store(storePath());
  ASSERT_TRUE(store.deleteValueForKey("launches"));
  // A new store on the same path falls back to the default 9, so the deletion has reached the disk
  // as well.
  EXPECT_EQ(KeyValueStore(storePath()).getIntegerForKey("launches", 9), 9);
}

TEST_F(KeyValueStoreTest, WritesAreReportedAndUnchangedValuesAreNotRewritten) {
  std::vector<std::string> written;
  files.setWriteObserver([&](const std::string& path) { written.push_back(path); });
  KeyValueStore store(storePath());
  store.setBoolForKey("fingerPrompt", false);
  store.setBoolForKey("fingerPrompt", false);
  store.setBoolForKey("fingerPrompt", true);
  // Three sets make two writes: the absent key becomes false, the repeated false is skipped, and
  // the change to true is written.
  EXPECT_EQ(written, (std::vector<std::string>{storePath(), storePath()}));
}

TEST_F(KeyValueStoreTest, AnUnreadableStoreIsSetAsideAndTheDefaultsUsed) {
  const std::pair<const char*, std::string> cases[] = {
      {"garbage", "\x01\x02 not a plist"},
      {"empty file", ""},
      {"cut short", "<?xml version=\"1.0\"?><plist><dict><key>game_sound</key><real>0.2"},
      {"not a dict", "<plist><array><real>0.2</real></array></plist>"},
  };
  for (const auto& [name, content] : cases) {
    putFile(storePath(), content);
    // Recording starts before the store is opened, so a line logged while the file is loaded is
    // counted too.
    LogRecorder log;
    KeyValueStore store(storePath());
    EXPECT_FLOAT_EQ(store.getFloatForKey("game_sound", 1.0f), 1.0f) << name;
    ASSERT_EQ(log.lines().size(), 1u) << name;
    EXPECT_NE(log.lines()[0].find("settings.plist.corrupt"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(std::filesystem::exists(storePath())) << name;
    // The .corrupt file of the previous case is still there, so this also shows that a newer
    // unreadable store replaces an older one set aside.
    EXPECT_EQ(fileContent(storePath() + ".corrupt"), content) << "kept for a look later: " << name;

    // After the bad file has been moved away, the store must still be able to write a new one
    // under the original name.
    ASSERT_TRUE(store.setFloatForKey("game_sound", 0.3f));
    EXPECT_FLOAT_EQ(KeyValueStore(storePath()).getFloatForKey("game_sound", 1.0f), 0.3f) << name;
    std::filesystem::remove(storePath());
  }
}

// A child process sets a value and is killed between writing the temporary file and renaming it
// into place: the store on disk must still be the old one, whole.
TEST_F(KeyValueStoreTest, AKillBeforeTheRenameLeavesTheOldStoreWhole) {
  {
    KeyValueStore store(storePath());
    ASSERT_TRUE(store.setFloatForKey("game_music", 0.8f));
    ASSERT_TRUE(store.setBoolForKey("fingerPrompt", true));
  }
  std::string before = fileContent(storePath());
  // The temporary file sits in the same folder as the store, so the rename stays within one file
  // system and swaps the whole file in a single step.
  std::string temporary = writable() + ".settings.plist.tmp";

  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Set after the fork, so the hook exists in the child's copy of the process and the parent's
    // own writes below finish normally. SIGKILL cannot be caught, so no destructor or flush gets a
    // chance to tidy up.
    files.setBeforeRenameHookForTesting([](const std::string&) { ::kill(::getpid(), SIGKILL); });
    KeyValueStore store(storePath());
    store.setFloatForKey("game_music", 0.1f);
    ::_exit(0);  // not reached when the hook ran
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that missed the hook would leave through _exit(0) and fail here, instead of letting
  // the checks below pass without an interrupted write.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die inside the write";

  EXPECT_EQ(fileContent(storePath()), before);
  ASSERT_TRUE(std::filesystem::exists(temporary)) << "the child got as far as the temporary file";
  // The new value was already in the temporary file, so the kill came after the writing and before
  // the rename.
  EXPECT_NE(fileContent(temporary).find("0.1"), std::string::npos);

  KeyValueStore store(storePath());
  EXPECT_FLOAT_EQ(store.getFloatForKey("game_music", 0.0f), 0.8f);
  EXPECT_TRUE(store.getBoolForKey("fingerPrompt", false));
  // The next write simply replaces the leftover temporary file.
  ASSERT_TRUE(store.setFloatForKey("game_music", 0.6f));
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_FLOAT_EQ(KeyValueStore(storePath()).getFloatForKey("game_music", 0.0f), 0.6f);
}

TEST_F(KeyValueStoreTest, AStoreWithoutAFileKeepsValuesInMemoryAndSaysSo) {
  KeyValueStore store("");
  LogRecorder log;
  // The result is false because nothing was saved, yet the value can be read back from this store.
  // The recorder starts after the store is made, so the single line comes from its use and not
  // from opening it.
  EXPECT_FALSE(store.setIntegerForKey("launches", 2));
  EXPECT_EQ(store.getIntegerForKey("launches"), 2);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace whisk::testing
