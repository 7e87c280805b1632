/*
 * Checks that render objects which cannot be made are refused with a null result and a log line,
 * first with no current GL context and then with a working renderer. Both fixtures collect log
 * output in logLines, so the tests can count messages as well as search them.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace whisk::testing {
namespace {

// Creating GL objects with no current context fails with one log line instead of crashing.
class NoContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogToStderr(false);
    // A once-only message already logged by an earlier test would otherwise stay silent and upset
    // the line count.
    forgetLinesLoggedOnceForTesting();
    setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    ASSERT_TRUE(makeTestContextCurrent());  // the context exists, it is just not current
    releaseTestContext();
  }
  void TearDown() override {
    AutoreleasePool::current().drain();
    makeTestContextCurrent();
    // The sink captures this fixture, so it has to be cleared before the fixture is destroyed.
    setLogSink({});
    setLogToStderr(true);
  }
  std::vector<std::string> logLines;
};

TEST_F(NoContextTest, TexturesTargetsProgramsAndRenderersAreRefused) {
  const uint8_t pixel[] = {255, 255, 255, 255};
  EXPECT_EQ(Texture2D::create(pixel, 1, 1), nullptr);
  EXPECT_EQ(RenderTarget::create(Size(4, 4)), nullptr);
  EXPECT_EQ(Program::create("void main() {}", "void main() {}"), nullptr);
  EXPECT_EQ(Renderer::create(), nullptr);
  EXPECT_EQ(Renderer::maxTextureSize(), 0);
  // One line for each refused creation; the size query adds none. ASSERT ends the test on a
  // mismatch, so the next line cannot index an empty vector.
  ASSERT_EQ(logLines.size(), 4u);
  EXPECT_NE(logLines[0].find("before a GL context"), std::string::npos);
}

using RenderFailureTest = RenderTest;

TEST_F(RenderFailureTest, ShaderErrorsAreLoggedWithGLsInfoLog) {
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* expectedInLog;
  };
  const char* goodVertex = ProgramCache::positionTextureColorVertexShader();
  // Each case fails one stage later than the one before: vertex compile, fragment compile (GLSL ES
  // does not add an int to a vec4), then link.
  const Case cases[] = {
      {"void main() { gl_Position = undefinedThing; }", "void main() {}", "vertex shader does not compile"},
      {goodVertex, "precision mediump float; void main() { gl_FragColor = vec4(1.0) + 2; }",
       "fragment shader does not compile"},
      // The fragment shader reads a varying the vertex shader never declares.
      {goodVertex, "precision mediump float; varying float v_missing; void main() { gl_FragColor = vec4(v_missing); }",
       "does not link"},
  };
  for (const Case& c : cases) {
    logLines.clear();
    EXPECT_EQ(renderer->programCache().addFromSource("test.broken", c.vertex, c.fragment), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(c.expectedInLog), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("test.broken"), std::string::npos) << logLines[0];
  }
  EXPECT_EQ(renderer->programCache().get("test.broken"), nullptr);
}

TEST_F(RenderFailureTest, OversizedTexturesAndUnknownUniformsAreRefused) {
  int tooBig = Renderer::maxTextureSize() + 1;
  EXPECT_EQ(Texture2D::create(nullptr, tooBig, 1), nullptr);
  EXPECT_EQ(Texture2D::create(nullptr, 0, 4), nullptr);
  RefPtr<ProgramState> state = ProgramState::create(renderer->programCache().get(ProgramCache::kPositionTextureColor));
  EXPECT_FALSE(state->hasUniform("downDistancef"));
  EXPECT_FALSE(state->setUniform("downDistancef", 0.5f));
  // logLines has been filling since SetUp, so a line logged while creating the renderer or
  // fetching the program would also count.
  EXPECT_EQ(logLines.size(), 3u);
}

}  // namespace
}  // namespace whisk::testing
