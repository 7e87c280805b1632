/*
 * Checks how permission requests and platform answers are paired. Requests go out through the fake
 * host and are counted per code, host.permissionAnswer plays the platform's reply, and the call
 * back's output is collected as text. The manager is shared through getInstance, so waiting
 * requests and the call back are cleared around each test.
 */
#include "game/platform/RuntimePermissionManager.h"

#include <gtest/gtest.h>

#include "tests/engine/support/EngineTest.h"
#include "tests/game/platform/FakeHostServices.h"

namespace {

class RuntimePermissionManagerTest : public whisk::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    permissions->forgetWaitingRequests();
    // The lambda captures the fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    permissions->onPermissionResult = [this](int code, bool granted) {
      answers.push_back(std::to_string(code) + (granted ? " granted" : " refused"));
    };
  }
  void TearDown() override {
    permissions->onPermissionResult = nullptr;
    permissions->forgetWaitingRequests();
    EngineTest::TearDown();
  }
  RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
  std::vector<std::string> answers;
};

TEST_F(RuntimePermissionManagerTest, TheAnswerToARequestReachesTheCallBackOnce) {
  bridges_test::FakeHostServices host;
  permissions->requestRuntimePermissions(1, 0x800004);
  // The host records the mask in decimal: 0x800004 is 8388608 + 4 = 8388612.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"permissions 1 8388612"}));
  EXPECT_EQ(permissions->waitingRequests(1), 1);
  host.permissionAnswer(1, true);
  host.permissionAnswer(1, false);  // a repeated platform call: nobody is waiting any more
  EXPECT_EQ(answers, (std::vector<std::string>{"1 granted"}));
  EXPECT_TRUE(loggedContaining("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted"));
  // The second answer finds no waiting request, so it is logged and does not reach the call back.
  EXPECT_TRUE(loggedContaining("an answer for request 1 that nobody made"));
}

TEST_F(RuntimePermissionManagerTest, AnswersAreMatchedToTheirRequestCodes) {
  bridges_test::FakeHostServices host;
  permissions->requestRuntimePermissions(1, 0x800004);
  permissions->requestRuntimePermissions(1, 0x800004);
  // Two requests wait under code 1. An answer for code 2 uses up neither of them, the refusal
  // takes one and leaves 1, and the grant takes the last.
  host.permissionAnswer(2, true);  // never asked for
  host.permissionAnswer(1, false);
  EXPECT_EQ(permissions->waitingRequests(1), 1);
  host.permissionAnswer(1, true);
  EXPECT_EQ(answers, (std::vector<std::string>{"1 refused", "1 granted"}));
  EXPECT_EQ(permissions->waitingRequests(1), 0);
}

TEST_F(RuntimePermissionManagerTest, ACallBackMayReplaceItselfWhileAnswering) {
  bridges_test::FakeHostServices host;
  permissions->onPermissionResult = [this](int /*code*/, bool) {
    answers.push_back("first");
    // This assigns to the same std::function the running lambda was stored in, so the manager must
    // not rely on the stored one while it is answering. The new call back hears the next answer,
    // not the current one.
    permissions->onPermissionResult = [this](int, bool) { answers.push_back("second"); };
  };
  permissions->requestRuntimePermissions(1, 4);
  permissions->requestRuntimePermissions(1, 4);
  host.permissionAnswer(1, true);
  host.permissionAnswer(1, true);
  EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RuntimePermissionManagerTest, WithoutAHostNothingIsAskedOrAnswered) {
  permissions->requestRuntimePermissions(1, 0x800004);
  // A request that could not be sent is not counted as waiting, so a later answer cannot be
  // matched to it.
  EXPECT_EQ(permissions->waitingRequests(1), 0);
  EXPECT_TRUE(answers.empty());

  // With a host the same request is asked, so the silence above came from the missing host.
  bridges_test::FakeHostServices host;
  permissions->requestRuntimePermissions(1, 0x800004);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"permissions 1 8388612"}));
  EXPECT_EQ(permissions->waitingRequests(1), 1);
}

TEST_F(RuntimePermissionManagerTest, APhotoRequestWhileOneWaitsAsksNothingAndTheLatestAskerHearsTheAnswer) {
  bridges_test::FakeHostServices host;
  std::vector<std::string> heard;
  EXPECT_TRUE(permissions->requestPhotoPermission([&](int, bool) { heard.push_back("first tap"); }));
  // False means no new request went out. The call back is still taken and replaces the first one,
  // which is why "first tap" is not heard below.
  EXPECT_FALSE(permissions->requestPhotoPermission([&](int, bool) { heard.push_back("second tap"); }));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"permissions 1 8388612"})) << "one tap, one request";
  EXPECT_TRUE(loggedContaining("the photo permission is already being asked for"));
  host.permissionAnswer(1, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"second tap"}));

  // Answered: the next tap asks again.
  EXPECT_TRUE(permissions->requestPhotoPermission([&](int, bool) { heard.push_back("third tap"); }));
  // Two requests for three taps: the first and the third. The third stays unanswered and its call
  // back refers to the local list, so it must not be answered once the test has ended.
  EXPECT_EQ(host.calls.size(), 2u);
}

}  // namespace
